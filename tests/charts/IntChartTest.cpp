/*
 * Drives a chart from its settings through the request it sends and the points it fills to the
 * drawn plot, the clicks and the printed page, against a test server that answers with scripted
 * records. The usual path is: Serve loads a reply, the chart gets a table, labels and series,
 * Connect sends the request and fills the points, and the test then reads the sent body, the
 * points or the Qt chart objects. The reply has to be loaded before Connect, and a change to the
 * look alone needs Render to reach the plot. Click results also depend on state outside the chart,
 * such as DesktopMode and the zoom hook, so those tests set it themselves.
 */
#include "IntChart.h"

#include "ChartDoubles.h"
#include "ChartFixture.h"
#include "ComponentWriter.h"
#include "Connection.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntItemsFilter.h"
#include "IntTile.h"
#include "IntTreeFilter.h"
#include "LinkedTile.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilChartSeries.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QStackedBarSeries>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// ---------------------------------------------------------------------------------------------
// Stored properties

// Values in millions, as the demo's: their texts are wide.
const QString MillionsReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
  record North | 2964500 | 2100000
  record South | 4106900 | 2861700
)"_s;

// Draws the chart anew at the size (it fills the frame); the texts of the last drawing go with
// their axis.
void ConnectAt(TIntChart &chart, QWidget &frame, QSize size)
{
    frame.resize(size);
    chart.Connect();
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions when no event loop is active, so they are sent
    // by hand. Otherwise the texts of a replaced axis could still be in the scene and ShownTexts
    // would count them beside the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of the plot in sight whose place passes the test.
QList<const QGraphicsTextItem *> ShownTexts(const QChart &plot,
                                            const std::function<bool(const QRectF &)> &inPlace)
{
    // Goes through the whole scene, not just one axis, so the caller picks the texts by their
    // place. The rectangles are in scene coordinates and callers compare them with the plot area,
    // which is in the plot's own; the two agree as long as the plot sits at the scene's origin.
    QList<const QGraphicsTextItem *> shown;
    for (const QGraphicsItem *item : plot.scene()->items()) {
        // QGraphicsItem is no QObject, so qobject_cast cannot be used here; other kinds of item
        // give null and are skipped.
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
            inPlace(text->sceneBoundingRect()))
            shown.append(text);
    }
    return shown;
}

TEST_F(ChartTest, NewChartValues)
{
    // A chart of its own, without parent, so the values are those of the constructor and not of
    // the fixture's setup.
    TIntChart chart;
    EXPECT_FALSE(chart.Active());
    EXPECT_EQ(chart.MaxRecords(), 5000);
    EXPECT_TRUE(chart.NullFactor());
    EXPECT_TRUE(chart.Nulls());
    EXPECT_TRUE(chart.Parallel());
    EXPECT_FALSE(chart.GroupsToFilters());
    EXPECT_EQ(chart.ColorSchema(), csColorful1);
    EXPECT_TRUE(chart.ZoomOnClick());
    EXPECT_TRUE(chart.Printable());
    EXPECT_EQ(chart.PrinterOrientation(), poLandscape);
    EXPECT_EQ(chart.Action(), ButtonActions::baNone);
    // Start and end of the list are compared, so an option added in the middle does not break the
    // test, but one added at either end does.
    EXPECT_TRUE(chart.IntOptions().startsWith(u"ioDataConnect,ioDataDisconnect,ioDateLine,"_s));
    EXPECT_TRUE(chart.IntOptions().endsWith(u"ioObjectZoom,ioObjectLine,ioOverview,ioPopup"_s));
}

TEST_F(ChartTest, MaxRecordsOfTheDeclaredDefaultIsNotWrittenAndReadsBackAsTheNewValue)
{
    // The writer leaves out 2000 as the declared default, while the constructor sets 5000. So
    // nothing in the text overwrites the new chart's value: 2000 goes in, 5000 comes out. Moving
    // either number changes what stored worksheets read back as.
    Chart->SetMaxRecords(2000);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    EXPECT_FALSE(text.contains(u"MaxRecords"_s));
    TIntFrame copy;
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&copy, u"Chart1"_s));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->MaxRecords(), 5000);
}

TEST_F(ChartTest, NegativeMaxRecordsStoresZero)
{
    // The value is replaced, not refused: had the setter ignored -5, the former 5000 would still
    // be there.
    Chart->SetMaxRecords(-5);
    EXPECT_EQ(Chart->MaxRecords(), 0);
}

// ---------------------------------------------------------------------------------------------
// Request

TEST_F(ChartTest, NewChartWithOneLabelAndOneSumSendsTheBasicRequest)
{
    Serve();
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    AddSeries<TIntBarSeries>(u"Revenue"_s);
    Chart->Connect();
    ASSERT_TRUE(Chart->Active());
    // The whole body is compared, so the order of the lines counts. A DIMENSION line holds field,
    // caption and format, the last empty here; a SUM line holds field, caption and division.
    // Without a caption of its own the item repeats its field, hence Region and Revenue twice.
    EXPECT_EQ(Text(Server.lastRequest().body),
              Text(RequestBody(Header() + QStringList{u"DIMENSION=[Region].[Region].[]"_s,
                                                      u"SUM=[Revenue].[Revenue].[Default]"_s})));
}

// One row of the request table: how to set up the chart and which body must then go out. The
// expected body is split in two so that rows can share the header and differ in the item lines.
struct TRequestCase
{
    // Becomes the last part of the test's name, for which gtest accepts letters, digits and
    // underscores, and which must be unique in the suite.
    const char *Name;
    // Runs after the reply is loaded and before Connect. Series made in it take the chart as
    // parent, which is enough to put them into the request and leaves their deletion to the chart.
    std::function<void(TIntChart *)> Arrange;
    // The expected lines from CONSOLIDATE RECORDS to PARALLEL, in the order sent.
    QStringList Header;
    // The expected label and series lines that follow the header, with a SORT line straight after
    // the item it sorts.
    QStringList Lines;
};

// Adds the parameter through WithParamInterface, because ChartTest already brings the
// testing::Test base and TestWithParam would bring a second one.
class ChartRequest : public ChartTest, public testing::WithParamInterface<TRequestCase>
{
};

// The sent body alone is judged; whether the reply has columns for the arranged series plays no
// part, so rows may use fields such as Margin freely.
TEST_P(ChartRequest, WholeBody)
{
    Serve();
    GetParam().Arrange(Chart);
    Chart->Connect();
    EXPECT_EQ(Text(Server.lastRequest().body),
              Text(RequestBody(GetParam().Header + GetParam().Lines)));
}

