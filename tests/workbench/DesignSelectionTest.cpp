/*
 * Checks how objects of a worksheet are selected, marked with handles and edited through the
 * clipboard. A click, or PlaceControl for objects a click may miss, fills Controls(); Catchers()
 * then holds the handles and the inspector is loaded or cleared to match. The edit commands work
 * on that selection and exchange objects as text lines in the global DesignerClipboard. A change
 * must flag the worksheet and store one undo point, while a refused command must leave objects,
 * flag and undo list as they were.
 */
#include "DesignFixture.h"

#include "ChartClasses.h"
#include "DesignMode.h"
#include "IntLine.h"
#include "IntTableFilter.h"
#include "Messenger.h"
#include "UtilComponents.h"

#include <QTabWidget>

namespace {

// The helpers reduce widgets and clipboard text to lists of names, so that one comparison checks
// content and order together.
class DesignSelectionTest : public DesignFixture
{
protected:
    // Names come in the order of selection, which the copy test relies on.
    QStringList SelectedNames() const
    {
        QStringList names;
        for (const QWidget *control : selection.Controls())
            names.append(control->objectName());
        return names;
    }

    // Looks only at direct children and only at labels, in child order, so a new label is listed
    // after the older ones. A line or a nested object does not appear and needs a check of its
    // own.
    QStringList GridNames(TIntGrid *layout) const
    {
        QStringList names;
        for (const QObject *child : layout->children()) {
            if (qobject_cast<const TIntLabel *>(child))
                names.append(child->objectName());
        }
        return names;
    }

    // Only lines that begin with "object " in the first column count; an indented header or a
    // property line is passed over.
    QStringList ClipboardHeaders() const
    {
        QStringList headers;
        for (const QString &line : DesignerClipboard) {
            if (line.startsWith(QStringLiteral("object ")))
                headers.append(line);
        }
        return headers;
    }
};

// One plain click must produce the selection, the handles and the inspector content together.
TEST_F(DesignSelectionTest, ClickSelectsTheObjectWithFiveHandlesOnTheTab)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("Label1"), 1, 1);
    Click(label);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Label1")});
    // A wrong number stops the test here, because the loop below reads the list by index.
    ASSERT_EQ(selection.Catchers().size(), 5);
    // The order within the list is part of what is checked: the four sides first, the move handle
    // last.
    const QList<TDesignCatcher::TPosition> expected{
        TDesignCatcher::poTop, TDesignCatcher::poLeft, TDesignCatcher::poBottom,
        TDesignCatcher::poRight, TDesignCatcher::poMove};
    for (int i = 0; i < 5; ++i) {
        const TDesignCatcher *catcher = selection.Catchers().at(i);
        EXPECT_EQ(catcher->Position(), expected.at(i));
        EXPECT_EQ(catcher->Control(), label);
        // The handles are children of the tab and not of the cell layout, so they are freed
        // together with the tab.
        EXPECT_EQ(catcher->parentWidget(), tabs.FocusedTab());
        EXPECT_TRUE(catcher->isVisible());
        EXPECT_TRUE(catcher->ActiveLook());
    }
    // The list holds each object the inspector was given, so a second load of the same label would
    // show here as well.
    EXPECT_EQ(inspector.Loaded, QList<QObject *>{label});
}

// A plain click on a member of the table filter is passed up to the whole table filter, whichever
// member it hits.
TEST_F(DesignSelectionTest, AFilterInATableFilterSelectsTheTableFilter)
{
    RegisterChartClasses();
    auto *container = new TIntTableFilter(grid);
    container->setObjectName(QStringLiteral("TableFilter1"));
    container->Init();
    grid->ControlCollection()->AddControl(container, 0, 0)->SetRowSpan(2);
    TIntFilterControl *region = container->AddFilter(QStringLiteral("Region"), QString());
    TIntFilterControl *product =
        container->AddFilter(QStringLiteral("Product"), QStringLiteral("Groups"));
    container->show();
    grid->AlignChildren();
    container->AlignChildren();
    Settle();
    TIntLabel *label = AddLabel(grid, QStringLiteral("Label1"), 1, 0);

    Click(region);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("TableFilter1")});
    // Selecting the label in between forces the next click to change the selection; otherwise
    // TableFilter1 would still be there from the click on region.
    Click(label);
    Click(product);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("TableFilter1")});
    // Shift-clicking a member into a selection takes the member itself (the label, in another
    // container, leaves the selection).
    Click(label);
    Click(product, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), QStringList{product->objectName()});
}

