/*
 * Works the inspector of the designer's main window against a sample server: selecting objects,
 * typing into a row, opening pickers and content editors, and finally using a worksheet's buttons
 * with the designer off. LogOnAsDesigner comes first in each test and leaves the start worksheet
 * unmodified, so a later check of the modified flag speaks only for what the test did. Select then
 * moves the selection and lets the inspector follow. Dialog callbacks are registered ahead of the
 * row or button that opens the dialog, and their findings are compared afterwards.
 */
#include "../workbench/StartFormSupport.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignSelection.h"
#include "DesktopLogon.h"
#include "DialogsRegistration.h"
#include "EditorDivision.h"
#include "EditorGrid.h"
#include "EditorReference.h"
#include "EditorsRegistration.h"
#include "EditorStrings.h"
#include "EditorSubtableReference.h"
#include "EditorTabControl.h"
#include "EditorTableFilter.h"
#include "EditorTableReference.h"
#include "EditorTesting.h"
#include "EditorTreeFilterReference.h"
#include "FilterDialogOpener.h"
#include "InspectorNames.h"
#include "InspectorOpeners.h"
#include "IntButton.h"
#include "IntFrame.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTableFilter.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkInspector.h"
#include "WorksheetClasses.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::WhenModal;

// A designer in the demo: logs on, switches the designer on and inspects every object of the
// start worksheet, using the pickers of its rows against the sample server.
class DemoInspectorTest : public DemoDesignerTest
{
protected:
    void SetUp() override
    {
        StartDemoServer({u"databasetree"_s, u"divisions"_s, u"editors"_s, u"fieldandtablefilters"_s,
                         u"files"_s, u"filterdialogs"_s, u"filters"_s, u"logon"_s, u"lookup"_s,
                         u"records"_s, u"worksheets"_s});
    }

    ::testing::AssertionResult LogOnAsDesigner()
    {
        if (::testing::AssertionResult opened = StartDesigner(Frame, Table); !opened)
            return opened;
        Inspector = WorkInspector();
        // Clears whatever logging on and switching the designer on may have left in the flag, so
        // that tests can assert on it.
        Frame->SetModified(false);
        return ::testing::AssertionSuccess();
    }

    // Clicks without a modifier key and then works off pending events, so callers can read the
    // inspector's rows right away.
    void Select(QWidget *control)
    {
        DesignSelection()->ControlClick(control, Qt::NoModifier);
        QCoreApplication::processEvents();
    }

    // Both belong to the start worksheet and are filled by LogOnAsDesigner. Tests that load a
    // further worksheet keep its frame in a local and leave these alone.
    TIntFrame *Frame = nullptr;
    TIntTable *Table = nullptr;
    TWorkInspector *Inspector = nullptr;
};

TEST_F(DemoInspectorTest, EveryObjectOfTheStartWorksheetIsInspected)
{
    ASSERT_TRUE(LogOnAsDesigner());
    // The search is recursive and also returns plain helper widgets inside the controls, which
    // IsComponent sorts out in the loop.
    const QList<QWidget *> objects = Frame->findChildren<QWidget *>();
    int inspected = 0;
    for (QWidget *object : objects) {
        if (!IsComponent(object))
            continue;
        Select(object);
        // An object the inspector does not take up is passed over without a failure. The minimum
        // count after the loop keeps the test from passing when nothing was inspected at all.
        if (Inspector->InspectedObject() != object)
            continue;
        ++inspected;
        // A class whose catalogue leaves the name out (a tab page) shows no Name row.
        const QStringList shown = InspectorNames(object, false);
        // An empty list of names also demands the row; only a list that has entries but no "Name"
        // excuses its absence.
        if (shown.isEmpty() || shown.contains(u"Name"_s))
            EXPECT_NE(Inspector->FindRow(u"Name"_s), nullptr) << object->objectName().toStdString();
    }
    EXPECT_GE(inspected, 6);
    // Walking through all the objects must not count as an edit.
    EXPECT_FALSE(Frame->Modified());
    Select(Table);
    EXPECT_EQ(Form->Action(u"MenuInspectorPath"_s)->text(), u"<GridWorksheet/TableSales>"_s);
    TestSupport::saveScreenshot(Form, u"demo-inspector-table"_s);
}

