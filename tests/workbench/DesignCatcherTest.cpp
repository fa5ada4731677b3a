/*
 * Checks the handles that a selection puts on a worksheet object: their size and offset as plain
 * arithmetic, and what dragging them does to the object's cells. The drag tests place labels in
 * the fixture's 4 x 4 grid, select one, and send real mouse events to the handle found by its
 * position. They then compare the cells held, the worksheet's modified flag and the number of undo
 * points, which do not go together: a drag can store an undo point without changing anything. The
 * last tests cover double clicks, the painted look and objects in nested tab pages.
 */
#include "DesignFixture.h"

#include "IntTabControl.h"
#include "TestSupport.h"

#include <QImage>

namespace {

// One case of the offset arithmetic: the handle's position, the size of the object it belongs to
// and the expected top-left corner of the handle inside that object.
struct TOffsetRow
{
    TDesignCatcher::TPosition Position;
    QSize Control;
    QPoint Expected;
};

class DesignCatcherOffsetTest : public ::testing::TestWithParam<TOffsetRow>
{
};

TEST_P(DesignCatcherOffsetTest, HandleLiesAgainstItsEdge)
{
    const TOffsetRow row = GetParam();
    // The handle's size comes from the class itself, so the expected offsets hold only with the
    // sizes that EveryKindHasItsSize fixes.
    const QSize handle = TDesignCatcher::HandleSize(row.Position);
    EXPECT_EQ(TDesignCatcher::HandleOffset(row.Position, row.Control, handle), row.Expected);
}

// 100 × 50: dW and dH for 19 × 15 and 15 × 19 handles are 81/35 and 85/31; halves of odd
// numbers end in .5 and go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesignCatcherOffsetTest,
    ::testing::Values(TOffsetRow{TDesignCatcher::poTop, {100, 50}, {40, 0}},     // 40.5 -> 40
                      TOffsetRow{TDesignCatcher::poBottom, {100, 50}, {40, 35}}, // dH = 35
                      TOffsetRow{TDesignCatcher::poLeft, {100, 50}, {0, 16}},    // 15.5 -> 16
                      TOffsetRow{TDesignCatcher::poRight, {100, 50}, {85, 16}},
                      TOffsetRow{TDesignCatcher::poMove, {100, 50}, {0, 0}},
                      TOffsetRow{TDesignCatcher::poTop, {102, 40}, {42, 0}}, // 41.5 -> 42
                      TOffsetRow{TDesignCatcher::poLeft, {40, 40}, {0, 10}}, // 10.5 -> 10
                      TOffsetRow{TDesignCatcher::poTop, {60, 40}, {20, 0}}));

TEST(DesignCatcherSizes, EveryKindHasItsSize)
{
    EXPECT_EQ(TDesignCatcher::HandleSize(TDesignCatcher::poTop), QSize(19, 15));
    EXPECT_EQ(TDesignCatcher::HandleSize(TDesignCatcher::poBottom), QSize(19, 15));
    EXPECT_EQ(TDesignCatcher::HandleSize(TDesignCatcher::poLeft), QSize(15, 19));
    EXPECT_EQ(TDesignCatcher::HandleSize(TDesignCatcher::poRight), QSize(15, 19));
    EXPECT_EQ(TDesignCatcher::HandleSize(TDesignCatcher::poMove), QSize(15, 15));
    // A new handle has the size of the move handle, stays hidden and is not in a drag until a
    // selection uses it.
    TDesignCatcher fresh;
    EXPECT_EQ(fresh.size(), QSize(15, 15));
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_FALSE(fresh.Moving());
}

class DesignCatcherTest : public DesignFixture
{
protected:
    // Null when the selection shows no handle of that kind, as with a tab page, which has a single
    // one. The pointer is good only while the selection keeps its handles.
    TDesignCatcher *Handle(TDesignCatcher::TPosition position) const
    {
        for (TDesignCatcher *catcher : selection.Catchers()) {
            if (catcher->Position() == position)
                return catcher;
        }
        return nullptr;
    }

