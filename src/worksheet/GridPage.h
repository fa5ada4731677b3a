#pragma once

#include "UtilPrint.h"

#include <QList>

// What the page renderer prints of a grid object (record table, sparkline grid): its visible
// columns of nonzero width, each cell drawn by the object's DrawPageCell. An inactive object
// prints and shares nothing.
template<typename TGrid, typename TColumn>
class TColumnsPage : public IPageGrid
{
public:
    explicit TColumnsPage(const TGrid &grid)
        : FGrid(grid)
    {
        if (!grid.Active())
            return;
        for (TColumn *column : grid.Columns()) {
            if (column->Visible() && column->Width() > 0)
                FColumns.append(column);
        }
    }
    int PageColumnCount() const override { return static_cast<int>(FColumns.size()); }
    double PageColumnWidth(int column) const override { return FColumns.at(column)->Width(); }
    int PageRowCount() const override { return FGrid.RowCount(); }
    void DrawPageCell(QPainter &painter, const QRectF &rect, int column, int row) override
    {
        FGrid.DrawPageCell(painter, rect, FColumns.at(column), row);
    }

private:
    const TGrid &FGrid;
    QList<const TColumn *> FColumns;
};
