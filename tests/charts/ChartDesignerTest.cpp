/*
 * Drives a chart the way the designer does: series, labels and filters are replaced, copied, added
 * and deleted, items are dropped on it, its editor is opened and its picture shared. The fixture
 * installs a double that answers the chart's questions in place of dialogs, so a test decides
 * beforehand what is chosen or whether it is cancelled. Results are read from the chart's own
 * lists, from the last request at the test server and from the count of modified flags. The last
 * test stands outside the fixture and asks several kinds of worksheet object to share while they
 * have nothing to show.
 */
#include "ChartFixture.h"
#include "IntItemsFilter.h"
#include "IntMapChart.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTree.h"
#include "IntWaterfall.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "UtilChartSeries.h"
#include "UtilDesign.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The designer's editors of a chart: records what it was asked and answers as told.
class TChartEditorsDouble : public IChartEditors
{
public:
    QList<TIntChart *> Opened;
    // The type the chart offered at each call, noted before Choice overwrites it.
    QStringList Proposed;
    QString Choice = u"Line"_s;
    // False plays a user who cancels: PickSeriesType and PickTable then return false and leave the
    // type or the table alone. PickFields does not look at it.
    bool Confirm = true;
    int Fields = 0;

    void OpenChartEditor(TIntChart *chart) override { Opened.append(chart); }
    bool PickSeriesType(TIntChart *, QString &type) override
    {
        Proposed.append(type);
        if (Confirm)
            type = Choice;
        return Confirm;
    }
    bool PickTable(TIntChart *chart) override
    {
        if (Confirm)
            chart->SetTable(u"Sales"_s);
        return Confirm;
    }
    bool PickFields(TIntChart *chart) override
    {
        ++Fields;
        // Three fields of different kinds, so that a test can see what the chart makes of each.
        chart->AddField(fkDimension, fcSum, u"Region"_s, QString());
        chart->AddField(fkDouble, fcSum, u"Revenue"_s, QString());
        chart->AddField(fkString, fcSum, u"City"_s, QString());
        return true;
    }
};

class ChartDesigner : public ChartDrops
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, since what is added here works on
        // its chart and server.
        ChartDrops::SetUp();
        SetChartEditors(&Editors);
        Serve();
    }
    void TearDown() override
    {
        // The editors, both mode flags and the template values are globals that outlive the test.
        // They are put back here so that the next test starts from the same state, and so that no
        // pointer to the Editors member remains after the fixture is gone.
        SetChartEditors(nullptr);
        DesignMode = false;
        DesktopMode = true;
        TemplateValues.clear();
        ChartDrops::TearDown();
    }

    // The series' type and caption in series order: "Bar:Revenue" ...
    QStringList SeriesOrder() const
    {
        QStringList order;
        for (const TIntChartSeries *series : Chart->Series())
            order.append(series->TypeKey() + u':' + series->FieldCaption());
        return order;
    }

    // The value lines of the last request (what follows the header and the dimension).
    QStringList LastLines() const
    {
        // Empty parts are dropped, so the line end at the close of the body adds no entry. As many
        // lines are skipped as Header() has, which makes the DIMENSION line the first entry for a
        // chart with a label.
        const QStringList lines =
            QString::fromUtf8(Server.lastRequest().body).split(u"\r\n"_s, Qt::SkipEmptyParts);
        return lines.mid(Header().size());
    }

    TChartEditorsDouble Editors;
};

// ---------------------------------------------------------------------------------------------
// Series

