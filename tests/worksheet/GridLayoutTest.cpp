/*
 * Checks the arithmetic behind a grid layout: how a length is shared among columns or rows, which
 * column or cell a position falls in, and which cells are covered or free. The tables of cases are
 * value-parameterized, and each row carries a name that becomes part of the test's name. Sizes are
 * first turned into extents in pixels; the hit tests and the rectangle function then work on such
 * extents. The cover, span and free-cell functions work on lists of items measured in whole cells.
 * Columns come before rows in points, sizes and arguments throughout.
 */
#include "GridLayout.h"

#include <gtest/gtest.h>

namespace {

// The value acts as a weight among the percent sizes, so a set need not add up to 100: 1 and 3
// split 400 into 100 and 300.
TCellSize Percent(double value)
{
    return {TCellSizeStyle::Percent, value};
}
TCellSize Absolute(double value)
{
    return {TCellSizeStyle::Absolute, value};
}
// The 0 is a filler, because an automatic size takes its extent from the separate list of auto
// extents.
TCellSize Automatic()
{
    return {TCellSizeStyle::Auto, 0};
}

struct ExtentCase
{
    const char *name;
    QList<TCellSize> sizes;
    double total;
    // May be shorter than the sizes: an automatic size without an entry here gets 0.
    QList<double> autoExtents;
    QList<double> expected;
};

class CellExtentsTest : public ::testing::TestWithParam<ExtentCase>
{
};

TEST_P(CellExtentsTest, SharesTheTotal)
{
    const ExtentCase &c = GetParam();
    const QList<double> extents = CellExtents(c.sizes, c.total, c.autoExtents);
    // Stops the test on a wrong count, since the loop reads the expected list with the indexes of
    // the result.
    ASSERT_EQ(extents.size(), c.expected.size());
    for (qsizetype i = 0; i < extents.size(); ++i)
        EXPECT_NEAR(extents.at(i), c.expected.at(i), 1e-9) << "index " << i;
}

// Absolute and automatic extents come off the total first and the percents share the rest: 250 -
// 50 leaves 200, so two equal percents get 100 each. When 300 absolute pixels exceed a total of
// 200, the rest counts as 0 instead of negative. Weights that add up to 0 share equally, which
// avoids a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellExtentsTest,
    ::testing::Values(
        ExtentCase{"EqualPercents", {Percent(50), Percent(50)}, 200, {}, {100, 100}},
        ExtentCase{"PercentsInProportion", {Percent(1), Percent(3)}, 400, {}, {100, 300}},
        ExtentCase{
            "AbsoluteFirst", {Absolute(50), Percent(50), Percent(50)}, 250, {}, {50, 100, 100}},
        ExtentCase{"AutoFromObjects", {Automatic(), Percent(100)}, 300, {120}, {120, 180}},
        ExtentCase{"AutoWithoutObjectIsZero", {Automatic(), Percent(100)}, 300, {}, {0, 300}},
        ExtentCase{"ZeroPercentsShareAlike", {Percent(0), Percent(0)}, 100, {}, {50, 50}},
        ExtentCase{
            "OverfullLeavesPercentsNothing", {Absolute(300), Percent(100)}, 200, {}, {300, 0}},
        ExtentCase{"NoSizes", {}, 100, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct MouseIndexCase
{
    const char *name;
    double position;
    int expected;
};

class MouseIndexTest : public ::testing::TestWithParam<MouseIndexCase>
{
};

TEST_P(MouseIndexTest, FindsTheColumn)
{
    // Four columns of 25 pixels in a layout of 100.
    const QList<double> extents{25, 25, 25, 25};
    EXPECT_EQ(MouseIndex(extents, 100, GetParam().position), GetParam().expected);
}

// A position on a boundary belongs to the column on its left, so 25 gives column 0 and 100 gives
// column 3. Positions outside the layout are clamped to the first or last column.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseIndexTest,
    ::testing::Values(MouseIndexCase{"NegativeIsFirst", -5, 0}, MouseIndexCase{"Zero", 0, 0},
                      MouseIndexCase{"Inside", 30, 1}, MouseIndexCase{"BoundaryBelongsLeft", 25, 0},
                      MouseIndexCase{"LastEdge", 100, 3}, MouseIndexCase{"BeyondIsLast", 250, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MouseIndexEdge, NoColumnsGivesMinusOne)
{
    EXPECT_EQ(MouseIndex({}, 100, 10), -1);
}

// The columns end at 20 but the layout goes on to 100, so 50 lies inside the layout and in no
// column; it is not clamped to the last one.
TEST(MouseIndexEdge, GapBehindNarrowColumnsGivesMinusOne)
{
    EXPECT_EQ(MouseIndex({10, 10}, 100, 50), -1);
}

struct MouseCellCase
{
    const char *name;
    QPointF point;
    QPoint expected;
};

class MouseCellTest : public ::testing::TestWithParam<MouseCellCase>
{
};

TEST_P(MouseCellTest, FindsTheCell)
{
    const QList<double> columns{50, 50};
    const QList<double> rows{20, 30};
    EXPECT_EQ(MouseCellOf(columns, rows, GetParam().point), GetParam().expected);
}

// Here a boundary belongs to the next cell, unlike in MouseIndex: x = 50 is column 1. The far
// edges, 100 across and 50 down, are already outside, and a miss gives -1 for both coordinates.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseCellTest,
    ::testing::Values(MouseCellCase{"TopLeft", {0, 0}, {0, 0}},
                      MouseCellCase{"RightEdgeBelongsToNext", {50, 10}, {1, 0}},
                      MouseCellCase{"BottomEdgeBelongsToNext", {10, 20}, {0, 1}},
                      MouseCellCase{"LastCell", {99.5, 49.5}, {1, 1}},
                      MouseCellCase{"OutsideRight", {100, 10}, {-1, -1}},
                      MouseCellCase{"OutsideBelow", {10, 50}, {-1, -1}},
                      MouseCellCase{"Negative", {-1, 5}, {-1, -1}}),
    [](const auto &info) { return std::string(info.param.name); });

struct SpanCase
{
    const char *name;
    QList<TCellItem> items;
    QPoint cell;
    int mode;
    QSize expected;
};

class PlacementSpanTest : public ::testing::TestWithParam<SpanCase>
{
};

TEST_P(PlacementSpanTest, GrowsOverFreeCells)
{
    const SpanCase &c = GetParam();
    EXPECT_EQ(PlacementSpan(c.items, 4, 4, c.cell.x(), c.cell.y(), c.mode), c.expected);
}

// Column 2, row 1, one cell wide and high, holding an object.
const TCellItem At21{2, 1, 1, 1, true};

// In a grid of 4 by 4, mode 0 keeps one cell, mode 1 grows down, mode 2 grows right, and mode 3
// grows right and then down by whole rows. From cell (0, 0) mode 3 takes all 4 columns, but row 1
// has the object in column 2, so the height stays 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementSpanTest,
    ::testing::Values(
        SpanCase{"ModeZeroOneCell", {At21}, {0, 0}, 0, {1, 1}},
        SpanCase{"ModeTwoStopsAtObject", {At21}, {0, 1}, 2, {2, 1}},
        SpanCase{"ModeThreeStopsAtBlockedRow", {At21}, {0, 0}, 3, {4, 1}},
        SpanCase{"ModeOneDownToTheEnd", {At21}, {0, 0}, 1, {1, 4}},
        SpanCase{"ModeOneStopsAtObject", {At21}, {2, 0}, 1, {1, 1}},
        SpanCase{"ModeThreeBelowObject", {At21}, {0, 2}, 3, {4, 2}},
        SpanCase{"ItemWithoutObjectCoversNothing", {{2, 1, 1, 1, false}}, {0, 1}, 2, {4, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CellCover, FirstCoveringItemAnswers)
{
    // Both items cover cell (1, 1); the order in the list decides, so index 0 answers.
    const QList<TCellItem> items{{0, 0, 2, 2, true}, {1, 1, 1, 1, true}};
    EXPECT_EQ(CoveringItem(items, 1, 1), 0);
    EXPECT_EQ(CoveringItem(items, 2, 2), -1);
    EXPECT_TRUE(IsCellCovered(items, 0, 1));
}

TEST(CellCover, EmptyCountOfTenByTenWithTwoByThree)
{
    const QList<TCellItem> items{{3, 4, 2, 3, true}};
    // 10 x 10 cells less 2 x 3 covered ones leaves 94.
    EXPECT_EQ(EmptyCellCount(items, 10, 10), 94);
    EXPECT_EQ(EmptyCellCount({}, 10, 10), 100);
    EXPECT_EQ(EmptyCellCount({{0, 0, 1, 1, false}}, 2, 2), 4);
}

struct FreeCellCase
{
    const char *name;
    QList<TCellItem> items;
    std::optional<QPoint> expected;
};

class FirstFreeCellTest : public ::testing::TestWithParam<FreeCellCase>
{
};

TEST_P(FirstFreeCellTest, ScansRowsThenColumns)
{
    EXPECT_EQ(FirstFreeCell(GetParam().items, 2, 2), GetParam().expected);
}

// The grid has 2 by 2 cells and row 0 is searched before row 1. A full grid gives no value rather
// than a cell outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFreeCellTest,
    ::testing::Values(FreeCellCase{"EmptyLayout", {}, QPoint(0, 0)},
                      FreeCellCase{"SecondInRow", {{0, 0, 1, 1, true}}, QPoint(1, 0)},
                      FreeCellCase{"NextRow", {{0, 0, 2, 1, true}}, QPoint(0, 1)},
                      FreeCellCase{"Full", {{0, 0, 2, 2, true}}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CellRectTest, SpansAddUp)
{
    // Starts behind the first column at x = 10 and spans 20 + 30 = 50 pixels across and 5 + 5 = 10
    // down. The next check leaves the spans out, which means one cell each way.
    EXPECT_EQ(CellRect({10, 20, 30}, {5, 5}, 1, 0, 2, 2), QRectF(10, 0, 50, 10));
    EXPECT_EQ(CellRect({10, 20, 30}, {5, 5}, 0, 1), QRectF(0, 5, 10, 5));
}

} // namespace
