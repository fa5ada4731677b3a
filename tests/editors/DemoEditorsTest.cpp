/*
 * Drives the designer's main window, and in one test a bare phone-mode frame, against a sample
 * server to check that worksheet objects open their editors and take over accepted edits. The
 * designer tests begin with OpenEditorsWorksheet, which logs on, opens a worksheet and fills the
 * shared pointers the bodies rely on. Modal dialogs are served by a WhenModal callback that has to
 * be registered before the action that opens the dialog; it copies what it sees into locals, which
 * are checked once the dialog is gone. The phone test bypasses this path and sets up its own
 * connection and global mode.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignSelection.h"
#include "DialogsRegistration.h"
#include "EditorDirectLink.h"
#include "EditorGrid.h"
#include "EditorsRegistration.h"
#include "EditorTabControl.h"
#include "EditorTableFilter.h"
#include "EditorTesting.h"
#include "EditorWaterfall.h"
#include "FilterDialogOpener.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableFilter.h"
#include "IntTile.h"
#include "IntWaterfall.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"
#include "ZoomDialog.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo opens the worksheet "Reports\Editors" against the sample server and
// opens the editor of each of its objects the way the designer does.
class DemoEditorsTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        // The set "charts" is not among these, so a test that opens a worksheet needing it has to
        // load it before opening that worksheet.
        StartDemoServer({u"databasetree"_s, u"divisions"_s, u"editing"_s, u"editors"_s,
                         u"fieldandtablefilters"_s, u"figures"_s, u"files"_s, u"filterdialogs"_s,
                         u"filters"_s, u"logon"_s, u"lookup"_s, u"records"_s, u"worksheets"_s});
    }
    void TearDown() override
    {
        // The base class tears down first and the waterfall editors are reset last. They are set
        // through a free function, so the setting is not tied to the life of this fixture.
        DemoDesignerTest::TearDown();
        SetWaterfallEditors(nullptr);
    }

    // Logs on, switches the designer on and opens the worksheet ("Reports\Editors" with its sales
    // table filled).
    ::testing::AssertionResult OpenEditorsWorksheet(const QString &fileName = u"Reports\\Editors"_s)
    {
        // StartDesigner hands back the start worksheet and its table, but the tests here work on
        // another worksheet, so both stay local.
        TIntFrame *start = nullptr;
        TIntTable *startTable = nullptr;
        if (::testing::AssertionResult opened = StartDesigner(start, startTable); !opened)
            return opened;
        Inspector = WorkInspector();
        if (::testing::AssertionResult opened = OpenDemoWorksheet(fileName, Sheet); !opened)
            return opened;
        // Only "Reports\Editors" is waited for here. For another file name Table stays null, and
        // the caller has to wait for the data it needs.
        if (fileName != u"Reports\\Editors"_s)
            return ::testing::AssertionSuccess();
        Table = Sheet->findChild<TIntTable *>(u"TableSales"_s);
        // The predicate tests Table first, so a missing table ends as a failure after five seconds
        // instead of a null access.
        if (!QTest::qWaitFor([this] { return Table && Table->RowCount() > 0; }, 5000))
            return ::testing::AssertionFailure() << "the sales table was not filled";
        return ::testing::AssertionSuccess();
    }

    // These stay null until OpenEditorsWorksheet has succeeded, so a test must assert its result
    // before using them.
    TIntFrame *Sheet = nullptr;
    TIntTable *Table = nullptr;
    TWorkInspector *Inspector = nullptr;
};

TEST_F(DemoEditorsTest, TheTileFollowsTheTableOnTheOtherPage)
{
    ASSERT_TRUE(OpenEditorsWorksheet());
    auto *tile = Sheet->findChild<TIntTile *>(u"TileSales"_s);
    ASSERT_NE(tile, nullptr);
    // The expected figure is added up from the table's own records, so the test holds no fixed
    // total and survives a change of the sample data.
    double revenue = 0;
    const TCommandTable &records = Table->Command().Table();
    const int field = records.FindFieldIndex(u"Revenue"_s);
    ASSERT_GE(field, 0);
    for (int r = 0; r < records.RecordCount(); ++r)
        revenue += records.GetValue(r, field).ToDouble();
    // The format groups thousands and drops decimals: a sum of 1234567 reads "1,234,567".
    EXPECT_EQ(tile->Text2(), FormatNumber(u"#,##0"_s, revenue));
    EXPECT_EQ(tile->Text5(), QString::number(records.RecordCount()));
    EXPECT_EQ(tile->Text2Link()->Owner(), Sheet);
    EXPECT_FALSE(tile->Spark().Empty());

    auto *pages = Sheet->findChild<TIntTabControl *>(u"TabPages"_s);
    ASSERT_NE(pages, nullptr);
    // The tile's texts are checked before this click, so they cannot depend on it. The tab
    // rectangle is in the tab bar's coordinates, which is why the click goes to the bar and not to
    // the tab control.
    QTest::mouseClick(pages->TabBar(), Qt::LeftButton, {}, pages->TabBar()->tabRect(1).center());
    EXPECT_EQ(pages->TabIndex(), 1);
    TestSupport::saveScreenshot(Form, u"demo-editors-tile"_s);
}

// The layout, tab control and table filter editors by double click or OpenEditor, and the link
// wizard by the tile's link row.
TEST_F(DemoEditorsTest, EachObjectOpensItsEditor)
{
    ASSERT_TRUE(OpenEditorsWorksheet());
    TestSupport::saveScreenshot(Form, u"demo-editors-worksheet"_s);

    auto *grid = Sheet->findChild<TIntGrid *>(u"GridEditors"_s);
    ASSERT_NE(grid, nullptr);
    grid->OpenEditor(); // what its double click does
    // The lookup goes by the edited object, so a form opened for a different object would not
    // satisfy the assertion.
    auto *gridEditor = TEditorContentForm::OpenEditorOf<TEditorGridForm>(grid);
    ASSERT_NE(gridEditor, nullptr);
    TestSupport::saveScreenshot(gridEditor, u"demo-editors-grid"_s);

    auto *pages = Sheet->findChild<TIntTabControl *>(u"TabPages"_s);
    ASSERT_NE(pages, nullptr);
    QTest::mouseDClick(pages->TabBar(), Qt::LeftButton, {}, pages->TabBar()->tabRect(0).center());
    auto *tabEditor = TEditorContentForm::OpenEditorOf<TEditorTabControlForm>(pages);
    ASSERT_NE(tabEditor, nullptr);
    EXPECT_EQ(ListTexts(tabEditor->Page()->List()).size(), 2);
    TestSupport::saveScreenshot(tabEditor, u"demo-editors-tab-control"_s);

    auto *container = Sheet->findChild<TIntTableFilter *>(u"TableFilterSales"_s);
    ASSERT_NE(container, nullptr);
    container->OpenEditor();
    auto *filterEditor = TEditorContentForm::OpenEditorOf<TEditorTableFilterForm>(container);
    ASSERT_NE(filterEditor, nullptr);
    EXPECT_EQ(filterEditor->Page()->List()->count(), 2);
    TestSupport::saveScreenshot(filterEditor, u"demo-editors-table-filter"_s);
    // The three content editors opened above are still open and are closed together before the
    // tile is selected.
    Inspector->CloseEditors();

    auto *tile = Sheet->findChild<TIntTile *>(u"TileSales"_s);
    ASSERT_NE(tile, nullptr);
    // The tile lies on the second page, which is brought to the front before the tile is selected.
    pages->SetTabIndex(1);
    DesignSelection()->ControlClick(tile, Qt::NoModifier);
    // Pending events are worked off so that the inspector has followed the selection before it is
    // asked for its object.
    QCoreApplication::processEvents();
    ASSERT_EQ(Inspector->InspectedObject(), tile);
    QStringList objects;
    QString chosen;
    WhenModal<TEditorDirectLinkForm>([&](TEditorDirectLinkForm *form) {
        objects = ListTexts(form->ListObjects());
        // With nothing preselected there is no current item; the empty text then fails the
        // comparison below instead of crashing inside the dialog.
        chosen = form->ListObjects()->currentItem() ? form->ListObjects()->currentItem()->text()
                                                    : QString();
        TestSupport::saveScreenshot(form, u"demo-editors-direct-link"_s);
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"Text2Link"_s);
    EXPECT_TRUE(objects.contains(u"TableSales (Sales)"_s)) << objects.join(u'|').toStdString();
    EXPECT_EQ(chosen, u"TableSales (Sales)"_s);
    // The wizard was cancelled, so the link must still name the same table and field.
    EXPECT_EQ(tile->Text2Link()->Caption(), u"TableSales=Revenue"_s);
}

TEST_F(DemoEditorsTest, DesignerDoubleClicksTheWaterfallAndEditsItsSums)
{
    // Some requests of the key figures are answered in charts.fixture.
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(Server, {u"charts"_s}));
    // For this file name the helper returns as soon as the worksheet is open, hence the separate
    // wait for the waterfall's three values.
    ASSERT_TRUE(OpenEditorsWorksheet(u"Reports\\KeyFigures"_s));
    TIntFrame *sheet = Sheet;
    auto *waterfall =
        qobject_cast<TIntWaterfall *>(FindOwnedComponent(sheet, u"WaterfallMargin"_s));
    ASSERT_NE(waterfall, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->Values().size() == 3; }, 5000));
    // A copy of the list, so the old figures remain available after the editor has replaced the
    // values.
    const QList<TWaterfallValue> before = waterfall->Values();

    QStringList tree, objects;
    WhenModal<TEditorWaterfallForm>([&](TEditorWaterfallForm *form) {
        form->TabControl()->setCurrentIndex(1);
        for (int i = 0; i < form->TreeValues()->topLevelItemCount(); ++i)
            tree.append(form->TreeValues()->topLevelItem(i)->text(0));
        for (int i = 0; i < form->EditValueObject()->count(); ++i)
            objects.append(form->EditValueObject()->itemText(i));
        // The first value below the second step; its sign is the one compared at index 1
        // afterwards. The check box is toggled rather than set, so the edit is a change whatever
        // state it starts in.
        form->TreeValues()->setCurrentItem(form->TreeValues()->topLevelItem(1)->child(0));
        TestSupport::saveScreenshot(form, u"demo-waterfall-editor"_s);
        // The cost no longer counts: the closing step becomes the whole revenue.
        form->EditValueInvert()->setChecked(!form->EditValueInvert()->isChecked());
        form->ButtonOk()->click();
    });
    // The callback above runs during this double click, so the lists are filled when the next
    // lines read them.
    QTest::mouseDClick(waterfall, Qt::LeftButton, {}, waterfall->rect().center());
    EXPECT_EQ(tree.size(), 2) << tree.join(u'|').toStdString();
    EXPECT_TRUE(objects.contains(u"ValueRevenue (Sales)"_s)) << objects.join(u'|').toStdString();
    ASSERT_EQ(waterfall->Values().size(), 3);
    EXPECT_EQ(waterfall->Values().at(0).Double, before.at(0).Double);
    // Inverting flips the sign and keeps the amount: a step of -60 becomes 60. The step at index 0
    // must stay as it was.
    EXPECT_EQ(waterfall->Values().at(1).Double, -before.at(1).Double);
    // The star at the end of the tab's caption shows that accepting the dialog marked the
    // worksheet as changed.
    EXPECT_TRUE(Form->TabControl()->tabText(Form->TabControl()->currentIndex()).endsWith(u'*'));
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(Form, u"demo-waterfall-edited"_s);
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.lastMessage().toStdString();
}

TEST_F(DemoEditorsTest, PhoneUserTapsTheWaterfallAndSeesTheZoomPage)
{
    TConnection connection;
    TestSupport::ConnectTo(connection, Server);
    GlobalConnection = &connection;
    DesktopMode = false;
    // Locals are destroyed in reverse order: first the frame, then this guard, then the
    // connection. The frame therefore never outlives the global connection, and the global pointer
    // is cleared before its target goes. The guard also runs when an ASSERT leaves the test early,
    // so later tests find desktop mode again.
    const auto restore = qScopeGuard([] {
        GlobalConnection = nullptr;
        DesktopMode = true;
    });
    TIntFrame frame;
    frame.resize(400, 800);
    frame.show();
    frame.SetFileName(u"Reports\\KeyFigures"_s);
    ASSERT_TRUE(frame.Load(true));
    auto *waterfall =
        qobject_cast<TIntWaterfall *>(FindOwnedComponent(&frame, u"WaterfallMargin"_s));
    ASSERT_NE(waterfall, nullptr);
    // No wait is needed here, unlike in the designer's test: the values must be present once Load
    // has returned.
    ASSERT_EQ(waterfall->Values().size(), 3);
    QTest::mouseClick(waterfall, Qt::LeftButton, {}, waterfall->rect().center());
    TAppZoomForm *page = nullptr;
    // The tap returns no pointer to the page it opens, so the page is searched among the top-level
    // windows; hidden zoom forms do not count.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *zoom = qobject_cast<TAppZoomForm *>(widget); zoom && zoom->isVisible())
            page = zoom;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Object(), waterfall);
    TestSupport::saveScreenshot(page, u"demo-waterfall-zoom-phone"_s);
    page->close();
}

} // namespace