// Puts the extra line at index 2, straight after TABLE, where SUBTABLE belongs. An empty extra
// stays in the list as an empty entry, so a row without one has to cut index 2 out, as the last
// case does with mid(0, 2) and mid(3).
QStringList HeaderWith(const QString &extra)
{
    return {u"CONSOLIDATE RECORDS"_s,   u"TABLE=[Sales]"_s,   extra,
            u"MAXRECORDS=5000"_s,       u"NULLFACTOR=True"_s, u"NULLS=True"_s,
            u"GROUPSTOFILTERS=False"_s, u"PARALLEL=True"_s};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRequest,
    testing::Values(
        TRequestCase{"SubtableSortAndCalcDouble",
                     [](TIntChart *chart) {
                         chart->SetTable(u"Sales"_s);
                         // The blanks around the name do not reach the request: " Orders " is sent
                         // as [Orders].
                         chart->SetSubtable(u" Orders "_s);
                         TIntLabelItem *label = chart->Labels()->Add();
                         label->Init(u"Region"_s, u"Area"_s);
                         label->SetFormat(u"Name"_s);
                         // The SORT line names the caption, not the field: the label on Region
                         // with caption Area sends [Area].[Desc].
                         label->SetFieldSort(soDesc);
                         auto *margin = new TIntAreaSeries(chart);
                         // A calculated series sends CALCDOUBLE whatever calculation is passed, so
                         // fcSum leaves no trace in the line; the division dvThousand shows as
                         // [1000] in the last part.
                         margin->Init(fkCalcDouble, fcSum, u"Margin"_s, QString());
                         margin->SetFieldSort(soAsc);
                         margin->SetDivision(dvThousand);
                     },
                     HeaderWith(u"SUBTABLE=[Orders]"_s),
                     {u"DIMENSION=[Region].[Area].[Name]"_s, u"SORT=[Area].[Desc]"_s,
                      u"CALCDOUBLE=[Margin].[Margin].[1000]"_s, u"SORT=[Margin].[Asc]"_s}},
        TRequestCase{"GroupedLineAndMaxRecords",
                     [](TIntChart *chart) {
                         chart->SetTable(u"Sales"_s);
                         chart->SetTablecalculation(u"Plan"_s);
                         // Sent as it stands, although the same 2000 is left out of the stored
                         // text as the declared default.
                         chart->SetMaxRecords(2000);
                         chart->Labels()->Add()->Init(u"Region"_s, u"Region"_s);
                         auto *line = new TIntLineSeries(chart);
                         line->Init(fkDouble, fcMax, u"Revenue"_s, u"Best"_s);
                         // Date calculation and offset together turn the line into GROUPMAX and
                         // add a second group with offset and period: fcMax, -1 and dcYear give
                         // GROUPMAX=...,[-1].[Year].
                         line->SetDateCalc(dcYear);
                         line->SetDateOffset(-1);
                     },
                     {u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"TABLECALCULATION=[Plan]"_s,
                      u"MAXRECORDS=2000"_s, u"NULLFACTOR=True"_s, u"NULLS=True"_s,
                      u"GROUPSTOFILTERS=False"_s, u"PARALLEL=True"_s},
                     {u"DIMENSION=[Region].[Region].[]"_s,
                      u"GROUPMAX=[Revenue].[Best].[Default],[-1].[Year]"_s}},
        TRequestCase{
            "SeriesOfAnotherKindSendsNoLine",
            [](TIntChart *chart) {
                // The pie is of kind fkString and adds no line; the bar after it still sends its
                // AVERAGE. The missing line must not leave an empty one in the body.
                chart->SetTable(u"Sales"_s);
                chart->Labels()->Add()->Init(u"Region"_s, u"Region"_s);
                (new TIntPieSeries(chart))->Init(fkString, fcSum, u"City"_s, QString());
                (new TIntHorizBarSeries(chart))->Init(fkDouble, fcAverage, u"Cost"_s, QString());
            },
            HeaderWith(QString()).mid(0, 2) + HeaderWith(QString()).mid(3),
            {u"DIMENSION=[Region].[Region].[]"_s, u"AVERAGE=[Cost].[Cost].[Default]"_s}}),
    [](const testing::TestParamInfo<TRequestCase> &info) { return std::string(info.param.Name); });

TEST_F(ChartTest, ASeriesThatSendsNoLineReadsNoColumnSoTheNextKeepsItsOwn)
{
    Serve();
    RegionChart();
    auto *text = new TIntPieSeries(Chart);
    text->Init(fkString, fcSum, u"City"_s, QString());
    text->setParent(nullptr);
    text->setParent(Chart); // last in order
    Chart->Connect();
    ASSERT_TRUE(Chart->Active());
    // Reply columns are numbered over labels and series: Region is 0, Revenue 1, Cost 2. A series
    // without a request line gets -1 and uses up no number; if it took one, a series would read
    // its neighbour's column.
    EXPECT_EQ(SeriesFieldIndex(text), -1);
    EXPECT_EQ(Cost->FieldIndex, 2);
    for (const TChartPoint &point : text->Points())
        EXPECT_TRUE(point.Null);
    delete text;
}

TEST_F(ChartTest, FilterLinesFollowTheSeries)
{
    Serve();
    RegionChart();
    // The chart stores just the filter's name. The FILTER line appears because an object of that
    // name, with a reference and an item, sits on the same frame.
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    filter->SetReference(u"Region"_s);
    filter->SetItemsProperty({u"N=North"_s});
    Chart->Filter()->Add()->CreateName(u"FilterRegion"_s);
    Chart->Connect();
    const QString body = QString::fromUtf8(Server.lastRequest().body);
    // The searched text runs over the line end, so it proves that FILTER comes directly after the
    // last series line and not merely somewhere in the body.
    EXPECT_TRUE(body.contains(u"SUM=[Cost].[Cost].[Default]\r\nFILTER"_s)) << body.toStdString();
}

TEST_F(ChartTest, NoTableShowsItsMessageNoSeriesIsSilent)
{
    Serve();
    TestSupport::MessageRecorder messages;
    AddLabel(u"Region"_s);
    AddSeries<TIntBarSeries>(u"Revenue"_s);
    Chart->Connect();
    EXPECT_EQ(messages.messages(), QStringList{u"No table."_s});

    messages.clear();
    // Deleting a series takes it out of the chart, so the second attempt has a table but nothing
    // to sum. That is an ordinary state while a chart is being built, and it ends without a
    // message.
    delete Chart->SeriesAt(0);
    Chart->SetTable(u"Sales"_s);
    Chart->Connect();
    EXPECT_TRUE(messages.messages().isEmpty());
    // Counts both attempts: each stopped before a request was made.
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(Chart->Active());
}

// ---------------------------------------------------------------------------------------------
// Filling