    // The centre of cell (column, row) in the handle's coordinates.
    QPoint CellCentre(const TDesignCatcher *catcher, int column, int row) const
    {
        // The division by 4 fits only the fixture's grid with its four equal columns and rows.
        // With a width of 400, w is 100 and the centre of column 2 lies at 250. The way through
        // global coordinates is needed because handle and grid have different origins.
        const double w = grid->width() / 4.0;
        const double h = grid->height() / 4.0;
        const QPoint inGrid(int(w * column + w / 2), int(h * row + h / 2));
        return catcher->mapFromGlobal(grid->mapToGlobal(inGrid));
    }

    // Presses the handle, moves to the listed cells and lets go at the last one.
    void Drag(TDesignCatcher::TPosition position, const QList<QPoint> &cells)
    {
        TDesignCatcher *catcher = Handle(position);
        // A failed assertion leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_NE(catcher, nullptr);
        QTest::mousePress(catcher, Qt::LeftButton, {}, catcher->rect().center());
        QPoint last = catcher->rect().center();
        for (const QPoint &cell : cells) {
            // The handle moves with the object during the drag: aim from where it is now.
            last = CellCentre(catcher, cell.x(), cell.y());
            QTest::mouseMove(catcher, last);
        }
        // The release repeats the last point in the handle's coordinates as they were before the
        // last move.
        QTest::mouseRelease(catcher, Qt::LeftButton, {}, last);
        // Lets the layout finish, so that the callers read final cells and handle positions.
        Settle();
    }
};

TEST_F(DesignCatcherTest, HandlesSitOnTheEdgesOfTheObject)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 1, 1, 2, 1);
    selection.PlaceControl(label);
    QWidget *tab = tabs.FocusedTab();
    // The handles are children of the tab while the label sits deeper, in the grid, so its
    // rectangle is mapped to the tab before the two are compared.
    const QRect object(label->mapTo(tab, QPoint(0, 0)), label->size());
    for (TDesignCatcher *catcher : selection.Catchers()) {
        EXPECT_TRUE(object.contains(catcher->geometry())) << int(catcher->Position());
        EXPECT_EQ(catcher->size(), TDesignCatcher::HandleSize(catcher->Position()));
        EXPECT_EQ(
            catcher->pos() - object.topLeft(),
            TDesignCatcher::HandleOffset(catcher->Position(), label->size(), catcher->size()));
    }
    // The move handle has the offset (0, 0), so it lies exactly on the object's top-left corner.
    EXPECT_EQ(Handle(TDesignCatcher::poMove)->pos(), object.topLeft());
}

TEST_F(DesignCatcherTest, BottomHandleGrowsUntilAnOccupiedRow)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 1, 0, 2, 1);
    AddLabel(grid, QStringLiteral("Block"), 2, 2);
    selection.PlaceControl(label);
    // The label covers columns 1 and 2, and the block stands in column 2 of row 2. The pointer
    // stays in column 1, which is free all the way down, yet growth ends after row 1: the whole
    // width has to be free.
    Drag(TDesignCatcher::poBottom, {{1, 1}, {1, 3}});
    EXPECT_EQ(Cells(grid, label), QRect(1, 0, 2, 2));
    EXPECT_TRUE(frame->Modified());
    // Two mouse moves within one drag still make a single undo point.
    EXPECT_EQ(UndoSteps(), 1);
    // The handles followed the object.
    const QRect object(label->mapTo(tabs.FocusedTab(), QPoint(0, 0)), label->size());
    EXPECT_EQ(Handle(TDesignCatcher::poMove)->pos(), object.topLeft());
}

TEST_F(DesignCatcherTest, BottomHandleAboveTheTopLeavesOneRow)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 1, 1, 3);
    selection.PlaceControl(label);
    // The label covers rows 1 to 3. Pulling its bottom edge to row 0 would turn it over; the top
    // row stays put and one row is left, row 1.
    Drag(TDesignCatcher::poBottom, {{0, 0}});
    EXPECT_EQ(Cells(grid, label), QRect(0, 1, 1, 1));
}