TEST_F(ChartDesigner, ChangeDoubleReplacesTheSeriesAtItsPlaceWithItsBinding)
{
    // Gives the chart the label Region and the series Revenue, as bars, and Cost, as a line. The
    // tests reach them through members of the same names.
    RegionChart();
    auto *margin = AddSeries<TIntAreaSeries>(u"Margin"_s);
    // These settings must survive the change of type. Two of them can also be seen in the request:
    // the division as 1000 in the SUM line of Cost, the sort as a SORT line right after it.
    Cost->SetDivisionFixed(false);
    Cost->SetDivision(dvThousand);
    Cost->SetFieldSort(soDesc);
    Cost->SetSeriesColor(0xFF336699);
    Chart->Connect();
    const qsizetype before = Server.requestCount();
    // A QPointer becomes null when its object is deleted, so it shows that ChangeDouble deletes
    // the old series. Cost must not be used after that call.
    const QPointer<TIntLineSeries> old(Cost);

    TIntChartSeries *pie = Chart->ChangeDouble(Cost, u"Pie"_s);

    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(SeriesOrder(), (QStringList{u"Bar:Revenue"_s, u"Pie:Cost"_s, u"Area:Margin"_s}));
    EXPECT_EQ(pie->Division(), dvThousand);
    EXPECT_FALSE(pie->DivisionFixed());
    EXPECT_EQ(pie->SeriesColor(), 0xFF336699u);
    EXPECT_FALSE(pie->objectName().isEmpty());
    EXPECT_EQ(Server.requestCount(), before + 1); // one query for the whole replacement
    EXPECT_EQ(Text(Server.lastRequest().body),
              Text(RequestBody(Header() + QStringList{u"DIMENSION=[Region].[Region].[]"_s,
                                                      u"SUM=[Revenue].[Revenue].[Default]"_s,
                                                      u"SUM=[Cost].[Cost].[1000]"_s,
                                                      u"SORT=[Cost].[Desc]"_s,
                                                      u"SUM=[Margin].[Margin].[Default]"_s})));
    // Counted from the start of the test: building the chart and setting the properties flags
    // nothing, and the replacement flags once, not once for removing and once for adding.
    EXPECT_EQ(Tabs.Modified, 1);
    EXPECT_EQ(Chart->SeriesAt(2), margin);

    // An unknown type changes nothing.
    EXPECT_EQ(Chart->ChangeDouble(pie, u"Column"_s), nullptr);
    EXPECT_EQ(SeriesOrder(), (QStringList{u"Bar:Revenue"_s, u"Pie:Cost"_s, u"Area:Margin"_s}));
    EXPECT_EQ(Tabs.Modified, 1);
}

TEST_F(ChartDesigner, CopyDoubleCopiesUnderTheNewCaptionWithItsScriptGroup)
{
    RegionChart();
    Revenue->SetPattern(ptCross);
    Revenue->SetDivisionFixed(false);
    Revenue->SetDivision(dvMillion);
    Chart->SetVisualScript({u"GROUP=Revenue"_s, u"ITEM=Field"_s});
    Chart->Connect();

    // The copy goes to the end of the series, not next to its source. It keeps the field, type,
    // pattern and division, but has its own caption and its own Uid.
    TIntChartSeries *copy = Chart->CopyDouble(Revenue, u"Revenue 2"_s);

    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Chart->Active());
    EXPECT_EQ(SeriesOrder(), (QStringList{u"Bar:Revenue"_s, u"Line:Cost"_s, u"Bar:Revenue 2"_s}));
    EXPECT_NE(copy->Uid(), Revenue->Uid());
    EXPECT_EQ(copy->Field(), u"Revenue"_s);
    EXPECT_EQ(SeriesPattern(copy), ptCross);
    EXPECT_EQ(copy->Division(), dvMillion);
    // A script group belongs to a series through its caption. The GROUP line and the lines under
    // it are therefore repeated at the end with the new caption, and the source's group stays as
    // it was.
    EXPECT_EQ(Chart->VisualScript(), (QStringList{u"GROUP=Revenue"_s, u"ITEM=Field"_s,
                                                  u"GROUP=Revenue 2"_s, u"ITEM=Field"_s}));
    // The line holds field, caption and division in this order: the field is still Revenue, the
    // caption is Revenue 2 and dvMillion is written as 1000000. Without its own caption the copy
    // could not be told from its source in the request.
    EXPECT_TRUE(LastLines().contains(u"SUM=[Revenue].[Revenue 2].[1000000]"_s));
    EXPECT_EQ(Tabs.Modified, 1);
    // No worksheet series to copy: only the flag.
    EXPECT_EQ(Chart->CopyDouble(nullptr, u"X"_s), nullptr);
    EXPECT_EQ(Chart->Series().size(), 3);
}

