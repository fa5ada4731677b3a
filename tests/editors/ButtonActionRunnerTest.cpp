#include "ButtonActionRunner.h"
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "DesignTabControl.h"
#include "DesktopLogon.h"
#include "DialogsRegistration.h"
#include "EditorsRegistration.h"
#include "EditorTesting.h"
#include "FilterDialogs.h"
#include "InspectorOpeners.h"
#include "IntButton.h"
#include "IntChart.h"
#include "IntFieldFilter.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntItemsFilter.h"
#include "IntSpark.h"
#include "IntTable.h"
#include "IntTableColumn.h"
#include "IntTree.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;
using TestSupport::ClickAsUser;

const QString Worksheet = uR"(object IntFrame: TIntFrame
  object GridWorksheet: TIntGrid
    Align = Client
  end
end)"_s;

// Buttons on top of a worksheet, each a stored object with its action and parameters.
QString ButtonsWorksheet(const QString &buttons)
{
    return u"object IntFrame: TIntFrame\n"_s + buttons +
           u"  object GridWorksheet: TIntGrid\n    Align = Client\n  end\nend"_s;
}

QString Button(const QString &kind, const QString &name, const QString &action,
               const QString &parameter1 = QString(), const QString &more = QString())
{
    QString text = u"  object "_s + name + u": "_s + kind +
                   u"\n    Align = Top\n    Size.Height = 40.000000000000000000\n"_s;
    text += u"    Action = "_s + action + u'\n';
    if (!parameter1.isNull())
        text += u"    Parameter1 = '"_s + parameter1 + u"'\n"_s;
    return text + more + u"  end\n"_s;
}

QString Rule(const QString &file, const QString &worksheet = Worksheet)
{
    QString rule =
        u"rule GET FILE\nmatch FILE=[App\\"_s + file + u"]\noutput OK\nfield Text String\n"_s;
    for (QString line : worksheet.split(u'\n')) {
        line.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
        rule += u"record \""_s + line + u"\"\n"_s;
    }
    return rule;
}

// The worksheets the test serves ahead of the demo's: a start worksheet whose buttons open
// "Reports\Regions", open a blank name and go back to the start; "Reports\Regions" and "Actions"
// with objects that open "B" alone; and "B" with a button back to the start.
QString Worksheets()
{
    const QString start =
        Button(u"TIntButton"_s, u"ButtonRegions"_s, u"baOpen"_s, u"Reports\\Regions"_s) +
        Button(u"TIntButton"_s, u"ButtonBlank"_s, u"baOpen"_s, u"  "_s) +
        Button(u"TIntButton"_s, u"ButtonStart"_s, u"baStart"_s);
    const QString actions =
        Button(u"TIntButton"_s, u"ButtonExclusive"_s, u"baOpenExclusive"_s, u"B"_s) +
        Button(u"TIntImage"_s, u"ImageExclusive"_s, u"baOpenExclusive"_s, u"B"_s) +
        Button(u"TIntValue"_s, u"ValueExclusive"_s, u"baOpenExclusive"_s, u"B"_s,
               u"    Table = 'Sales'\n"_s) +
        Button(u"TIntTile"_s, u"TileExclusive"_s, u"baOpenExclusive"_s, u"B"_s);
    // The monthly table of the demo by region, as a dimension button asks for it.
    const QString byRegion = uR"(
rule CONSOLIDATE RECORDS
  match TABLE=[Sales]
  match DIMENSION=[Region].[Region].[]
  match SUM=[Revenue].[Revenue].[Default]
  match SUM=[Units].[Units].[Default]
  output OK
  field Region String
  field Revenue Double
  field Units Double
  record North | 3903 | 15580
  record South | 3768 | 15300
  record East | 4018 | 15040
  record West | 3612 | 14860
)"_s;
    return byRegion + Rule(u"Start"_s, ButtonsWorksheet(start)) +
           Rule(u"Reports\\Regions"_s, ButtonsWorksheet(actions)) +
           Rule(u"Actions"_s, ButtonsWorksheet(actions)) +
           Rule(u"B"_s, ButtonsWorksheet(Button(u"TIntButton"_s, u"ButtonBack"_s, u"baStart"_s)));
}

