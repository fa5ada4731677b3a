#include "TableGrid.h"

#include "TestSupport.h"
#include "UtilDraw.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace Qt::StringLiterals;

// Rows made up on demand; it notes which rows the grid asked for and the widths the user
// dragged columns to.
class TCountingRows : public IGridRowSource
{
public:
    int Rows = 0;
    QList<double> Widths{120, 80, 100};
    QList<bool> Visible{true, false, true};
    mutable QSet<int> AskedRows;
    QList<std::pair<int, double>> Resized;

    int SourceRowCount() const override { return Rows; }
    bool SourceGroupRow(int row) const override { return row % 10 == 0; }
    TGridCell SourceCell(int column, int row) const override
    {
        AskedRows.insert(row);
        TGridCell cell;
        cell.Text = u"R%1C%2"_s.arg(row).arg(column);
        if (column == 2)
            cell.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        return cell;
    }
    int SourceColumnCount() const override { return static_cast<int>(Widths.size()); }
    bool SourceColumnVisible(int column) const override { return Visible.at(column); }
    double SourceColumnWidth(int column) const override { return Widths.at(column); }
    QString SourceColumnHeader(int column) const override { return u"Column %1"_s.arg(column); }
    void SourceResizeColumn(int column, double width) override
    {
        Resized.append({column, width});
        Widths[column] = width;
    }
};

class TableGridTest : public testing::Test
{
protected:
    TCountingRows Rows;
    QWidget Parent;
    TTableGrid *Grid = new TTableGrid(&Rows, &Parent);

    void SetUp() override
    {
        Parent.resize(300, 200);
        Grid->setGeometry(Parent.rect());
        Grid->SetRowHeight(20);
    }
};

TEST_F(TableGridTest, PaintsOnlyTheRowsInSightOfAMillion)
{
    Rows.Rows = 1000000;
    Grid->ResetRows();
    Grid->SetTopRow(500000);
    QImage image(Grid->size(), QImage::Format_ARGB32_Premultiplied);
    Grid->render(&image);
    ASSERT_FALSE(Rows.AskedRows.isEmpty());
    EXPECT_EQ(*std::min_element(Rows.AskedRows.cbegin(), Rows.AskedRows.cend()), 500000);
    EXPECT_LE(Rows.AskedRows.size(), Grid->VisibleRowCount() + 1);
}

// The selected row of a theme whose selection colour reads poorly under its selected text is
// darkened until the text reads.
TEST_F(TableGridTest, TheSelectedRowKeepsItsTextReadable)
{
    Rows.Rows = 5;
    Grid->ResetRows();
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6)); // Fusion's
    palette.setColor(QPalette::HighlightedText, Qt::white);
    Grid->setPalette(palette);
    Grid->SelectRow(2);
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    const QImage image = Grid->grab().toImage();
    TestSupport::saveScreenshot(Grid, u"grid-selected-row"_s);
    // The selected row is the darkest band right of the last column.
    QColor ground = Qt::white;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(260, y).lightness() < ground.lightness())
            ground = image.pixelColor(260, y);
    }
    EXPECT_NE(ground, QColor(Qt::white)) << "the row is drawn selected";
    EXPECT_GE(ContrastRatio(ground, Qt::white), 4.5) << ground.name().toStdString();
}

struct TScrollStep
{
    QPoint Step;
    QPoint Place; // left offset and top row after it; x -1: scrolled fully right
};