// Shift toggles an object within one container: B joins A, then a second Shift-click on A takes it
// out again.
TEST_F(DesignSelectionTest, ShiftClickAddsAndRemovesInTheSameContainer)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *b = AddLabel(grid, QStringLiteral("B"), 1, 0);
    Click(a);
    Click(b, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Five handles for each of the two objects.
    EXPECT_EQ(selection.Catchers().size(), 10);
    // Two selected objects: the inspector shows none.
    EXPECT_GE(inspector.Cleared, 1);
    // With A gone one object is left, so its five handles stay and the inspector goes from showing
    // nothing to showing B.
    Click(a, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(selection.Catchers().size(), 5);
    EXPECT_EQ(inspector.Loaded.last(), b);
}

// Taking out the last object must leave nothing behind, neither handles nor inspector content.
TEST_F(DesignSelectionTest, ShiftClickOnTheOnlySelectedObjectEmptiesTheSelection)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    // The counter is read first because earlier steps may already have cleared the inspector; only
    // the one extra clearing is checked.
    const int cleared = inspector.Cleared;
    Click(a, Qt::ShiftModifier);
    EXPECT_TRUE(selection.Controls().isEmpty());
    EXPECT_TRUE(selection.Catchers().isEmpty());
    EXPECT_EQ(inspector.Cleared, cleared + 1);
}

// A second click on the same object must not rebuild anything.
TEST_F(DesignSelectionTest, PlainClickOnTheSelectedObjectOnlyRepositionsItsHandles)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    const QList<TDesignCatcher *> catchers = selection.Catchers();
    Click(a);
    // The lists compare pointers, so equality means the same handle objects are still in use, not
    // five new ones in the same places.
    EXPECT_EQ(selection.Catchers(), catchers);
    // One entry after two clicks: the inspector was not loaded again.
    EXPECT_EQ(inspector.Loaded.size(), 1);
}

// A selection never spans two containers here: A and B lie in the worksheet's layout, F in the
// side panel's, so F replaces both and the ten handles shrink to five.
TEST_F(DesignSelectionTest, ShiftClickIntoAnotherContainerDropsTheOthers)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *b = AddLabel(grid, QStringLiteral("B"), 1, 0);
    TIntLabel *filter = AddLabel(panelGrid, QStringLiteral("F"), 0, 0);
    Click(a);
    Click(b, Qt::ShiftModifier);
    Click(filter, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("F")});
    EXPECT_EQ(selection.Catchers().size(), 5);
}

// A is already one of two selected objects when the right button hits it, so the click has to drop
// B rather than merely find A selected.
TEST_F(DesignSelectionTest, RightButtonMakesTheObjectTheOnlySelection)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *b = AddLabel(grid, QStringLiteral("B"), 1, 0);
    Click(a);
    Click(b, Qt::ShiftModifier);
    Click(a, {}, Qt::RightButton);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("A")});
}

// The worksheet can be selected like an object, but it gets no handles, and deleting it is refused
// without flagging it as modified.
TEST_F(DesignSelectionTest, WorksheetIsSelectedWithoutHandlesAndNeverDeleted)
{
    // Aims 3 pixels inside the top right corner.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 3, 3));
    // The click may land on the cell layout filling the worksheet: select the worksheet itself.
    selection.PlaceControl(frame);
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{frame});
    EXPECT_TRUE(selection.Catchers().isEmpty());
    selection.EditClear(); // the worksheet does not allow "EditClear"
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{frame});
    EXPECT_FALSE(frame->Modified());
}

// Clicks count only in design mode, and leaving design mode ends the selection.
TEST_F(DesignSelectionTest, ClicksOutsideDesignModeSelectNothing)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    SetDesignMode(false);
    Click(a);
    Click(a, Qt::ShiftModifier);
    EXPECT_TRUE(selection.Controls().isEmpty());
    SetDesignMode(true);
    Click(a);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("A")});
    // Taken before the switch, so the check below demands exactly one closing of the inspector's
    // editors.
    const int closed = inspector.EditorsClosed;
    SetDesignMode(false);
    EXPECT_TRUE(selection.Controls().isEmpty());
    EXPECT_TRUE(selection.Catchers().isEmpty());
    EXPECT_EQ(inspector.EditorsClosed, closed + 1);
}