// The main window as main() makes it, with the start worksheet open and the dialogs and editors
// registered as the program registers them; buttons run their actions through the runner the
// workbench installs. The server answers the test's worksheets first, then the demo's.
class ButtonActionRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        RegisterEditors();
        DesktopMode = true;
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(Server.loadFixtures(Worksheets()))
            << Server.fixtureErrors().join(u'\n').toStdString();
        ASSERT_TRUE(TestSupport::LoadSampleData(Server));
        TestSupport::WriteServerSettings(Server);
        // The user confirms the logon dialog and sees the start worksheet.
        TestSupport::WhenModal<TDesktopLogonForm>([](TDesktopLogonForm *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"ButtonOk"_s), Qt::LeftButton);
        });
        Form.reset(NewStartForm());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Tabs = Form->TabControl();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Tabs->StartFrame() != nullptr; }, 5000));
        ASSERT_EQ(Focused(), u"Start"_s);
    }
    void TearDown() override
    {
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetButtonActionRunner(nullptr);
        SetFilterDialogs(nullptr);
        SetWorksheetEditors(nullptr);
        SetFilterReferenceEditors(nullptr);
        SetTabControlEditors(nullptr);
        ClearInspectorOpeners();
        QFile::remove(SettingsFileName);
    }

    // A button on the worksheet shown now, in sight.
    TIntButton *NewButton(const QString &name)
    {
        auto *button = new TIntButton(Tabs->FocusedFrame());
        button->setObjectName(name);
        button->show();
        button->raise();
        return button;
    }

    // The stored object of the worksheet shown now.
    template<typename T>
    T *Object(const QString &name) const
    {
        TIntFrame *frame = Tabs->FocusedFrame();
        return frame ? frame->findChild<T *>(name) : nullptr;
    }

    // Opens the demo's worksheet on a page of its own.
    TIntFrame *Open(const QString &file)
    {
        Tabs->Load(file, false);
        TIntFrame *frame = Tabs->FocusedFrame();
        return frame && frame->FileName() == file ? frame : nullptr;
    }

    QString Focused() const { return Tabs->FocusedFile(); }

    TestSupport::MessageRecorder Messages{QMessageBox::Cancel};
    TestServer Server;
    std::unique_ptr<TStartForm> Form;
    TDesignTabControl *Tabs = nullptr;
};

