#include "ChartClasses.h"
#include "Connection.h"
#include "DesktopItemsFilter.h"
#include "DesktopLogon.h"
#include "DesktopOverview.h"
#include "DesktopTreeFilter.h"
#include "DialogsRegistration.h"
#include "FilterDialogs.h"
#include "FilterListView.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTreeFilter.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::PhoneChild;
using TestSupport::WhenModal;

// The logon id the demo database hands out (tools/sample-data/logon.fixture).
const QString DemoUid = u"7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70"_s;

// What a person sees in a filter dialog's list: the names of the rows, in order.
QStringList RowNames(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(TFilterListView::RowName(list->item(i)).trimmed());
    return names;
}

QListWidgetItem *Row(const QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        if (TFilterListView::RowName(list->item(i)).trimmed() == name)
            return list->item(i);
    }
    return nullptr;
}

void ClickButton(QWidget *form, const QString &name)
{
    QTest::mouseClick(form->findChild<QPushButton *>(name), Qt::LeftButton);
}

// A person using the demo: logs on, sees the start worksheet's sales table, and narrows it with
// the filters of the side panel. Everything the program asks goes to the sample server.
class DemoFiltersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        // What the program's entry registers before the first window opens.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        RegisterDialogs();
        // The whole sample data, in the order the sample server loads it.
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server, {u"buttons"_s, u"charts"_s, u"databasetree"_s, u"files"_s, u"filterdialogs"_s,
                     u"filters"_s, u"logon"_s, u"lookup"_s, u"records"_s, u"worksheets"_s}));
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(GlobalConnection, nullptr);
        // Other tests of this program click filters without expecting a dialog.
        SetFilterDialogs(nullptr);
        QFile::remove(SettingsFileName);
    }

    // Starts the program's main window and logs on through the logon dialog the timer opens; true
    // once the start worksheet shows its filled sales table.
    ::testing::AssertionResult LogOnToTheStartWorksheet()
    {
        WhenModal<TDesktopLogonForm>(
            [](TDesktopLogonForm *dialog) { ClickButton(dialog, u"ButtonOk"_s); });
        Form = NewStartForm();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form))
            return ::testing::AssertionFailure() << "the main window was not shown";
        const bool shown = QTest::qWaitFor(
            [this] {
                Table = Form->TabControl()->FocusedFrame()
                            ? Form->TabControl()->FocusedFrame()->findChild<TIntTable *>(
                                  u"TableSales"_s)
                            : nullptr;
                return Table && Table->Active() && Table->RowCount() > 0;
            },
            5000);
        if (!shown)
            return ::testing::AssertionFailure() << "the start worksheet's table was not filled";
        if (Form->TabControl()->FocusedFile() != u"Start"_s)
            return ::testing::AssertionFailure()
                   << "the worksheet shown is " << Form->TabControl()->FocusedFile().toStdString();
        TIntFrame *frame = Form->TabControl()->FocusedFrame();
        Regions = frame->findChild<TIntItemsFilter *>(u"FilterRegion"_s);
        Areas = frame->findChild<TIntTreeFilter *>(u"FilterAreas"_s);
        if (!Regions || !Areas)
            return ::testing::AssertionFailure() << "the start worksheet has no filters";
        QCoreApplication::processEvents();
        return ::testing::AssertionSuccess();
    }

    // The body the sales table sends, as the server receives it, with these filter lines.
    static QByteArray SalesRequest(const QStringList &filters)
    {
        QStringList lines = TestSupport::DemoSalesRequestLines();
        lines.append(filters);
        return TestSupport::RequestBody(lines, DemoUid);
    }

    // The bodies of the requests the sales table sent, in order.
    QList<QByteArray> SalesRequests() const
    {
        QList<QByteArray> sales;
        for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
            // The table's requests; the chart below it asks with its own label caption, the
            // key-figure values above it without any dimension.
            if (body.startsWith("CONSOLIDATE RECORDS\r\n") && !body.contains("[Sales region]") &&
                body.contains("DIMENSION="))
                sales.append(body);
        }
        return sales;
    }

    // The regions the table shows, top to bottom ("(All)" is the total row).
    QStringList ShownRegions() const
    {
        QStringList regions;
        for (int row = 0; row < Table->RowCount(); ++row) {
            const QString region = Table->CellText(0, row);
            if (!region.isEmpty() && !regions.contains(region))
                regions.append(region);
        }
        return regions;
    }

    // Presses the mouse on the filter as a person does; the dialog that opens is handled by `act`
    // inside its modal loop. False when no dialog of that class opened.
    template<typename TForm>
    bool ClickFilter(QWidget *filter, std::function<void(TForm *)> act)
    {
        bool opened = false;
        WhenModal<TForm>([&opened, act](TForm *dialog) {
            opened = true;
            act(dialog);
        });
        QTest::mousePress(filter, Qt::LeftButton, {}, filter->rect().center());
        QTest::mouseRelease(filter, Qt::LeftButton, {}, filter->rect().center());
        QCoreApplication::processEvents();
        return opened;
    }

    TestSupport::MessageRecorder Messages;
    TestServer Server;
    QPointer<TStartForm> Form;
    QPointer<TIntTable> Table;
    QPointer<TIntItemsFilter> Regions;
    QPointer<TIntTreeFilter> Areas;
};

