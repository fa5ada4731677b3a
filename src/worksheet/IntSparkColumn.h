#pragma once

#include "CellDrawing.h"
#include "ComponentProperties.h"
#include "IntTableColumn.h"
#include "UtilCommand.h"
#include "UtilTypes.h"

#include <QString>

#include <optional>

class TIntSpark;

// One column of a sparkline grid: a dimension whose items the rows show, or, for the one column
// whose Chart is set, the dimension whose items become the keys of every row's small chart.
class TIntSparkColumn : public TGridColumn, public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(bool Update READ UpdateFlag WRITE SetUpdateFlag)
    Q_PROPERTY(QString Uid READ Uid WRITE SetUid)
    Q_PROPERTY(bool ColumnVisible READ ColumnVisible WRITE SetColumnVisible STORED false)
    Q_PROPERTY(float ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_CLASSINFO("Default.ColumnWidth", "0")
    Q_PROPERTY(QString Field READ Field WRITE SetField)
    Q_PROPERTY(QString FieldCaption READ FieldCaption WRITE SetFieldCaption)
    Q_PROPERTY(CommandEnums::TSortOrder FieldSort READ FieldSort WRITE SetFieldSort)
    Q_CLASSINFO("Default.FieldSort", "soNone")
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(
        CellDrawingEnums::TTextAlign HeaderHorzAlign READ HeaderHorzAlign WRITE SetHeaderHorzAlign)
    Q_CLASSINFO("Default.HeaderHorzAlign", "Leading")
    Q_PROPERTY(bool Chart READ Chart WRITE SetChart)
    Q_CLASSINFO("Default.Chart", "False")
    Q_PROPERTY(bool Sorting READ Sorting WRITE SetSorting)
    Q_CLASSINFO("Default.Sorting", "True")
    Q_PROPERTY(CommandEnums::TSortOrder SortOrder READ SortOrder WRITE SetSortOrder)
    Q_CLASSINFO("Default.SortOrder", "soNone")
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_CLASSINFO("Default.TextColor", "0xFF000000")
    Q_PROPERTY(QString DrilldownFilter READ DrilldownFilter WRITE SetDrilldownFilter)

public:
    static constexpr TAlphaColor NoColor = 0xFF000000;

    explicit TIntSparkColumn(QObject *owner = nullptr);

    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

    // The grid the column belongs to (its Qt parent); null while it has none.
    TIntSpark *Grid() const;

    // A column that the designer adds: a new Uid, the field, 80 wide, the caption (or the field).
    void Init(const QString &field, const QString &caption);
    // After its worksheet was read: a column stored without them takes its shown width as
    // ColumnWidth, its header text as FieldCaption and a new identity as Uid.
    void NormaliseLoaded();
    // Re-queries the active grid, unless the worksheet is being read.
    void CheckConnect();
    // Repaints the grid, unless the worksheet is being read.
    void CheckFormat();
    // The row's full item text of the column, empty for the empty item: what Drilldown sets.
    // No item for row -1 (no selected row) and for a row beyond the grid's data.
    std::optional<QString> DrilldownText(int row) const;
    // Sets the item (read before with DrilldownText; none clears the selection) in the column's
    // drill-down filter; nothing for the chart column.
    void Drilldown(const std::optional<QString> &item);
    // The grid (or the user) gave the column this width: ColumnWidth follows it unless the grid
    // shares its width automatically.
    void Resized(double width) override;

    // "DIMENSION=[field].[caption].[format]" and the sort line (empty for none).
    QString RequestLine() const;
    QString SortLine() const;

    // The result field the column reads, set at each request; -1 for none.
    int FieldIndex = -1;
    // The column's place among the matrix's columns; -1 for the chart column.
    int DataIndex = -1;

    bool UpdateFlag() const { return Update; }
    void SetUpdateFlag(bool value) { Update = value; }
    QString Uid() const { return FUid; }
    void SetUid(const QString &value) { FUid = value; }
    bool ColumnVisible() const { return Visible(); }
    void SetColumnVisible(bool value);
    float ColumnWidth() const override { return FColumnWidth; }
    void SetColumnWidth(float givenValue);
    QString Field() const { return FField; }
    void SetField(const QString &value);
    QString FieldCaption() const { return FFieldCaption; }
    void SetFieldCaption(const QString &value);
    TSortOrder FieldSort() const { return FFieldSort; }
    void SetFieldSort(TSortOrder value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value);
    TTextAlign HeaderHorzAlign() const { return FHeaderHorzAlign; }
    void SetHeaderHorzAlign(TTextAlign value);
    bool Chart() const { return FChart; }
    void SetChart(bool value);
    bool Sorting() const { return FSorting; }
    void SetSorting(bool value) { FSorting = value; }
    TSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TSortOrder value);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor value);
    QString DrilldownFilter() const { return FDrilldownFilter; }
    void SetDrilldownFilter(const QString &givenValue);

private:
    QString FUid;
    float FColumnWidth = -1;
    QString FField;
    QString FFieldCaption;
    TSortOrder FFieldSort = soNone;
    QString FFormat;
    TTextAlign FHeaderHorzAlign = TTextAlign::Leading;
    bool FChart = false;
    bool FSorting = true;
    TSortOrder FSortOrder = soNone;
    TAlphaColor FTextColor = NoColor;
    QString FDrilldownFilter;
    bool FReading = false;

    // Whether the column or its grid's worksheet is being read.
    bool Reading() const;
};