// A scroll moves the columns by whole columns, as far as the step reaches without cutting a
// column at the left edge and one column at least, and the rows by the whole rows in the step,
// at least one, within the content; a grid out of sight gets there at once, a shown one animated.
TEST_F(TableGridTest, ScrollContentByMovesByWholeColumnsAndWholeRows)
{
    Rows.Rows = 30;
    Rows.Widths = {120, 80, 100, 90, 150, 60}; // left edges 0, 120, 200, 300, 390, 540
    Rows.Visible = {true, true, true, true, true, true};
    const QList<int> edges = {0, 120, 200, 300, 390, 540};
    Grid->ResetRows();
    for (const bool shown : {false, true}) {
        if (shown) {
            Parent.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
        }
        // The bars of a grid in sight take room from the rows and the columns.
        int maxLeft = 0;
        for (const QScrollBar *bar : Grid->findChildren<QScrollBar *>()) {
            if (bar->orientation() == Qt::Horizontal)
                maxLeft = edges.value(bar->maximum());
        }
        ASSERT_GE(maxLeft, 300);
        const int maxTop = 30 - Grid->VisibleRowCount();
        const QList<TScrollStep> steps = {
            {{250, 0}, {200, 0}},      // 300 lies beyond the step: it stops at 200
            {{0, 45}, {200, 2}},       // two whole rows of 20
            {{0, 5}, {200, 3}},        // one row at least
            {{50, 0}, {300, 3}},       // one column at least
            {{1000, 0}, {maxLeft, 3}}, // the last columns in sight, whole
            {{0, 1000}, {maxLeft, maxTop}},
            {{-150, 0}, {-2, maxTop}}, // back as far as the step reaches
            {{-1000, -1000}, {0, 0}},
            {{0, -5}, {0, 0}},
        };
        for (const TScrollStep &step : steps) {
            QSignalSpy scrolled(Grid, &TTableGrid::Scrolled);
            Grid->ScrollContentBy(step.Step.x(), step.Step.y());
            ASSERT_TRUE(scrolled.count() > 0 || scrolled.wait(5000));
            // Back by 150 from the fully right place: the first edge not further left than that.
            const int left = step.Place.x() == -2
                                 ? *std::find_if(edges.cbegin(), edges.cend(),
                                                 [&](int edge) { return edge >= maxLeft - 150; })
                                 : step.Place.x();
            EXPECT_EQ(QPoint(Grid->LeftOffset(), Grid->TopRow()), QPoint(left, step.Place.y()))
                << (shown ? "shown " : "hidden ") << step.Step.x() << ", " << step.Step.y();
            EXPECT_TRUE(edges.contains(Grid->LeftOffset()));
        }
    }
}

TEST_F(TableGridTest, NewRowsStartUnselectedAtTheTop)
{
    Rows.Rows = 50;
    Grid->ResetRows();
    Grid->SelectRow(40);
    EXPECT_EQ(Grid->Selected(), 40);
    EXPECT_GT(Grid->TopRow(), 0);
    Rows.Rows = 3;
    Grid->ResetRows();
    EXPECT_EQ(Grid->RowCount(), 3);
    EXPECT_EQ(Grid->Selected(), -1);
    EXPECT_EQ(Grid->TopRow(), 0);
    Grid->SelectRow(3); // past the last row: none
    EXPECT_EQ(Grid->Selected(), -1);
}

// A grid whose query runs before the layout gives it a size selects its row with no room to
// show it. Once laid out, it shows what a grid laid out first shows: the group rows above a
// selection near the top stay in sight, and a row further down is still scrolled to.
TEST_F(TableGridTest, ARowSelectedBeforeTheGridHasASizeIsShownOnceItHasOne)
{
    Parent.show();  // a grid in sight is told of its new size at once
    Rows.Rows = 50; // group rows 0, 10, 20 ...
    for (const int row : {2, 40}) {
        Grid->setGeometry(Parent.rect());
        Grid->ResetRows();
        Grid->SelectRow(row);
        const int laidOutFirst = Grid->TopRow();

        Grid->setGeometry(0, 0, Parent.width(), 0);
        Grid->ResetRows();
        Grid->SelectRow(row);
        EXPECT_EQ(Grid->TopRow(), 0) << row;
        Grid->setGeometry(Parent.rect());
        EXPECT_EQ(Grid->Selected(), row);
        EXPECT_EQ(Grid->TopRow(), laidOutFirst) << row;
    }
    EXPECT_EQ(Grid->TopRow(), 40 - Grid->VisibleRowCount() + 1);
}

