#pragma once

#include "Command.h"
#include "CommandView.h"
#include "ComponentProperties.h"
#include "GridColumns.h"
#include "GridObject.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntTableColumn.h"
#include "Messenger.h"
#include "PrinterOrientation.h"
#include "TableGrid.h"
#include "UtilDataObject.h"
#include "UtilGroupCaption.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class TIntTable;
class TIntGridSpark;
class TPrintJob;
class QPainter;

// The view filter dialog of a record table lives in the editors library; it registers itself
// here at start-up. Without it the table's Filter does nothing.
class ITableViewFilterEditor
{
public:
    virtual ~ITableViewFilterEditor() = default;
    // Edits the table's view filter modally; true when the user confirmed.
    virtual bool EditTableViewFilter(TIntTable *table) = 0;
};
void SetTableViewFilterEditor(ITableViewFilterEditor *editor);
ITableViewFilterEditor *TableViewFilterEditor();

// The column settings dialog of a record table lives in the dialogs library; it registers
// itself here at start-up. Without it Customize does nothing.
class ITableColumnsDialog
{
public:
    virtual ~ITableColumnsDialog() = default;
    virtual void OpenTableColumns(TIntTable *table) = 0;
};
void SetTableColumnsDialog(ITableColumnsDialog *dialog);
ITableColumnsDialog *TableColumnsDialog();

// The designer's content editor of a table's columns and filters lives in the editors library
// and registers itself at start-up; without it a table opens no editor.
class ITableEditors
{
public:
    virtual ~ITableEditors() = default;
    // Not modal, one per table: an editor that already edits the table comes to the front.
    virtual void OpenTableEditor(TIntTable *table) = 0;
};
void SetTableEditors(ITableEditors *editors);
ITableEditors *TableEditors();