TEST_F(DesignCatcherTest, TopHandleBelowTheBottomLeavesOneRow)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0, 1, 3);
    selection.PlaceControl(label);
    // The mirror case: of rows 0 to 2 the bottom one is the fixed side, so row 2 is what remains.
    Drag(TDesignCatcher::poTop, {{0, 3}});
    EXPECT_EQ(Cells(grid, label), QRect(0, 2, 1, 1));
}

TEST_F(DesignCatcherTest, TopHandleGrowsUpwardsUntilAnOccupiedRow)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 1, 3, 2, 1);
    AddLabel(grid, QStringLiteral("Block"), 1, 0);
    selection.PlaceControl(label);
    // From row 3 the top edge climbs to row 1, as the block holds (1, 0). The rows 1 to 3 give a
    // height of 3, and the bottom edge does not move.
    Drag(TDesignCatcher::poTop, {{1, 0}});
    EXPECT_EQ(Cells(grid, label), QRect(1, 1, 2, 3));
}

TEST_F(DesignCatcherTest, LeftAndRightHandlesStopAtOccupiedColumns)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 1, 1, 1, 2);
    AddLabel(grid, QStringLiteral("Right"), 3, 2);
    selection.PlaceControl(label);
    // Cell (3, 1) under the pointer is free, but the label is two rows high and its second row
    // meets the object at (3, 2). It therefore ends at column 2.
    Drag(TDesignCatcher::poRight, {{3, 1}});
    EXPECT_EQ(Cells(grid, label), QRect(1, 1, 2, 2));
    // The left edge moves from column 1 to column 0 while the right one stays at column 2, which
    // gives three columns.
    Drag(TDesignCatcher::poLeft, {{0, 0}});
    EXPECT_EQ(Cells(grid, label), QRect(0, 1, 3, 2));
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(DesignCatcherTest, MoveCutsTheBlockAtTheFirstOccupiedCell)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0, 2, 2);
    AddLabel(grid, QStringLiteral("Block"), 3, 3);
    selection.PlaceControl(label);
    // At (2, 2) the 2 x 2 label would need (3, 3), which is taken. It gives up the whole column 3,
    // although (3, 2) is free, and keeps both rows.
    Drag(TDesignCatcher::poMove, {{2, 2}});
    EXPECT_EQ(Cells(grid, label), QRect(2, 2, 1, 2));
}

TEST_F(DesignCatcherTest, MoveNearTheLastColumnCutsTheObject)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0, 2, 2);
    selection.PlaceControl(label);
    // Only column 3 is left to the right of the target, so the width shrinks from 2 to 1; rows 1
    // and 2 both fit.
    Drag(TDesignCatcher::poMove, {{3, 1}});
    EXPECT_EQ(Cells(grid, label), QRect(3, 1, 1, 2));
    EXPECT_TRUE(frame->Modified());
}

TEST_F(DesignCatcherTest, MoveOntoAnOccupiedCellLeavesTheObject)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0);
    AddLabel(grid, QStringLiteral("Block"), 2, 2);
    selection.PlaceControl(label);
    // An occupied target cell leaves no room even for one cell, so there is nothing to cut down to
    // and the object stays where it was.
    Drag(TDesignCatcher::poMove, {{2, 2}});
    EXPECT_EQ(Cells(grid, label), QRect(0, 0, 1, 1));
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DesignCatcherTest, DragThatEndsWhereItBeganStoresAnUndoPointButFlagsNothing)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 1, 1, 2, 2);
    selection.PlaceControl(label);
    // The object really goes to (2, 2) and back within the drag. The modified flag follows the
    // outcome, while the undo point comes with the drag itself.
    Drag(TDesignCatcher::poMove, {{2, 2}, {1, 1}});
    EXPECT_EQ(Cells(grid, label), QRect(1, 1, 2, 2));
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 1);
    // Here the pointer never leaves the object's own cell, and the drag still adds the second undo
    // point.
    Drag(TDesignCatcher::poMove, {{1, 1}});
    EXPECT_FALSE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(DesignCatcherTest, HandlesOfObjectsOutsideACellLayoutAreHatchedAndIdle)
{
    // The label's parent is the panel and no grid holds it, so there are no cells that a handle
    // could change.
    auto *loose = new TIntLabel(frame->Panel());
    loose->setObjectName(QStringLiteral("Loose"));
    loose->SetText(QStringLiteral("Loose"));
    loose->setGeometry(10, 10, 120, 60);
    loose->show();
    Settle();
    selection.PlaceControl(loose);
    ASSERT_EQ(selection.Catchers().size(), 5);
    for (const TDesignCatcher *catcher : selection.Catchers())
        EXPECT_FALSE(catcher->ActiveLook());
    const QRect before = loose->geometry();
    // Both kinds of drag, resizing and moving, have to leave the pixel geometry alone and store no
    // undo point.
    Drag(TDesignCatcher::poBottom, {{0, 3}});
    Drag(TDesignCatcher::poMove, {{3, 3}});
    EXPECT_EQ(loose->geometry(), before);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(frame->Modified());
}

