#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

// The arithmetic of the cell layout, free of widgets: pixel sizes of columns and rows, the cell
// under a point, which cells are covered by placed objects, and how far a new object spans.

enum class TCellSizeStyle
{
    Absolute, // Value pixels
    Percent,  // a share of what absolute and automatic sizes leave
    Auto      // as large as the largest object of span 1 in it
};

struct TCellSize
{
    TCellSizeStyle Style = TCellSizeStyle::Percent;
    double Value = 0;
};

// One placed object: its top-left cell and how many columns and rows it covers.
struct TCellItem
{
    int Column = 0;
    int Row = 0;
    int ColumnSpan = 1;
    int RowSpan = 1;
    bool HasControl = true; // an item without an object covers nothing
};

// The pixel sizes of columns (or rows) in a total extent. Absolute sizes are taken as they are,
// automatic ones from autoExtents (missing entries count 0); percent sizes share what is left in
// proportion to their values (all alike when every value is 0). Nothing is negative.
QList<double> CellExtents(const QList<TCellSize> &sizes, double total,
                          const QList<double> &autoExtents = {});

// The start of every column (row) from 0: the running sums of the extents.
QList<double> CellStarts(const QList<double> &extents);

// MouseColumn / MouseRow: a negative position gives 0, one beyond the total the last index;
// otherwise the first index whose range [start, start + extent] holds the position (a boundary
// belongs to the earlier one); -1 when none does (no columns, or a gap).
int MouseIndex(const QList<double> &extents, double total, double position);

// MouseCell: the first cell, column by column and in each column row by row, whose rectangle
// holds the point (left and top edges inside, right and bottom edges outside); (-1, -1) if none.
QPoint MouseCellOf(const QList<double> &columns, const QList<double> &rows, const QPointF &point);

// The rectangle of the cells from (column, row) spanning the given counts.
QRectF CellRect(const QList<double> &columns, const QList<double> &rows, int column, int row,
                int columnSpan = 1, int rowSpan = 1);

// The index of the first item with an object that covers the cell, -1 when none does.
int CoveringItem(const QList<TCellItem> &items, int column, int row);
bool IsCellCovered(const QList<TCellItem> &items, int column, int row);

// The number of cells of a columns × rows layout that no item with an object covers.
int EmptyCellCount(const QList<TCellItem> &items, int columns, int rows);

// The first cell no item covers, rows from the top and within a row columns from the left.
std::optional<QPoint> FirstFreeCell(const QList<TCellItem> &items, int columns, int rows);

// The span (width = columns, height = rows) an object placed at the free cell (column, row)
// takes in size mode 0 (one cell), 1 (downwards), 2 (to the right) or 3 (to the right, then
// downwards while the whole next row of the spanned columns is free).
QSize PlacementSpan(const QList<TCellItem> &items, int columns, int rows, int column, int row,
                    int mode);