// The record table of a worksheet: asks the server for one consolidated record set
// ("CONSOLIDATE RECORDS") built from its own properties, its columns, its visual script and the
// filters it obeys, and shows the rows that the client-side view makes of the reply.
class TIntTable : public TGridObject,
                  public IMessengerReceiver,
                  public IIntTableColumnHost,
                  public IDataObjectQuery,
                  public ILoadedObject,
                  public IViewSettings,
                  public ICustomizeObject,
                  public IDrilldownObject,
                  public IInputObject,
                  public ITextObject,
                  public IShareObject,
                  public IViewFilterObject,
                  public IDimensionObject
{
    Q_OBJECT
    Q_INTERFACES(IIntTableColumnHost IIntDataObject)
    Q_PROPERTY(TGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Default.Options",
                "[ColumnResize, ColumnMove, ColLines, RowLines, Tabs, Header, HeaderClick]")
    Q_PROPERTY(double RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("Default.RowHeight", "24")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("Default.ReadOnly", "False")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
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

    explicit TIntTable(QWidget *parent = nullptr);
    ~TIntTable() override;

    // A table just placed by the designer: fills its place, alternating rows, whole-row selection.
    void Init();
    // Runs the query whether or not the table is active.
    void Connect() override;
    // An active table drops its reply and tells the tiles and waterfalls; otherwise nothing.
    void Disconnect() override;
    void CheckConnect() override { TGridObject::CheckConnect(); }
    void UpdateColumnAutoWidth() override { TGridObject::UpdateColumnAutoWidth(); }
    // Rebuilds the rows from the reply held (grouping, sums, sorting, view filter); asks nothing
    // of the server.
    void UpdateView() override;
    // The numbers measured for fitting the columns stay: a sort changes no value.
    void SortView() override
    {
        ReorderRows([this] { UpdateView(); });
    }
    // The view filter dialog; OK rebuilds the rows.
    void Filter() override;

    // The table's columns in grid order (its column children).
    QList<TIntTableColumn *> Columns() const;
    // Moves the column to the grid position (clamped to the columns); its neighbours shift.
    void SetColumnIndex(TIntTableColumn *column, int index);
    int ColumnIndex(const TIntTableColumn *column) const;

    // Opens the column settings dialog ("Customize").
    void Customize() override;

    // What a user does to the rows.
    // A click on the header sorts by the column: ascending, then descending, then ascending
    // again; the other columns lose their order. Only the view is rebuilt.
    void ClickHeader(int column);
    // The column was dragged to the grid position.
    void MoveColumn(int column, int to);
    // Sets the filters that the dimension columns drill down into to the selected record's
    // items; a group row (or none) empties them.
    void Drilldown() override;
    // The record input dialog for the selected record.
    void OpenInput() override;
    // The text dialog of the selected row's cell of the text column captioned fieldCaption.
    void OpenText(const QString &fieldCaption) override;
    void ShareObject() override { Share(); }
    // Whether the cell may be typed into: the table is not read-only, the grid allows editing,
    // and the column is an enabled number or text column and the row a record.
    bool CellEditable(int column, int row) const;
    // The grid index of the first dimension column on the dimension (trimmed, any case); -1
    // when none.
    int FindDimension(const QString &givenDimension) const;
    // Stores a written value in the reply and in the view row, and shows it.
    void StoreCellValue(int row, int field, const TVariant &value);
    // The designer's column and filter operations.
    TIntTableColumn *AddColumn(TFieldKind kind, TFieldCalc calc, const QString &field,
                               const QString &caption);
    // A new entry of Filters; null when the name is there already.
    TIntFilterItem *AddFilter(const QString &name);
    // After the designer placed the table: the table picker, the worksheet's filters of the
    // table (when asked), then the field picker. False when a picker was not confirmed.
    bool AfterDrop(bool defaultFilter);
    // Design mode, desktop: the table's content editor.
    void OpenEditor() override;

    // The look of a cell (row -1: the header row); d is the default colour.
    // The text: the header, the number through the column's format, or the value's text (of a
    // dimension's "name=caption" the caption).
    QString PaintText(const TIntTableColumn *column, int row) const;
    // The colour: the greater or less colour of a number beyond its threshold (thresholds are
    // divided by the column's division), else the text colour when set, else d.
    static TAlphaColor CellColor(const TIntTableColumn *column, const TVariant &value, int row,
                                 TAlphaColor d);
    static TArrow CellArrow(const TIntTableColumn *column, const TVariant &value, int row);
    // The values of the row's spark fields that the reply has as numbers, with their colours.
    void LoadSpark(TIntGridSpark &spark, const TIntTableColumn *column, int row,
                   TAlphaColor d) const;
    // Draws a value cell on screen by its column's layout; a group row draws its band first.
    void DrawScreenCell(QPainter &painter, const QRectF &rect, const TIntTableColumn *column,
                        int row, TAlphaColor d, const QFont &font) const;
    // Draws a cell of a printed or shared page (row -1: the header row).
    void DrawPageCell(QPainter &painter, const QRectF &rect, const TIntTableColumn *column,
                      int row) const;

    // Desktop layout and active only: prints on the printer (after the print dialog when
    // asked to), in the table's orientation.
    void Print(bool dialog) override;
    void PrintPages(TPrintJob &job) override;
    // The table as a JPEG picture (desktop) or on the clipboard (phone).
    void Share();
    // The picture Share makes; null (with the message shown) when it cannot be made.
    QImage SharePicture();

    // The user's arrangement of the columns in the worksheet's view settings file: nothing
    // unless LoadSaveSettings is set. Loading disconnects the table.
    void LoadSettings(TRegistryIni &ini) override;
    void SaveSettings(TRegistryIni &ini) override;
    // The view settings section of a column.
    QString ColumnSection(const TIntTableColumn *column) const;
    TIntTableColumn *Column(int index) const;
    // The first column whose FieldCaption equals the name (trimmed, any case); null when none.
    TIntTableColumn *FindColumn(const QString &givenField) const;

    // The value the cell shows: empty for none; a Double for a number column, the text of the
    // value for every other column.
    TVariant CellValue(int column, int row) const;
    TVariant CellValue(const TIntTableColumn *column, int givenRow) const;
    // The cell's text: numbers through the column's format mask.
    QString CellText(int column, int row) const;
    QString CellText(const TIntTableColumn *column, int row) const;
    bool IsGroupRow(int row) const;
    // The user dragged the column to this width.
    void UserResizeColumn(int givenColumn, double width);

    // The FieldCaption of every column of the given kinds (all kinds for an empty list).
    void DirectFields(const TFieldKindArray &kinds, QStringList &list) const;
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;
    // The value of the column captioned field in result record record.
    TVariant DirectRecord(const QString &field, int record) const;
    TVariant DirectRecordCount() const;
    // The columns that do not keep their division follow the given one.
    void ChangeDivision(TDivision division) override;
    // The first dimension column shows the dimension (field and caption); an active table asks
    // again. Later dimension columns keep theirs.
    void ChangeDimension(const QString &dimension) override;

    const TCommandView &View() const { return FView; }

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    // The options of a new table.
    static TGridOptions NewOptions()
    {
        return TGridOptions(ColumnResize | ColumnMove | ColLines | RowLines | Tabs | Header |
                            HeaderClick);
    }
    // Shows the options in a grid widget (alternating rows, lines, header, column resizing);
    // also the sparkline grid's.
    static void ApplyGridOptions(TTableGrid *grid, TGridOptions options);
    QString IntOptions() const;
    bool Active() const override { return FActive; }
    void SetActive(bool value) override { TGridObject::SetActive(value); }
    TIntFilterCollection *FilterNames() const override { return FFilters; }
    QList<TIntGroupCollection *> FilterGroups() const override;
    QStringList VisualScript() const override { return FVisualScript; }
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int givenValue);
    bool ColumnAutoWidth() const override { return FColumnAutoWidth; }
    QStringList ViewFilter() const { return FViewFilter; }
    void SetViewFilter(const QStringList &value) { FViewFilter = value; }
    // While set, refreshing the view does nothing (several columns change their sort at once).
    bool UpdateFlag() const { return FUpdate; }
    void SetUpdateFlag(bool value) { FUpdate = value; }

    void SetMessenger(const TMessenger &messenger) override;
    // Every column takes what it lacks (NormaliseLoaded of the column), then the automatic
    // widths are computed.
    void NormaliseLoaded() override;

    // What the columns ask of the table.
    bool ColumnsLoading() const override { return FReading; }
    bool ColumnsActive() const override { return FActive; }
    void SetColumnsActive(bool active) override { SetActive(active); }
    void RepaintColumns() override;
    QStringList &ColumnsVisualScript() override { return FVisualScript; }
    void ColumnResized(TIntTableColumn *column) override;

    // What fitting the columns to the width asks of the grid.
    int GridColumnCount() const override;
    void SetGridColumnResize(bool resize) override;

    // What the grid asks of the table while it paints.
    int SourceRowCount() const override;
    bool SourceGroupRow(int row) const override { return IsGroupRow(row); }
    TGridCell SourceCell(int column, int row) const override;
    void SourceResizeColumn(int column, double width) override { UserResizeColumn(column, width); }
    void SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                        const QColor &text, const QFont &font) const override;
    void SourceDrawHeader(QPainter &painter, const QRectF &rect, int column, const QColor &text,
                          const QFont &font) const override;
    bool SourceCellEditable(int column, int row) const override
    {
        return CellEditable(column, row);
    }
    QString SourceEditText(int column, int row) const override;
    void SourceEnterValue(int column, int row, const QString &text) override;
    void SourceHeaderClick(int column) override;
    bool SourceColumnMove() const override { return FOptions.testFlag(ColumnMove); }
    void SourceMoveColumn(int column, int to) override { MoveColumn(column, to); }
    void SourceSelectionChanged(int row) override;

protected:
    TGridColumn *GridColumnAt(int index) const override { return Column(index); }
    void InvalidateColumns() override { FColumns.Invalidate(); }
    void AdoptColumn(QObject *child) override;
    QList<int> DropDatabaseKinds() const override;
    void DropItem(const TDragItem &item) override;
    QString ScreenCellText(int column, int row) const override;
    void MeasureNumbers(const QList<int> &columns, const QFont &font,
                        TNumberWidths &widths) const override;

private:
    TCommandView FView;
    TGridOptions FOptions = NewOptions();
    int FMaxRecords = 20000;
    QStringList FViewFilter;

    bool FUpdate = false;
    TGridColumns<TIntTableColumn> FColumns{this};

    // Empties the grid, the command and the view.
    void ClearAll();
    void BuildRequest(QStringList &lines) const;
    // Binds every result field to the column that asked for it.
    void Bind();
    void RestorePosition(int topRow, int givenSelected);
    void ApplyOptions();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TIntTable::TGridOptions)

// The IntOptions of a record table.
QString TableIntOptions();
