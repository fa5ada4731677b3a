#pragma once

#include "CellDrawing.h"
#include "Command.h"
#include "ComponentProperties.h"
#include "GridColumns.h"
#include "GridObject.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntSparkCollection.h"
#include "IntSparkColumn.h"
#include "IntSparkData.h"
#include "IntTable.h"
#include "Messenger.h"
#include "PrinterOrientation.h"
#include "TableGrid.h"
#include "UtilColor.h"
#include "UtilGroupCaption.h"

#include <QPointer>
#include <QStringList>

class TIntSpark;
class TPrintJob;
class TRegistryIni;
class QPainter;

// The forms a sparkline grid opens, which live in higher libraries and register themselves at
// start-up: the column settings dialog (dialogs), the pickers of a newly placed grid and its
// content editor (editors). Without a registration the grid opens nothing (and a picker counts
// as cancelled).
class ISparkColumnsDialog
{
public:
    virtual ~ISparkColumnsDialog() = default;
    // "Customize": modal on the desktop, a page on the phone.
    virtual void OpenSparkColumns(TIntSpark *spark) = 0;
};
void SetSparkColumnsDialog(ISparkColumnsDialog *dialog);
ISparkColumnsDialog *SparkColumnsDialog();

class ISparkEditors
{
public:
    virtual ~ISparkEditors() = default;
    // The table picker (modal): writes the grid's table; true when confirmed.
    virtual bool EditSparkTable(TIntSpark *spark) = 0;
    // The field picker (modal): adds the chosen fields through AddColumnOrValue; true when
    // confirmed.
    virtual bool EditSparkFields(TIntSpark *spark) = 0;
    // The grid's content editor (not modal, one per grid).
    virtual void OpenSparkEditor(TIntSpark *spark) = 0;
};
void SetSparkEditors(ISparkEditors *editors);
ISparkEditors *SparkEditors();

// The sparkline grid of a worksheet: one row per combination of the items of its dimension
// columns, and in its chart column a small chart per row of its value series over the items of
// the chart dimension. It asks the server for one consolidated record set and folds it into its
// matrix (Data).
class TIntSpark : public TGridObject,
                  public IMessengerReceiver,
                  public ILoadedObject,
                  public IViewSettings,
                  public ICustomizeObject,
                  public IDrilldownObject,
                  public IDimensionObject,
                  public ISparkDimensionObject,
                  public IShareObject,
                  public ITemplateObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject)
    Q_PROPERTY(TIntTable::TGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Default.Options",
                "[ColumnResize, ColumnMove, ColLines, RowLines, Tabs, Header, HeaderClick]")
    Q_PROPERTY(double RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("Default.RowHeight", "24")
    Q_PROPERTY(TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(int RowCount READ RowCount STORED false)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tablecalculation READ Tablecalculation WRITE SetTablecalculation)
    Q_PROPERTY(CellDrawingEnums::TSparkLayout Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("Default.Layout", "slBars")
    Q_PROPERTY(TIntSparkCollection *Values READ Values)
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "10000")
    Q_PROPERTY(ColorEnums::TColorSchema ColorSchema READ ColorSchema WRITE SetColorSchema)
    Q_CLASSINFO("Default.ColorSchema", "csColorful1")
    Q_PROPERTY(bool ColumnAutoWidth READ ColumnAutoWidth WRITE SetColumnAutoWidth)
    Q_CLASSINFO("Default.ColumnAutoWidth", "False")
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)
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