TEST_F(TableGridTest, DraggingAHeaderEdgeSkipsHiddenColumns)
{
    Parent.show();
    Rows.Rows = 5;
    Grid->ResetRows();
    // The second column is hidden: the edge at 220 is the right edge of the third.
    const int edge = 219;
    QTest::mousePress(Grid, Qt::LeftButton, {}, QPoint(edge, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, 10),
                     Grid->mapToGlobal(QPointF(edge + 30, 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Grid, &move);
    QTest::mouseRelease(Grid, Qt::LeftButton, {}, QPoint(edge + 30, 10));
    ASSERT_FALSE(Rows.Resized.isEmpty());
    EXPECT_EQ(Rows.Resized.last().first, 2);
    EXPECT_EQ(Rows.Resized.last().second, 130.0);

    Grid->SetColumnResize(false);
    Rows.Resized.clear();
    QTest::mousePress(Grid, Qt::LeftButton, {}, QPoint(edge + 30, 10));
    QCoreApplication::sendEvent(Grid, &move);
    QTest::mouseRelease(Grid, Qt::LeftButton, {}, QPoint(edge + 30, 10));
    EXPECT_TRUE(Rows.Resized.isEmpty());

    Grid->SetAlternatingRows(true);
    Grid->SelectRow(2);
    EXPECT_FALSE(TestSupport::saveScreenshot(Grid, u"table-grid-source"_s).isEmpty());
}

} // namespace

// What a user sees of the grid's scroll bars and rows.
struct TBarsSeen
{
    bool VerticalShown;
    bool HorizontalShown;
    QRect VerticalGeometry;
    QRect HorizontalGeometry;
    int VerticalMaximum;
    int VerticalPage;
    int VerticalValue;
    int HorizontalMaximum;
    int HorizontalPage;
    int HorizontalValue;
    int TopRow;
    int Selected;
    int VisibleRows;

    bool operator==(const TBarsSeen &) const = default;
};

TBarsSeen BarsSeen(const TTableGrid &grid)
{
    const QScrollBar *vertical = nullptr;
    const QScrollBar *horizontal = nullptr;
    for (const QScrollBar *bar : grid.findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
        (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
    EXPECT_TRUE(vertical && horizontal);
    if (!vertical || !horizontal)
        return {};
    return {!vertical->isHidden(),  !horizontal->isHidden(), vertical->geometry(),
            horizontal->geometry(), vertical->maximum(),     vertical->pageStep(),
            vertical->value(),      horizontal->maximum(),   horizontal->pageStep(),
            horizontal->value(),    grid.TopRow(),           grid.Selected(),
            grid.VisibleRowCount()};
}

// A query changes rows, columns and position together while its grid holds the bars: the bars
// end up exactly as when each change placed them at once, whether the grid is in sight or not.
struct THoldCase
{
    const char *Name;
    int RowsBefore;
    std::function<void(TCountingRows &, TTableGrid &)> Change;
};

TEST(TableGridHoldTest, HeldBarsEndAsBarsPlacedAtOnce)
{
    const THoldCase cases[] = {
        {"a query brings more rows than fit", 0,
         [](TCountingRows &rows, TTableGrid &grid) {
             grid.ResetRows();
             grid.ColumnsChanged();
             rows.Rows = 50;
             grid.ResetRows();
             grid.SetTopRow(0);
             grid.SelectRow(0);
             grid.SetTopRow(30);
             grid.SelectRow(45);
             grid.ColumnsChanged();
         }},
        {"the rows go away", 50,
         [](TCountingRows &rows, TTableGrid &grid) {
             grid.SetTopRow(40);
             rows.Rows = 0;
             grid.ResetRows();
             grid.ColumnsChanged();
         }},
        {"the columns grow wider than the grid: a horizontal bar comes", 5,
         [](TCountingRows &rows, TTableGrid &grid) {
             rows.Widths = {400, 80, 100};
             grid.ColumnsChanged();
             rows.Rows = 9;
             grid.ResetRows();
             grid.SelectRow(8);
         }},
        {"only the top row moves", 50,
         [](TCountingRows &, TTableGrid &grid) {
             grid.SetTopRow(12);
             grid.SetTopRow(20);
         }},
    };
    for (const bool shown : {true, false}) {
        for (const THoldCase &holdCase : cases) {
            SCOPED_TRACE(holdCase.Name);
            SCOPED_TRACE(shown ? "in sight" : "not in sight");
            TCountingRows placedRows;
            TCountingRows heldRows;
            QWidget parent;
            parent.resize(620, 200);
            TTableGrid placed(&placedRows, &parent);
            TTableGrid held(&heldRows, &parent);
            placed.setGeometry(0, 0, 300, 200);
            held.setGeometry(310, 0, 300, 200);
            if (shown) {
                parent.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
            }
            for (auto [rows, grid] : {std::pair{&placedRows, &placed}, {&heldRows, &held}}) {
                grid->SetRowHeight(20);
                rows->Rows = holdCase.RowsBefore;
                grid->ResetRows();
            }
            holdCase.Change(placedRows, placed);
            held.HoldScrollBars();
            held.HoldScrollBars(); // nested: only the outer release places the bars
            holdCase.Change(heldRows, held);
            held.ReleaseScrollBars();
            EXPECT_EQ(held.TopRow(), placed.TopRow());
            held.ReleaseScrollBars();
            EXPECT_EQ(BarsSeen(held), BarsSeen(placed));
            QImage placedImage(placed.size(), QImage::Format_ARGB32_Premultiplied);
            QImage heldImage(held.size(), QImage::Format_ARGB32_Premultiplied);
            placed.render(&placedImage);
            held.render(&heldImage);
            EXPECT_EQ(heldImage, placedImage);
        }
    }
}

// The horizontal bar shows only while the shown columns are wider than the grid.
TEST_F(TableGridTest, HorizontalBarComesAndGoesWithTheColumnsWidth)
{
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    Rows.Rows = 3;
    Grid->ResetRows();
    EXPECT_FALSE(BarsSeen(*Grid).HorizontalShown);
    Rows.Widths = {250, 80, 100}; // the hidden column does not count: 350 of 300
    Grid->ColumnsChanged();
    EXPECT_TRUE(BarsSeen(*Grid).HorizontalShown);
    // The bar counts columns: scrolled by one, the last column shows whole.
    EXPECT_EQ(BarsSeen(*Grid).HorizontalMaximum, 1);
    EXPECT_EQ(BarsSeen(*Grid).HorizontalPage, 1);
    Rows.Widths = {150, 80, 100};
    Grid->ColumnsChanged();
    EXPECT_FALSE(BarsSeen(*Grid).HorizontalShown);
}

// Broken widths from a stored worksheet and very many columns: the bar's range counts the
// columns a user can scroll to, scrolled fully right the last column shows whole where it fits,
// and painting takes only the columns in sight.
struct TWidthCase
{
    const char *Name;
    QList<double> Widths;
    int Maximum; // of the horizontal bar
    int LeftFullyRight;
};

TEST_F(TableGridTest, BrokenAndManyColumnsKeepTheScrollRangeAndTheDrawingRight)
{
    QList<double> many(2000, 100.0);
    const TWidthCase cases[] = {
        {"a column of width 0 is no place to scroll to", {200, 0, 150, 120}, 1, 200},
        {"a column 100,000 pixels wide", {100, 100000, 100}, 2, 100100},
        {"widths that are no numbers or below 0 count 0",
         {200, std::numeric_limits<double>::quiet_NaN(), -50,
          std::numeric_limits<double>::infinity(), 150},
         1,
         200},
        {"2,000 columns", many, 1997, 199700},
    };
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    Rows.Rows = 5;
    for (const TWidthCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Rows.Widths = c.Widths;
        Rows.Visible = QList<bool>(c.Widths.size(), true);
        Grid->ResetRows();
        Grid->ColumnsChanged();
        const TBarsSeen seen = BarsSeen(*Grid);
        EXPECT_TRUE(seen.HorizontalShown);
        EXPECT_EQ(seen.HorizontalMaximum, c.Maximum);
        QSignalSpy scrolled(Grid, &TTableGrid::Scrolled);
        Grid->ScrollContentBy(100000000, 0);
        ASSERT_TRUE(scrolled.count() > 0 || scrolled.wait(5000));
        EXPECT_EQ(Grid->LeftOffset(), c.LeftFullyRight);
        Rows.AskedRows.clear();
        QImage image(Grid->size(), QImage::Format_ARGB32_Premultiplied);
        Grid->render(&image);
        EXPECT_FALSE(Rows.AskedRows.isEmpty());
    }
}

// The horizontal bar as a user meets it: an arrow click moves the view by one column, a click
// into the trough by the columns in sight, and the handle stands where the view is.
TEST_F(TableGridTest, TheHorizontalBarsArrowMovesByOneColumn)
{
    Rows.Rows = 5;
    Rows.Widths = {120, 80, 100, 90, 150, 60};
    Rows.Visible = {true, true, true, true, true, true};
    Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
    Grid->ResetRows();
    QScrollBar *bar = nullptr;
    for (QScrollBar *each : Grid->findChildren<QScrollBar *>()) {
        if (each->orientation() == Qt::Horizontal)
            bar = each;
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const auto handle = [bar] {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                            QStyle::SC_ScrollBarSlider, bar);
    };
    const QRect atStart = handle();
    const QPoint rightArrow(bar->width() - 3, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, rightArrow);
    EXPECT_EQ(Grid->LeftColumn(), 1);
    EXPECT_EQ(Grid->LeftOffset(), 120);
    EXPECT_GT(handle().left(), atStart.left()) << "the handle follows the view";
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, bar->height() / 2));
    EXPECT_EQ(Grid->LeftOffset(), 0);
    // The trough right of the handle: as many columns as are in sight, at most to the end.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(handle().right() + 4, bar->height() / 2));
    EXPECT_EQ(Grid->LeftColumn(), std::min(bar->pageStep(), bar->maximum()));
    TestSupport::saveScreenshot(&Parent, u"table-grid-scrolled-by-columns"_s);
}