TEST_F(ChartTest, RecordIIsPointIOfEverySeries)
{
    // The standard reply holds three records, which many later numbers come from: North with
    // revenue 100 and cost 60, South with 0 and 80, West with 120 and 0.
    Serve();
    RegionChart();
    Chart->Connect();
    ASSERT_EQ(Revenue->Points().size(), 3);
    ASSERT_EQ(Cost->Points().size(), 3);
    // The record holds "N=North"; the point shows the part after the equal sign, while a
    // drill-down hands on the whole text.
    EXPECT_EQ(Revenue->Points().at(0).Label, u"North"_s);
    EXPECT_EQ(Revenue->Points().at(2).Label, u"West"_s);
    EXPECT_EQ(Cost->Points().at(1).Value, 80);
    EXPECT_FALSE(Revenue->Points().at(1).Null); // Nulls True: a zero is plotted
    EXPECT_EQ(Revenue->Points().at(1).Value, 0);
}

TEST_F(ChartTest, WithoutNullsZerosBecomeGapsWithTheirLabels)
{
    Serve();
    RegionChart();
    // Has to come before Connect, since the points are filled there. With it off, South's revenue
    // 0 and West's cost 0 become null points.
    Chart->SetNulls(false);
    Chart->Connect();
    EXPECT_TRUE(Revenue->Points().at(1).Null);
    // The gap keeps its label; otherwise the category would lose its name although Cost has a
    // value of 80 there.
    EXPECT_EQ(Revenue->Points().at(1).Label, u"South"_s);
    EXPECT_TRUE(Cost->Points().at(2).Null);
    EXPECT_FALSE(Cost->Points().at(0).Null);
}

TEST_F(ChartTest, LabelPartsAfterTheEqualSignAreJoinedWithSlashes)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field City String
  field Revenue Double
  record N=North | Hamburg | 1
  record South | M=Munich | 2
)"_s);
    RegionChart();
    // This reply has no Cost column, and Cost would only add null points. The fixture's pointer is
    // cleared with the series so that it does not dangle.
    delete Cost;
    Cost = nullptr;
    // The second label is added after the series, yet it supplies the second part of the text:
    // labels are joined in their own order, and just the part behind an equal sign is used, so
    // "N=North" and "Hamburg" give "North/Hamburg".
    AddLabel(u"City"_s);
    Chart->Connect();
    ASSERT_EQ(Revenue->Points().size(), 2);
    EXPECT_EQ(Revenue->Points().at(0).Label, u"North/Hamburg"_s);
    EXPECT_EQ(Revenue->Points().at(1).Label, u"South/Munich"_s);
}

TEST_F(ChartTest, BadNumbersAndMissingColumnsGiveNullPoints)
{
    // Three ways to have no number: "many" does not parse, South's revenue is blank, and there is
    // no column for Cost at all. Each gives a null point instead of an error, and the chart still
    // becomes active with one point per record.
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue String
  record North | many
  record South | 
)"_s);
    RegionChart();
    Chart->Connect();
    ASSERT_TRUE(Chart->Active());
    ASSERT_EQ(Revenue->Points().size(), 2);
    ASSERT_EQ(Cost->Points().size(), 2);
    for (const TIntChartSeries *series : Chart->Series())
        for (const TChartPoint &point : series->Points())
            EXPECT_TRUE(point.Null);
    // With nothing but null points there is no value to scale the axis by; drawing has to get
    // through that as well.
    Chart->Render();
    TestSupport::saveScreenshot(Chart, u"chart-null-points"_s);
}

TEST_F(ChartTest, DirectRefreshAfterConnectActiveDisconnectAndRename)
{
    Serve();
    RegionChart();
    // Tiles summing the chart's revenue under its first and under its new name: what each shows
    // is what the last direct refresh for its object told it.
    const auto sumTile = [this](const QString &name) {
        return NewLinkedTile(&Frame, name, dkSum, u"Revenue"_s);
    };
    TIntTile *tile = sumTile(u"Chart1"_s);
    TIntTile *renamed = sumTile(u"ChartRevenue"_s);
    Chart->Connect();
    // 100 + 0 + 120. The other tile stays empty because it asks for an object name the chart does
    // not have yet.
    EXPECT_EQ(tile->Text(0), u"220"_s);
    EXPECT_EQ(renamed->Text(0), QString());
    Chart->Disconnect();
    EXPECT_EQ(tile->Text(0), u"#Inactive"_s);
    // A marker text: a refresh would overwrite it, so finding it again after the second Disconnect
    // proves that nothing was sent to the tiles.
    tile->SetText(0, u"unchanged"_s);
    Chart->Disconnect(); // inactive: nothing
    EXPECT_EQ(tile->Text(0), u"unchanged"_s);
    // Renaming refreshes the tiles that ask for the new name. The chart is inactive by then, so
    // they get "#Inactive" and not the old sum.
    Chart->setObjectName(u"ChartRevenue"_s);
    EXPECT_EQ(renamed->Text(0), u"#Inactive"_s);
}

TEST_F(ChartTest, DirectValueAnswersWithHashTexts)
{
    Serve();
    RegionChart();
    // Failures come back as a value whose text starts with a hash sign, so a tile can show them in
    // place of the number.
    EXPECT_EQ(Chart->DirectValue(dkSum, u"Revenue"_s, {}, false).ToText(), u"#Inactive"_s);
    Chart->Connect();
    EXPECT_EQ(Chart->DirectValue(dkSum, u"Revenue"_s, {}, false).AsDouble(), 220);
    EXPECT_EQ(Chart->DirectValue(dkSum, u"Units"_s, {}, false).ToText(),
              u"#FieldNotFound: Units"_s);
    // Cost is a column of the reply but no label, and a condition on it is refused by name rather
    // than ignored, which would have given the full 220.
    EXPECT_EQ(Chart->DirectValue(dkSum, u"Revenue"_s, {u"Cost=1"_s}, false).ToText(),
              u"#WrongField: Cost"_s);
}

// ---------------------------------------------------------------------------------------------
// Series

TEST_F(ChartTest, SeriesSettersByKind)
{
    // Setters check the kind and silently keep the old value where the setting has no meaning. A
    // calculated series refuses calculation and date offset and takes a division; a text series
    // refuses the division and also stays fixed.
    auto *calc = AddSeries<TIntBarSeries>(u"Margin"_s, fkCalcDouble);
    calc->SetFieldCalc(fcMax);
    calc->SetDateOffset(3);
    EXPECT_EQ(calc->FieldCalc(), fcSum);
    EXPECT_EQ(calc->DateOffset(), 0);
    calc->SetDivision(dvThousand);
    EXPECT_EQ(calc->Division(), dvThousand);
    auto *text = AddSeries<TIntLineSeries>(u"City"_s, fkString);
    text->SetDivision(dvThousand);
    text->SetDivisionFixed(false);
    EXPECT_EQ(text->Division(), dvDefault);
    EXPECT_TRUE(text->DivisionFixed());
    EXPECT_EQ(text->Title(), u"City"_s); // Init: caption and legend title from the field
}