TEST_F(DemoFiltersTest, ClickingTheStartWorksheetFiltersNarrowsTheSalesTable)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOnToTheStartWorksheet());
    // Unfiltered: the total, then each region's group row and its four cities, by revenue.
    EXPECT_EQ(SalesRequests(), QList<QByteArray>({SalesRequest({})}));
    EXPECT_EQ(Table->RowCount(), 21);
    EXPECT_EQ(ShownRegions(),
              QStringList({u"(All)"_s, u"South"_s, u"West"_s, u"East"_s, u"North"_s}));
    EXPECT_EQ(Regions->Text(), u"Region:\n(All)"_s);
    EXPECT_EQ(Areas->Text(), u"Sales area:\n(All)"_s);
    TestSupport::saveScreenshot(Form, u"demo-start"_s);

    // The region filter's dialog lists the regions; the user ticks North and confirms.
    QStringList listed;
    ASSERT_TRUE(
        ClickFilter<TDesktopItemsFilterForm>(Regions, [&listed](TDesktopItemsFilterForm *dialog) {
            listed = RowNames(dialog->ListItems());
            TestSupport::ClickCheckBox(dialog->ListItems(), Row(dialog->ListItems(), u"North"_s));
            TestSupport::saveScreenshot(dialog, u"demo-filter-region-dialog"_s);
            ClickButton(dialog, u"ButtonOk"_s);
        }));
    EXPECT_EQ(listed, QStringList({u"East"_s, u"North"_s, u"South"_s, u"West"_s}));
    EXPECT_EQ(Regions->Items(), QStringList({u"North=Northern region"_s}));
    EXPECT_EQ(Regions->Text(), u"Region:\nNorthern region"_s);
    // One request more, with the region's filter line.
    ASSERT_EQ(SalesRequests().size(), 2);
    EXPECT_EQ(SalesRequests().last(), SalesRequest({u"FILTER=[Region].[North]"_s}));
    EXPECT_EQ(Table->RowCount(), 6);
    EXPECT_EQ(ShownRegions(), QStringList({u"(All)"_s, u"North"_s}));
    EXPECT_EQ(Table->CellText(1, 2), u"Hamburg"_s);
    TestSupport::saveScreenshot(Form, u"demo-filter-region"_s);

    // The sales-area tree: the user ticks the mainland. North lies on the coast, so nothing is
    // left.
    ASSERT_TRUE(ClickFilter<TDesktopTreeFilterForm>(Areas, [&listed](
                                                               TDesktopTreeFilterForm *dialog) {
        listed = RowNames(dialog->ListItems());
        TestSupport::ClickCheckBox(dialog->ListItems(), Row(dialog->ListItems(), u"Mainland"_s));
        TestSupport::saveScreenshot(dialog, u"demo-filter-area-dialog"_s);
        ClickButton(dialog, u"ButtonOk"_s);
    }));
    EXPECT_EQ(listed, QStringList({u"Germany"_s, u"Coast"_s, u"North"_s, u"Mainland"_s, u"South"_s,
                                   u"East"_s, u"West"_s}));
    EXPECT_EQ(Areas->Items(), QStringList({u"Sum:Mainland=Mainland regions"_s}));
    EXPECT_EQ(Areas->Text(), u"Sales area:\nMainland regions"_s);
    ASSERT_EQ(SalesRequests().size(), 3);
    EXPECT_EQ(SalesRequests().last(),
              SalesRequest({u"FILTER=[Region].[North]"_s,
                            u"FILTERTREE=[Region].[Sales areas].[Mainland]"_s}));
    EXPECT_EQ(Table->RowCount(), 0);
    TestSupport::saveScreenshot(Form, u"demo-filter-area"_s);

    // Back in the region filter the user swaps North for South: the mainland's South is shown.
    ASSERT_TRUE(ClickFilter<TDesktopItemsFilterForm>(Regions, [](TDesktopItemsFilterForm *dialog) {
        TestSupport::ClickCheckBox(dialog->ListItems(), Row(dialog->ListItems(), u"North"_s));
        TestSupport::ClickCheckBox(dialog->ListItems(), Row(dialog->ListItems(), u"South"_s));
        ClickButton(dialog, u"ButtonOk"_s);
    }));
    EXPECT_EQ(Regions->Items(), QStringList({u"South=Southern region"_s}));
    ASSERT_EQ(SalesRequests().size(), 4);
    EXPECT_EQ(SalesRequests().last(),
              SalesRequest({u"FILTER=[Region].[South]"_s,
                            u"FILTERTREE=[Region].[Sales areas].[Mainland]"_s}));
    EXPECT_EQ(Table->RowCount(), 6);
    EXPECT_EQ(ShownRegions(), QStringList({u"(All)"_s, u"South"_s}));
    EXPECT_EQ(Table->CellText(1, 2), u"Munich"_s);
    TestSupport::saveScreenshot(Form, u"demo-filter-both"_s);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// The start worksheet's buttons, pressed as a person does: a region preset, clearing the filters,