TEST_F(ChartDesigner, DeletesSeriesLabelsAndFilterNames)
{
    TestSupport::MessageRecorder messages;
    RegionChart();
    Chart->SetVisualScript({u"GROUP=Cost"_s, u"ITEM=Field"_s, u"GROUP=Other"_s});
    Chart->Connect();
    // Zeroed after the preparation, so that the count at the end covers only the edits below.
    Tabs.Modified = 0;

    // Index 1 is Cost. Its script group goes with it, while the group Other, which names no
    // series, stays.
    Chart->DeleteDouble(1);
    EXPECT_EQ(SeriesOrder(), QStringList{u"Bar:Revenue"_s});
    EXPECT_EQ(Chart->VisualScript(), QStringList{u"GROUP=Other"_s});
    // Only one series is left, so index 4 is out of range and is answered with a message.
    Chart->DeleteDouble(4);
    EXPECT_EQ(messages.messages().size(), 1);

    AddLabel(u"City"_s);
    // Index 0 is Region. City moves up into its place, and the chart has already asked again with
    // City as its dimension.
    Chart->DeleteLabel(0);
    ASSERT_EQ(Chart->Labels()->Count(), 1);
    EXPECT_EQ(Chart->Labels()->Items(0)->Field(), u"City"_s);
    EXPECT_EQ(LastLines().first(), u"DIMENSION=[City].[City].[]"_s);
    Chart->DeleteLabel(3);
    EXPECT_EQ(messages.messages().size(), 2);

    Chart->AddFilter(u"A"_s);
    Chart->AddFilter(u"B"_s);
    Chart->DeleteFilter(0);
    ASSERT_EQ(Chart->Filter()->Count(), 1);
    EXPECT_EQ(Chart->Filter()->Items(0)->Name(), u"B"_s);
    // The five are one deleted series, one deleted label, two added filters and one deleted
    // filter. The two calls with an index out of range count nothing.
    EXPECT_EQ(Tabs.Modified, 5);
}

TEST_F(ChartDesigner, AddDoubleDialogProposesTheLastTypeAndAddsTheChosenOne)
{
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    EXPECT_NE(Chart->AddDoubleDialog(fkDouble, fcSum, u"Revenue"_s, QString()), nullptr);
    EXPECT_NE(Chart->AddDoubleDialog(fkDouble, fcSum, u"Cost"_s, QString()), nullptr);
    Editors.Confirm = false;
    EXPECT_EQ(Chart->AddDoubleDialog(fkDouble, fcSum, u"Margin"_s, QString()), nullptr);
    // With no series yet Bar is proposed. The double answers Line, so the second and the third
    // call propose Line, the type chosen last. The cancelled third call is listed too, since the
    // question was asked, but it adds no series.
    EXPECT_EQ(Editors.Proposed, (QStringList{u"Bar"_s, u"Line"_s, u"Line"_s}));
    EXPECT_EQ(SeriesOrder(), (QStringList{u"Line:Revenue"_s, u"Line:Cost"_s}));
    SetChartEditors(nullptr); // no picker: nothing is added
    EXPECT_EQ(Chart->AddDoubleDialog(fkDouble, fcSum, u"Margin"_s, QString()), nullptr);
}