// The tab owns both the worksheet with its label and the handles, so deleting it destroys
// everything the selection refers to.
TEST_F(DesignSelectionTest, HandlesFreedWithTheirTabLeaveTheSelectionSound)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    ASSERT_EQ(selection.Catchers().size(), 5);
    delete tabs.FocusedTab();
    // No events are processed in between, so both lists must be empty as soon as the tab is gone.
    EXPECT_TRUE(selection.Catchers().isEmpty());
    EXPECT_TRUE(selection.Controls().isEmpty());
    // These calls run on an emptied selection and must get by without touching the destroyed
    // objects.
    selection.ShowCatcher();
    selection.Clear();
}

// In the phone layout design mode cannot be switched on, and a click offered to the selection is
// turned down.
TEST_F(DesignSelectionTest, PhoneLayoutKeepsDesignModeAsItIs)
{
    DesktopMode = false;
    // Written directly to give a known starting value; the call that follows must leave it at
    // false.
    DesignMode = false;
    SetDesignMode(true);
    EXPECT_FALSE(DesignMode);
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    // The result tells whether the selection took the click; false means the object was left
    // alone.
    EXPECT_FALSE(selection.ControlClick(a, Qt::LeftButton, Qt::ShiftModifier));
    EXPECT_TRUE(selection.Controls().isEmpty());
}

// Each step goes up one level, from label to cell layout to worksheet, where CanSelectParent turns
// false because there is nothing further up.
TEST_F(DesignSelectionTest, SelectParentGoesFromAnObjectToItsLayoutAndOnToTheWorksheet)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *f = AddLabel(panelGrid, QStringLiteral("F"), 0, 0);
    Click(a);
    selection.SelectParent();
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{grid});
    selection.SelectParent();
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{frame});
    EXPECT_FALSE(selection.CanSelectParent());
    // The side panel's layout leads to the worksheet, not to the panel.
    Click(f);
    selection.SelectParent();
    selection.SelectParent();
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{frame});
}

// The search ignores case, as "total" finds Total. A name that matches nothing empties the
// selection, and so does the name of the side panel.
TEST_F(DesignSelectionTest, SelectDesignObjectFindsTheNamedObject)
{
    AddLabel(grid, QStringLiteral("Total"), 2, 2);
    // SelectDesignObject takes no selection as an argument and works through the global pointer,
    // so the fixture's selection has to be put there first.
    GlobalDesignSelection = &selection;
    SelectDesignObject(frame, QStringLiteral("total"));
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Total")});
    SelectDesignObject(frame, frame->Panel()->objectName());
    // Total was still selected before this call, so an empty list shows that the old selection was
    // dropped.
    EXPECT_TRUE(selection.Controls().isEmpty());
    SelectDesignObject(frame, QStringLiteral("Nothing"));
    EXPECT_TRUE(selection.Controls().isEmpty());
}

// B is clicked before A, against the order in which they were made, so the clipboard text can only
// list B first if it follows the selection.
TEST_F(DesignSelectionTest, CopyWritesTheCountLineAndTheObjectsInSelectionOrder)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *b = AddLabel(grid, QStringLiteral("B"), 1, 0);
    Click(b);
    Click(a, Qt::ShiftModifier);
    EXPECT_TRUE(selection.CanEditCopy());
    selection.EditCopy();
    ASSERT_FALSE(DesignerClipboard.isEmpty());
    EXPECT_EQ(DesignerClipboard.first(), QStringLiteral("ControlCount=2"));
    EXPECT_EQ(ClipboardHeaders(), (QStringList{QStringLiteral("object B: TIntLabel"),
                                               QStringLiteral("object A: TIntLabel")}));
    // The text ends with the closing line of the last object; nothing follows the objects.
    EXPECT_EQ(DesignerClipboard.last(), QStringLiteral("end"));
    EXPECT_EQ(DesignerClipboardCount(DesignerClipboard), 2);
}

// One case: the first clipboard line and the number it must give, where -1 stands for a line that
// is not accepted.
struct TClipboardRow
{
    const char *First;
    int Count;
};