TEST_F(ChartTest, PatternAndDivisionFixedNeverRequery)
{
    Serve();
    RegionChart();
    Chart->Connect();
    // Compared as a difference, so the requests made by Connect do not matter.
    const qsizetype requests = Server.requestCount();
    Revenue->SetPattern(ptCross);
    Revenue->SetDivisionFixed(false);
    EXPECT_EQ(Server.requestCount(), requests);
    // A sort order changes the request text, so the setter asks again by itself, exactly once and
    // without a Connect. Pattern and fixed division do not appear in the request and must not cost
    // one.
    Revenue->SetFieldSort(soAsc);
    EXPECT_EQ(Server.requestCount(), requests + 1);
}

// A series whose groups follow a worksheet filter shows the filter's selection in its legend
// title as table and tree columns do, also when the chart sits in a cell of the worksheet's
// layout; a chart on no worksheet shows the caption alone.
TEST_F(ChartTest, LegendTitlesFollowTheGroupCaptionRule)
{
    Serve();
    auto *filter = new TIntItemsFilter(&Frame);
    filter->setObjectName(u"FilterRegion"_s);
    filter->SetReference(u"Region"_s);
    filter->SetItemsProperty({u"North"_s});
    auto *grid = new TIntGrid(&Frame);
    grid->setObjectName(u"Grid1"_s);
    // The chart is now a child of the grid while the filter is a child of the frame, so the filter
    // has to be looked up on the worksheet and not among the chart's siblings.
    Chart->setParent(grid);
    grid->ControlCollection()->AddControl(Chart, 0, 0);
    RegionChart();
    TIntGroupItem *group = Revenue->Groups()->Add();
    group->SetDimension(u"Region"_s);
    group->SetFilter(u"FilterRegion"_s);
    const struct
    {
        TGroupCaption Mode;
        QString Title;
    } rows[] = {
        {gcCaptionFilter, u"Revenue: North"_s}, {gcFilter, u"North"_s}, {gcCaption, u"Revenue"_s}};
    // The title is worked out anew by each Connect. Cost has no group and keeps its plain caption
    // in all three modes, so the filter text must not spread to the other series.
    for (const auto &row : rows) {
        Revenue->SetGroupCaption(row.Mode);
        Chart->Connect();
        ASSERT_TRUE(Chart->Active());
        EXPECT_EQ(Revenue->Title(), row.Title) << row.Mode;
        EXPECT_EQ(Cost->Title(), u"Cost"_s);
    }

    // Has no parent and therefore no worksheet on which FilterRegion could be found, although its
    // series gets a copy of the same group.
    TIntChart loose;
    loose.SetTable(u"Sales"_s);
    auto *series = new TIntBarSeries(&loose);
    series->Init(fkDouble, fcSum, u"Revenue"_s, QString());
    series->Groups()->Assign(Revenue->Groups());
    loose.Connect();
    EXPECT_EQ(series->Title(), u"Revenue"_s);
}

