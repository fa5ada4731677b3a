#pragma once

#include "Command.h"
#include "ComponentProperties.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "NumberWidths.h"
#include "PrinterOrientation.h"
#include "RequestHeader.h"
#include "TableGrid.h"
#include "UtilGroupCaption.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

struct TDragItem;
class TGridColumn;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// What the grid objects of a worksheet (record table, tree, sparkline grid) share: the grid
// widget they fill, the command they run, the request header (TRequestHeader) and the filters
// they ask about, fitting their columns to the width, printing flags, and the
// designer's double click and drops. Each object keeps its own columns, request and options; the
// properties are published by each object, so their stored order stays its own.
class TGridObject : public TControl,
                    public TRequestHeader,
                    public IComponentLoading,
                    public IIntDataObject,
                    public IIntColumnGrid,
                    public IGridRowSource,
                    public IDataObject,
                    public IPrintableObject,
                    public IScrollObject
{
public:
    explicit TGridObject(QWidget *parent = nullptr);

    // Runs the query whether or not the object is active.
    virtual void Connect() = 0;
    // Connect when active, else nothing.
    void CheckConnect() override;
    // Design mode, desktop: the object's content editor.
    virtual void OpenEditor() = 0;
    // The columns or their contents changed: their numbers are measured anew, and with
    // ColumnAutoWidth the columns fit the width again.
    virtual void UpdateColumnAutoWidth();

    // The grid rows.
    int RowCount() const { return FGrid ? FGrid->RowCount() : 0; }
    int TopRow() const;
    // Scrolls to the row when it is a row of the grid.
    void SetTopRow(int row);
    int Selected() const;
    // Selects the row (-1: none) and scrolls to it when it is a row of the grid.
    void SelectRow(int row);
    // Nested: the grid repaints at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    TTableGrid *Grid() const { return FGrid; }
    // The scroll buttons' steps move the grid's content (animated).
    void ScrollContentBy(int dx, int dy) override;
    TCommand &Command() { return FCommand; }
    const TCommand &Command() const { return FCommand; }
    // Drill-down into filters is allowed (not while a query runs).
    bool DrilldownAllowed() const { return FDrilldown; }

    // Shared properties (each object publishes them).
    bool Margin() const;
    void SetMargin(bool value);
    double RowHeight() const { return FRowHeight; }
    // Ignored outside 1..1000.
    void SetRowHeight(double value);
    bool Active() const { return FActive; }
    // Connects or disconnects; nothing while the worksheet is read.
    void SetActive(bool value) override;
    TIntFilterCollection *Filters() const { return FFilters; }
    QStringList VisualScript() const { return FVisualScript; }
    void SetVisualScript(const QStringList &value);
    bool ColumnAutoWidth() const { return FColumnAutoWidth; }
    void SetColumnAutoWidth(bool value);
    QStringList CommandText() const { return FCommand.Input(); }
    QStringList CommandStatistic() const { return FCommand.Statistic(); }
    bool Printable() const override { return FPrintable; }
    void SetPrintable(bool value) { FPrintable = value; }
    QString PrinterCaption() const { return FPrinterCaption; }
    void SetPrinterCaption(const QString &value) { FPrinterCaption = value; }
    TPrinterOrientation PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(TPrinterOrientation value) { FPrinterOrientation = value; }
    bool AppDrilldown() const { return FAppDrilldown; }
    void SetAppDrilldown(bool value) { FAppDrilldown = value; }
    bool LoadSaveSettings() const { return FLoadSaveSettings; }
    void SetLoadSaveSettings(bool value) { FLoadSaveSettings = value; }
    // Font and font colour of the cells and headers, vertical place of the cells' texts.
    TTextSettings *TextSettings() const { return FTextSettings; }
    // The vertical part of the text settings' alignment.
    Qt::Alignment TextVertAlign() const;
    // No typing into cells; the text dialog opens read-only (the table and tree publish it).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    void Loading() override;
    // The columns are shown as read.
    void Loaded() override;

    // What fitting the columns to the width asks of the grid.
    bool GridLoading() const override { return FReading; }
    std::optional<bool> GridColumnAutoWidth() const override { return FColumnAutoWidth; }
    double GridWidth() const override { return width(); }
    bool GridColumnVisible(int givenColumn) const override;
    double GridColumnWidth(int givenColumn) const override;
    std::optional<double> GridColumnDesignedWidth(int givenColumn) const override;
    void SetGridColumnWidth(int givenColumn, double width, bool updating) override;
    // The room the column's widest number takes in its cells (0 without numbers).
    double GridColumnMinimumWidth(int givenColumn) const override;
    // The cells whose texts were measured for that room since the object was made: once for
    // each cell of a shown column after its texts changed, and not for a sort or a resize.
    qint64 MeasuredCells() const;

    // What the grid asks of the object while it paints.
    int SourceColumnCount() const override { return GridColumnCount(); }
    bool SourceColumnVisible(int column) const override { return GridColumnVisible(column); }
    double SourceColumnWidth(int column) const override { return GridColumnWidth(column); }
    QString SourceColumnHeader(int column) const override;
    bool SourcePaintsCells() const override { return true; }
    TGridTextLook SourceTextLook(const QFont &font, const QColor &text) const override;

protected:
    // The object's column of that grid position; null outside the columns.
    virtual TGridColumn *GridColumnAt(int index) const = 0;
    // A child came or went: the column list is gathered again.
    virtual void InvalidateColumns() = 0;
    // A column of the object asks the object from now on (a column made here already does).
    virtual void AdoptColumn(QObject *child) { Q_UNUSED(child) }
    // The database panel's item kinds the object takes in the designer.
    virtual QList<int> DropDatabaseKinds() const = 0;
    // Takes an accepted database item or worksheet filter dropped on the object.
    virtual void DropItem(const TDragItem &item) = 0;
    // The text the cell draws on the screen; empty for a cell that draws a shape or nothing.
    virtual QString ScreenCellText(int column, int row) const = 0;
    // The font of the row's texts on the screen, from the grid's: bold on a group row.
    virtual QFont ScreenRowFont(const QFont &font, int row) const;
    // The font of a group row's texts: the grid's in bold.
    static QFont GroupRowFont(const QFont &font);
    // Adds the screen texts of the columns' cells to the measure, in the fonts of their rows
    // (font: the grid's text font); the measure's column i is columns[i]. An object that writes
    // its numbers faster than cell by cell adds them its own way.
    virtual void MeasureNumbers(const QList<int> &columns, const QFont &font,
                                TNumberWidths &widths) const;
    // Fits the columns to the width when ColumnAutoWidth is set, with the numbers as measured.
    virtual void FitToWidth();
    // The texts of the cells changed (rows, format, font): measured anew, fitted again.
    void NumbersChanged();
    // Runs a refresh that puts the same rows in another order (a sort): what was measured of
    // their numbers stays, and the widths with it.
    template<class TRefresh>
    void ReorderRows(TRefresh refresh)
    {
        const bool reordering = FReordering;
        FReordering = true;
        refresh();
        FReordering = reordering;
    }

    // The object's constructor makes here the filters and the grid that fills the object and
    // shows its rows.
    void MakeGrid();
    // The object's destructor, first: the grid shows nothing more and the columns go, while the
    // object they ask is still whole.
    void DestroyGrid();
    // Shows the columns' headers, widths and visibility in the grid.
    void SyncColumns();
    // SyncColumns once the present events are handled.
    void ScheduleSyncColumns();
    // Fixes or frees the columns' widths, telling the grid once.
    void FitColumns(bool fix);
    // Tells the tiles and waterfalls that read the object's direct values to read them again.
    void SendDirectRefresh();
    // The object's name changed: its direct values are read again.
    void NameChanged();

    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    // Hands an accepted item to DropItem, then refreshes the inspector.
    void dropEvent(QDropEvent *event) override;
    // A double click on the object or its grid: the designer opens the editor.
    void DoubleClicked();

    TTableGrid *FGrid = nullptr;
    TCommand FCommand;
    TIntFilterCollection *FFilters = nullptr; // owned as Qt child
    double FRowHeight = 24;
    bool FActive = false;
    QStringList FVisualScript;
    bool FColumnAutoWidth = false;
    bool FPrintable = true;
    QString FPrinterCaption;
    TPrinterOrientation FPrinterOrientation = poLandscape;
    bool FAppDrilldown = false;
    bool FLoadSaveSettings = true;
    TTextSettings *FTextSettings = nullptr; // owned as Qt child
    bool FReadOnly = false;

    bool FDrilldown = true;
    bool FReading = false;
    bool FDestroying = false;
    bool FColumnsPending = false;
    // Fitting the columns to the width: the grid hears of the new widths once, at the end.
    bool FFitting = false;
    // The rows changed within an update: the columns fit again at its end.
    bool FFitPending = false;
    int FUpdateCount = 0;

private:
    // The room of each column's widest number, by column (a moved column keeps its own; the
    // pointer tells a column freed since from a new one in its place); measured when first asked
    // after the texts changed, so that a resize measures nothing.
    mutable QHash<const QObject *, std::pair<QPointer<const QObject>, double>> FNumberWidths;
    // The characters measured in each font since the texts changed.
    mutable std::unique_ptr<TNumberWidths> FMeasure;
    mutable qint64 FMeasuredCells = 0;
    bool FReordering = false;

    // The room of the column's widest number as measured since the texts changed; none yet.
    std::optional<double> KnownNumberWidth(const TGridColumn *column) const;
    // Measures the visible columns not measured yet, in one reading of the rows.
    void MeasureVisibleColumns() const;
    // In design mode on the desktop layout: a database item of one of the kinds, or a filter.
    bool AcceptsDrag(const TDragItem &item) const;
    // Forgets what was measured of the numbers.
    void ForgetNumbers();
};
