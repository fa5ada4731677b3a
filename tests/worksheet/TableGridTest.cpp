#include "TableGrid.h"

#include "TestSupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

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