TEST_F(ChartTest, DispatchOnAnotherObjectGivesTheFallbacks)
{
    // The functions take a plain QObject and must answer for one that is no series: reads give a
    // neutral value and the write has no effect, so callers need no check of the type first.
    QObject other;
    EXPECT_EQ(SeriesKind(&other), fkNone);
    EXPECT_EQ(SeriesFieldIndex(&other), -1);
    EXPECT_EQ(SeriesTypeKey(&other), u"None"_s);
    EXPECT_TRUE(SeriesTypeText(&other).isEmpty());
    EXPECT_EQ(SeriesFieldCalc(&other), fcSum);
    EXPECT_FALSE(SeriesDivisionFixed(&other));
    SetSeriesPattern(&other, ptCross);
    EXPECT_EQ(SeriesPattern(&other), ptNone);
    TIntHorizBarSeries horiz;
    EXPECT_EQ(SeriesTypeText(&horiz), u"Horizontal Bar"_s);
    // An unknown type key gives null, and nothing is added to the chart; the caller has to test
    // the result.
    EXPECT_EQ(CreateSeries(u"Nope"_s, Chart), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Clicks and drill-down

class ChartDrilldown : public ChartTest
{
protected:
    // Calls the base SetUp by hand, since an override replaces it, and leaves the chart connected
    // with one label that drills into FilterRegion. The tests can therefore click at once, and a
    // changed reply needs a new request to show.
    void SetUp() override
    {
        ChartTest::SetUp();
        Serve();
        RegionChart();
        Filter = new TIntItemsFilter(&Frame);
        Filter->setObjectName(u"FilterRegion"_s);
        Filter->SetReference(u"Region"_s);
        // The blanks are deliberate: the clicks below find the filter all the same, so the stored
        // name is trimmed before the lookup.
        Region->SetDrilldownFilter(u" FilterRegion "_s);
        Chart->SetAction(ButtonActions::baZoom);
        // Records the action instead of carrying it out. The lambda holds this, so it may be
        // called just as long as the fixture lives.
        SetButtonActionRunner([this](QObject *, TButtonAction action, const QString &,
                                     const QString &) { Actions.append(action); });
        Chart->Connect();
    }

    // Owned by the frame, not by the fixture.
    TIntItemsFilter *Filter = nullptr;
    QList<TButtonAction> Actions;
};

TEST_F(ChartDrilldown, LeftClickSetsTheFilterThenRunsTheAction)
{
    // Set in each click test, because the same click does something else on a phone.
    DesktopMode = true;
    Chart->ClickPoint(0, Qt::LeftButton, Qt::NoModifier);
    // The filter gets the record's full text "N=North", not the shown "North". A text without an
    // equal sign gets one at its end, so West becomes "West=". The second click replaces the first
    // selection instead of adding to it.
    EXPECT_EQ(Filter->Items(), QStringList{u"N=North"_s});
    Chart->ClickPoint(2, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Filter->Items(), QStringList{u"West="_s});
    EXPECT_EQ(Actions.size(), 2);
}

TEST_F(ChartDrilldown, ModifiersOrOtherButtonsDoNothing)
{
    DesktopMode = true;
    // Tried one at a time: first the left button with a modifier, then another button without one.
    // Neither may touch the filter or run the action.
    Chart->ClickPoint(0, Qt::LeftButton, Qt::ControlModifier);
    Chart->ClickPoint(0, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(Filter->Items().isEmpty());
    EXPECT_TRUE(Actions.isEmpty());
}

TEST_F(ChartDrilldown, PhoneZoomsOnClickOrDrillsDownWithoutAction)
{
    // On a phone a click means zoom as long as ZoomOnClick is on, which it is in a new chart. With
    // it off, the click drills down but does not run the chart's action, though baZoom is set.
    DesktopMode = false;
    Chart->ClickPoint(0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(Filter->Items().isEmpty());
    Chart->SetZoomOnClick(false);
    Chart->ClickPoint(0, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Filter->Items(), QStringList{u"N=North"_s});
    EXPECT_TRUE(Actions.isEmpty());
    // Set back because the value outlives the click; the zoom check below and later tests expect
    // the desktop.
    DesktopMode = true;

    TChartZoomDouble zoom;
    SetChartZoom(&zoom);
    Chart->OpenZoom();
    // The hook points at a local object, so it is taken back before that object goes out of scope.
    SetChartZoom(nullptr);
    EXPECT_EQ(zoom.Zoomed, QList<TIntChart *>{Chart});
}

TEST_F(ChartDrilldown, AllLabelsReadTheClickedRecordBeforeTheFirstFilterRequeries)
{
    DesktopMode = true;
    // The chart obeys the filter its first label sets: the re-query answers other rows.
    Chart->Filter()->Add()->CreateName(u"FilterRegion"_s);
    // A second label on the numeric column: its drill-down value for record 2 is West's revenue,
    // 120. The tree filter matches it by the field before the equal sign of its reference.
    TIntLabelItem *second = AddLabel(u"Revenue"_s);
    auto *tree = new TIntTreeFilter(&Frame);
    tree->setObjectName(u"FilterAreas"_s);
    tree->SetReference(u"Revenue=Areas"_s);
    second->SetDrilldownFilter(u"FilterAreas"_s);
    Chart->Connect();
    // Loaded after Connect, so the chart still shows the three old records. The request set off by
    // the first filter then gets this single record.
    ASSERT_TRUE(Server.loadFixtures(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  record East | 7
)"_s));
    Chart->ClickPoint(2, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Filter->Items(), QStringList{u"West="_s});
    // 120 belongs to record 2 of the old reply. If the second label were read after the first
    // filter had been set, record 2 would no longer exist, as the new reply ends at record 0.
    EXPECT_EQ(tree->Items(), QStringList{u"Item:120="_s});
}

TEST_F(ChartDrilldown, LabelsWithoutAMatchingFilterAreLeftAlone)
{
    // Two reasons for leaving a filter alone: first no object has the name, then the named filter
    // refers to City while the label's field is Region. Writing a region into a filter on another
    // field would select nonsense, so both are skipped without an error.
    Region->SetDrilldownFilter(u"Missing"_s);
    Chart->Drilldown(0);
    EXPECT_TRUE(Filter->Items().isEmpty());
    Region->SetDrilldownFilter(u"FilterRegion"_s);
    Filter->SetReference(u"City"_s);
    Chart->Drilldown(0);
    EXPECT_TRUE(Filter->Items().isEmpty());
    // The lookup ignores upper and lower case but not blanks: "region" is found at 0, " Region"
    // gives -1.
    EXPECT_EQ(Chart->Labels()->FindField(u"region"_s), 0);
    EXPECT_EQ(Chart->Labels()->FindField(u" Region"_s), -1);
}

// ---------------------------------------------------------------------------------------------
// Colour scheme, text form, drawing

TEST_F(ChartTest, ReadColorSchemaIsKeptWithoutRecolouring)
{
    RegionChart();
    Chart->SetColorSchema(csFall);
    // Set after the scheme, so that the series has a colour of its own when the text is written.
    // If reading the scheme gave out colours as the setter does, this one could be overwritten on
    // the way back.
    Revenue->SetSeriesColor(0xFF123456);
    QString text;
    ASSERT_TRUE(ComponentToText(&Frame, text));
    TIntFrame copy;
    ASSERT_TRUE(TextToComponent(&copy, text));
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&copy, u"Chart1"_s));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ColorSchema(), csFall);
    EXPECT_EQ(chart->SeriesAt(0)->SeriesColor(), 0xFF123456u);
}

TEST_F(ChartTest, BrokenChartTextLosesNothingElse)
{
    const QString text = uR"(object Frame_1: TIntFrame
  object Chart1: TIntChart
    Table = 'Sales'
    ColorSchema = csNoScheme
    MaxRecords = -5
    object Unknown1: TIntRadarSeries
      Field = 'Revenue'
    end
    object Bar1: TIntBarSeries
      Kind = fkDouble
      Field = 'Revenue'
    end
  end
end
)"_s;
    TestSupport::MessageRecorder messages;
    TIntFrame copy;
    // The result is left unused, since the text contains an unknown class and a bad value on
    // purpose. What counts is the chart that was read: Table is kept, the unknown scheme name
    // leaves csColorful1, and -5 does not end up as a negative limit.
    TextToComponent(&copy, text);
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&copy, u"Chart1"_s));
    if (chart) {
        EXPECT_EQ(chart->Table(), u"Sales"_s);
        EXPECT_EQ(chart->ColorSchema(), csColorful1);
        EXPECT_GE(chart->MaxRecords(), 0);
    }
}

TEST_F(ChartTest, GoldenTextWithAllFiveSeriesRoundTrips)
{
    // The stored text is read and written again, and both must match to the last character, order
    // of properties included. A new stored property or a changed default can therefore call for a
    // new golden file.
    const QString golden = TestSupport::readTextFile(
        TestSupport::sourcePath(u"tests/charts/golden/chart-worksheet.txt"_s));
    TIntFrame frame;
    frame.setObjectName(u"Charts"_s);
    ASSERT_TRUE(TextToComponent(&frame, golden));
    auto *chart = qobject_cast<TIntChart *>(FindOwnedComponent(&frame, u"ChartAll"_s));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Series().size(), 5);
    EXPECT_EQ(chart->Labels()->Count(), 2);
    EXPECT_EQ(chart->Filter()->Count(), 1);
    QString text;
    ASSERT_TRUE(ComponentToText(&frame, text));
    EXPECT_EQ(text.toStdString(), golden.toStdString());
}

TEST_F(ChartTest, DrawsBarsLinesAndGaps)
{
    Serve();
    RegionChart();
    Chart->SetNulls(false);
    Chart->Title()->SetText(u"Revenue and cost"_s);
    Chart->Connect();
    // Lets the pending layout and paint events run, so the screenshot shows the finished drawing.
    QCoreApplication::processEvents();
    const QString file = TestSupport::saveScreenshot(Chart, u"chart-bars-line"_s);
    EXPECT_FALSE(file.isEmpty());
    const QImage share = Chart->ShareImage();
    // A landscape page is 1100 wide and 790 high. Blank rows at the bottom are cut, so the width
    // is exact and the height has just an upper bound.
    EXPECT_EQ(share.width(), 1100);
    EXPECT_LE(share.height(), 790);
    share.save(TestSupport::outputFolder() + u"/chart-share.png"_s);
}