TEST_F(DesignCatcherTest, OtherButtonsAndThePhoneLayoutStoreNoUndoPoint)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0);
    selection.PlaceControl(label);
    TDesignCatcher *bottom = Handle(TDesignCatcher::poBottom);
    QTest::mousePress(bottom, Qt::RightButton, {}, bottom->rect().center());
    QTest::mouseRelease(bottom, Qt::RightButton, {}, bottom->rect().center());
    // DesktopMode is a global, so it is put back before the checks and does not leak into later
    // tests. The same left-button drag that would resize the label on the desktop does nothing
    // while it is false.
    DesktopMode = false;
    QTest::mousePress(bottom, Qt::LeftButton, {}, bottom->rect().center());
    QTest::mouseMove(bottom, CellCentre(bottom, 0, 3));
    QTest::mouseRelease(bottom, Qt::LeftButton, {}, CellCentre(bottom, 0, 3));
    DesktopMode = true;
    EXPECT_EQ(Cells(grid, label), QRect(0, 0, 1, 1));
    EXPECT_EQ(UndoSteps(), 0);
}

// Stands in for the text dialog: it keeps the text it was offered and confirms a fixed new one, so
// a test can see both directions of the exchange.
class TTextEditors : public IWorksheetEditors
{
public:
    bool EditString(const QString &caption, const QString &text, bool allowEmpty,
                    QString &result) override
    {
        Q_UNUSED(caption)
        Q_UNUSED(allowEmpty)
        Asked = text;
        result = QStringLiteral("Changed");
        return true;
    }
    bool EditImage(TIntImage *image) override
    {
        Q_UNUSED(image)
        return false;
    }
    void OpenGridEditor(TIntGrid *grid) override { Q_UNUSED(grid) }
    void UpdateInspector() override {}
    QString Asked;
};

TEST_F(DesignCatcherTest, DoubleClickOnAHandleIsADoubleClickOnTheObject)
{
    TIntLabel *label = AddLabel(grid, QStringLiteral("A"), 0, 0);
    selection.PlaceControl(label);
    TTextEditors editors;
    SetWorksheetEditors(&editors);
    TDesignCatcher *move = Handle(TDesignCatcher::poMove);
    QTest::mouseDClick(move, Qt::LeftButton, {}, move->rect().center());
    // The hook holds a pointer to a local object, so it is cleared before the test can end.
    SetWorksheetEditors(nullptr);
    EXPECT_EQ(editors.Asked, QStringLiteral("A"));
    EXPECT_EQ(label->Text(), QStringLiteral("Changed"));
    // The double click contains presses of the left button; they must not count as a drag that
    // moves the label.
    EXPECT_EQ(Cells(grid, label), QRect(0, 0, 1, 1));
}

