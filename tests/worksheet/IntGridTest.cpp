/*
 * Exercises the grid that lays worksheet objects out in cells: how Init sizes columns and rows,
 * which cell an object gets, what happens when none is free, and how colour and design lines are
 * painted. Cells are written as (column, row), counted from 0. Tests that place by position set
 * the grid's geometry after Init, because the position is turned into a cell by the widget's size.
 * DesignMode is global state shared with the painting tests, which set it themselves.
 */
#include "IntGrid.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class IntGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        frame.resize(400, 400);
        grid = new TIntGrid(&frame);
        grid->setObjectName(QStringLiteral("Grid"));
    }

    // Labels start as children of the frame and not of the grid, so a change of parent shows
    // whether PlaceControl accepted them.
    TIntLabel *NewLabel(const QString &name)
    {
        auto *label = new TIntLabel(&frame);
        label->setObjectName(name);
        return label;
    }

    TIntFrame frame;
    TIntGrid *grid = nullptr;
};

TEST_F(IntGridTest, InitWithFixedRow)
{
    // With the fixed row, row 0 gets an absolute height of 50 and the other three share 100
    // percent, 33.33 each. The three columns share their 100 percent in the same way.
    grid->Init(3, 4, true, 0xFFFFFFFF);
    ASSERT_EQ(grid->ColumnCollection()->Count(), 3);
    ASSERT_EQ(grid->RowCollection()->Count(), 4);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid->ColumnCollection()->SizeItem(c)->SizeStyle(), TCellSizeItem::Percent);
        EXPECT_NEAR(grid->ColumnCollection()->SizeItem(c)->Value(), 100.0 / 3, 1e-9);
    }
    EXPECT_EQ(grid->RowCollection()->SizeItem(0)->SizeStyle(), TCellSizeItem::Absolute);
    EXPECT_EQ(grid->RowCollection()->SizeItem(0)->Value(), 50);
    for (int r = 1; r < 4; ++r)
        EXPECT_NEAR(grid->RowCollection()->SizeItem(r)->Value(), 100.0 / 3, 1e-9);
    EXPECT_EQ(grid->Align(), TControl::Client);
    EXPECT_EQ(grid->Color(), 0xFFFFFFFFu);
}

TEST_F(IntGridTest, InitClampsCounts)
{
    // The counts are brought into the range 1 to 100 and not refused: 0 becomes 1 and 500 becomes
    // 100.
    grid->Init(0, 500, false, 0xFFFFFFFF);
    EXPECT_EQ(grid->ColumnCollection()->Count(), 1);
    EXPECT_EQ(grid->RowCollection()->Count(), 100);
}

TEST_F(IntGridTest, InitFromSettingsDefaultsToTenByTen)
{
    grid->Init();
    EXPECT_EQ(grid->ColumnCollection()->Count(), 10);
    EXPECT_EQ(grid->RowCollection()->Count(), 10);
}

TEST_F(IntGridTest, PlaceWithSizeModes)
{
    grid->Init(4, 4, false, 0xFFFFFFFF);
    // Four by four cells on 400 x 400 are 100 pixels each, so (250, 150) falls into column 2, row
    // 1.
    grid->setGeometry(0, 0, 400, 400);
    TIntLabel *blocker = NewLabel(QStringLiteral("Blocker"));
    ASSERT_TRUE(grid->PlaceControl(blocker, 0, QPointF(250, 150))); // cell (2,1)
    TIntLabel *right = NewLabel(QStringLiteral("Right"));
    ASSERT_TRUE(grid->PlaceControl(right, 2, QPointF(10, 110))); // cell (0,1)
    QRect cells;
    ASSERT_TRUE(grid->FindControl(right, cells));
    // Size mode 2 widens the object to the right until the blocker in column 2 stops it, which
    // leaves columns 0 and 1. The second point of the QRect is the last cell covered, not one
    // beyond it.
    EXPECT_EQ(cells, QRect(QPoint(0, 1), QPoint(1, 1)));
    TIntLabel *wide = NewLabel(QStringLiteral("Wide"));
    ASSERT_TRUE(grid->PlaceControl(wide, 3, QPointF(10, 10))); // cell (0,0)
    ASSERT_TRUE(grid->FindControl(wide, cells));
    EXPECT_EQ(cells, QRect(QPoint(0, 0), QPoint(3, 0)));
    EXPECT_EQ(wide->parentWidget(), grid);
    // The frame is never shown, so isVisible would read false in any case; isHidden tells whether
    // the label itself was hidden.
    EXPECT_FALSE(wide->isHidden());
    EXPECT_EQ(grid->EmptyCount(), 16 - 1 - 2 - 4);
    // The object fills its cells.
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 400, 100));
}

