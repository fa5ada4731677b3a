#pragma once

#include "CellDrawing.h"
#include "UtilColor.h"
#include "UtilTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class TCommandTable;
class TIntSparkColumn;
class TIntSparkItem;

// One row of a sparkline grid: one combination of the items of the grid's dimension columns and,
// per series and key, its value.
struct TSparkDataRow
{
    // The key parts of the row's items, joined by a tab.
    QString Id;
    // Per column, the item text as the reply gave it ("name=caption").
    QStringList Items;
    // The row's range over every series and key, always including 0.
    double Min = 0;
    double Max = 0;
    // The most negative and most positive per-key sums over the series, always including 0.
    double StackedMin = 0;
    double StackedMax = 0;
    // Per series, its smallest and largest value in the row.
    QList<double> ValuesMin;
    QList<double> ValuesMax;
    // Per series, one value per key; 0 where the reply had no record.
    QList<QList<double>> Values;
};

// The matrix of a sparkline grid: its reply folded into rows x series x keys, and the small
// chart of one row drawn into a rectangle. The columns and series are the grid's; the matrix
// owns only its arrays.
class TIntSparkData : public QObject
{
    Q_OBJECT

public:
    explicit TIntSparkData(QObject *owner = nullptr);

    // No chart column, no columns, series, keys or rows.
    void Clear();
    // Appends the column and gives it its place (DataIndex).
    void AddColumn(TIntSparkColumn *column);
    void AddValue(TIntSparkItem *value);
    TIntSparkColumn *ChartColumn() const { return FChartColumn; }
    void SetChartColumn(TIntSparkColumn *column) { FChartColumn = column; }

    // Folds the reply into keys and rows (sorted, without duplicates); returns the row count.
    int Load(const TCommandTable &table);

    // The item text of the row for the column place; empty outside the matrix.
    QString GetItem(int row, int item) const;
    const TSparkDataRow &Row(int row) const { return FRows.at(row); }
    // The keys in their order: the chart column's item texts.
    const QStringList &Keys() const { return FKeys; }

    // Draws the row's small chart in the layout; series without a colour of their own take the
    // scheme's colour for their place in the grid's Values. Nothing outside the rows or without
    // a series.
    void Draw(int row, QPainter &painter, const QRectF &rect, TSparkLayout layout,
              TColorSchema schema) const;

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    int ValueCount() const { return static_cast<int>(FValues.size()); }
    int KeyCount() const { return static_cast<int>(FKeys.size()); }
    int RowCount() const { return static_cast<int>(FRows.size()); }

private:
    QPointer<TIntSparkColumn> FChartColumn;
    QList<TIntSparkColumn *> FColumns;
    QList<TIntSparkItem *> FValues;
    QStringList FKeys;
    QList<TSparkDataRow> FRows;

    void LoadKeys(const TCommandTable &table, QList<int> &recordKeys);
    void LoadRows(const TCommandTable &table, QList<int> &recordRows);
};