// The buttons a user presses: one opens a worksheet, one with a blank name does nothing, one on
// the start worksheet does nothing, one opens "B" alone (after the user answered whether to
// save), and one goes back to the start.
TEST_F(ButtonActionRunnerTest, OpenStartAndExclusive)
{
    ClickAsUser(Object<TIntButton>(u"ButtonStart"_s));
    EXPECT_EQ(Tabs->VisibleTabCount(), 1); // on the start worksheet: nothing
    ClickAsUser(Object<TIntButton>(u"ButtonBlank"_s));
    EXPECT_EQ(Tabs->VisibleTabCount(), 1);
    ClickAsUser(Object<TIntButton>(u"ButtonRegions"_s));
    ASSERT_EQ(Tabs->VisibleTabCount(), 2);
    EXPECT_EQ(Focused(), u"Reports\\Regions"_s);

    // A modified worksheet whose close the user cancels stops the exclusive open.
    Tabs->FocusedFrame()->SetModified(true);
    ClickAsUser(Object<TIntButton>(u"ButtonExclusive"_s));
    EXPECT_EQ(Tabs->VisibleTabCount(), 2);
    EXPECT_EQ(Focused(), u"Reports\\Regions"_s);
    EXPECT_EQ(Messages.questions().size(), 1);
    // Answered No, the worksheet with the button closes; "B" opens from the button's parameter.
    Messages.setAnswer(QMessageBox::No);
    ClickAsUser(Object<TIntButton>(u"ButtonExclusive"_s));
    EXPECT_EQ(Tabs->VisibleTabCount(), 2); // the start worksheet stays
    EXPECT_EQ(Focused(), u"B"_s);

    ClickAsUser(Object<TIntButton>(u"ButtonBack"_s));
    EXPECT_EQ(Tabs->VisibleTabCount(), 1);
    EXPECT_EQ(Tabs->FocusedFrame(), Tabs->StartFrame());
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// Every object with an action runs it with its own parameters, which go with the worksheet that
// the action closes: button, image, value and tile.
TEST_F(ButtonActionRunnerTest, ObjectsOpenExclusiveFromASecondWorksheet)
{
    for (const QString &name :
         {u"ButtonExclusive"_s, u"ImageExclusive"_s, u"ValueExclusive"_s, u"TileExclusive"_s}) {
        ASSERT_TRUE(Open(u"Actions"_s));
        auto *object = Object<QWidget>(name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        ClickAsUser(object);
        EXPECT_EQ(Focused(), u"B"_s) << name.toStdString();
        EXPECT_EQ(Tabs->VisibleTabCount(), 2) << name.toStdString();
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// A click on a bar of the dashboard's chart and on a step of its waterfall: the chart drills
// down and then runs its action once the chart library has finished with the click.
TEST_F(ButtonActionRunnerTest, ChartAndWaterfallOpenExclusiveFromTheDashboard)
{
    ASSERT_TRUE(Open(u"Reports\\Dashboard"_s));
    auto *chart = Object<TIntChart>(u"ChartBar"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->Active(); }, 5000));
    chart->SetAction(baOpenExclusive);
    chart->SetParameter1(u"B"_s);
    QCoreApplication::processEvents();
    auto *view = qobject_cast<QChartView *>(chart->View());
    ASSERT_NE(view, nullptr);
    auto *bars = qobject_cast<QBarSeries *>(view->chart()->series().value(0));
    ASSERT_TRUE(bars && !bars->barSets().isEmpty());
    const QPointF bar(0, bars->barSets().constFirst()->at(0) / 2);
    const QPoint place = view->mapFromScene(view->chart()->mapToPosition(bar, bars));
    ClickAsUser(chart->Viewport(), place);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Focused() == u"B"_s; }, 5000))
        << Focused().toStdString();
    EXPECT_EQ(Tabs->VisibleTabCount(), 2);

    ASSERT_TRUE(Open(u"Reports\\Dashboard"_s));
    auto *waterfall = Object<TIntWaterfall>(u"WaterfallDashboard"_s);
    ASSERT_NE(waterfall, nullptr);
    waterfall->SetAction(baOpenExclusive);
    waterfall->SetParameter1(u"B"_s);
    QCoreApplication::processEvents();
    // The waterfall draws its steps once the value and the chart it reads have answered.
    QPoint step;
    const auto findStep = [waterfall, &step] {
        for (int y = 0; y < waterfall->height() && step.isNull(); y += 4) {
            for (int x = 0; x < waterfall->width() && step.isNull(); x += 4) {
                if (waterfall->StepAt(QPointF(x, y)) >= 0)
                    step = QPoint(x, y);
            }
        }
        return !step.isNull();
    };
    TestSupport::saveScreenshot(Form.get(), u"button-waterfall"_s);
    ASSERT_TRUE(QTest::qWaitFor(findStep, 5000))
        << waterfall->width() << " x " << waterfall->height();
    ClickAsUser(waterfall, step);
    EXPECT_EQ(Focused(), u"B"_s);
    EXPECT_EQ(Tabs->VisibleTabCount(), 2);
}

struct TScrollCase
{
    QString File;
    QString Object;
    int Height; // low enough that rows stay out of sight
};