TEST_F(IntGridTest, ObjectsWithoutACellFollowTheExpandStyle)
{
    // A and B fill the two cells of a 2 x 1 layout, so C needs a new one: AddRows gives it (0, 1)
    // in a second row, AddColumns gives it (2, 0) in a third column, and FixedSize gives it none.
    struct TCase
    {
        TIntGrid::TExpandStyle Style;
        QPoint Cell; // of the third object; (-1, -1): none, the object is hidden
        int Columns;
        int Rows;
    };
    const QList<TCase> cases{{TIntGrid::FixedSize, {-1, -1}, 2, 1},
                             {TIntGrid::AddRows, {0, 1}, 2, 2},
                             {TIntGrid::AddColumns, {2, 0}, 3, 1}};
    for (const TCase &c : cases) {
        TIntGrid layout(&frame);
        layout.Init(2, 1, false, 0xFFFFFFFF);
        layout.SetExpandStyle(c.Style);
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            (new TIntLabel(&layout))->setObjectName(name);
        layout.AlignChildren();
        auto *third = layout.findChild<TIntLabel *>(QStringLiteral("C"));
        // Preset to the value that stands for no cell, as the result of FindControl is not looked
        // at here.
        QPoint cell(-1, -1);
        layout.FindControl(third, cell);
        EXPECT_EQ(cell, c.Cell) << c.Style;
        EXPECT_EQ(third->isHidden(), c.Cell.x() < 0) << c.Style;
        EXPECT_EQ(layout.ColumnCollection()->Count(), c.Columns) << c.Style;
        EXPECT_EQ(layout.RowCollection()->Count(), c.Rows) << c.Style;
    }
}

TEST_F(IntGridTest, PlaceOnCoveredCellTakesFirstFreeCell)
{
    grid->Init(2, 2, false, 0xFFFFFFFF);
    grid->setGeometry(0, 0, 200, 200);
    ASSERT_TRUE(grid->PlaceControl(NewLabel(QStringLiteral("A")), 0, QPointF(10, 10)));
    TIntLabel *b = NewLabel(QStringLiteral("B"));
    ASSERT_TRUE(grid->PlaceControl(b, 0, QPointF(10, 10)));
    QPoint cell;
    ASSERT_TRUE(grid->FindControl(b, cell));
    // The cell asked for is taken, and the search for a free one runs along the row first: (1, 0)
    // comes before (0, 1).
    EXPECT_EQ(cell, QPoint(1, 0));
    TIntLabel *c = NewLabel(QStringLiteral("C"));
    // A position outside the grid is no error; it leads to the first free cell as well.
    ASSERT_TRUE(grid->PlaceControl(c, 0, QPointF(-50, -50)));
    ASSERT_TRUE(grid->FindControl(c, cell));
    EXPECT_EQ(cell, QPoint(0, 1));
}

TEST_F(IntGridTest, FullLayoutRefusesAndChangesNothing)
{
    grid->Init(1, 1, false, 0xFFFFFFFF);
    grid->setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(grid->PlaceControl(NewLabel(QStringLiteral("A")), 0, QPointF(10, 10)));
    TIntLabel *b = NewLabel(QStringLiteral("B"));
    EXPECT_FALSE(grid->CanPlaceControl(QPointF(10, 10)));
    EXPECT_FALSE(grid->PlaceControl(b, 0, QPointF(10, 10)));
    // A refused label keeps its old parent, and the grid gains no entry for it.
    EXPECT_EQ(b->parentWidget(), &frame);
    EXPECT_EQ(grid->ControlCollection()->Count(), 1);
}

TEST_F(IntGridTest, EmptyCountAndIsEmpty)
{
    grid->Init(10, 10, false, 0xFFFFFFFF);
    grid->setGeometry(0, 0, 1000, 1000);
    EXPECT_TRUE(grid->IsEmpty());
    EXPECT_EQ(grid->EmptyCount(), 100);
    TIntLabel *label = NewLabel(QStringLiteral("A"));
    // Cells are 100 pixels wide and high, so this is cell (3, 4). Spanning 2 columns and 3 rows it
    // covers 6 cells, and 100 - 6 = 94 stay empty.
    ASSERT_TRUE(grid->PlaceControl(label, 0, QPointF(350, 450)));
    grid->FindControl(label)->SetColumnSpan(2);
    grid->FindControl(label)->SetRowSpan(3);
    EXPECT_FALSE(grid->IsEmpty());
    EXPECT_EQ(grid->EmptyCount(), 94);
}