// Needs no worksheet or selection, because the count is read from the text alone.
class DesignClipboardCountTest : public ::testing::TestWithParam<TClipboardRow>
{
};

// The second line is the same in each case, so the result depends on the first line only.
TEST_P(DesignClipboardCountTest, FirstLineGivesTheCount)
{
    const TClipboardRow row = GetParam();
    EXPECT_EQ(DesignerClipboardCount({QString::fromUtf8(row.First), QStringLiteral("end")}),
              row.Count);
}

// The digits are read as one number, so "ControlCount=12" gives 12 and not 1. Nothing after the
// equals sign, a letter or a fraction such as 1.5 gives -1. The word itself must match in case, so
// "controlcount=1" gives -1 too.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesignClipboardCountTest,
    ::testing::Values(TClipboardRow{"ControlCount=1", 1}, TClipboardRow{"ControlCount=12", 12},
                      TClipboardRow{"ControlCount=", -1}, TClipboardRow{"ControlCount=x", -1},
                      TClipboardRow{"ControlCount=1.5", -1}, TClipboardRow{"controlcount=1", -1},
                      TClipboardRow{"object A: TIntLabel", -1}));

// One object that does not allow a command blocks it for the whole selection: the label alone
// could be copied, but together with the line it cannot.
TEST_F(DesignSelectionTest, ObjectsWithoutTheOptionRefuseSilently)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    auto *line = new TIntLine(grid);
    line->setObjectName(QStringLiteral("Line1"));
    grid->ControlCollection()->AddControl(line, 1, 0);
    line->show();
    Settle();
    // A marker that a copy of two objects would replace; finding it unchanged at the end shows
    // that neither copy nor cut wrote to the clipboard.
    DesignerClipboard = QStringList{QStringLiteral("ControlCount=0")};
    Click(a);
    // A line takes no clicks of its own; the selection takes it as a Shift-click would.
    EXPECT_TRUE(selection.ControlClick(line, Qt::LeftButton, Qt::ShiftModifier));
    EXPECT_EQ(SelectedNames(), (QStringList{QStringLiteral("A"), QStringLiteral("Line1")}));
    EXPECT_FALSE(selection.CanEditCopy());
    EXPECT_FALSE(selection.CanEditCut());
    EXPECT_FALSE(selection.CanEditClear());
    EXPECT_FALSE(selection.CanEditDuplicate());
    // The commands are called although the checks above said no, because they must also refuse on
    // their own.
    selection.EditCopy();
    selection.EditCut();
    selection.EditClear();
    selection.EditDuplicate();
    EXPECT_EQ(DesignerClipboard, QStringList{QStringLiteral("ControlCount=0")});
    EXPECT_EQ(GridNames(grid), QStringList{QStringLiteral("A")});
    // GridNames lists labels only, so the line is looked for separately.
    EXPECT_NE(grid->findChild<TIntLine *>(), nullptr);
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Deleting two objects is one action for the user, so it stores one undo point and a single Undo
// brings both back.
TEST_F(DesignSelectionTest, ClearDeletesTheObjectsWithOneUndoPoint)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    TIntLabel *b = AddLabel(grid, QStringLiteral("B"), 1, 0);
    AddLabel(grid, QStringLiteral("C"), 2, 0);
    Click(a);
    Click(b, Qt::ShiftModifier);
    selection.EditClear();
    EXPECT_EQ(GridNames(grid), QStringList{QStringLiteral("C")});
    EXPECT_TRUE(selection.Controls().isEmpty());
    EXPECT_TRUE(selection.Catchers().isEmpty());
    // The layout has 16 cells and only C is left in it, which makes 15 empty ones. The cells of A
    // and B were released and not just cleared from view.
    EXPECT_EQ(grid->EmptyCount(), 15);
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_GE(inspector.EditorsClosed, 1);
    tabs.Undo();
    // The layout is looked up by name again, so that the check does not depend on the old pointer
    // outliving the Undo.
    EXPECT_EQ(GridNames(frame->findChild<TIntGrid *>(QStringLiteral("GridWorksheet"))),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

// The clipboard must hold the object after it has left the layout, so the copy has to come before
// the deletion.
TEST_F(DesignSelectionTest, CutCopiesThenDeletes)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    selection.EditCut();
    EXPECT_EQ(DesignerClipboard.first(), QStringLiteral("ControlCount=1"));
    EXPECT_TRUE(GridNames(grid).isEmpty());
    EXPECT_TRUE(frame->Modified());
}