TEST_F(DemoInspectorTest, MaxRecordsTypedOnceSendsOneRequest)
{
    ASSERT_TRUE(LogOnAsDesigner());
    Select(Table);
    // Drops the requests of the logon and the first filling, so the counts below cover only what
    // typing causes.
    Server.clearRequests();
    TInspectorItem *row = Inspector->FindRow(u"MaxRecords"_s);
    ASSERT_NE(row, nullptr);
    // The row's edit control is driven directly; the cast gives null if the property is not edited
    // in a spin box.
    auto *box = qobject_cast<QSpinBox *>(row->FEdit);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // Selecting the old number makes the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, u"500"_s);
    // While typing, the box passes through 5 and 50 before it reaches 500. None of these may send
    // a request; only Return commits the number.
    EXPECT_TRUE(TestSupport::RequestBodies(Server).isEmpty());
    QTest::keyClick(box, Qt::Key_Return);
    int sent = 0;
    // The line breaks on both sides make this match the whole line, so MAXRECORDS=5000 would not
    // be counted.
    for (const QByteArray &body : TestSupport::RequestBodies(Server))
        sent += body.contains("\r\nMAXRECORDS=500\r\n") ? 1 : 0;
    EXPECT_EQ(sent, 1);
    // Together with the count above this means that the one request sent is the one with the new
    // limit, with no second request beside it.
    EXPECT_EQ(TestSupport::RequestBodies(Server).size(), 1);
    EXPECT_EQ(Table->MaxRecords(), 500);
    EXPECT_TRUE(Frame->Modified());
}

