/*
 * Turns size rules for columns and rows into pixel extents, and answers questions about the cells
 * from those extents and from the list of placed items. CellExtents works on one axis at a time,
 * and its result is the input for CellStarts, MouseIndex, MouseCellOf and CellRect. The questions
 * about occupied cells all end in CoveringItem, so a single test decides what counts as covered.
 * No function keeps state, so extents have to be computed again once a size or the total changes.
 */
#include "GridLayout.h"

#include <algorithm>

// The first pass settles absolute and automatic sizes and sums the percent values; the second
// divides what is left. With a total of 300, one absolute size of 100 and percents 1 and 3, the
// rest is 200 and the shares are 50 and 150.
QList<double> CellExtents(const QList<TCellSize> &sizes, double total,
                          const QList<double> &autoExtents)
{
    QList<double> result(sizes.size(), 0.0);
    double fixed = 0;
    double percentSum = 0;
    int percentCount = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const TCellSize &size = sizes.at(i);
        switch (size.Style) {
        case TCellSizeStyle::Absolute:
            result[i] = std::max(0.0, size.Value);
            fixed += result.at(i);
            break;
        case TCellSizeStyle::Auto:
            result[i] = i < autoExtents.size() ? std::max(0.0, autoExtents.at(i)) : 0.0;
            fixed += result.at(i);
            break;
        case TCellSizeStyle::Percent:
            percentSum += std::max(0.0, size.Value);
            ++percentCount;
            break;
        }
    }
    // Fixed sizes beyond the total leave 0 here: percent cells vanish, while the fixed ones keep
    // their size and run past the total.
    const double rest = std::max(0.0, total - fixed);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (sizes.at(i).Style != TCellSizeStyle::Percent)
            continue;
        // Dividing by the sum, not by 100, fills the rest whatever the values add up to. In the
        // other branch percentCount is at least 1, because only a percent size gets here.
        if (percentSum > 0)
            result[i] = rest * std::max(0.0, sizes.at(i).Value) / percentSum;
        else
            result[i] = rest / percentCount;
    }
    return result;
}

QList<double> CellStarts(const QList<double> &extents)
{
    QList<double> starts;
    starts.reserve(extents.size());
    double position = 0;
    for (const double extent : extents) {
        starts.append(position);
        position += extent;
    }
    return starts;
}

// With extents 10 and 20 and a total of 40, position 10 gives 0, 10.5 gives 1, 35 lies in the gap
// and gives -1, and 41 gives 1.
int MouseIndex(const QList<double> &extents, double total, double position)
{
    if (extents.isEmpty())
        return -1;
    if (position < 0)
        return 0;
    if (position > total)
        return static_cast<int>(extents.size()) - 1;
    double start = 0;
    for (qsizetype i = 0; i < extents.size(); ++i) {
        if (position >= start && position <= start + extents.at(i))
            return static_cast<int>(i);
        start += extents.at(i);
    }
    return -1;
}

// A point on a shared edge belongs to the later cell, the opposite of MouseIndex, and a cell of
// zero width or height holds no point.
QPoint MouseCellOf(const QList<double> &columns, const QList<double> &rows, const QPointF &point)
{
    const QList<double> left = CellStarts(columns);
    const QList<double> top = CellStarts(rows);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (point.x() >= left.at(c) && point.x() < left.at(c) + columns.at(c) &&
                point.y() >= top.at(r) && point.y() < top.at(r) + rows.at(r))
                return QPoint(static_cast<int>(c), static_cast<int>(r));
        }
    }
    return QPoint(-1, -1);
}

QRectF CellRect(const QList<double> &columns, const QList<double> &rows, int column, int row,
                int columnSpan, int rowSpan)
{
    // Sums the extents before first into start and the next count of them into extent. Indexes
    // past the end add nothing, so a span is cut at the layout's edge: extents 10, 20 and 30 with
    // first 1 and count 5 give start 10 and extent 50.
    const auto span = [](const QList<double> &extents, int first, int count, double &start,
                         double &extent) {
        start = 0;
        extent = 0;
        for (qsizetype i = 0; i < extents.size(); ++i) {
            if (i < first)
                start += extents.at(i);
            else if (i < first + std::max(1, count))
                extent += extents.at(i);
        }
    };
    double x = 0;
    double w = 0;
    double y = 0;
    double h = 0;
    span(columns, column, columnSpan, x, w);
    span(rows, row, rowSpan, y, h);
    return QRectF(x, y, w, h);
}

int CoveringItem(const QList<TCellItem> &items, int column, int row)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TCellItem &item = items.at(i);
        if (!item.HasControl)
            continue;
        // A span below 1 counts as 1, as in CellRect. Column 2 with span 3 covers columns 2, 3 and
        // 4.
        if (column >= item.Column && column <= item.Column + std::max(1, item.ColumnSpan) - 1 &&
            row >= item.Row && row <= item.Row + std::max(1, item.RowSpan) - 1)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsCellCovered(const QList<TCellItem> &items, int column, int row)
{
    return CoveringItem(items, column, row) >= 0;
}

// Testing cell by cell, instead of subtracting item areas, keeps the count right when items
// overlap or reach past the edge.
int EmptyCellCount(const QList<TCellItem> &items, int columns, int rows)
{
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!IsCellCovered(items, c, r))
                ++count;
        }
    }
    return count;
}

std::optional<QPoint> FirstFreeCell(const QList<TCellItem> &items, int columns, int rows)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!IsCellCovered(items, c, r))
                return QPoint(c, r);
        }
    }
    return std::nullopt;
}

// The starting cell is not tested, so the caller has to pass a free one. A mode other than 1, 2 or
// 3 leaves the span at one cell.
QSize PlacementSpan(const QList<TCellItem> &items, int columns, int rows, int column, int row,
                    int mode)
{
    int columnSpan = 1;
    int rowSpan = 1;
    const auto growRight = [&] {
        while (column + columnSpan < columns && !IsCellCovered(items, column + columnSpan, row))
            ++columnSpan;
    };
    if (mode == 1) {
        while (row + rowSpan < rows && !IsCellCovered(items, column, row + rowSpan))
            ++rowSpan;
    } else if (mode == 2) {
        growRight();
    } else if (mode == 3) {
        growRight();
        // The width found in the first row stays fixed, so the result need not be the largest free
        // area. In a 3 × 3 layout with only column 2 of row 1 covered, a start at (0, 0) grows to
        // width 3, then row 1 stops it at 3 × 1.
        while (row + rowSpan < rows) {
            bool free = true;
            for (int c = column; c < column + columnSpan && free; ++c)
                free = !IsCellCovered(items, c, row + rowSpan);
            if (!free)
                break;
            ++rowSpan;
        }
    }
    return QSize(columnSpan, rowSpan);
}
