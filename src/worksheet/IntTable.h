#pragma once

#include "Command.h"
#include "CommandView.h"
#include "ComponentProperties.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntTableColumn.h"
#include "Messenger.h"
#include "PrinterOrientation.h"
#include "TableGrid.h"
#include "UtilGroupCaption.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class TIntTable;

// The view filter dialog of a record table lives in the editors library; it registers itself
// here at start-up. Without it the table's Filter does nothing.
class ITableViewFilterEditor
{
public:
    virtual ~ITableViewFilterEditor() = default;
    // Edits the table's view filter modally; true when the user confirmed.
    virtual bool EditTableViewFilter(TIntTable *iTable) = 0;
};
void SetTableViewFilterEditor(ITableViewFilterEditor *iEditor);
ITableViewFilterEditor *TableViewFilterEditor();

// The record table of a worksheet: asks the server for one consolidated record set
// ("CONSOLIDATE RECORDS") built from its own properties, its columns, its visual script and the
// filters it obeys, and shows the rows that the client-side view makes of the reply.
class TIntTable : public TControl,
                  public IMessengerReceiver,
                  public IComponentLoading,
                  public IIntTableColumnHost,
                  public IIntDataObject,
                  public IIntColumnGrid,
                  public IGridRowSource,
                  public IDataObject
{
    Q_OBJECT
    Q_INTERFACES(IIntTableColumnHost IIntDataObject)
    Q_PROPERTY(TGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Default.Options",
                "[ColumnResize, ColumnMove, ColLines, RowLines, Tabs, Header, HeaderClick]")
    Q_PROPERTY(double RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("Default.RowHeight", "24")
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tablecalculation READ Tablecalculation WRITE SetTablecalculation)
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "True")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "10000")
    Q_PROPERTY(bool ColumnAutoWidth READ ColumnAutoWidth WRITE SetColumnAutoWidth)
    Q_CLASSINFO("Default.ColumnAutoWidth", "False")
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)
    Q_PROPERTY(QStringList ViewFilter READ ViewFilter WRITE SetViewFilter)
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(QString PrinterCaption READ PrinterCaption WRITE SetPrinterCaption)
    Q_PROPERTY(PrinterEnums::TPrinterOrientation PrinterOrientation READ PrinterOrientation WRITE
                   SetPrinterOrientation)
    Q_CLASSINFO("Default.PrinterOrientation", "poLandscape")
    Q_PROPERTY(bool AppDrilldown READ AppDrilldown WRITE SetAppDrilldown)
    Q_CLASSINFO("Default.AppDrilldown", "False")
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(int RowCount READ RowCount STORED false)