TEST_F(ChartDesigner, AfterDropAsksForTableFiltersAndFields)
{
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    filter->SetReference(u"Region"_s);
    // Of the two fields served here, Region is also the reference of the filter on the frame. That
    // is the filter the chart lists after the drop.
    ASSERT_TRUE(Server.loadFixtures(RegionReply + uR"(
rule SHOW TABLE FIELDS
  output OK
  field Kind String
  field Name String
  field Group String
  field Fixed Boolean
  record Dimension | Region | | False
  record Double | Revenue | | False
)"_s));
    // A cancelled table question ends the matter: AfterDrop returns false and the field picker is
    // not reached.
    Editors.Confirm = false;
    EXPECT_FALSE(Chart->AfterDrop(true));
    EXPECT_EQ(Editors.Fields, 0);
    Editors.Confirm = true;
    EXPECT_TRUE(Chart->AfterDrop(true));
    EXPECT_EQ(Chart->Table(), u"Sales"_s);
    ASSERT_EQ(Chart->Filter()->Count(), 1);
    EXPECT_EQ(Chart->Filter()->Items(0)->Name(), u"FilterRegion"_s);
    // The field picker's dimension became a label, its number field a named bar series, its
    // text field nothing.
    ASSERT_EQ(Chart->Labels()->Count(), 1);
    EXPECT_EQ(Chart->Labels()->Items(0)->Field(), u"Region"_s);
    EXPECT_EQ(SeriesOrder(), QStringList{u"Bar:Revenue"_s});
    EXPECT_FALSE(Chart->SeriesAt(0)->objectName().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Dimension, template, direct fields

TEST_F(ChartDesigner, ChangeDimensionRequeriesOnceUnlessItIsTheSameDimension)
{
    RegionChart();
    Chart->Connect();
    const qsizetype before = Server.requestCount();
    // Blanks at the ends and case are ignored in the comparison, so this is the Region the chart
    // already shows and costs no request.
    Chart->ChangeDimension(u" REGION "_s);
    EXPECT_EQ(Server.requestCount(), before);
    Chart->ChangeDimension(u"City"_s);
    EXPECT_EQ(Server.requestCount(), before + 1);
    EXPECT_TRUE(Chart->Active());
    EXPECT_EQ(LastLines().first(), u"DIMENSION=[City].[City].[]"_s);
    Chart->Disconnect();
    Chart->ChangeDimension(u"Product"_s); // an inactive chart stays inactive
    EXPECT_FALSE(Chart->Active());
    EXPECT_EQ(Chart->Labels()->Items(0)->Field(), u"Product"_s);
    EXPECT_EQ(Server.requestCount(), before + 1);
    // The same change made through the interface, for callers that do not know the chart's class.
    // The caption follows the field.
    IDimensionObject *dimension = Chart;
    dimension->ChangeDimension(u"Region"_s);
    EXPECT_EQ(Chart->Labels()->Items(0)->FieldCaption(), u"Region"_s);
}

TEST_F(ChartDesigner, LoadTemplateTakesTheSchemeOfTheTemplate)
{
    Chart->LoadTemplate(); // no template: nothing
    EXPECT_EQ(Tabs.Modified, 0);
    TemplateValues = QStringList{u"ColorSchema=Browser"_s, u"Font=Arial"_s};
    Chart->LoadTemplate();
    EXPECT_EQ(Chart->ColorSchema(), csBrowser);
    TemplateValues = QStringList{u"Font=Arial"_s};
    Chart->LoadTemplate(); // no scheme named: the chart keeps its own
    EXPECT_EQ(Chart->ColorSchema(), csBrowser);
    // A scheme name that is not known gives csColorful1, whereas a template without the entry
    // leaves the scheme alone.
    TemplateValues = QStringList{u"ColorSchema=Nope"_s};
    Chart->LoadTemplate();
    EXPECT_EQ(Chart->ColorSchema(), csColorful1);
    // The three calls with a template count, even the one that left the scheme as it was; the
    // first call, without a template, does not.
    EXPECT_EQ(Tabs.Modified, 3);
}

TEST_F(ChartDesigner, DirectFieldsAndDrilldownNames)
{
    RegionChart();
    auto *margin = AddSeries<TIntAreaSeries>(u"Margin"_s, fkCalcDouble);
    Q_UNUSED(margin);
    QStringList list{u"old"_s};
    // An empty set of kinds stands for no restriction. The list is replaced and not extended, so
    // the old entry disappears; the label comes first, then the series in their order.
    Chart->DirectFields({}, list);
    EXPECT_EQ(list, (QStringList{u"Region"_s, u"Revenue"_s, u"Cost"_s, u"Margin"_s}));
    Chart->DirectFields({fkCalcDouble}, list);
    EXPECT_EQ(list, QStringList{u"Margin"_s});
    // Margin was added as fkCalcDouble, so asking for fkDouble leaves it out.
    Chart->DirectFields({fkDimension, fkDouble}, list);
    EXPECT_EQ(list, (QStringList{u"Region"_s, u"Revenue"_s, u"Cost"_s}));

    Region->SetDrilldownFilter(u"FilterRegion"_s);
    AddLabel(u"City"_s); // no drill-down filter: no link
    QStringList links;
    Chart->CopyDrilldownNames(links, u"Blue"_s);
    // A link joins the name of the label's drill-down filter and the value passed in with an
    // equals sign.
    EXPECT_EQ(links, QStringList{u"FilterRegion=Blue"_s});
}

// ---------------------------------------------------------------------------------------------
// Drops of the designer's panels

struct TChartDropCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores only.
    const char *Name;
    TDragItem Item;
    // An ASSERT that fails in here leaves only this function; the test goes on to compare the
    // modified count.
    std::function<void(TIntChart *, TChartEditorsDouble &)> Check;
    // How often the drop flags the worksheet as modified. It is not always one: the cases that
    // change the table expect two.
    int Modified;
};

// The number in Kind is what distinguishes one database item from another. The parent name is for
// items that need it to be found, such as the subtable Returns of the table Stock.
TDragItem DatabaseItem(int kind, const QString &name, const QString &parent = QString())
{
    TDragItem item;
    item.Source = TDragItem::DatabaseItem;
    item.Kind = kind;
    item.Name = name;
    item.ParentName = parent;
    return item;
}

class ChartQtDrop : public ChartDesigner, public testing::WithParamInterface<TChartDropCase>
{
protected:
    // Drags the item over the chart and drops it there; false when the chart refused it.
    bool DragAndDrop(const TDragItem &item)
    {
        // The events do not own the data they carry, so it is held here until both have been
        // handled. sendEvent delivers at once and does not delete the event, which is why the
        // events may live on the stack.
        const std::unique_ptr<QMimeData> data(NewDragData(item));
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Chart, &enter);
        // Qt sends no drop to a widget that has refused the entering drag, so none is sent here
        // either.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Chart, &drop);
        return drop.isAccepted();
    }
};

TEST_P(ChartQtDrop, DropOnTheChart)
{
    Chart->SetTableSubtable(u"Sales"_s, u"Orders"_s);
    // The table and subtable are only the starting point; the count begins with the drop.
    Tabs.Modified = 0;
    EXPECT_TRUE(DragAndDrop(GetParam().Item));
    GetParam().Check(Chart, Editors);
    EXPECT_EQ(Tabs.Modified, GetParam().Modified);
}

TDragItem FileItem()
{
    TDragItem item;
    item.Source = TDragItem::FileItem;
    item.Kind = FileItemTag;
    item.Path = u"Reports\\Regions"_s;
    item.Text = u"Regions"_s;
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartQtDrop,
    testing::Values(TChartDropCase{"Dimension", DatabaseItem(13, u"Region"_s),
                                   [](TIntChart *chart, TChartEditorsDouble &) {
                                       ASSERT_EQ(chart->Labels()->Count(), 1);
                                       EXPECT_EQ(chart->Labels()->Items(0)->Field(), u"Region"_s);
                                   },
                                   1},
                    TChartDropCase{"NumberField", DatabaseItem(15, u"Revenue"_s),
                                   [](TIntChart *chart, TChartEditorsDouble &editors) {
                                       // The empty chart proposes Bar, the double answers Line,
                                       // and the series that is added is a line.
                                       EXPECT_EQ(editors.Proposed, QStringList{u"Bar"_s});
                                       ASSERT_EQ(chart->Series().size(), 1);
                                       EXPECT_EQ(chart->SeriesAt(0)->TypeKey(), u"Line"_s);
                                       EXPECT_EQ(chart->SeriesAt(0)->FieldCalc(), fcSum);
                                   },
                                   1},
                    TChartDropCase{"Table", DatabaseItem(33, u"Stock"_s),
                                   [](TIntChart *chart, TChartEditorsDouble &) {
                                       EXPECT_EQ(chart->Table(), u"Stock"_s);
                                       // Orders, set before the drop, belonged to the former table
                                       // and must not be kept for the new one.
                                       EXPECT_TRUE(chart->Subtable().isEmpty());
                                   },
                                   2},
                    TChartDropCase{"Subtable", DatabaseItem(31, u"Returns"_s, u"Stock"_s),
                                   [](TIntChart *chart, TChartEditorsDouble &) {
                                       EXPECT_EQ(chart->Table(), u"Stock"_s);
                                       EXPECT_EQ(chart->Subtable(), u"Returns"_s);
                                   },
                                   2},
                    TChartDropCase{"Tablecalculation", DatabaseItem(34, u"Plan"_s, u"Sales"_s),
                                   [](TIntChart *chart, TChartEditorsDouble &) {
                                       // The parent named here is the table the chart already has,
                                       // so the drop brings only the calculation.
                                       EXPECT_EQ(chart->Table(), u"Sales"_s);
                                       EXPECT_EQ(chart->Tablecalculation(), u"Plan"_s);
                                   },
                                   1},
                    TChartDropCase{"WorksheetFile", FileItem(),
                                   [](TIntChart *chart, TChartEditorsDouble &) {
                                       // A worksheet file gives no data to draw. The chart instead
                                       // gets the action of opening it, with the item's path, not
                                       // its text, as the parameter.
                                       EXPECT_EQ(chart->Action(), ButtonActions::baOpen);
                                       EXPECT_EQ(chart->Parameter1(), u"Reports\\Regions"_s);
                                   },
                                   1}),
    [](const testing::TestParamInfo<TChartDropCase> &info) {
        // Names each run after its case, so that a failure tells which item was dropped and not
        // just a number.
        return std::string(info.param.Name);
    });

TEST_F(ChartQtDrop, FilterObjectsAreAcceptedOtherThingsRefused)
{
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    TDragItem dragged;
    dragged.Source = TDragItem::Control;
    dragged.Dragged = filter;
    EXPECT_TRUE(DragAndDrop(dragged));
    ASSERT_EQ(Chart->Filter()->Count(), 1);
    // The chart lists the filter by its object name, which is why the filter was given one above.
    EXPECT_EQ(Chart->Filter()->Items(0)->Name(), u"FilterRegion"_s);
    // A text field, a tree, a label object: refused, nothing changes.
    EXPECT_FALSE(DragAndDrop(DatabaseItem(30, u"City"_s)));
    EXPECT_FALSE(DragAndDrop(DatabaseItem(36, u"Regions"_s, u"Region"_s)));
    // Source still says Control, so only the class of the dragged object decides between this
    // refusal and the acceptance above.
    dragged.Dragged = new TIntLabel(&Frame);
    EXPECT_FALSE(DragAndDrop(dragged));
    EXPECT_EQ(Chart->Filter()->Count(), 1);
    EXPECT_EQ(Chart->Labels()->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Editor and share

TEST_F(ChartDesigner, DoubleClickOpensTheEditorInDesignModeOnly)
{
    Chart->show();
    // The double clicks go to this inner widget and not to the chart, so the test also covers
    // their way from there to the editor.
    QWidget *viewport = Chart->Viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_TRUE(Editors.Opened.isEmpty());
    DesignMode = true;
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(Editors.Opened, QList<TIntChart *>{Chart});
}

TEST_F(ChartDesigner, PhoneShareHandsThePictureOn)
{
    RegionChart();
    DesktopMode = false;
    // The clipboard is shared by the whole process. A picture left from an earlier test would make
    // the check for no picture below fail.
    QApplication::clipboard()->clear();
    IShareObject *share = Chart;
    {
        TestSupport::MessageRecorder messages;
        share->ShareObject(); // inactive: nothing to hand on
        EXPECT_EQ(messages.messages(), QStringList{u"Nothing to share."_s});
    }
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    Chart->Connect();
    share->ShareObject();
    const QImage picture = QApplication::clipboard()->image();
    EXPECT_EQ(picture.width(), 1100);
    EXPECT_LE(picture.height(), 790);
}

TEST_F(ChartDesigner, DesktopShareSavesTheChartWhereTheUserSays)
{
    Serve();
    RegionChart();
    DesktopMode = true;
    Chart->SetPrinterCaption(u"Revenue by region"_s);
    Chart->Connect();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = QDir(folder.path()).filePath(u"Revenue by region.jpg"_s);
    IShareObject *share = Chart;
    // Offered under the print caption as a JPEG file; cancelled, nothing is written.
    for (const bool accept : {false, true}) {
        QString offered;
        QString filter;
        // Has to be arranged before ShareObject, which does not return while its dialog is open.
        // The function runs during that time and plays the user.
        TestSupport::WhenModal<QFileDialog>([&](QFileDialog *dialog) {
            // The offered name is read first, because selectFile below overwrites it.
            if (auto *edit = dialog->findChild<QLineEdit *>())
                offered = edit->text();
            filter = dialog->nameFilters().join(u';');
            dialog->setDirectory(folder.path());
            dialog->selectFile(file);
            // Queued, so that the dialog closes only after this function has returned and control
            // is back in the dialog's event loop.
            QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject", Qt::QueuedConnection);
        });
        share->ShareObject();
        EXPECT_EQ(offered, u"Revenue by region"_s);
        EXPECT_EQ(filter, u"JPEG File (*.jpg)"_s);
        EXPECT_EQ(QFile::exists(file), accept);
    }
    // The reader looks into the file itself, so another format written under the .jpg name would
    // not pass.
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size().width(), 1100);
    EXPECT_LE(reader.size().height(), 790);
}

// An object that has not asked the server, or a waterfall not yet built, has nothing to share:
// each says so in the same translated words, and no picture is handed on.
TEST(InactiveShare, EveryObjectSaysItHasNothingToShare)
{
    // There is no fixture here, so the classes are registered in the test, and the globals it
    // changes are saved and put back by hand.
    RegisterWorksheetClasses();
    RegisterChartClasses();
    TIntFrame frame;
    const QList<QWidget *> objects{new TIntTable(&frame),    new TIntTree(&frame),
                                   new TIntSpark(&frame),    new TIntChart(&frame),
                                   new TIntMapChart(&frame), new TIntWaterfall(&frame)};
    const bool desktop = DesktopMode;
    // Off, so that a share would go to the clipboard; on the desktop it could open a file dialog,
    // which waits for a user.
    DesktopMode = false;
    TLanguage german;
    german.SetId(u"DE"_s);
    for (const bool translated : {false, true}) {
        // The German language object is local to this test, so the global pointer may refer to it
        // only during its own pass and is put back at the end.
        TLanguage *previous = GlobalLanguage;
        if (translated)
            GlobalLanguage = &german;
        for (QWidget *object : objects) {
            QApplication::clipboard()->clear();
            // A new recorder for each object, so that the list holds only that object's message
            // and must hold exactly one.
            TestSupport::MessageRecorder messages;
            // IShareObject is no base of QWidget, so the cast has to look up the object's real
            // class at run time; null means that the class cannot be shared.
            auto *share = dynamic_cast<IShareObject *>(object);
            ASSERT_NE(share, nullptr) << object->metaObject()->className();
            share->ShareObject();
            EXPECT_EQ(messages.messages(),
                      QStringList{translated ? u"Nichts zu teilen."_s : u"Nothing to share."_s})
                << object->metaObject()->className();
            EXPECT_TRUE(QApplication::clipboard()->image().isNull());
        }
        GlobalLanguage = previous;
    }
    DesktopMode = desktop;
}

} // namespace