TEST_F(IntGridTest, MouseColumnAndRowFollowTheWidgetSize)
{
    grid->Init(4, 2, false, 0xFFFFFFFF);
    grid->setGeometry(0, 0, 400, 200);
    // MouseColumn clamps positions outside the grid to the first or last column, while MouseCell
    // answers (-1, -1) for them, already at x = 400 in a grid 400 wide.
    EXPECT_EQ(grid->MouseColumn(-5), 0);
    EXPECT_EQ(grid->MouseColumn(1000), 3);
    EXPECT_EQ(grid->MouseColumn(150), 1);
    // A position exactly on the border still belongs to the cell before it: 100 is row 0 and 101
    // is row 1.
    EXPECT_EQ(grid->MouseRow(100), 0);
    EXPECT_EQ(grid->MouseRow(101), 1);
    EXPECT_EQ(grid->MouseCell(QPointF(399, 199)), QPoint(3, 1));
    EXPECT_EQ(grid->MouseCell(QPointF(400, 10)), QPoint(-1, -1));
}

TEST_F(IntGridTest, MarginReadsTrueOnlyWithAllFourAtTwo)
{
    grid->Margins()->SetLeft(2);
    grid->Margins()->SetTop(2);
    grid->Margins()->SetRight(2);
    // The bottom margin is still unset, and three margins of 2 are not enough.
    EXPECT_FALSE(grid->Margin());
    grid->SetMargin(true);
    EXPECT_TRUE(grid->Margin());
    grid->SetMargin(false);
    EXPECT_TRUE(grid->Margins()->AllEqual(0));
}

TEST_F(IntGridTest, PaintsItsColourOnlyWhenNotTheDefault)
{
    // Opaque black counts as the default colour and is not painted, so the centre must not come
    // out black.
    grid->Init(2, 2, false, 0xFF000000);
    grid->setGeometry(0, 0, 40, 40);
    // Switched off because design lines would otherwise be drawn over the pixels that are checked.
    DesignMode = false;
    const QImage plain = grid->grab().toImage();
    EXPECT_NE(plain.pixelColor(20, 20), QColor(Qt::black));
    grid->SetColor(0xFF00FF00);
    const QImage green = grid->grab().toImage();
    EXPECT_EQ(green.pixelColor(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(green.pixelColor(20, 20), QColor(0, 255, 0));
}

} // namespace

namespace {

TEST(IntGridPaint, DesignModeDrawsCellLines)
{
    TIntGrid grid;
    grid.Init(2, 2, false, 0xFF00FF00);
    grid.resize(40, 40);
    DesignMode = true;
    const QImage lines = grid.grab().toImage();
    DesignMode = false;
    int grey = 0;
    // Scans one pixel row near the top, away from the line between the rows. Two columns have one
    // border between them, so exactly one grey pixel is expected and none at the outer edges.
    for (int x = 0; x < 40; ++x) {
        if (lines.pixelColor(x, 5) == QColor(0xC0, 0xC0, 0xC0))
            ++grey;
    }
    EXPECT_EQ(grey, 1);
    const QImage plain = grid.grab().toImage();
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(plain.pixelColor(x, 5), QColor(0, 255, 0)) << x;
}

} // namespace

namespace {

TEST(IntGridMove, MovingWithinAFullLayoutKeepsTheObject)
{
    TIntFrame frame;
    auto *grid = new TIntGrid(&frame);
    grid->Init(2, 1, false, 0xFFFFFFFF);
    grid->setGeometry(0, 0, 200, 100);
    auto *a = new TIntLabel(&frame);
    auto *b = new TIntLabel(&frame);
    ASSERT_TRUE(grid->PlaceControl(a, 0, QPointF(10, 10)));
    ASSERT_TRUE(grid->PlaceControl(b, 0, QPointF(110, 10)));
    // Onto the other object's cell: the first free cell is its own old one.
    ASSERT_TRUE(grid->PlaceControl(a, 0, QPointF(110, 10)));
    QPoint cell;
    ASSERT_TRUE(grid->FindControl(a, cell));
    EXPECT_EQ(cell, QPoint(0, 0));
    // Moving must not register the object a second time. A new object would be refused by this
    // full layout, as the test with a single cell shows.
    EXPECT_EQ(grid->ControlCollection()->Count(), 2);
}

} // namespace