public:
    // The grid's options (the names of the stored worksheet format).
    enum TGridOption
    {
        AlternatingRowBackground = 0x1,
        Editing = 0x2,
        AlwaysShowEditor = 0x4,
        ColumnResize = 0x8,
        ColumnMove = 0x10,
        ColLines = 0x20,
        RowLines = 0x40,
        RowSelect = 0x80,
        AlwaysShowSelection = 0x100,
        Tabs = 0x200,
        Header = 0x400,
        HeaderClick = 0x800
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)

    explicit TIntTable(QWidget *iParent = nullptr);
    ~TIntTable() override;

    // A table just placed by the designer: fills its place, alternating rows, whole-row selection.
    void Init();
    // Runs the query whether or not the table is active.
    void Connect();
    // An active table drops its reply and tells the tiles and waterfalls; otherwise nothing.
    void Disconnect() override;
    // Connect when active, else nothing.
    void CheckConnect() override;
    void SetTableSubtable(const QString &iTable, const QString &iSubtable);
    void SetTableTablecalculation(const QString &iTable, const QString &iTablecalculation);
    void UpdateColumnAutoWidth() override;
    // Rebuilds the rows from the reply held (grouping, sums, sorting, view filter); asks nothing
    // of the server.
    void UpdateView() override;
    // The view filter dialog; OK rebuilds the rows.
    void Filter();

    // The table's columns in grid order (its column children).
    QList<TIntTableColumn *> Columns() const;
    TIntTableColumn *Column(int iIndex) const;
    // The first column whose FieldCaption equals the name (trimmed, any case); null when none.
    TIntTableColumn *FindColumn(const QString &iField) const;

    // The value the cell shows: empty for none; a Double for a number column, the text of the
    // value for every other column.
    TVariant CellValue(int iColumn, int iRow) const;
    TVariant CellValue(const TIntTableColumn *iColumn, int iRow) const;
    // The cell's text: numbers through the column's format mask.
    QString CellText(int iColumn, int iRow) const;
    QString CellText(const TIntTableColumn *iColumn, int iRow) const;
    bool IsGroupRow(int iRow) const;
    // The user dragged the column to this width.
    void UserResizeColumn(int iColumn, double iWidth);

    // The FieldCaption of every column of the given kinds (all kinds for an empty list).
    void DirectFields(const TFieldKindArray &iKinds, QStringList &iList) const;
    TVariant DirectValue(TDirectKind iKind, const QString &iField, const QStringList &iFilters,
                         bool iUseName) const override;
    // The value of the column captioned iField in result record iRecord.
    TVariant DirectRecord(const QString &iField, int iRecord) const;
    TVariant DirectRecordCount() const;
    // The columns that do not keep their division follow the given one.
    void ChangeDivision(TDivision iDivision) override;

    // The grid.
    int RowCount() const { return FGrid ? FGrid->RowCount() : 0; }
    int TopRow() const;
    void SetTopRow(int iRow);
    int Selected() const;
    // Selects the row (-1: none) and scrolls to it when it is a row of the grid.
    void SelectRow(int iRow);
    void BeginUpdate();
    void EndUpdate();
    TTableGrid *Grid() const { return FGrid; }

    TCommand &Command() { return FCommand; }
    const TCommand &Command() const { return FCommand; }
    const TCommandView &View() const { return FView; }

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions iValue);
    // The options of a new table.
    static TGridOptions NewOptions()
    {
        return TGridOptions(ColumnResize | ColumnMove | ColLines | RowLines | Tabs | Header |
                            HeaderClick);
    }
    double RowHeight() const { return FRowHeight; }
    void SetRowHeight(double iValue);
    QString IntOptions() const;
    bool Margin() const;
    void SetMargin(bool iValue);
    bool Active() const { return FActive; }
    void SetActive(bool iValue);
    QString Table() const { return FTable; }
    void SetTable(const QString &iValue);
    QString Subtable() const { return FSubtable; }
    void SetSubtable(const QString &iValue);
    QString Tablecalculation() const { return FTablecalculation; }
    void SetTablecalculation(const QString &iValue);
    TIntFilterCollection *Filters() const { return FFilters; }
    bool GroupsToFilters() const { return FGroupsToFilters; }
    void SetGroupsToFilters(bool iValue);
    bool NullFactor() const { return FNullFactor; }
    void SetNullFactor(bool iValue);
    bool Nulls() const { return FNulls; }
    void SetNulls(bool iValue);
    bool Parallel() const { return FParallel; }
    void SetParallel(bool iValue);
    QStringList VisualScript() const { return FVisualScript; }
    void SetVisualScript(const QStringList &iValue);
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int iValue);
    bool ColumnAutoWidth() const override { return FColumnAutoWidth; }
    void SetColumnAutoWidth(bool iValue);
    QStringList CommandText() const { return FCommand.Input(); }
    QStringList CommandStatistic() const { return FCommand.Statistic(); }
    QStringList ViewFilter() const { return FViewFilter; }
    void SetViewFilter(const QStringList &iValue) { FViewFilter = iValue; }
    bool Printable() const { return FPrintable; }
    void SetPrintable(bool iValue) { FPrintable = iValue; }
    QString PrinterCaption() const { return FPrinterCaption; }
    void SetPrinterCaption(const QString &iValue) { FPrinterCaption = iValue; }
    TPrinterOrientation PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(TPrinterOrientation iValue) { FPrinterOrientation = iValue; }
    bool AppDrilldown() const { return FAppDrilldown; }
    void SetAppDrilldown(bool iValue) { FAppDrilldown = iValue; }
    bool LoadSaveSettings() const { return FLoadSaveSettings; }
    void SetLoadSaveSettings(bool iValue) { FLoadSaveSettings = iValue; }
    // While set, refreshing the view does nothing (several columns change their sort at once).
    bool UpdateFlag() const { return FUpdate; }
    void SetUpdateFlag(bool iValue) { FUpdate = iValue; }
    // Drill-down into filters is allowed (not while a query runs).
    bool DrilldownAllowed() const { return FDrilldown; }

    void SetMessenger(const TMessenger &iMessenger) override;
    void Loading() override;
    void Loaded() override;

    // What the columns ask of the table.
    bool ColumnsLoading() const override { return FReading; }
    bool ColumnsActive() const override { return FActive; }
    void SetColumnsActive(bool iActive) override { SetActive(iActive); }
    void RepaintColumns() override;
    QStringList &ColumnsVisualScript() override { return FVisualScript; }
    void ColumnResized(TIntTableColumn *iColumn) override;

    // What fitting the columns to the width asks of the grid.
    bool GridLoading() const override { return FReading; }
    std::optional<bool> GridColumnAutoWidth() const override { return FColumnAutoWidth; }
    double GridWidth() const override { return width(); }
    int GridColumnCount() const override;
    bool GridColumnVisible(int iColumn) const override;
    double GridColumnWidth(int iColumn) const override;
    std::optional<double> GridColumnDesignedWidth(int iColumn) const override;
    void SetGridColumnWidth(int iColumn, double iWidth, bool iUpdating) override;
    void SetGridColumnResize(bool iResize) override;

    // What the grid asks of the table while it paints.
    int SourceRowCount() const override;
    bool SourceGroupRow(int row) const override { return IsGroupRow(row); }
    TGridCell SourceCell(int column, int row) const override;
    int SourceColumnCount() const override { return GridColumnCount(); }
    bool SourceColumnVisible(int column) const override { return GridColumnVisible(column); }
    double SourceColumnWidth(int column) const override { return GridColumnWidth(column); }
    QString SourceColumnHeader(int column) const override;
    void SourceResizeColumn(int column, double width) override { UserResizeColumn(column, width); }