// Paste is all or nothing: three copied objects need three empty cells, and with two the layout
// stays untouched. The test first leaves two cells empty, then frees a third and pastes again.
TEST_F(DesignSelectionTest, PasteNeedsAsManyEmptyCellsAsObjects)
{
    for (int i = 0; i < 3; ++i)
        AddLabel(grid, QStringLiteral("L%1").arg(i), i, 0);
    Click(grid->findChild<TIntLabel *>(QStringLiteral("L0")));
    Click(grid->findChild<TIntLabel *>(QStringLiteral("L1")), Qt::ShiftModifier);
    Click(grid->findChild<TIntLabel *>(QStringLiteral("L2")), Qt::ShiftModifier);
    selection.EditCopy();
    ASSERT_EQ(DesignerClipboard.first(), QStringLiteral("ControlCount=3"));

    // Two empty cells: nothing happens.
    for (int column = 0; column < 4; ++column) {
        // Fills 11 of the 12 cells in rows 1 to 3. With the three labels in row 0 that makes 14 of
        // 16, leaving column 3 of row 0 and column 3 of row 3.
        for (int row = 1; row < 4; ++row) {
            if (!(row == 3 && column == 3))
                AddLabel(grid, QStringLiteral("F%1%2").arg(column).arg(row), column, row);
        }
    }
    ASSERT_EQ(grid->EmptyCount(), 2);
    // The selected layout is the target of the paste, so it replaces the copied labels as the
    // selection.
    selection.PlaceControl(grid);
    EXPECT_FALSE(selection.CanEditPaste());
    // Called in spite of CanEditPaste being false, to show that the command checks the room
    // itself.
    selection.EditPaste();
    EXPECT_EQ(grid->EmptyCount(), 2);
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{grid});
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0);

    // Three empty cells: the copies fill them row by row.
    delete grid->findChild<TIntLabel *>(QStringLiteral("F23"));
    grid->AlignChildren();
    ASSERT_EQ(grid->EmptyCount(), 3);
    EXPECT_TRUE(selection.CanEditPaste());
    selection.EditPaste();
    EXPECT_EQ(grid->EmptyCount(), 0);
    ASSERT_EQ(selection.Count(), 3);
    const QList<QWidget *> pasted = selection.Controls();
    // Rectangles are in cells: column, row, width, height. Row by row the free cells are 3,0 then
    // 2,3 then 3,3, and the copies take them in clipboard order.
    EXPECT_EQ(Cells(grid, pasted.at(0)), QRect(3, 0, 1, 1));
    EXPECT_EQ(Cells(grid, pasted.at(1)), QRect(2, 3, 1, 1));
    EXPECT_EQ(Cells(grid, pasted.at(2)), QRect(3, 3, 1, 1));
    // The three copies are now the selection, with five handles each.
    EXPECT_EQ(selection.Catchers().size(), 15);
    for (const QWidget *control : pasted) {
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(qobject_cast<const TControl *>(control)->Align(), TControl::Client);
    }
    EXPECT_TRUE(frame->Modified());
    // One undo point for all three objects, and none from the refused attempt before.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_GE(inspector.EditorsClosed, 1);
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A name must be unique in the worksheet, so a copy of A cannot keep it, while its other content
// is taken over.
TEST_F(DesignSelectionTest, PastingTwiceGivesIndependentCopiesWithUniqueNames)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    selection.EditCopy();
    selection.PlaceControl(grid);
    selection.EditPaste();
    // After a paste the new copy is selected, so the layout has to be selected again to be the
    // target once more.
    selection.PlaceControl(grid);
    selection.EditPaste();
    const QStringList names = GridNames(grid);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.first(), QStringLiteral("A"));
    // A set drops duplicates; three entries left from three names means that they all differ.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), 3);
    EXPECT_EQ(Cells(grid, grid->findChild<TIntLabel *>(names.at(1))), QRect(1, 0, 1, 1));
    EXPECT_EQ(Cells(grid, grid->findChild<TIntLabel *>(names.at(2))), QRect(2, 0, 1, 1));
    // The second copy has another name but still shows the text of the original.
    EXPECT_EQ(grid->findChild<TIntLabel *>(names.at(2))->Text(), QStringLiteral("A"));
    // The clipboard keeps its content.
    EXPECT_EQ(DesignerClipboard.first(), QStringLiteral("ControlCount=1"));
}