public:
    using TGridOptions = TIntTable::TGridOptions;

    explicit TIntSpark(QWidget *parent = nullptr);
    ~TIntSpark() override;

    // A grid just placed by the designer: fills its place, shares the width among its columns,
    // alternating rows, whole-row selection, rows 100 high.
    void Init();
    // Runs the query whether or not the grid is active.
    void Connect() override;
    // An active grid drops its reply; otherwise nothing.
    void Disconnect() override;
    // Fits the columns when ColumnAutoWidth is set (not while read), else shows them anew.
    void UpdateColumnAutoWidth() override { TGridObject::UpdateColumnAutoWidth(); }
    // Colour number index of the grid's scheme: the default colour of the series there.
    TAlphaColor DefaultColor(int index) const;
    // Whether the grid's worksheet is being read.
    bool Reading() const { return FReading; }
    void Repaint();

    // The grid's columns in grid order (its column children).
    QList<TIntSparkColumn *> Columns() const;
    TIntSparkColumn *Column(int index) const;
    int ColumnIndex(const TIntSparkColumn *column) const;
    // Moves the column to the grid position (clamped to the columns).
    void SetColumnIndex(TIntSparkColumn *column, int index);
    TIntSparkData *Data() const { return FData; }

    // Designer operations.
    TIntSparkColumn *AddColumn(const QString &field, const QString &caption);
    void AddColumnOrValue(TFieldKind kind, const QString &field, const QString &caption);
    void DeleteColumn(int index);
    TIntSparkItem *AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                            const QString &caption);
    TIntSparkItem *CopyValue(TIntSparkItem *old, const QString &caption);
    void DeleteValue(int index);
    // The new entry; null when the grid already obeys the filter.
    TIntFilterItem *AddFilter(const QString &name);
    void DeleteFilter(int index);
    // The first column on a date or time dimension becomes the chart column, 240 wide and last.
    void InitChartColumn();
    // After the designer placed the grid: table picker, field picker, chart column, query.
    // False when a picker was cancelled (the designer then removes the grid).
    bool AfterDrop(bool defaultFilter);
    void ChangeDimension(const QString &dimension) override;
    void ChangeSparkDimension(const QString &dimension) override;
    void ChangeDivision(TDivision division) override;
    void LoadTemplate() override;
    // The grid takes a database-panel item or a filter dropped on it; false for anything else.
    bool DropItem(int kind, const QString &name, const QString &parentName);
    bool DropFilter(QObject *filter);

    // User operations.
    void Drilldown() override;
    // Each column's drill-down filter as an overview link.
    void CopyDrilldownNames(QStringList &list, const QString &color) const;
    void Customize() override;
    void OpenEditor() override;
    void Print(bool dialog) override;
    void PrintPages(TPrintJob &job) override;
    void ShareObject() override { Share(); }
    void Share();
    // The picture Share makes; null (with the message shown) when it cannot be made.
    QImage SharePicture();
    void LoadSettings(TRegistryIni &ini) override;
    void SaveSettings(TRegistryIni &ini) override;
    QString ColumnSection(const TIntSparkColumn *column) const;

    // The grid rows.
    // The text a data cell shows (the caption of the row's item) and the grid's value for it
    // (the full item); empty for the chart column and outside the rows.
    QString CellText(int column, int row) const;
    QString CellValue(int column, int row) const;
    // Draws a cell of a printed or shared page (row -1: the header row).
    void DrawPageCell(QPainter &painter, const QRectF &rect, const TIntSparkColumn *column,
                      int row) const;

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    QString IntOptions() const;
    TSparkLayout Layout() const { return FLayout; }
    void SetLayout(TSparkLayout value);
    TIntSparkCollection *Values() const { return FValues; }
    // Stores the script without a query (a series renamed its group).
    void StoreVisualScript(const QStringList &value) { FVisualScript = value; }
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int givenValue);
    TColorSchema ColorSchema() const { return FColorSchema; }
    void SetColorSchema(TColorSchema value);

    void SetMessenger(const TMessenger &messenger) override;
    void NormaliseLoaded() override;
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;

    // What fitting the columns to the width asks of the grid.
    int GridColumnCount() const override { return static_cast<int>(Columns().size()); }
    void SetGridColumnResize(bool resize) override;

    // What the grid asks of the sparkline grid while it paints.
    int SourceRowCount() const override;
    bool SourceGroupRow(int) const override { return false; }
    TGridCell SourceCell(int column, int row) const override;
    void SourceResizeColumn(int column, double width) override;
    void SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                        const QColor &text, const QFont &font) const override;
    void SourceDrawHeader(QPainter &painter, const QRectF &rect, int column, const QColor &text,
                          const QFont &font) const override;

protected:
    TGridColumn *GridColumnAt(int index) const override { return Column(index); }
    void InvalidateColumns() override { FColumns.Invalidate(); }
    QList<int> DropDatabaseKinds() const override;
    void DropItem(const TDragItem &item) override;
    QString ScreenCellText(int column, int row) const override;
    void FitToWidth() override;

private:
    TIntSparkData *FData = nullptr;         // owned as Qt child
    TIntSparkCollection *FValues = nullptr; // owned as Qt child
    TGridOptions FOptions = TIntTable::NewOptions();
    TSparkLayout FLayout = slBars;
    int FMaxRecords = 20000;
    TColorSchema FColorSchema = csColorful1;
    TGridColumns<TIntSparkColumn> FColumns{this};

    // Empties the grid's rows, the command and the matrix.
    void ClearAll();
    void BuildRequest(QStringList &lines);
    void Bind();
    void RestorePosition(int topRow, int givenSelected);
    void ApplyOptions();
    void SelectionChanged();
    bool SameWorksheet(QObject *sender);
    bool NamesFilter(const QString &name) const;
    // Changes the field of the first (chart or other) column, re-querying an active grid.
    void ChangeColumnField(bool chart, const QString &dimension);
    template<typename T>
    void Change(T &field, const T &value);
};

// The IntOptions of a sparkline grid.
QString SparkIntOptions();