// The scroll buttons move a record table, a tree and a sparkline grid of the demo by nine tenths
// of what they show: a grid 500 wide scrolls 450 sideways, by whole columns (one at least: its
// columns are 600 wide), and one h high down by the whole rows that fit into 0.9 h (as far as
// there are rows below), then back.
TEST_F(ButtonActionRunnerTest, ScrollByNinetyPercent)
{
    const QList<TScrollCase> cases = {
        {u"Reports\\Monthly revenue"_s, u"TableMonthly"_s, 200},
        {u"Reports\\Sales areas"_s, u"TreeAreas"_s, 100},
        {u"Reports\\Monthly revenue"_s, u"SparkMonthly"_s, 200},
    };
    for (const TScrollCase &test : cases) {
        SCOPED_TRACE(test.Object.toStdString());
        TIntFrame *frame = Open(test.File);
        ASSERT_TRUE(frame);
        auto *object = frame->findChild<TGridObject *>(test.Object);
        ASSERT_TRUE(object && object->Active());
        // Out of the worksheet's layout, 500 wide, with columns wider than that together.
        object->setParent(frame);
        object->SetAlign(TControl::None);
        object->SetMargin(false);
        object->SetColumnAutoWidth(false);
        for (TGridColumn *column : object->findChildren<TGridColumn *>())
            column->SetWidth(600);
        object->Position()->SetX(0);
        object->Position()->SetY(0);
        object->SetSize(500, test.Height);
        object->show();
        object->raise();
        QCoreApplication::processEvents();
        TTableGrid *grid = object->Grid();
        const int rows = std::min(int(std::lround(test.Height * 0.9)) / grid->RowHeight(),
                                  object->RowCount() - grid->VisibleRowCount());
        ASSERT_GT(rows, 0) << object->RowCount() << " rows, " << grid->VisibleRowCount()
                           << " in sight of " << grid->height();

        QList<QPoint> places;
        for (TButtonAction action : {baScrollRight, baScrollLeft, baScrollDown, baScrollUp}) {
            TIntButton *button = NewButton(u"ButtonScroll"_s);
            button->SetAction(action);
            button->SetParameter1(test.Object.toLower());
            button->setGeometry(0, 210, 100, 30);
            QSignalSpy scrolled(grid, &TTableGrid::Scrolled);
            ClickAsUser(button);
            ASSERT_TRUE(scrolled.count() > 0 || scrolled.wait(5000));
            places.append(QPoint(grid->LeftOffset(), grid->TopRow()));
            delete button;
        }
        EXPECT_EQ(places, (QList<QPoint>{{600, 0}, {0, 0}, {0, rows}, {0, 0}}));
        TestSupport::saveScreenshot(object, u"button-scroll-"_s + test.Object);
    }
    // A name that matches nothing scrolls nothing and says nothing.
    TIntButton *button = NewButton(u"ButtonScroll"_s);
    button->SetAction(baScrollRight);
    button->SetParameter1(u"Missing"_s);
    ClickAsUser(button);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(ButtonActionRunnerTest, ClearEmptiesEveryNamedFilter)
{
    TIntFrame *frame = Tabs->FocusedFrame();
    auto *region = new TIntItemsFilter(frame->findChild<TIntGrid *>());
    region->setObjectName(u"FilterRegion"_s);
    region->SetReference(u"Region"_s);
    region->SetItemsProperty({u"North=Northern region"_s});
    auto *price = new TIntFieldFilter(frame->findChild<TIntGrid *>());
    price->setObjectName(u"FilterPrice"_s);
    price->SetReference(u"Price"_s);
    price->SetItemProperty(u"Less=20"_s);
    TIntButton *button = NewButton(u"Button"_s);
    RunButtonAction(button, baClear, u"FilterRegion;Unknown"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_EQ(price->Item(), u"Less=20"_s);
    region->SetItemsProperty({u"North=Northern region"_s});
    RunButtonAction(button, baClear, u"FilterRegion; FilterPrice"_s, QString());
    EXPECT_TRUE(region->Items().isEmpty());
    EXPECT_TRUE(price->Item().isEmpty());
    EXPECT_TRUE(Messages.messages().isEmpty());
}

struct TOperationCase
{
    QString File;
    TButtonAction Action;
    QString Parameter1;
    QString Parameter2;
    // The classes of the windows the action opened, then what it changed on the worksheet.
    QStringList Expected;
};

// What the operations of the cases change: the selection of the city filter and the dimension
// of the monthly table, as "name=value".
QStringList Shown(const TIntFrame *frame)
{
    QStringList shown;
    if (auto *filter = frame->findChild<TIntItemsFilter *>(u"FilterCity"_s))
        shown.append(u"FilterCity="_s + filter->Items().join(u','));
    if (auto *table = frame->findChild<TIntTable *>(u"TableMonthly"_s))
        shown.append(u"TableMonthly="_s + table->Columns().constFirst()->Field());
    return shown;
}

// Each action calls the operation of the named demo object that has it, with the second
// parameter where it takes one: the dialog it opens (closed unanswered here) or what it changes.
// A blank parameter, a missing target or one without the operation is passed over without a
// word.
TEST_F(ButtonActionRunnerTest, ObjectOperationsByCase)
{
    const QString areas = u"Reports\\Sales areas"_s;
    const QString monthly = u"Reports\\Monthly revenue"_s;
    const QString dashboard = u"Reports\\Dashboard"_s;
    const QList<TOperationCase> cases = {
        {areas, baDrilldown, u"FilterCity"_s, QString(), {}},
        {areas, baDrilldown, u"Missing"_s, QString(), {}},
        {areas, baDrilldown, u"  "_s, QString(), {}},
        {areas, baInput, u"TableCity"_s, QString(), {u"TDesktopInputForm"_s}},
        {areas, baInput, u"TreeAreas"_s, QString(), {u"TDesktopInputForm"_s}},
        {areas, baInput, u"FilterCity"_s, QString(), {}},
        {areas, baCustomize, u"TableCity"_s, QString(), {u"TDesktopTableForm"_s}},
        {areas, baEdit, u"TreeAreas"_s, QString(), {u"TDesktopTreeForm"_s}},
        {monthly, baCustomize, u"SparkMonthly"_s, QString(), {u"TDesktopSparkForm"_s}},
        {areas, baShare, u"TableCity"_s, QString(), {u"QFileDialog"_s}},
        {areas, baShare, QString(), QString(), {}},
        {areas, baText, u"TableCity"_s, u"City"_s, {}}, // a dimension column has no text
        {areas, baTree, u"TreeAreas"_s, QString(), {u"TEditorTreeReferenceForm"_s}},
        {areas, baTree, u"TableCity"_s, QString(), {}},
        {areas, baDivision, u" TableCity "_s, QString(), {u"TEditorDivisionForm"_s}},
        {areas, baDivision, QString(), QString(), {u"TEditorDivisionForm"_s}},
        {areas, baSubtable, u"TreeAreas"_s, QString(), {u"TEditorSubtableReferenceForm"_s}},
        {areas, baSubtable, u"FilterCity"_s, QString(), {}},
        {areas, baSubtree, u"TreeAreas"_s, QString(), {u"TEditorSubtreeReferenceForm"_s}},
        {areas, baSubtree, u"TableCity"_s, QString(), {}},
        {monthly, baDimension, u"TableMonthly"_s, u"Region"_s, {u"TableMonthly=Region"_s}},
        {monthly, baDimension, u"TableMonthly"_s, QString(), {}},
        {monthly, baDimension, u"FilterMonthlyRegion"_s, u"Region"_s, {}},
        {dashboard, baZoom, u"ChartBar"_s, QString(), {u"TDesktopZoomForm"_s}},
        {dashboard, baZoom, u"WaterfallDashboard"_s, QString(), {}},
        {dashboard, baZoom, u"ValueRevenue"_s, QString(), {}},
        {areas, baNone, u"TableCity"_s, u"Month"_s, {}},
    };
    TestSupport::ModalCloser modals;
    for (const TOperationCase &test : cases) {
        const QString trace = QVariant::fromValue(test.Action).toString() + u" ["_s +
                              test.Parameter1 + u"] ["_s + test.Parameter2 + u']';
        SCOPED_TRACE(trace.toStdString());
        TIntFrame *frame = Open(test.File);
        ASSERT_TRUE(frame);
        TIntButton *button = NewButton(u"ButtonAction"_s);
        button->SetAction(test.Action);
        button->SetParameter1(test.Parameter1);
        button->SetParameter2(test.Parameter2);
        button->setGeometry(0, 0, 100, 30);
        const QStringList before = Shown(frame);
        ClickAsUser(button);
        QStringList effect = modals.takeClasses();
        for (const QString &shown : Shown(frame)) {
            if (!before.contains(shown))
                effect.append(shown);
        }
        EXPECT_EQ(effect.join(u", "_s).toStdString(), test.Expected.join(u", "_s).toStdString());
        delete button;
        Tabs->Close(ckNoStart);
    }
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

// A city chosen in the tree of "Reports\Sales areas" drills down into the city filter; after a
// button cleared the filter, the drill-down button sets it to the tree's city again.
TEST_F(ButtonActionRunnerTest, DrilldownButtonSetsTheFilterAgain)
{
    ASSERT_TRUE(Open(u"Reports\\Sales areas"_s));
    auto *tree = Object<TIntTree>(u"TreeAreas"_s);
    auto *filter = Object<TIntItemsFilter>(u"FilterCity"_s);
    ASSERT_TRUE(tree && filter && tree->RowCount() > 2);
    tree->SelectRow(2);
    const QStringList city = filter->Items();
    ASSERT_EQ(city.size(), 1);
    TIntButton *clear = NewButton(u"ButtonClear"_s);
    clear->SetAction(baClear);
    clear->SetParameter1(u"FilterCity"_s);
    clear->setGeometry(0, 0, 100, 30);
    ClickAsUser(clear);
    EXPECT_TRUE(filter->Items().isEmpty());
    TIntButton *drilldown = NewButton(u"ButtonDrilldown"_s);
    drilldown->SetAction(baDrilldown);
    drilldown->SetParameter1(u"treeareas"_s);
    drilldown->SetParameter2(u"ignored"_s);
    drilldown->setGeometry(0, 40, 100, 30);
    ClickAsUser(drilldown);
    EXPECT_EQ(filter->Items(), city);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

// The table of "Reports\Monthly revenue" shows its figures by region after a dimension button:
// its first dimension column takes the dimension as field and caption, and the table asks again.
TEST_F(ButtonActionRunnerTest, DimensionButtonRequeriesTheTable)
{
    ASSERT_TRUE(Open(u"Reports\\Monthly revenue"_s));
    auto *table = Object<TIntTable>(u"TableMonthly"_s);
    ASSERT_TRUE(table && table->Active());
    TIntButton *button = NewButton(u"ButtonDimension"_s);
    button->SetAction(baDimension);
    button->SetParameter1(u"TableMonthly"_s);
    button->SetParameter2(u"Region"_s);
    Server.clearRequests();
    ClickAsUser(button);
    TIntTableColumn *first = table->Columns().constFirst();
    EXPECT_EQ(first->Field(), u"Region"_s);
    EXPECT_EQ(first->FieldCaption(), u"Region"_s);
    EXPECT_EQ(first->Header(), u"Region"_s);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->CellText(0, 0), u"North"_s);
    const QList<QByteArray> bodies = TestSupport::RequestBodies(Server);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies.constFirst().contains("DIMENSION=[Region].[Region].[]"))
        << bodies.constFirst().toStdString();
    // The same dimension again asks nothing.
    ClickAsUser(button);
    EXPECT_EQ(TestSupport::RequestBodies(Server).size(), 1);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

} // namespace