// With nothing selected the paste goes to the worksheet itself, which takes one object and only
// while it holds nothing.
TEST_F(DesignSelectionTest, PasteWithNothingSelectedGoesOnlyIntoAnEmptyWorksheet)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    selection.EditCopy();
    // Kept aside so that the count line can be altered below and the original text put back.
    const QStringList one = DesignerClipboard;
    selection.Clear();
    // The worksheet holds its cell layout: nothing.
    selection.EditPaste();
    EXPECT_EQ(GridNames(grid), QStringList{QStringLiteral("A")});
    EXPECT_FALSE(frame->Modified());

    // Deleting the layout takes its label along and leaves the worksheet empty.
    delete grid;
    Settle();
    ASSERT_TRUE(frame->CheckEmpty());
    DesignerClipboard = one;
    // Only the count changes and the text still describes one object, so the refusal comes from
    // the first line alone.
    DesignerClipboard[0] = QStringLiteral("ControlCount=2"); // two objects: refused
    EXPECT_FALSE(selection.CanEditPaste());
    selection.EditPaste();
    EXPECT_TRUE(frame->CheckEmpty());
    DesignerClipboard = one;
    selection.EditPaste();
    ASSERT_EQ(selection.Count(), 1);
    // The object is placed directly in the worksheet, with no cell layout in between.
    EXPECT_EQ(selection.Controls().first()->parentWidget(), frame);
    EXPECT_TRUE(frame->Modified());
}

// The clipboard is valid, so the missing target is the only reason for the refusal.
TEST_F(DesignSelectionTest, PasteWithoutAWorksheetDoesNothing)
{
    DesignerClipboard = {QStringLiteral("ControlCount=1"), QStringLiteral("object X: TIntLabel"),
                         QStringLiteral("end")};
    const QList<QObject *> before = frame->OwnedComponents();
    // Hiding the only tab leaves no focused worksheet, yet the frame lives on and its components
    // can still be compared.
    tabs.setTabVisible(0, false);
    ASSERT_EQ(tabs.FocusedFrame(), nullptr);
    EXPECT_FALSE(selection.CanEditPaste());
    selection.EditPaste();
    EXPECT_EQ(frame->OwnedComponents(), before);
}

// The selected layout is empty and has room, so the paste stops at the first line: an object
// header in one case, a count that is not a number in the other.
TEST_F(DesignSelectionTest, ClipboardWithoutTheCountLineIsIgnored)
{
    selection.PlaceControl(grid);
    for (const QString &first :
         {QStringLiteral("object X: TIntLabel"), QStringLiteral("ControlCount=one")}) {
        DesignerClipboard = {first, QStringLiteral("object X: TIntLabel"), QStringLiteral("end")};
        selection.EditPaste();
        EXPECT_TRUE(GridNames(grid).isEmpty());
        EXPECT_EQ(UndoSteps(), 0);
    }
}

// A paste that fails halfway is not rolled back. P is complete and stays, while the text of Q ends
// inside a string without its closing quote. The undo point stored for the paste is the way back.
TEST_F(DesignSelectionTest, PasteThatBreaksOffKeepsWhatWasReadFlagsTheWorksheetAndSaysSo)
{
    DesignerClipboard = {
        QStringLiteral("ControlCount=2"),      QStringLiteral("object P: TIntLabel"),
        QStringLiteral("  Text = 'first'"),    QStringLiteral("end"),
        QStringLiteral("object Q: TIntLabel"), QStringLiteral("  Text = 'second")};
    selection.PlaceControl(grid);
    selection.EditPaste();
    EXPECT_TRUE(GridNames(grid).contains(QStringLiteral("P")));
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error loading components.")});
    // What was read is selected, with its handles.
    ASSERT_FALSE(selection.Controls().isEmpty());
    EXPECT_EQ(selection.Controls().first()->objectName(), QStringLiteral("P"));
    // Whether Q is among the selected objects is left open, so the handles are measured against
    // the actual count.
    EXPECT_EQ(selection.Catchers().size(), 5 * selection.Count());
    // Undo returns to the worksheet before the paste.
    tabs.Undo();
    EXPECT_TRUE(GridNames(frame->findChild<TIntGrid *>(QStringLiteral("GridWorksheet"))).isEmpty());
}