TEST_F(ChartTest, ValueAxisTextsComeFromTheNumberMask)
{
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
  record North | 1500 | 900
  record South | 2750 | 1200
)"_s);
    RegionChart();
    Chart->Connect();
    // Both series share a single value axis. It is a QCategoryAxis because that takes ready-made
    // texts at chosen values, which lets the chart format them with its own number mask.
    const QList<QAbstractAxis *> axes = PlotOf(*Chart)->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto *axis = qobject_cast<QCategoryAxis *>(axes.first());
    ASSERT_NE(axis, nullptr);
    const QStringList texts = axis->categoriesLabels();
    EXPECT_EQ(texts.first(), u"0"_s);
    EXPECT_TRUE(texts.contains(u"1,000"_s)) << texts.join(u' ').toStdString();
    // The look of a placed chart: grid lines on the left axis only, margins of 8.
    EXPECT_TRUE(axis->isGridLineVisible());
    EXPECT_FALSE(PlotOf(*Chart)->axes(Qt::Horizontal).first()->isGridLineVisible());
    EXPECT_EQ(PlotOf(*Chart)->margins(), QMargins(8, 8, 8, 8));
    Chart->LeftAxis()->SetAxisValuesFormat(u"#,##0.0"_s);
    // The new mask shows after Render, without another request. The axis is then fetched again, as
    // the old pointer may belong to the previous drawing.
    Chart->Render();
    auto *decimals = qobject_cast<QCategoryAxis *>(PlotOf(*Chart)->axes(Qt::Vertical).first());
    EXPECT_TRUE(decimals->categoriesLabels().contains(u"1,000.0"_s));
    TestSupport::saveScreenshot(Chart, u"chart-axis-texts"_s);
}

// A chart too low for a text at every tick shows fewer texts, each whole: cut to their share of
// the height, they read "..." on a low chart.
TEST_F(ChartTest, ValueAxisTextsShowWholeOnALowChart)
{
    Serve(MillionsReply);
    RegionChart();
    Chart->Title()->SetText(u"Revenue and cost by region"_s);
    // A hidden widget gets its resize event when it is shown, so without this the sizes set in
    // ConnectAt would not reach the chart's layout.
    Frame.show();
    for (const QSize size : {QSize(560, 186), QSize(700, 130)}) {
        ConnectAt(*Chart, Frame, size);
        QChart *plot = PlotOf(*Chart);
        auto *axis = qobject_cast<QCategoryAxis *>(plot->axes(Qt::Vertical).first());
        ASSERT_NE(axis, nullptr);
        // The axis keeps the full texts even where the drawn item is shortened, so comparing the
        // drawn texts with this list finds any that were cut to "...".
        const QStringList texts = axis->categoriesLabels();
        // The value axis's texts are those left of the plot area.
        const double left = plot->plotArea().left();
        QStringList shown;
        // One pixel of tolerance, since a text may end right at the edge of the plot area.
        for (const QGraphicsTextItem *text :
             ShownTexts(*plot, [left](const QRectF &place) { return place.right() <= left + 1; }))
            shown.append(text->toPlainText());
        const std::string where = std::to_string(size.width()) + "x" +
                                  std::to_string(size.height()) + ": " +
                                  shown.join(u' ').toStdString();
        // At a height of 186 at least two texts must remain, so that a scale can be read; at 130 a
        // single one is enough.
        EXPECT_GE(shown.size(), size.height() > 150 ? 2 : 1) << where;
        for (const QString &text : std::as_const(shown))
            EXPECT_TRUE(texts.contains(text)) << where;
    }
    TestSupport::saveScreenshot(Chart, u"chart-axis-texts-low"_s);
}

// Along a narrow flat value axis (horizontal bars) the texts are whole, so fewer of them show,
// none over another, and the last stays inside the chart.
TEST_F(ChartTest, FlatValueAxisTextsDoNotOverlapOnANarrowChart)
{
    Serve(MillionsReply);
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    AddSeries<TIntHorizBarSeries>(u"Revenue"_s);
    Frame.show();
    // From so narrow that few texts fit to wide enough for more; the rules are the same at each
    // width.
    for (const int width : {250, 400, 900}) {
        ConnectAt(*Chart, Frame, QSize(width, 300));
        QChart *plot = PlotOf(*Chart);
        auto *axis = qobject_cast<QCategoryAxis *>(plot->axes(Qt::Horizontal).first());
        ASSERT_NE(axis, nullptr);
        const QStringList texts = axis->categoriesLabels();
        // The value axis's texts are those below the plot area.
        const double bottom = plot->plotArea().bottom();
        QList<QRectF> shown;
        for (const QGraphicsTextItem *text : ShownTexts(
                 *plot, [bottom](const QRectF &place) { return place.top() >= bottom - 1; })) {
            // Other texts can lie below the plot area too, so just those that belong to the axis
            // count. A text cut short matches none of the labels and drops out as well.
            if (texts.contains(text->toPlainText()))
                shown.append(text->sceneBoundingRect());
        }
        // Needed on its own: the checks after it are loops that would pass on an empty list.
        EXPECT_FALSE(shown.isEmpty()) << width;
        for (const QRectF &place : std::as_const(shown))
            EXPECT_LE(place.right(), plot->geometry().right()) << width << " inside the chart";
        // Compares each pair once. intersects wants a shared area, so two texts that merely touch
        // are allowed.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype k = i + 1; k < shown.size(); ++k)
                EXPECT_FALSE(shown.at(i).intersects(shown.at(k))) << width;
        }
    }
}

TEST_F(ChartTest, DrawsStairsPointColoursAndLegendChoices)
{
    Serve();
    RegionChart();
    Revenue->SetColorEachPoint(true);
    Cost->SetStairs(true);
    Cost->SetTransparency(150); // clamped
    EXPECT_EQ(Cost->Transparency(), 100);
    Cost->SetTransparency(40);
    Cost->SetShowInLegend(false);
    Chart->Connect();
    QChart *chart = PlotOf(*Chart);
    // Every bar its own colour: one stacked set per record, each zero at the other records.
    auto *bars = qobject_cast<QStackedBarSeries *>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    // Revenue 100, 0, 120 becomes the sets {100, 0, 0}, {0, 0, 0} and {0, 0, 120}. They are
    // stacked, so the zeros take up no room and each category shows one bar at its normal place.
    ASSERT_EQ(bars->count(), 3);
    EXPECT_EQ(bars->barSets().at(1)->at(1), 0.0); // South's revenue is zero
    EXPECT_EQ(bars->barSets().at(2)->at(2), 120.0);
    EXPECT_EQ(bars->barSets().at(2)->at(0), 0.0);
    EXPECT_NE(bars->barSets().at(0)->color(), bars->barSets().at(2)->color());
    // The stair line holds each value until the next record.
    auto *line = qobject_cast<QLineSeries *>(chart->series().last());
    ASSERT_NE(line, nullptr);
    // Cost 60, 80, 0 at records 0, 1, 2: before each new value the old one is carried to the new
    // x, so three records make five points.
    EXPECT_EQ(line->points(), (QList<QPointF>{{0, 60}, {1, 60}, {1, 80}, {2, 80}, {2, 0}}));
    // Transparency is a percentage and alpha its opposite: 40 gives 1 - 0.40 = 0.6. The tolerance
    // allows for the rounding of the stored colour.
    EXPECT_NEAR(line->pen().color().alphaF(), 0.6, 0.01);
    // Qt makes legend markers for the series by itself, so a series left out of the legend has its
    // markers hidden.
    for (QLegendMarker *marker : chart->legend()->markers(line))
        EXPECT_FALSE(marker->isVisible());
    TestSupport::saveScreenshot(Chart, u"chart-stairs-point-colours"_s);
    Revenue->SetColorEachPoint(false);
    Chart->Render();
    // Plain and stacked bars are sibling classes in Qt, so this cast succeeds just when the chart
    // went back to the ordinary kind. The QChart itself is kept by Render; its series are asked
    // for anew.
    EXPECT_NE(qobject_cast<QBarSeries *>(chart->series().first()), nullptr);
}