TEST_F(DemoInspectorTest, PickersOfferTheSampleServersObjects)
{
    ASSERT_TRUE(LogOnAsDesigner());
    Select(Table);
    // Each picker in this test is cancelled, which is why the worksheet must still be unmodified
    // at the end.
    QStringList tables;
    WhenModal<TEditorTableReferenceForm>([&tables](TEditorTableReferenceForm *form) {
        tables = ListTexts(form->List());
        TestSupport::saveScreenshot(form, u"demo-table-picker"_s);
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"Table"_s);
    // The lists are compared as a whole, so a missing, additional or reordered table fails as
    // well.
    EXPECT_EQ(tables, QStringList({u"Budget (Budget plan)"_s, u"Plan (Sales plan)"_s,
                                   u"Sales (Sales by region and city)"_s}));

    Select(Frame->findChild<QWidget *>(u"FilterAreas"_s));
    QString tree;
    WhenModal<TEditorTreeFilterReferenceForm>([&tree](TEditorTreeFilterReferenceForm *form) {
        // The equals sign is only this test's separator between the two parts; the inspector's row
        // writes the same reference with a colon.
        tree = form->SelectedDimension() + u'=' + form->SelectedTree();
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"Reference"_s);
    EXPECT_EQ(tree, u"Region=Sales areas"_s);
    EXPECT_EQ(Inspector->FindRow(u"Reference"_s)->FRow.Text, u"Region: Sales areas"_s);
    // A tree filter's subtree is not among its default rows; "All" shows it.
    EXPECT_EQ(Inspector->FindRow(u"Subtree"_s), nullptr);
    Form->Action(u"PopupInspectorAll"_s)->trigger();
    ASSERT_NE(Inspector->FindRow(u"Subtree"_s), nullptr);
    QStringList subtrees;
    // The picker must offer the subtrees of the tree the filter already refers to, since the
    // picker before it was cancelled.
    WhenModal<TEditorReferenceForm>([&subtrees](TEditorReferenceForm *form) {
        subtrees = ListTexts(form->List());
        form->ButtonCancel()->click();
    });
    Inspector->EditItem(u"Subtree"_s);
    // The sum nodes of the tree, as the sample data defines it.
    EXPECT_EQ(subtrees, QStringList({u"Coast"_s, u"Mainland"_s}));
    EXPECT_FALSE(Frame->Modified());
}

// In design mode the content editor opens for the content editor of a cell layout, a tab control
// and a table filter of the demo's worksheets.
TEST_F(DemoInspectorTest, DoubleClicksOpenTheLayoutTabAndTableFilterEditors)
{
    ASSERT_TRUE(LogOnAsDesigner());
    auto *grid = Frame->findChild<TIntGrid *>(u"GridWorksheet"_s);
    ASSERT_NE(grid, nullptr);
    grid->OpenEditor(); // what its double click does

    auto *gridEditor = TEditorContentForm::OpenEditorOf<TEditorGridForm>(grid);
    ASSERT_NE(gridEditor, nullptr);
    TestSupport::saveScreenshot(gridEditor, u"demo-grid-editor"_s);

    auto *pages = Frame->findChild<TIntTabControl *>(u"TabActions"_s);
    ASSERT_NE(pages, nullptr);
    QTest::mouseDClick(pages->TabBar(), Qt::LeftButton, {}, pages->TabBar()->tabRect(0).center());
    auto *tabEditor = TEditorContentForm::OpenEditorOf<TEditorTabControlForm>(pages);
    ASSERT_NE(tabEditor, nullptr);
    // Only a list that is not empty is asked for, so the number of tabs on the start worksheet may
    // change.
    EXPECT_GT(tabEditor->Page()->List()->count(), 0);
    TestSupport::saveScreenshot(tabEditor, u"demo-tab-editor"_s);

    // The worksheet opens in the main window and becomes the focused frame, while the member Frame
    // still points to the start worksheet.
    Form->TabControl()->Load(u"Reports\\Filters"_s, false);
    TIntFrame *filters = Form->TabControl()->FocusedFrame();
    ASSERT_NE(filters, nullptr);
    auto *container = filters->findChild<TIntTableFilter *>(u"TableFilterSales"_s);
    // The file name and the recorded messages tell a wrong worksheet in front from one that failed
    // to load.
    ASSERT_NE(container, nullptr) << filters->FileName().toStdString() << " "
                                  << Messages.messages().join(u'|').toStdString();
    container->OpenEditor();
    auto *filterEditor = TEditorContentForm::OpenEditorOf<TEditorTableFilterForm>(container);
    ASSERT_NE(filterEditor, nullptr);
    // Compared with the filter's own member count instead of a fixed number, so the sample
    // worksheet can gain members.
    EXPECT_EQ(filterEditor->Page()->List()->count(), container->MemberCount());
    TestSupport::saveScreenshot(filterEditor, u"demo-table-filter-editor"_s);
    Inspector->CloseEditors();
}

TEST_F(DemoInspectorTest, WorksheetInfosShowTheStartWorksheetsNotes)
{
    ASSERT_TRUE(LogOnAsDesigner());
    QString notes;
    // Starts as true so that the check below fails if the dialog never opened and the callback did
    // not run.
    bool readOnly = true;
    WhenModal<TEditorStringsForm>([&](TEditorStringsForm *form) {
        notes = form->Memo()->toPlainText();
        readOnly = form->ReadOnly();
        TestSupport::saveScreenshot(form, u"demo-worksheet-infos"_s);
        form->ButtonCancel()->click();
    });
    // Called through the start hooks, without a menu. The second argument is false while the
    // designer is on, and the form is then expected to be editable.
    StartHooks().WorksheetInfos(Frame, !DesignMode);
    EXPECT_TRUE(notes.startsWith(u"Sales by region and city."_s)) << notes.toStdString();
    EXPECT_FALSE(readOnly);
}

// The worksheet "Reports\\Units" outside design mode: its buttons open the division dialog and
// the subtable picker for its sales table and carry the choice as their caption.
TEST_F(DemoInspectorTest, UnitsWorksheetButtonsSwitchDivisionAndSubtable)
{
    ASSERT_TRUE(LogOnAsDesigner());
    // The command toggles, and LogOnAsDesigner has switched the designer on, so one call turns it
    // off. The assertion after it guards against a changed starting state.
    Form->MenuMainViewDesignerClick();
    ASSERT_FALSE(DesignMode);
    Form->TabControl()->Load(u"Reports\\Units"_s, false);
    TIntFrame *units = Form->TabControl()->FocusedFrame();
    ASSERT_TRUE(units);
    auto *table = units->findChild<TIntTable *>(u"TableSales"_s);
    // The captured pointer may be null; the predicate then stays false and the wait ends as a
    // failed assertion.
    ASSERT_TRUE(QTest::qWaitFor([table] { return table && table->RowCount() > 0; }, 5000));
    Messages.clear(); // the start worksheet's chart has no answer here
    // The column comes first and the row second: this is the third column of the first row, before
    // any division.
    EXPECT_EQ(table->CellText(2, 0), u"13,814,400.00"_s);
    // An ASSERT inside a lambda leaves only the lambda. If a button is missing the test is marked
    // as failed, but its body runs on.
    const auto press = [units](const QString &name) {
        auto *button = units->findChild<TIntButton *>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    };

    WhenModal<TEditorDivisionForm>([](TEditorDivisionForm *form) {
        // The second entry of the list is the division by 1,000, as the button's caption shows
        // afterwards.
        form->List()->setCurrentRow(1);
        form->ButtonOk()->click();
    });
    press(u"ButtonUnits"_s);
    EXPECT_EQ(units->findChild<TIntButton *>(u"ButtonUnits"_s)->Text(), u"[1,000]"_s);
    // The same cell as before: 13,814,400.00 divided by 1,000 gives 13,814.40, still with two
    // decimals.
    EXPECT_EQ(table->CellText(2, 0), u"13,814.40"_s);
    TestSupport::saveScreenshot(Form, u"demo-units-thousands"_s);

    QStringList subtables;
    WhenModal<TEditorSubtableReferenceForm>([&subtables](TEditorSubtableReferenceForm *form) {
        subtables = ListTexts(form->List());
        // The first entry is "Sales North", the subtable the table must carry after OK.
        form->List()->setCurrentRow(0);
        form->ButtonOk()->click();
    });
    press(u"ButtonSubtable"_s);
    EXPECT_EQ(subtables, QStringList({u"Sales North"_s, u"Sales South"_s}));
    EXPECT_EQ(table->Subtable(), u"Sales North"_s);
    // The recorder was emptied after loading, so a message found here comes from the steps with
    // the two buttons.
    EXPECT_TRUE(Messages.messages().isEmpty()) << Messages.messages().join(u'|').toStdString();
}

} // namespace