// Duplicate is a copy followed by a paste into the parent layout, so the clipboard holds the
// object afterwards.
TEST_F(DesignSelectionTest, DuplicatePastesIntoTheParentLayout)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0, 2, 1);
    Click(a);
    EXPECT_TRUE(selection.CanEditDuplicate());
    selection.EditDuplicate();
    ASSERT_EQ(selection.Count(), 1);
    QWidget *copy = selection.Controls().first();
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->parentWidget(), grid);
    // A covers columns 0 and 1 of row 0, so the first free cell is column 2 of the same row. Only
    // the corner is checked, not the size of the copy.
    EXPECT_EQ(Cells(grid, copy).topLeft(), QPoint(2, 0));
    EXPECT_EQ(DesignerClipboard.first(), QStringLiteral("ControlCount=1"));
    EXPECT_TRUE(frame->Modified());
}

// The layout has a single cell and the label fills it. The selection still moves from the label to
// its layout, but nothing is added and the worksheet is not flagged.
TEST_F(DesignSelectionTest, DuplicateThatFindsNoRoomLeavesTheParentSelected)
{
    TIntGrid *full = NewGrid(frame->Panel(), QStringLiteral("Full"), 1, 1);
    panelGrid->hide();
    TIntLabel *only = AddLabel(full, QStringLiteral("Only"), 0, 0);
    Click(only);
    selection.EditDuplicate();
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{full});
    EXPECT_EQ(GridNames(full), QStringList{QStringLiteral("Only")});
    EXPECT_FALSE(frame->Modified());
}

// The test runs no deferred deletions before it looks at the guard, so the label must be gone when
// EditClear returns.
TEST_F(DesignSelectionTest, ClearFreesTheObjectAndItsCell)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    QPointer<TIntLabel> guard(a);
    selection.PlaceControl(a);
    selection.EditClear();
    EXPECT_TRUE(guard.isNull());
    // Either form of a free cell is accepted: no entry at all, or an entry that no longer holds an
    // object.
    EXPECT_TRUE(grid->ControlCollection()->CellItems().isEmpty() ||
                !grid->ControlCollection()->CellItems().first().HasControl);
}

// The selection does not own its objects and must notice when one is destroyed behind its back.
TEST_F(DesignSelectionTest, ObjectsFreedElsewhereLeaveTheSelection)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    delete a;
    EXPECT_TRUE(selection.Controls().isEmpty());
    // The object leaves the selection at once, but its handles are checked only after deferred
    // deletions have run, as they may be freed that way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(selection.Catchers().isEmpty());
    selection.ShowCatcher();
    selection.EditCopy();
    // A copy with nothing selected must not write even a count line.
    EXPECT_TRUE(DesignerClipboard.isEmpty());
}

} // namespace

namespace {

// The side panel follows the same rule as the worksheet: one object, and only while it is empty.
TEST_F(DesignSelectionTest, SidePanelTakesOneObjectOnlyWhenEmpty)
{
    TIntLabel *a = AddLabel(grid, QStringLiteral("A"), 0, 0);
    Click(a);
    selection.EditCopy();
    TIntPanel *panel = frame->Panel();
    selection.PlaceControl(panel);
    EXPECT_FALSE(selection.CanEditPaste()); // it holds its cell layout
    // Removing the cell layout empties the panel; the clipboard and the selected target stay the
    // same, so this alone turns the refusal into a yes.
    delete panelGrid;
    ASSERT_TRUE(panel->CheckEmpty());
    EXPECT_TRUE(selection.CanEditPaste());
    selection.EditPaste();
    ASSERT_EQ(selection.Count(), 1);
    EXPECT_EQ(selection.Controls().first()->parentWidget(), panel);
    // Handles of an object directly on a side panel are hatched.
    for (const TDesignCatcher *catcher : selection.Catchers())
        EXPECT_FALSE(catcher->ActiveLook());
    EXPECT_FALSE(panel->CheckEmpty());
}

} // namespace
