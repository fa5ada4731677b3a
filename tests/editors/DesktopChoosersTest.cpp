/*
 * Runs button actions on a design worksheet with design mode off and checks what the modal pickers
 * write back. Run passes the action and the name of a target control to the action runner, which
 * opens the matching picker. A handler set beforehand with WhenModal answers it, and the test then
 * reads the table, column, tree or button. The setup leaves the worksheet unmodified, so a set
 * flag afterwards comes from the action.
 */
#include "DesktopChoosers.h"
#include "../workbench/DesignFixture.h"
#include "ButtonActionRunner.h"
#include "EditorDivision.h"
#include "EditorSubtableReference.h"
#include "EditorSubtreeReference.h"
#include "EditorTesting.h"
#include "EditorTreeReference.h"
#include "IntButton.h"
#include "IntObjectOperations.h"
#include "IntTable.h"
#include "IntTree.h"
#include "ObjectChoosers.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;
using TestSupport::WhenModal;

// Buttons of a worksheet on the desktop run their actions as the program does; the choosers open
// the desktop's pickers modally.
class DesktopChoosersTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the grid, frame and connection used below belong to
        // it.
        DesignFixture::SetUp();
        DesignMode = false;
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(server, {u"lookup"_s}));
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
        RegisterDesktopChoosers();
        table = new TIntTable(grid);
        table->setObjectName(u"TableSales"_s);
        table->SetTable(u"Sales"_s);
        revenue = table->AddColumn(fkDouble, fcSum, u"Revenue"_s, u"Revenue"_s);
        // The division must not be fixed here, as the division test expects the picker to change
        // it on this column.
        revenue->SetDivisionFixed(false);
        tree = new TIntTree(grid);
        tree->setObjectName(u"TreeAreas"_s);
        tree->SetTable(u"Sales"_s);
        // The text holds dimension and tree around the equals sign: the tree picker splits it into
        // Product and Product groups.
        tree->SetTree(u"Product=Product groups"_s);
        button = new TIntButton(grid);
        button->setObjectName(u"ButtonUnits"_s);
        button->SetText(u"Units"_s);
        // Building the controls may flag the worksheet, so the flag is cleared last.
        frame->SetModified(false);
    }
    void TearDown() override
    {
        // The chooser registration is process-wide and would otherwise reach tests that use other
        // choosers.
        SetObjectChoosers(true, nullptr);
        DesignFixture::TearDown();
    }

    // Blocks until the picker closes, so its WhenModal handler has to be in place before the call.
    void Run(TButtonAction action, const QString &parameter1)
    {
        TWorkbenchButtonActions(nullptr).Run(button, action, parameter1, QString());
    }

    TestServer server;
    TIntTable *table = nullptr;
    TIntTableColumn *revenue = nullptr;
    TIntTree *tree = nullptr;
    TIntButton *button = nullptr;
};

TEST_F(DesktopChoosersTest, DivisionListsSixRefusesNoChoiceAndTellsTheButton)
{
    // With this set, the button shows the choice in brackets, here [1,000,000].
    button->SetReplaceText(true);
    bool stayedOpen = false;
    WhenModal<TEditorDivisionForm>([&](TEditorDivisionForm *form) {
        EXPECT_EQ(form->windowTitle(), u"Open"_s);
        EXPECT_EQ(ListTexts(form->List()),
                  (QStringList{u"Default"_s, u"1,000"_s, u"10,000"_s, u"100,000"_s, u"1,000,000"_s,
                               u"1,000,000,000"_s}));
        // No row is preselected, so the first OK has no choice to take: it reports that and keeps
        // the dialog open for the second try.
        EXPECT_TRUE(form->List()->selectedItems().isEmpty());
        form->ButtonOk()->click();
        stayedOpen = form->isVisible();
        // Rows count from zero: Default is 0, 1,000 is 1, and so 1,000,000 is 4, which is stored
        // as dvMillion.
        form->List()->setCurrentRow(4);
        TestSupport::saveScreenshot(form, u"editor-division"_s);
        form->ButtonOk()->click();
    });
    // The lower case and the surrounding spaces are deliberate: the name must still find
    // TableSales.
    Run(baDivision, u" tablesales "_s);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.lastMessage(), u"Nothing selected."_s);
    EXPECT_EQ(revenue->Division(), dvMillion);
    EXPECT_EQ(button->Text(), u"[1,000,000]"_s);
    // The table's columns changed: the worksheet is flagged, as every change of it is.
    EXPECT_TRUE(frame->Modified());

    // Cancel changes nothing.
    frame->SetModified(false);
    WhenModal<TEditorDivisionForm>([](TEditorDivisionForm *form) {
        // A different row is selected before Cancel, so a picker that wrote its choice anyway
        // would be noticed.
        form->List()->setCurrentRow(1);
        form->ButtonCancel()->click();
    });
    Run(baDivision, u"TableSales"_s);
    EXPECT_EQ(revenue->Division(), dvMillion);
    EXPECT_EQ(button->Text(), u"[1,000,000]"_s);
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DesktopChoosersTest, SubtableAndSubtreePickersWriteTheChoice)
{
    WhenModal<TEditorSubtableReferenceForm>([](TEditorSubtableReferenceForm *form) {
        EXPECT_EQ(ListTexts(form->List()), (QStringList{u"Sales North"_s, u"Sales South"_s}));
        // Row 0 is Sales North, which must end up in the table's subtable.
        form->List()->setCurrentRow(0);
        form->ButtonOk()->click();
    });
    Run(baSubtable, u"TableSales"_s);
    EXPECT_EQ(table->Subtable(), u"Sales North"_s);

    WhenModal<TEditorSubtreeReferenceForm>([](TEditorSubtreeReferenceForm *form) {
        EXPECT_EQ(ListTexts(form->List()), (QStringList{u"Accessories"_s, u"Vehicles"_s}));
        // Row 1 is Vehicles; this time the choice goes to the tree control and not to the table.
        form->List()->setCurrentRow(1);
        form->ButtonOk()->click();
    });
    Run(baSubtree, u"TreeAreas"_s);
    EXPECT_EQ(tree->Subtree(), u"Vehicles"_s);
}

TEST_F(DesktopChoosersTest, TreeActionOpensTheTreePickerOfTheTree)
{
    // The picker must open on the tree the control already has, and Cancel must leave that text as
    // it was, without a message.
    WhenModal<TEditorTreeReferenceForm>([](TEditorTreeReferenceForm *form) {
        EXPECT_EQ(form->SelectedDimension(), u"Product"_s);
        EXPECT_EQ(form->SelectedTree(), u"Product groups"_s);
        form->ButtonCancel()->click();
    });
    Run(baTree, u"TreeAreas"_s);
    EXPECT_EQ(tree->Tree(), u"Product=Product groups"_s);
    EXPECT_TRUE(messages.messages().isEmpty());
}

} // namespace