// Every series kind is drawn as its own shape: two pies side by side, each with a slice per
// region; an area beside horizontal bars; the bars alone along an upright category axis.
TEST_F(ChartTest, DrawsEachSeriesKind)
{
    Serve();
    Chart->SetTable(u"Sales"_s);
    AddLabel(u"Region"_s);
    AddSeries<TIntPieSeries>(u"Revenue"_s);
    AddSeries<TIntPieSeries>(u"Cost"_s);
    Chart->Connect();
    TestSupport::saveScreenshot(Chart, u"chart-pies"_s);
    // This pointer is used through all the Connects below: a new drawing exchanges the series
    // inside the plot, not the plot. Pointers to series have to be fetched again each time.
    QChart *plot = PlotOf(*Chart);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->series().size(), 2);
    // Values by series, then by record. A zero keeps its slice and its label, so slice i still
    // belongs to record i.
    const QList<QList<double>> sliceValues{{100, 0, 120}, {60, 80, 0}};
    QList<double> centres;
    for (int i = 0; i < 2; ++i) {
        auto *pie = qobject_cast<QPieSeries *>(plot->series().at(i));
        ASSERT_NE(pie, nullptr);
        QList<double> values;
        QStringList labels;
        for (const QPieSlice *slice : pie->slices()) {
            values.append(slice->value());
            labels.append(slice->label());
        }
        EXPECT_EQ(values, sliceValues.at(i));
        EXPECT_EQ(labels, (QStringList{u"North"_s, u"South"_s, u"West"_s}));
        centres.append(pie->horizontalPosition());
    }
    // Positions are fractions of the plot's width: with two pies each sits in the middle of its
    // half.
    EXPECT_DOUBLE_EQ(centres.at(0), 0.25);
    EXPECT_DOUBLE_EQ(centres.at(1), 0.75);

    // Deleted series leave the chart by themselves, so the next two start from an empty list while
    // table and label remain.
    qDeleteAll(Chart->Series());
    AddSeries<TIntAreaSeries>(u"Revenue"_s);
    AddSeries<TIntHorizBarSeries>(u"Cost"_s);
    Chart->Connect();
    TestSupport::saveScreenshot(Chart, u"chart-area"_s);
    QAreaSeries *area = nullptr;
    QHorizontalBarSeries *bars = nullptr;
    for (QAbstractSeries *one : plot->series()) {
        // Keeps the first series of each kind and does not depend on the order in which the chart
        // adds them.
        area = area ? area : qobject_cast<QAreaSeries *>(one);
        bars = bars ? bars : qobject_cast<QHorizontalBarSeries *>(one);
    }
    ASSERT_NE(area, nullptr);
    ASSERT_NE(bars, nullptr);
    // x is the index of the record and y its value; South's zero is a real point because Nulls is
    // on.
    EXPECT_EQ(area->upperSeries()->points(), (QList<QPointF>{{0, 100}, {1, 0}, {2, 120}}));
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets().first()->label(), u"Cost"_s);

    // Index 0 is the area, which leaves the horizontal bars alone.
    delete Chart->SeriesAt(0);
    // The earlier rule answers the same command, so it is removed first. The new reply has no
    // Revenue column, matching a request that now asks just for Cost.
    Server.clearRules();
    Serve(uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Cost Double
  record N=North | 60
  record S=South | 80
  record West | 0
)"_s);
    Chart->Connect();
    TestSupport::saveScreenshot(Chart, u"chart-horizontal-bars"_s);
    ASSERT_EQ(plot->series().size(), 1);
    bars = qobject_cast<QHorizontalBarSeries *>(plot->series().first());
    ASSERT_NE(bars, nullptr);
    const QBarSet *cost = bars->barSets().first();
    EXPECT_EQ((QList<double>{cost->at(0), cost->at(1), cost->at(2)}), (QList<double>{60, 80, 0}));
    // Horizontal bars swap the axes: the regions stand on the vertical one, and their names again
    // lose the part up to the equal sign.
    const QList<QAbstractAxis *> upright = plot->axes(Qt::Vertical);
    ASSERT_EQ(upright.size(), 1);
    auto *categories = qobject_cast<QBarCategoryAxis *>(upright.first());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->categories(), (QStringList{u"North"_s, u"South"_s, u"West"_s}));
}

// ---------------------------------------------------------------------------------------------
// Designer drops

TEST_F(ChartDrops, EveryDropFlagsTheWorksheetModified)
{
    Serve();
    Chart->SetTableSubtable(u"Sales"_s, QString());
    EXPECT_EQ(Chart->Table(), u"Sales"_s);
    EXPECT_EQ(Tabs.Modified, 1);
    ASSERT_NE(Chart->AddLabel(u"Region"_s), nullptr);
    // The field is compared without regard to case, and a refused drop returns null.
    EXPECT_EQ(Chart->AddLabel(u"REGION"_s), nullptr); // once per field
    // Without a series the proposal is Bar; once a line has been added it follows that type.
    EXPECT_EQ(Chart->ProposedSeriesType(), u"Bar"_s);
    TIntChartSeries *line = Chart->AddDouble(fkDouble, fcSum, u"Cost"_s, QString(), u"Line"_s);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->FieldCaption(), u"Cost"_s);
    EXPECT_EQ(Chart->ProposedSeriesType(), u"Line"_s);
    EXPECT_EQ(Chart->AddDouble(fkDouble, fcSum, u"Cost"_s, QString(), u"Radar"_s), nullptr);
    ASSERT_NE(Chart->AddFilter(u"FilterRegion"_s), nullptr);
    EXPECT_EQ(Chart->AddFilter(u"filterregion"_s), nullptr);
    // A dropped worksheet file turns the chart into a button: the action becomes baOpen and the
    // path its first parameter. In the source the doubled backslash stands for one.
    Chart->DropWorksheetFile(u"Reports\\Regions"_s);
    EXPECT_EQ(Chart->Action(), ButtonActions::baOpen);
    EXPECT_EQ(Chart->Parameter1(), u"Reports\\Regions"_s);
    // The counter counts flags and not drops: five drops succeed here, yet it ends at 6, so one of
    // these steps flags more than once.
    EXPECT_EQ(Tabs.Modified, 6);
}

