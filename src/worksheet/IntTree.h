#pragma once

#include "Command.h"
#include "ComponentProperties.h"
#include "GridColumns.h"
#include "GridObject.h"
#include "IntControl.h"
#include "IntDataObject.h"
#include "IntFilterCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "IntTable.h"
#include "IntTreeColumn.h"
#include "Messenger.h"
#include "PrinterOrientation.h"
#include "TableGrid.h"
#include "UtilGroupCaption.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class TIntGridSpark;
class TPrintJob;
class QPainter;

// The order in which rows of the given levels are shown with their sums below their items:
// every row follows all rows of its subtree, siblings keep their order. Rows of a level below
// 1 belong to no subtree and come last, in their order. Runs in one pass whatever the levels.
QList<int> SumsBottomOrder(const QList<int> &levels);

// The tree of a worksheet: one fixed caption column lists the nodes of a hierarchy of a
// dimension, indented by level, and each further column shows one figure per node. It asks the
// server with one "CONSOLIDATE TREE" request built from its own properties, its columns, its
// visual script and the filters it obeys; nodes are not opened or closed on the client, the
// request's level decides how deep the rows go.
class TIntTree : public TGridObject,
                 public IMessengerReceiver,
                 public IIntTableColumnHost,
                 public ILoadedObject,
                 public IViewSettings,
                 public ICustomizeObject,
                 public IDrilldownObject,
                 public IInputObject,
                 public ITextObject,
                 public IShareObject,
                 public ITreeReferenceObject,
                 public IInputTree
{
    Q_OBJECT
    Q_INTERFACES(IIntTableColumnHost IIntDataObject)
    Q_PROPERTY(TIntTable::TGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Default.Options",
                "[ColumnResize, ColumnMove, ColLines, RowLines, Tabs, Header, HeaderClick]")
    Q_PROPERTY(double RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("Default.RowHeight", "24")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("Default.ReadOnly", "False")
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
    Q_PROPERTY(QString Tree READ Tree WRITE SetTree)
    Q_PROPERTY(QString Subtree READ Subtree WRITE SetSubtree)
    Q_PROPERTY(bool SubtreeExpand READ SubtreeExpand WRITE SetSubtreeExpand)
    Q_PROPERTY(QString Dimension READ Dimension)
    Q_PROPERTY(int Level READ Level WRITE SetLevel)
    Q_CLASSINFO("Default.Level", "0")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "False")
    Q_PROPERTY(bool Indent READ Indent WRITE SetIndent)
    Q_CLASSINFO("Default.Indent", "True")
    Q_PROPERTY(bool Invisibles READ Invisibles WRITE SetInvisibles)
    Q_CLASSINFO("Default.Invisibles", "False")
    Q_PROPERTY(bool ItemFactor READ ItemFactor WRITE SetItemFactor)
    Q_CLASSINFO("Default.ItemFactor", "False")
    Q_PROPERTY(bool SumsBold READ SumsBold WRITE SetSumsBold)
    Q_CLASSINFO("Default.SumsBold", "True")
    Q_PROPERTY(bool SumsBottom READ SumsBottom WRITE SetSumsBottom)
    Q_CLASSINFO("Default.SumsBottom", "False")
    Q_PROPERTY(bool KpisItalic READ KpisItalic WRITE SetKpisItalic)
    Q_CLASSINFO("Default.KpisItalic", "True")
    Q_PROPERTY(bool SumsOnly READ SumsOnly WRITE SetSumsOnly)
    Q_CLASSINFO("Default.SumsOnly", "False")
    Q_PROPERTY(bool TopFromFilter READ TopFromFilter WRITE SetTopFromFilter)
    Q_CLASSINFO("Default.TopFromFilter", "False")
    Q_PROPERTY(TIntFilterCollection *Filters READ Filters)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(bool ColumnAutoWidth READ ColumnAutoWidth WRITE SetColumnAutoWidth)
    Q_CLASSINFO("Default.ColumnAutoWidth", "False")
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)
    Q_PROPERTY(QString DrilldownFilter READ DrilldownFilter WRITE SetDrilldownFilter)
    Q_PROPERTY(bool AppDrilldown READ AppDrilldown WRITE SetAppDrilldown)
    Q_CLASSINFO("Default.AppDrilldown", "False")
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "True")
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(QString PrinterCaption READ PrinterCaption WRITE SetPrinterCaption)
    Q_PROPERTY(PrinterEnums::TPrinterOrientation PrinterOrientation READ PrinterOrientation WRITE
                   SetPrinterOrientation)
    Q_CLASSINFO("Default.PrinterOrientation", "poLandscape")