// refreshing, and opening another worksheet.
TEST_F(DemoFiltersTest, PressingTheStartWorksheetButtons)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOnToTheStartWorksheet());
    TIntFrame *start = Form->TabControl()->FocusedFrame();
    auto *tabs = start->findChild<TIntTabControl *>(u"TabActions"_s);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->TabIndex(), 0);
    const auto press = [start](const QString &name) {
        auto *button = start->findChild<TIntButton *>(name);
        EXPECT_TRUE(button && button->isVisible()) << name.toStdString();
        if (!button)
            return;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    };
    TestSupport::saveScreenshot(tabs, u"demo-buttons"_s);

    // "North only" asks the server for North's caption and selects it.
    press(u"ButtonNorth"_s);
    EXPECT_TRUE(TestSupport::RequestBodies(Server).contains(TestSupport::RequestBody(
        {u"SHOW ITEM"_s, u"DIMENSION=Region"_s, u"ITEM=North"_s}, DemoUid)));
    EXPECT_EQ(Regions->Items(), QStringList({u"North=Northern region"_s}));
    EXPECT_EQ(Regions->Text(), u"Region:\nNorthern region"_s);
    ASSERT_EQ(SalesRequests().size(), 2);
    EXPECT_EQ(SalesRequests().last(), SalesRequest({u"FILTER=[Region].[North]"_s}));
    EXPECT_EQ(ShownRegions(), QStringList({u"(All)"_s, u"North"_s}));
    TestSupport::saveScreenshot(Form, u"demo-button-north"_s);

    // "Clear filters" empties the region filter: the table asks for everything again.
    press(u"ButtonClear"_s);
    EXPECT_TRUE(Regions->Items().isEmpty());
    EXPECT_EQ(Regions->Text(), u"Region:\n(All)"_s);
    ASSERT_EQ(SalesRequests().size(), 3);
    EXPECT_EQ(SalesRequests().last(), SalesRequest({}));

    // "Refresh" asks once more, unchanged.
    press(u"ButtonRefresh"_s);
    ASSERT_EQ(SalesRequests().size(), 4);
    EXPECT_EQ(SalesRequests().last(), SalesRequest({}));
    EXPECT_EQ(Table->RowCount(), 21);

    // "Open regions" opens the regions worksheet in a tab of its own.
    press(u"ButtonRegions"_s);
    EXPECT_EQ(Form->TabControl()->FocusedFile(), u"Reports\\Regions"_s);
    EXPECT_EQ(Form->TabControl()->VisibleTabCount(), 2);
    EXPECT_TRUE(Messages.messages().isEmpty());
}

// The designer opens the overview of the start worksheet: its filters and the data objects that
// obey them, linked by lines.
TEST_F(DemoFiltersTest, TheStartWorksheetsOverviewLinksItsFiltersAndDataObjects)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(LogOnToTheStartWorksheet());
    if (!DesignMode)
        Form->MenuMainViewDesignerClick();
    ASSERT_TRUE(DesignMode);
    ASSERT_TRUE(StartHooks().Overview);
    TIntFrame *frame = Form->TabControl()->FocusedFrame();
    QStringList boxes;
    QStringList salesLinks;
    bool opened = false;
    WhenModal<TDesktopOverviewForm>([&](TDesktopOverviewForm *overview) {
        opened = true;
        for (const QPointer<TOverviewLabel> &label : overview->Labels())
            boxes.append(label->Link()->objectName());
        if (TOverviewLabel *sales = overview->LabelOf(Table))
            salesLinks = sales->LinkList();
        TestSupport::saveScreenshot(overview, u"demo-overview"_s);
        QTest::keyClick(overview, Qt::Key_F8);
    });
    StartHooks().Overview(frame);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.contains(u"TableSales"_s)) << boxes.join(u' ').toStdString();
    EXPECT_TRUE(boxes.contains(u"FilterRegion"_s)) << boxes.join(u' ').toStdString();
    // The sales table obeys the filters of the side panel.
    EXPECT_TRUE(salesLinks.contains(u"FilterRegion=Red"_s)) << salesLinks.join(u' ').toStdString();
    EXPECT_TRUE(salesLinks.contains(u"FilterAreas=Red"_s)) << salesLinks.join(u' ').toStdString();
    EXPECT_FALSE(frame->Modified());
}

} // namespace