protected:
    void resizeEvent(QResizeEvent *iEvent) override;
    void childEvent(QChildEvent *iEvent) override;

private:
    TTableGrid *FGrid = nullptr;
    TCommand FCommand;
    TCommandView FView;
    TIntFilterCollection *FFilters = nullptr; // owned as Qt child
    TGridOptions FOptions = NewOptions();
    double FRowHeight = 24;
    bool FActive = false;
    QString FTable;
    QString FSubtable;
    QString FTablecalculation;
    bool FGroupsToFilters = false;
    bool FNullFactor = true;
    bool FNulls = true;
    bool FParallel = true;
    QStringList FVisualScript;
    int FMaxRecords = 20000;
    bool FColumnAutoWidth = false;
    QStringList FViewFilter;
    bool FPrintable = true;
    QString FPrinterCaption;
    TPrinterOrientation FPrinterOrientation = poLandscape;
    bool FAppDrilldown = false;
    bool FLoadSaveSettings = true;

    bool FUpdate = false;
    bool FDrilldown = true;
    bool FReading = false;
    bool FDestroying = false;
    bool FColumnsPending = false;
    // Fitting the columns to the width: the grid hears of the new widths once, at the end.
    bool FFitting = false;
    // The column children in order, gathered again after a child came or went.
    mutable QList<TIntTableColumn *> FColumns;
    mutable bool FColumnsStale = true;
    int FUpdateCount = 0;

    // Empties the grid, the command and the view.
    void ClearAll();
    void BuildRequest(QStringList &iLines) const;
    // Binds every result field to the column that asked for it.
    void Bind();
    void RestorePosition(int iTopRow, int iSelected);
    void SendDirectRefresh();
    // Shows the columns' headers, widths and visibility in the grid.
    void SyncColumns();
    void ScheduleSyncColumns();
    // Fixes or frees the columns' widths, telling the grid once.
    void FitColumns(bool fix);
    void ApplyOptions();
    void NameChanged();
    // Whether the sender of a message sits on the table's worksheet.
    bool SameWorksheet(QObject *iSender);
    bool NamesFilter(const QString &iName) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TIntTable::TGridOptions)

// The IntOptions of a record table.
QString TableIntOptions();