public:
    using TGridOptions = TIntTable::TGridOptions;

    explicit TIntTree(QWidget *parent = nullptr);
    ~TIntTree() override;

    // A tree just placed by the designer: fills its place, alternating rows, whole-row
    // selection, and one fixed caption column.
    void Init();
    // The dialogs that complete a tree the designer has just placed: table, tree, then fields;
    // with defaultFilter the worksheet's filters of the table are added before the fields.
    // False at the first dialog that is not confirmed.
    bool AfterDrop(bool defaultFilter);
    // Design mode, desktop: the tree's content editor.
    void OpenEditor() override;
    // Runs the query whether or not the tree is active.
    void Connect() override;
    void Disconnect() override;
    void CheckConnect() override { TGridObject::CheckConnect(); }
    void SetTreeSubtree(const QString &givenTree, const QString &givenSubtree);
    void UpdateColumnAutoWidth() override { TGridObject::UpdateColumnAutoWidth(); }

    // The tree's columns in grid order (its column children).
    QList<TIntTreeColumn *> Columns() const;
    TIntTreeColumn *Column(int index) const;
    int ColumnIndex(const TIntTreeColumn *column) const;
    // Moves the column to the grid position (clamped to the columns); its neighbours shift.
    void SetColumnIndex(TIntTreeColumn *column, int index);
    // The first column whose FieldCaption equals the caption (trimmed, any case); null when none.
    TIntTreeColumn *FindColumn(const QString &fieldCaption) const;

    // Designer edits; each flags the worksheet as modified.
    TIntTreeColumn *AddColumn(TFieldKind kind, TFieldCalc calc, const QString &field,
                              const QString &caption = QString());
    TIntTreeColumn *CopyColumn(TIntTreeColumn *old, const QString &caption);
    void DeleteColumn(int index);
    // Null when the name is listed already (any case).
    TIntFilterItem *AddFilter(const QString &name);
    void DeleteFilter(int index);

    // The tree filter named in Filters whose first selected entry is a sum ("Sum:" node) of
    // this tree, with that node; none unless TopFromFilter is set.
    QObject *FindSameFilter(QString &treeSum) const;

    // User operations.
    void Drilldown() override;
    void CopyDrilldownName(QStringList &list, const QString &color) const;
    void OpenInput() override;
    void OpenText(const QString &fieldCaption) override;
    void Customize() override;
    void TreeReference(QObject *sender) override;
    void ChangeDivision(TDivision division) override;

    // Desktop layout and active only: prints on the printer (after the print dialog when
    // asked to), in the tree's orientation.
    void Print(bool dialog) override;
    void PrintPages(TPrintJob &job) override;
    // The picture Share exports; null (with the message shown) when it cannot be made.
    QImage SharePicture();
    void ShareObject() override;

    // The user's view of the tree in the worksheet's view settings file (level, column order,
    // visibility and widths); nothing unless LoadSaveSettings is set. Loading disconnects.
    void LoadSettings(TRegistryIni &ini) override;
    void SaveSettings(TRegistryIni &ini) override;
    QString SettingsSection() const;
    QString ColumnSection(const TIntTreeColumn *column) const;

    // Binds the reply that Command() holds to the columns (after a request, or a reply read by
    // hand), orders the sums below their items with SumsBottom and shows its rows.
    void Bind();

    // Rows and cells. A row is a record of the reply; with SumsBottom the records were put in
    // the order shown (sums below their items) when the reply was bound. -1 for a row beyond
    // the reply and for every row of a reply of another size, read again without binding.
    int RecordOf(int row) const;
    // The record of the row for writing or presetting input: -1, with the message "Invalid
    // row." shown, when the row lies beyond the reply or the reply no longer holds the records
    // the rows were ordered by (it was read again without being bound).
    int InputRecordOf(int row) const;
    // Whether the user may type into the cell: not read-only, the grid's Editing option, an enabled
    // number or text column that is not the caption column, and a row the column writes (a "Sum"
    // row only with SumEditing).
    bool CellEditable(int column, int row) const;
    // Empty for none; a Double for a number column, text for any other.
    TVariant CellValue(const TIntTreeColumn *column, int row) const;
    TVariant CellValue(int column, int row) const;
    // The text shown: numbers through the format, the caption of a node, indented by level.
    QString CellText(const TIntTreeColumn *column, const TVariant &value, int row) const;
    // The row's level (field 0); 0 when it has none.
    int RowLevel(int row) const;
    // A sum row ("Sum", not while SumsOnly) and a key-figure row ("Sum/Kpi").
    bool IsSumRow(int row) const;
    bool IsKpiRow(int row) const;
    // The font of a text cell: bold on sum rows (SumsBold), italic on key-figure rows.
    QFont RowFont(const QFont &font, int row) const;
    void LoadSpark(TIntGridSpark &spark, const TIntTreeColumn *column, int row,
                   TAlphaColor d) const;
    void DrawScreenCell(QPainter &painter, const QRectF &rect, const TIntTreeColumn *column,
                        int row, TAlphaColor d, const QFont &font) const;
    void DrawPageCell(QPainter &painter, const QRectF &rect, const TIntTreeColumn *column,
                      int row) const;

    // Direct values for tiles, waterfalls and direct links.
    void DirectFields(const TFieldKindArray &kinds, QStringList &list) const;
    TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                         bool useName) const override;
    TVariant DirectRecord(const QString &field, int record) const;
    TVariant DirectRecordCount() const;

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    QString IntOptions() const;
    QString Tree() const { return FTree; }
    void SetTree(const QString &givenValue);
    QString Subtree() const { return FSubtree; }
    void SetSubtree(const QString &givenValue);
    bool SubtreeExpand() const { return FSubtreeExpand; }
    void SetSubtreeExpand(bool value);
    // The part of Tree before its first "=".
    QString Dimension() const;
    int Level() const { return FLevel; }
    void SetLevel(int value);
    bool Indent() const { return FIndent; }
    void SetIndent(bool value);
    bool Invisibles() const { return FInvisibles; }
    void SetInvisibles(bool value);
    bool ItemFactor() const { return FItemFactor; }
    void SetItemFactor(bool value);
    bool SumsBold() const { return FSumsBold; }
    void SetSumsBold(bool value);
    bool SumsBottom() const { return FSumsBottom; }
    void SetSumsBottom(bool value);
    bool KpisItalic() const { return FKpisItalic; }
    void SetKpisItalic(bool value);
    bool SumsOnly() const { return FSumsOnly; }
    void SetSumsOnly(bool value);
    bool TopFromFilter() const { return FTopFromFilter; }
    void SetTopFromFilter(bool value);
    bool ColumnAutoWidth() const override { return FColumnAutoWidth; }
    QString DrilldownFilter() const { return FDrilldownFilter; }
    void SetDrilldownFilter(const QString &value) { FDrilldownFilter = value.trimmed(); }

    void SetMessenger(const TMessenger &messenger) override;
    void NormaliseLoaded() override;

    // What the columns ask of the tree.
    bool ColumnsLoading() const override { return FReading; }
    bool ColumnsActive() const override { return FActive; }
    void SetColumnsActive(bool active) override { SetActive(active); }
    void UpdateView() override { RepaintColumns(); }
    void RepaintColumns() override;
    QStringList &ColumnsVisualScript() override { return FVisualScript; }
    void ColumnResized(TIntTableColumn *) override;

    // What fitting the columns to the width asks of the grid.
    int GridColumnCount() const override;
    void SetGridColumnResize(bool resize) override;

    // What the grid asks of the tree while it paints.
    int SourceRowCount() const override;
    bool SourceGroupRow(int) const override { return false; }
    TGridCell SourceCell(int column, int row) const override;
    void SourceResizeColumn(int column, double width) override;
    void SourceDrawCell(QPainter &painter, const QRectF &rect, int column, int row,
                        const QColor &text, const QFont &font) const override;
    void SourceDrawHeader(QPainter &painter, const QRectF &rect, int column, const QColor &text,
                          const QFont &font) const override;
    void SourceSelectionChanged(int row) override;
    bool SourceCellEditable(int column, int row) const override
    {
        return CellEditable(column, row);
    }
    QString SourceEditText(int column, int row) const override;
    void SourceEnterValue(int column, int row, const QString &text) override;

    // What write-back needs of the tree.
    QString InputTreeReference() const override;
    QString InputTable() const override;
    QString InputSubtable() const override;
    int InputColumnCount() const override;
    bool InputColumn(int column, TInputColumn &result) const override;
    TCommandTable &InputResult() override;
    const TIntFilterCollection &InputFilters() const override;