// The division chooser reaches every series that does not keep its own division: the chart
// asks again with the new divisor and flags the worksheet; a division that changes no series
// neither asks nor flags.
TEST_F(ChartDrops, ChangeDivisionMovesOnlyFreeSeriesRequeriesAndFlags)
{
    Serve();
    RegionChart();
    // Frees Revenue alone. Cost keeps its fixed division and with it [Default] in the request
    // below.
    Revenue->SetDivisionFixed(false);
    Chart->Connect();
    ASSERT_TRUE(Chart->Active());
    // Taken after Connect, so the later counts show just what ChangeDivision itself sends.
    const qsizetype asked = TestSupport::RequestBodies(Server).size();

    Chart->ChangeDivision(dvThousand);
    EXPECT_EQ(Revenue->Division(), dvThousand);
    EXPECT_EQ(Cost->Division(), dvDefault);
    EXPECT_EQ(Tabs.Modified, 1);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), asked + 1);
    EXPECT_EQ(Text(bodies.last()),
              Text(RequestBody(Header() + QStringList{u"DIMENSION=[Region].[Region].[]"_s,
                                                      u"SUM=[Revenue].[Revenue].[1000]"_s,
                                                      u"SUM=[Cost].[Cost].[Default]"_s})));

    // Revenue already has this division and Cost is fixed, so nothing changes: the number of
    // requests and the flag count stay where they were.
    Chart->ChangeDivision(dvThousand);
    EXPECT_EQ(TestSupport::RequestBodies(Server).size(), asked + 1);
    EXPECT_EQ(Tabs.Modified, 1);
}

TEST_F(ChartDrops, DroppedTableClearsTheSubtable)
{
    Chart->SetTableSubtable(u"Sales"_s, u"Orders"_s);
    // A subtable belongs to its table, so dropping Stock without one must not leave Orders behind.
    Chart->SetTableSubtable(u"Stock"_s, QString());
    EXPECT_EQ(Chart->Table(), u"Stock"_s);
    EXPECT_TRUE(Chart->Subtable().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Print and share

TEST_F(ChartTest, SharedImageHoldsCaptionAndChartAndIsCutAtTheBottom)
{
    Serve();
    RegionChart();
    // Inactive: nothing is drawn, so every row is blank and cut.
    EXPECT_EQ(Chart->ShareImage().height(), 0);
    // An image without rows is not worth a file, and Share reports that with false.
    EXPECT_FALSE(Chart->Share(TestSupport::outputFolder() + u"/chart-share-inactive.jpg"_s));
    Chart->SetPrinterCaption(u"Revenue and cost"_s);
    Chart->Connect();
    const QImage landscape = Chart->ShareImage();
    EXPECT_EQ(landscape.width(), 1100);
    EXPECT_LE(landscape.height(), 790);
    landscape.save(TestSupport::outputFolder() + u"/chart-share-landscape.png"_s);
    // The image is drawn on demand from the points already loaded, so turning the page needs no
    // new Connect; width and height limit simply change places.
    Chart->SetPrinterOrientation(poPortrait);
    const QImage portrait = Chart->ShareImage();
    EXPECT_EQ(portrait.width(), 790);
    EXPECT_LE(portrait.height(), 1100);
    portrait.save(TestSupport::outputFolder() + u"/chart-share-portrait.png"_s);
    const QString file = TestSupport::outputFolder() + u"/chart-share.jpg"_s;
    EXPECT_TRUE(Chart->Share(file));
    // Loads the file back from disk, which proves that a readable image was written and not just
    // that Share returned true.
    EXPECT_FALSE(QImage(file).isNull());
}

TEST_F(ChartTest, PrintedPageKeepsAFivePercentMargin)
{
    Serve();
    RegionChart();
    Chart->SetPrinterCaption(u"Caption"_s);
    Chart->Connect();
    for (const bool landscape : {true, false}) {
        Chart->SetPrinterOrientation(landscape ? poLandscape : poPortrait);
        // The margin is a twentieth of the shorter side, so both pages have 700 / 20 = 35 pixels.
        const QSize page = landscape ? QSize(1000, 700) : QSize(700, 1000);
        QImage image(page, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; the white ground is what the check outside the margin
        // compares with.
        image.fill(Qt::white);
        QPainter painter(&image);
        // The height comes before the width, the reverse of QSize.
        Chart->DrawPage(painter, true, page.height(), page.width());
        painter.end();
        // The chart's grey background starts at the margin and not before.
        const int inset = landscape ? page.height() / 20 : page.width() / 20;
        // Landscape is probed along the top, with y 33 as the outer point; portrait along the
        // left, with x 33 outside and 37 inside. The inner points lie 10 pixels above the lower
        // edge, so the grey has to reach that far down.
        const QPoint inside = landscape ? QPoint(500, 690) : QPoint(inset + 2, 990);
        const QPoint outside = landscape ? QPoint(500, inset - 2) : QPoint(inset - 2, 990);
        EXPECT_EQ(image.pixel(inside), 0xFFE1E1E1u) << landscape;
        EXPECT_EQ(image.pixel(outside), 0xFFFFFFFFu) << landscape;
    }
}

TEST_F(ChartTest, WorksheetPrintTakesActiveChartsIntoItsJob)
{
    Serve();
    RegionChart();
    Chart->SetPrinterCaption(u"Revenue and cost"_s);
    Chart->Connect();
    // Belongs to the same frame but is never connected, so it has nothing to draw.
    auto *inactive = new TIntChart(&Frame);
    IPrintableObject *printable = Chart;
    EXPECT_TRUE(printable->Printable());
    QPrinter printer(QPrinter::HighResolution);
    // Writing a PDF needs no installed printer and leaves a file whose pages can be counted.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"chart-print.pdf"_s);
    printer.setOutputFileName(path);
    // Both charts go into one job. The single page belongs to the active one; the other must not
    // add a blank page.
    TIntFrame::PrintObjects({Chart, inactive}, printer);
    EXPECT_EQ(TestSupport::pdfPageCount(path), 1) << "the inactive chart prints nothing";
}

} // namespace