TEST_F(DesignCatcherTest, ScreenshotOfASelectedObjectWithItsHandles)
{
    AddLabel(grid, QStringLiteral("Other"), 0, 0);
    TIntLabel *label = AddLabel(grid, QStringLiteral("Selected"), 1, 1, 2, 2);
    Click(label);
    Settle();
    ASSERT_EQ(selection.Catchers().size(), 5);
    const QString path =
        TestSupport::saveScreenshot(&tabs, QStringLiteral("design-selection-handles"));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The move handle's body is black, its cross white.
    const QPoint move = Handle(TDesignCatcher::poMove)->mapTo(&tabs, QPoint(0, 0));
    // The image is in device pixels and the widget positions are logical ones. With a ratio of 2,
    // the point (1, 1) of a handle at (50, 30) is read at (102, 62).
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor((move + QPoint(1, 1)) * ratio).rgb(), QColor(Qt::black).rgb());
    // In the 15 x 15 handle, (7, 12) is in the middle column near the bottom, on the upright bar
    // of the cross; (1, 1) is in the corner, clear of it.
    EXPECT_EQ(image.pixelColor((move + QPoint(7, 12)) * ratio).rgb(), QColor(Qt::white).rgb());
}

// Three tab controls, each on a page of the one before: the innermost page's cell layout, and the
// page itself, show hatched handles that move nothing; the tab control that holds the page lies
// in a cell layout and resizes with its handles.
TEST_F(DesignCatcherTest, ATabPageNestedThreeDeepAndItsLayoutShowHatchedHandles)
{
    TIntGrid *layout = grid;
    TIntTabControl *control = nullptr;
    TIntTab *page = nullptr;
    // Each round puts a tab control into the current layout and a page with a new 2 x 2 layout
    // into that control, which the next round fills. After the loop, control, page and layout are
    // the innermost ones. The first control spans three of the fixture's four rows to leave height
    // for the nesting.
    for (int depth = 1; depth <= 3; ++depth) {
        control = new TIntTabControl(layout);
        control->setObjectName(QStringLiteral("Tabs%1").arg(depth));
        layout->ControlCollection()->AddControl(control, 0, 0)->SetRowSpan(depth == 1 ? 3 : 1);
        page = new TIntTab(control);
        page->setObjectName(QStringLiteral("Page%1").arg(depth));
        page->SetText(page->objectName());
        layout = NewGrid(page, QStringLiteral("GridPage%1").arg(depth), 2, 2);
        control->show();
    }
    frame->AlignChildren();
    Settle();
    TIntLabel *label = AddLabel(layout, QStringLiteral("Deep"), 0, 0);
    ASSERT_TRUE(label->isVisible());
    // Without any height the clicks and drags below would hit nothing and the checks that nothing
    // moved would pass for the wrong reason.
    ASSERT_GT(layout->height(), 0);

    Click(label, {}, Qt::RightButton);
    // The click selects the label, and each step to the parent goes one level out: layout, page,
    // tab control.
    selection.SelectParent();
    ASSERT_EQ(selection.Controls(), QList<QWidget *>{layout});
    ASSERT_EQ(selection.Catchers().size(), 5);
    for (const TDesignCatcher *catcher : selection.Catchers())
        EXPECT_FALSE(catcher->ActiveLook()) << int(catcher->Position());
    TestSupport::saveScreenshot(&tabs, QStringLiteral("design-nested-page-layout"));
    const QRect before = layout->geometry();
    // Drag aims at cells of the fixture's outer grid, not of the nested layout; for handles that
    // move nothing, any point away from the start will do.
    Drag(TDesignCatcher::poBottom, {{0, 0}});
    Drag(TDesignCatcher::poMove, {{3, 3}});
    EXPECT_EQ(layout->geometry(), before);

    selection.SelectParent();
    ASSERT_EQ(selection.Controls(), QList<QWidget *>{page});
    // A page gets the move handle alone, as the drag below finds it under poMove.
    ASSERT_EQ(selection.Catchers().size(), 1);
    EXPECT_FALSE(selection.Catchers().first()->ActiveLook());
    Drag(TDesignCatcher::poMove, {{3, 3}});
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_FALSE(frame->Modified());

    // The innermost tab control stands in a cell of the page around it.
    selection.SelectParent();
    ASSERT_EQ(selection.Controls(), QList<QWidget *>{control});
    ASSERT_EQ(selection.Catchers().size(), 5);
    for (const TDesignCatcher *catcher : selection.Catchers())
        EXPECT_TRUE(catcher->ActiveLook()) << int(catcher->Position());
}

} // namespace