protected:
    TGridColumn *GridColumnAt(int index) const override { return Column(index); }
    void InvalidateColumns() override { FColumns.Invalidate(); }
    void AdoptColumn(QObject *child) override;
    QList<int> DropDatabaseKinds() const override;
    // A database item adds a column or sets the table or tree; a filter joins Filters.
    void DropItem(const TDragItem &item) override;
    QString ScreenCellText(int column, int row) const override;
    QFont ScreenRowFont(const QFont &font, int row) const override { return RowFont(font, row); }

private:
    // The first reply fields of a tree: level, kind, node; the value columns follow.
    static constexpr int LevelField = 0;
    static constexpr int KindField = 1;
    static constexpr int NodeField = 2;
    static constexpr int FirstValueField = 3;

    TGridOptions FOptions = TIntTable::NewOptions();
    QString FTree;
    QString FSubtree;
    bool FSubtreeExpand = false;
    int FLevel = 0;
    bool FIndent = true;
    bool FInvisibles = false;
    bool FItemFactor = false;
    bool FSumsBold = true;
    bool FSumsBottom = false;
    bool FKpisItalic = true;
    bool FSumsOnly = false;
    bool FTopFromFilter = false;
    QString FDrilldownFilter;

    TGridColumns<TIntTreeColumn> FColumns{this};
    // The levels of the records (in the order shown) and their number when the reply was bound:
    // a reply read again without binding no longer fits the rows.
    QList<int> FBoundLevels;
    int FBoundRecords = 0;
    // Reply fields looked up once per reply.
    int FKindField = -1;
    int FItemField = -1;

    void ClearAll();
    bool Query();
    void BuildHeaderLines(QStringList &lines, const QString &treeSum) const;
    void BuildColumnLines(QStringList &lines);
    void RestorePosition(int topRow, int givenSelected);
    void ApplyOptions();
    bool SameWorksheet(QObject *sender) const;
    // The text of a reply field of the row's record; empty without it.
    QString RecordText(int field, int row) const;
    // The levels of the reply's records in their order; empty without a "TreeLevel" field.
    QList<int> ReplyLevels() const;
    // Whether the reply still holds the records the rows were bound to.
    bool ReplyBound() const;
};

// The IntOptions of a tree.
QString TreeIntOptions();
