/*
 * Builds a request text from a tree's table, dimension tree, options, columns and filters, runs it
 * and shows the returned records as rows of a grid. Connect drives this: it empties the old state,
 * lets Query assemble and run the request, then puts the scroll position and selection back.
 * Setters and designer edits store the new value first and then call CheckConnect or Connect, so a
 * request is built from complete settings. Selecting a row can pass its node on to a filter of the
 * same worksheet, while messages from filters and the frame come back in as new requests. Dialogs,
 * editors and cell writing are reached through process-wide registered interfaces.
 */
#include "IntTree.h"

#include "DropClasses.h"
#include "InputDialogs.h"
#include "Language.h"
#include "ObjectChoosers.h"
#include "TreeCellOperations.h"
#include "UtilCommand.h"
#include "UtilComponents.h"
#include "UtilDataObject.h"
#include "UtilDataRequest.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>

using namespace Qt::StringLiterals;

namespace {

// These pointers are borrowed: nothing here deletes them, so a registered object must outlive its
// use or be replaced by registering null.
ITreeCellOperations *RegisteredCellOperations = nullptr;
ITreeSettingsDialog *RegisteredSettingsDialog = nullptr;

// Scope guard for BeginUpdate and EndUpdate, so that the pair stays balanced on every way out of a
// block. While the count is above zero SourceSelectionChanged ignores row changes, which keeps a
// rebuild from triggering a drilldown.
class TTreeUpdate
{
public:
    explicit TTreeUpdate(TIntTree *tree)
        : FTree(tree)
    {
        FTree->BeginUpdate();
    }
    ~TTreeUpdate() { FTree->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TTreeUpdate(const TTreeUpdate &) = delete;
    TTreeUpdate &operator=(const TTreeUpdate &) = delete;

private:
    TIntTree *FTree;
};

} // namespace

// Passing null brings the shared implementation back, because TreeCellOperations falls back to it.
void SetTreeCellOperations(ITreeCellOperations *operations)
{
    RegisteredCellOperations = operations;
}

namespace {

// Without a registration of its own a tree writes its cells through the shared write-back and
// opens the input and text dialogs the dialogs library registered.
class TSharedTreeCellOperations : public ITreeCellOperations
{
public:
    bool WriteTreeCell(TIntTree *tree, int column, int record, const QString &text) override
    {
        // The leading :: is needed: without it the name would resolve to this member, which takes
        // the same arguments, and the call would recurse without end.
        return ::WriteTreeCell(tree, column, record, text);
    }
    bool OpenTreeInput(TIntTree *tree, const QString &table, int record) override
    {
        // With no dialogs registered the result is false, which OpenInput treats like a dialog
        // that changed nothing.
        IInputDialogs *dialogs = InputDialogs();
        return dialogs && dialogs->OpenInput(tree, table, record);
    }
    bool OpenTreeText(TIntTree *tree, int column, int record, const QString &caption,
                      const QString &text, bool readOnly, QString &result) override
    {
        IInputDialogs *dialogs = InputDialogs();
        return dialogs && dialogs->OpenText(tree, column, record, caption, text, readOnly, result);
    }
};

} // namespace

// Does not return null, so OpenInput and OpenText use the result unchecked. The function-local
// static is built on the first call.
ITreeCellOperations *TreeCellOperations()
{
    static TSharedTreeCellOperations shared;
    return RegisteredCellOperations ? RegisteredCellOperations : &shared;
}

void SetTreeSettingsDialog(ITreeSettingsDialog *dialog)
{
    RegisteredSettingsDialog = dialog;
}

// Null until a dialog is registered; callers have to check.
ITreeSettingsDialog *TreeSettingsDialog()
{
    return RegisteredSettingsDialog;
}

namespace {
ITreeEditors *RegisteredTreeEditors = nullptr;
} // namespace

void SetTreeEditors(ITreeEditors *editors)
{
    RegisteredTreeEditors = editors;
}

ITreeEditors *TreeEditors()
{
    return RegisteredTreeEditors;
}

QString TreeIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,"
        "ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,"
        "ioLayout,ioObjectCustomize,ioObjectPrint,ioObjectLine,ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Tree

TIntTree::TIntTree(QWidget *parent)
    : TGridObject(parent)
{
    FNulls = false;
    // The grid has to exist before ApplyOptions, which hands FGrid on to receive the options.
    MakeGrid();
    ApplyOptions();
    connect(this, &QObject::objectNameChanged, this, &TIntTree::NameChanged);
}

TIntTree::~TIntTree()
{
    DestroyGrid();
}

QString TIntTree::IntOptions() const
{
    return TreeIntOptions();
}

void TIntTree::Init()
{
    SetAlign(Client);
    SetOptions(FOptions | TIntTable::AlternatingRowBackground | TIntTable::RowSelect);
    const QString caption = Ln(u"Tree"_s);
    auto *column = new TIntTreeColumn(this);
    column->setObjectName(UniqueComponentNameFrom(column, u"TreeColumn"_s));
    // Being fixed makes this the node column: BuildColumnLines gives it NodeField and sends only
    // its format, not a value request.
    column->SetFixed(true);
    column->Init(fkDimension, fcSum, caption, caption);
}

bool TIntTree::AfterDrop(bool defaultFilter)
{
    // The steps run in order and stop at the first one that fails: the table, then the tree, then
    // optionally the default filters, then the fields. Filters are assigned before the fields are
    // chosen, so they stay in place even when that last step returns false.
    if (!ChooseTable(this, FTable) || !ChooseTree(this))
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    return ChooseFields(this, FTable);
}

void TIntTree::SetOptions(TGridOptions value)
{
    if (value == FOptions)
        return;
    FOptions = value;
    ApplyOptions();
}

void TIntTree::ApplyOptions()
{
    TIntTable::ApplyGridOptions(FGrid, FOptions);
}

// Setter for a text that is part of the request. Trimming comes before the comparison, so setting
// " A " over "A" counts as no change and causes no new request.
#define KORVEL_TREE_TEXT_SETTER(Name, Field)                                                       \
    void TIntTree::Set##Name(const QString &givenValue)                                            \
    {                                                                                              \
        const QString value = givenValue.trimmed();                                                \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        CheckConnect();                                                                            \
    }

// The same for flags and numbers, which need no trimming. The field is stored before CheckConnect
// so that a request built there already reads the new value.
#define KORVEL_TREE_REQUEST_SETTER(Type, Name, Field)                                              \
    void TIntTree::Set##Name(Type value)                                                           \
    {                                                                                              \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        CheckConnect();                                                                            \
    }

KORVEL_TREE_TEXT_SETTER(Tree, FTree)
KORVEL_TREE_TEXT_SETTER(Subtree, FSubtree)
KORVEL_TREE_REQUEST_SETTER(bool, SubtreeExpand, FSubtreeExpand)
KORVEL_TREE_REQUEST_SETTER(int, Level, FLevel)
KORVEL_TREE_REQUEST_SETTER(bool, Indent, FIndent)
KORVEL_TREE_REQUEST_SETTER(bool, Invisibles, FInvisibles)
KORVEL_TREE_REQUEST_SETTER(bool, ItemFactor, FItemFactor)
KORVEL_TREE_REQUEST_SETTER(bool, SumsBottom, FSumsBottom)
KORVEL_TREE_REQUEST_SETTER(bool, SumsOnly, FSumsOnly)
KORVEL_TREE_REQUEST_SETTER(bool, TopFromFilter, FTopFromFilter)

#undef KORVEL_TREE_TEXT_SETTER
#undef KORVEL_TREE_REQUEST_SETTER

void TIntTree::SetSumsBold(bool value)
{
    if (value == FSumsBold)
        return;
    // Bold sums change only how cells are drawn, so a repaint is enough and the records are kept.
    FSumsBold = value;
    RepaintColumns();
}

void TIntTree::SetKpisItalic(bool value)
{
    if (value == FKpisItalic)
        return;
    FKpisItalic = value;
    RepaintColumns();
}

QString TIntTree::Dimension() const
{
    return KeyOf(FTree);
}

void TIntTree::SetTreeSubtree(const QString &givenTree, const QString &givenSubtree)
{
    const QString tree = givenTree.trimmed();
    const QString subtree = givenSubtree.trimmed();
    if (tree == FTree && subtree == FSubtree)
        return;
    // Both parts are stored before the single CheckConnect. Calling SetTree and SetSubtree in turn
    // could send a request in between that pairs the new tree with the old subtree.
    FTree = tree;
    FSubtree = subtree;
    CheckConnect();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Columns

QList<TIntTreeColumn *> TIntTree::Columns() const
{
    return FColumns.All();
}

TIntTreeColumn *TIntTree::Column(int index) const
{
    return FColumns.At(index);
}

QString TIntTree::InputTreeReference() const
{
    return FTree;
}

QString TIntTree::InputTable() const
{
    return FTable;
}

QString TIntTree::InputSubtable() const
{
    return FSubtable;
}

int TIntTree::InputColumnCount() const
{
    return static_cast<int>(Columns().size());
}

bool TIntTree::InputColumn(int column, TInputColumn &result) const
{
    const TIntTreeColumn *treeColumn = Column(column);
    if (!treeColumn)
        return false;
    // Copies the column's settings into the neutral form the input code reads. For an unknown
    // index the function has already returned false and left the result untouched.
    result.Kind = treeColumn->Kind();
    result.Field = treeColumn->Field();
    // The position given by the last BuildColumnLines; it is -1 for a column that requested
    // nothing.
    result.FieldIndex = treeColumn->FieldIndex;
    result.ItemEditing = treeColumn->ItemEditing();
    result.SumEditing = treeColumn->SumEditing();
    result.DateOffset = treeColumn->DateOffset();
    result.Groups = treeColumn->Groups();
    result.Fixed = treeColumn->Fixed();
    return true;
}

TCommandTable &TIntTree::InputResult()
{
    return FCommand.Table();
}

const TIntFilterCollection &TIntTree::InputFilters() const
{
    return *FFilters;
}

int TIntTree::ColumnIndex(const TIntTreeColumn *column) const
{
    return FColumns.IndexOf(column);
}

void TIntTree::SetColumnIndex(TIntTreeColumn *column, int index)
{
    FColumns.Move(column, index);
}

TIntTreeColumn *TIntTree::FindColumn(const QString &fieldCaption) const
{
    return FColumns.FindCaption(fieldCaption);
}

void TIntTree::AdoptColumn(QObject *child)
{
    auto *column = qobject_cast<TIntTreeColumn *>(child);
    // The cast gives null for children of other classes, and also for a column whose own
    // constructor has not run yet. The second test avoids setting the same tree again.
    if (column && column->Tree() != this)
        column->SetTree(this);
}

void TIntTree::RepaintColumns()
{
    // A column's format or look may have changed what its cells write.
    NumbersChanged();
    if (FGrid)
        FGrid->update();
}

void TIntTree::ColumnResized(TIntTableColumn *)
{
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

int TIntTree::GridColumnCount() const
{
    return static_cast<int>(Columns().size());
}

void TIntTree::SetGridColumnResize(bool resize)
{
    TGridOptions options = FOptions;
    // Going through SetOptions keeps FOptions and the grid in step and does nothing when the flag
    // already has this value.
    options.setFlag(TIntTable::ColumnResize, resize);
    SetOptions(options);
}

void TIntTree::SourceResizeColumn(int column, double width)
{
    if (TIntTreeColumn *each = Column(column))
        each->UserResize(width);
}

// ---------------------------------------------------------------------------------------------
// Designer edits

TIntTreeColumn *TIntTree::AddColumn(TFieldKind kind, TFieldCalc calc, const QString &field,
                                    const QString &caption)
{
    // Remembered here because Disconnect sets FActive to false. A tree that was inactive stays so
    // after the column is added.
    const bool active = FActive;
    Disconnect();
    auto *column = new TIntTreeColumn(this);
    column->setObjectName(UniqueComponentNameFrom(column, u"TreeColumn"_s));
    column->Init(kind, calc, field, caption);
    UpdateColumnAutoWidth();
    if (active)
        Connect();
    DesignAddModified();
    return column;
}

TIntTreeColumn *TIntTree::CopyColumn(TIntTreeColumn *old, const QString &caption)
{
    if (!old)
        return nullptr;
    const bool active = FActive;
    Disconnect();
    auto *column = new TIntTreeColumn(this);
    column->setObjectName(UniqueComponentNameFrom(column, u"TreeColumn"_s));
    column->SetUid(NewGuidName());
    column->Assign(old);
    // Set after Assign, so that the copy ends up with the given caption whatever Assign took over
    // from the old column.
    column->SetFieldCaption(caption);
    // Visual rules are grouped by field caption, so the copy needs its own group under the new
    // caption.
    CopyVisualGroup(FVisualScript, old->FieldCaption(), caption);
    if (active)
        Connect();
    UpdateColumnAutoWidth();
    DesignAddModified();
    return column;
}

void TIntTree::DeleteColumn(int index)
{
    TIntTreeColumn *column = Column(index);
    if (!column)
        return;
    {
        // The rows go before the column does, so the grid has no cells left that would read
        // through a deleted column. ClearAll leaves FActive alone, unlike Disconnect, so the later
        // CheckConnect can still tell whether the tree was active.
        TTreeUpdate update(this);
        ClearAll();
    }
    column->SetVisible(true);
    // Has to come before the delete, as the caption is read from the column.
    RemoveVisualGroup(FVisualScript, column->FieldCaption());
    delete column;
    CheckConnect();
    UpdateColumnAutoWidth();
    DesignAddModified();
}

TIntFilterItem *TIntTree::AddFilter(const QString &name)
{
    // Filter names are unique within a tree; a duplicate gives null and changes nothing.
    if (FFilters->FindName(name) != -1)
        return nullptr;
    TIntFilterItem *item = FFilters->Add();
    item->CreateName(name);
    CheckConnect();
    DesignAddModified();
    return item;
}

void TIntTree::DeleteFilter(int index)
{
    if (index < 0 || index >= FFilters->Count())
        return;
    FFilters->Delete(index);
    CheckConnect();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Query

void TIntTree::ClearAll()
{
    // Deselects first, while the rows still exist, and resets the grid last, when the data behind
    // it is already empty.
    if (Selected() >= 0)
        SelectRow(-1);
    FCommand.Clear();
    FBoundLevels.clear();
    FBoundRecords = 0;
    // With both fields at -1 Drilldown cannot read a node from records that are gone.
    FKindField = -1;
    FItemField = -1;
    FGrid->ResetRows();
}

QObject *TIntTree::FindSameFilter(QString &treeSum) const
{
    treeSum.clear();
    // Only with this option does a tree filter set the top of the tree; otherwise treeSum stays
    // empty and the TREE line names the whole tree.
    if (!FTopFromFilter)
        return nullptr;
    QObject *worksheet = WorksheetOf(const_cast<TIntTree *>(this));
    if (!worksheet)
        return nullptr;
    const QString tree = FTree.trimmed().toUpper();
    for (int i = 0; i < FFilters->Count(); ++i) {
        QObject *component = FindWorksheetComponent(worksheet, FFilters->Items(i)->Name());
        // A tree filter of the tree's own dimension and tree: its reference names both.
        auto *filter = qobject_cast<IDrilldownFilter *>(component);
        if (!filter || !component->inherits("TIntTreeFilter"))
            continue;
        const QStringList items = filter->DrilldownItems();
        if (items.isEmpty() || filter->DrilldownReference().trimmed().toUpper() != tree)
            continue;
        // Only the first selected item counts, and it must be a sum. For example, "Sum:Europe="
        // loses its four-character prefix to become "Europe=", and its key "Europe" becomes
        // treeSum. A first item of another kind makes the loop try the next filter.
        QString first = items.constFirst();
        if (!first.startsWith(u"Sum:"_s, Qt::CaseInsensitive))
            continue;
        first.remove(first.indexOf(u"Sum:"_s, 0, Qt::CaseInsensitive), 4);
        treeSum = KeyOf(first);
        return component;
    }
    return nullptr;
}

void TIntTree::BuildHeaderLines(QStringList &lines, const QString &treeSum) const
{
    QString dimension;
    QString tree;
    SplitKeyValue(FTree, dimension, tree);
    lines.append(u"CONSOLIDATE TREE"_s);
    lines.append(u"TABLE=" + Bracketed(FTable));
    if (!FSubtable.isEmpty())
        lines.append(u"SUBTABLE=" + Bracketed(FSubtable));
    if (!FTablecalculation.isEmpty())
        lines.append(u"TABLECALCULATION=" + Bracketed(FTablecalculation));
    // For FTree "Region=World" and treeSum "Europe" the line joins the bracketed Region, World and
    // Europe with dots. The third part is left out when no filter supplies a sum.
    QString treeLine = u"TREE=" + Bracketed(dimension) + u'.' + Bracketed(tree);
    if (!treeSum.isEmpty())
        treeLine += u'.' + Bracketed(treeSum);
    lines.append(treeLine);
    if (!FSubtree.isEmpty()) {
        lines.append(u"SUBTREE=" + Bracketed(FSubtree));
        lines.append(u"SUBTREEEXPAND=" + BoolToText(FSubtreeExpand));
    }
    lines.append(u"LEVEL=" + QString::number(FLevel));
    lines.append(u"NULLFACTOR=" + BoolToText(FNullFactor));
    lines.append(u"NULLS=" + BoolToText(FNulls));
    lines.append(u"INVISIBLES=" + BoolToText(FInvisibles));
    lines.append(u"ITEMFACTOR=" + BoolToText(FItemFactor));
    lines.append(u"SUMSONLY=" + BoolToText(FSumsOnly));
    lines.append(u"GROUPSTOFILTERS=" + BoolToText(FGroupsToFilters));
    lines.append(u"PARALLEL=" + BoolToText(FParallel));
}

void TIntTree::BuildColumnLines(QStringList &lines)
{
    // Counts the value fields of the answer in the order of the request lines, so this loop and
    // the appended lines must stay in step. With a fixed column, A, one without a request, and B,
    // the indexes are NodeField, FirstValueField, -1 and FirstValueField + 1.
    int field = FirstValueField;
    for (TIntTreeColumn *column : Columns()) {
        if (column->Fixed()) {
            lines.append(u"FORMAT=" + column->Format());
            column->FieldIndex = NodeField;
            continue;
        }
        const QString line = column->RequestLine(this);
        column->CheckHeader();
        // A column that asks for nothing reads nothing: the columns after it stay with their
        // own fields.
        if (line.isEmpty()) {
            column->FieldIndex = -1;
            continue;
        }
        lines.append(line);
        column->FieldIndex = field++;
    }
}

bool TIntTree::Query()
{
    QString treeSum;
    const QObject *treeFilter = FindSameFilter(treeSum);
    // The builders below only append, so the command must be empty on entry; Connect sees to that
    // by calling ClearAll first.
    QStringList &input = FCommand.Input();
    BuildHeaderLines(input, treeSum);
    BuildColumnLines(input);
    AddVisualParameters(this, FVisualScript, input);
    // The filter whose sum already went into the TREE line is named here too, so that the filter
    // lines can take it into account. A failure ends the query before anything is sent or bound.
    if (!AddFilterLinesFor(WorksheetOf(this), *FFilters, treeFilter, input))
        return false;
    if (!RunDataRequest(this, FCommand))
        return false;
    Bind();
    return true;
}

void TIntTree::Connect()
{
    // Blocks Drilldown until the end of the rebuild, so that clearing and restoring the selection
    // does not write to the filter and set off further requests.
    FDrilldown = false;
    ShowWait();
    BeginUpdate();
    FActive = false;
    // Both are read before ClearAll, which drops the selection and the rows.
    const int topRow = TopRow();
    const int selected = Selected();
    ClearAll();
    SyncColumns();
    QString dimension;
    QString tree;
    SplitKeyValue(FTree, dimension, tree);
    // The checks form one chain, so at most one message appears. A tree without columns gives no
    // message and simply stays inactive.
    if (FTable.trimmed().isEmpty()) {
        ShowError(Ln(u"No table."_s));
    } else if (dimension.trimmed().isEmpty()) {
        ShowError(Ln(u"No dimension."_s));
    } else if (tree.trimmed().isEmpty()) {
        ShowError(Ln(u"No tree."_s));
    } else if (!Columns().isEmpty()) {
        FActive = Query();
        if (!FActive) {
            FCommand.Clear(); // an inactive tree holds no request
            FBoundLevels.clear();
            FBoundRecords = 0;
        }
        FGrid->ResetRows();
        SyncColumns(); // the headers were refreshed with the request
        // Possible only after ResetRows, since the old positions are checked against the new row
        // count.
        RestorePosition(topRow, selected);
        UpdateColumnAutoWidth();
    }
    // Sent on the failing paths too, so that objects linked to the tree do not keep showing values
    // of the earlier result.
    SendDirectRefresh();
    EndUpdate();
    HideWait();
    FDrilldown = true;
}

void TIntTree::Disconnect()
{
    if (!FActive)
        return;
    // Cleared ahead of the rows, so that code reached while they are being emptied already sees an
    // inactive tree.
    FActive = false;
    {
        TTreeUpdate update(this);
        ClearAll();
    }
    SendDirectRefresh();
}

void TIntTree::RestorePosition(int topRow, int givenSelected)
{
    const int rows = RowCount();
    if (rows == 0) {
        if (Selected() >= 0)
            SelectRow(-1);
        return;
    }
    // The new result may be shorter. With 10 rows a former top row of 9 is restored, while 12 is
    // ignored and the grid stays where it is.
    if (topRow > 0 && topRow <= rows - 1)
        SetTopRow(topRow);
    // A selection of row 0 is not brought back: the grid then has no selected row.
    if (givenSelected > 0 && givenSelected <= rows - 1 && givenSelected != Selected())
        SelectRow(givenSelected);
}

void TIntTree::ChangeDivision(TDivision division)
{
    bool changed = false;
    for (TIntTreeColumn *column : Columns()) {
        if (!column->IsDouble() || column->DivisionFixed() || column->Division() == division)
            continue;
        // Update is set only around SetDivision; the one CheckConnect after the loop then serves
        // all changed columns together.
        column->Update = true;
        column->SetDivision(division);
        column->Update = false;
        changed = true;
    }
    if (!changed)
        return;
    CheckConnect();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// User operations

void TIntTree::SourceSelectionChanged(int row)
{
    QObject *owner = parent();
    // Skips changes made during destruction or inside an update, and also a cleared selection, so
    // a row of -1 does not reach Drilldown from here.
    if (FDestroying || row < 0 || !owner || FUpdateCount > 0)
        return;
    if (!(DesktopMode || FAppDrilldown) || !FOptions.testFlag(TIntTable::RowSelect))
        return;
    Drilldown();
}

void TIntTree::Drilldown()
{
    if (!FDrilldown || FDrilldownFilter.isEmpty())
        return;
    QObject *component = FindWorksheetComponent(WorksheetOf(this), FDrilldownFilter);
    // Only an items filter or a tree filter takes a node, told apart by class: an attributes
    // or field filter on the tree's dimension is left alone.
    const bool items = component && component->inherits("TIntItemsFilter");
    const bool treeFilter = component && component->inherits("TIntTreeFilter");
    auto *filter = qobject_cast<IDrilldownFilter *>(component);
    if (!filter || !(items || treeFilter))
        return;
    QString selection;
    const int row = Selected();
    if (FActive && row >= 0) {
        // An active tree whose kind or item field is not known leaves the filter as it is, whereas
        // a tree without a selected row goes on with an empty selection.
        if (FKindField < 0 || FItemField < 0)
            return;
        const QString kind = RecordText(FKindField, row);
        const QString item = RecordText(FItemField, row);
        // An items filter accepts item rows only. A tree filter accepts items and sums, unless it
        // is limited to sums. A row that does not fit leaves the selection empty, and that empty
        // text is still passed to the filter.
        const bool built =
            items ? kind == u"Item"_s : !(filter->DrilldownSumsOnly() && kind != u"Sum"_s);
        if (built) {
            // For an item Berlin an items filter gets "Berlin="; for a sum Europe a tree filter
            // gets "Sum:Europe=". The equals sign is added only when the text has none, which
            // gives the key and value form that FindSameFilter reads back.
            selection = items ? item : kind + u':' + item;
            if (!selection.contains(u'='))
                selection += u'=';
        }
    }
    // An items filter refers to a dimension alone, a tree filter to dimension and tree, so each is
    // compared with the matching part of this tree. A different reference means the node would not
    // belong to that filter.
    const QString own = items ? Dimension() : FTree;
    if (filter->DrilldownReference().trimmed().compare(own.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    filter->DrilldownSelect(selection);
}

void TIntTree::CopyDrilldownName(QStringList &list, const QString &color) const
{
    AddOverviewLink(list, FDrilldownFilter, color);
}

void TIntTree::OpenInput()
{
    // The dialog presets its items from the selected row's record.
    const int row = Selected();
    // No selected row gives -1 and the dialog opens without a preset. A selected row that has no
    // input record does not open it at all.
    const int record = row < 0 ? -1 : InputRecordOf(row);
    if (row >= 0 && record < 0)
        return;
    if (TreeCellOperations()->OpenTreeInput(this, FTable, record) && DesktopMode)
        CheckConnect();
}

void TIntTree::OpenText(const QString &fieldCaption)
{
    TIntTreeColumn *column = FindColumn(fieldCaption);
    if (!column || column->Fixed() || column->Kind() != fkString)
        return;
    // Writing needs all three: a tree that is not read-only, the editing option and an enabled
    // column. Otherwise the text can still be opened, but only for reading.
    const bool readOnly =
        FReadOnly || !(FOptions.testFlag(TIntTable::Editing) && column->Enabled());
    const int row = Selected();
    // Sum rows are left out, since a text is stored for a single record.
    if (row < 0 || IsSumRow(row))
        return;
    const int record = InputRecordOf(row);
    if (record < 0)
        return;
    ITreeCellOperations *operations = TreeCellOperations();
    const QString text = RecordText(column->FieldIndex, row);
    const int index = ColumnIndex(column);
    QString result;
    if (!operations->OpenTreeText(this, index, record, column->FieldCaption(), text, readOnly,
                                  result))
        return;
    // Taken only after the dialog has closed, so the grid is not held in an update while the user
    // types.
    TTreeUpdate update(this);
    operations->WriteTreeCell(this, index, record, result);
}

void TIntTree::TreeReference(QObject *sender)
{
    if (IObjectChoosers *choosers = ObjectChoosers())
        choosers->OpenTree(this, sender);
}

// ---------------------------------------------------------------------------------------------
// Messages and reading

bool TIntTree::SameWorksheet(QObject *sender) const
{
    if (!sender)
        return false;
    QObject *worksheet = WorksheetOf(const_cast<TIntTree *>(this));
    // A tree that is on no worksheet matches no sender, even one that is on none itself.
    return worksheet && WorksheetOf(sender) == worksheet;
}

void TIntTree::SetMessenger(const TMessenger &messenger)
{
    if (FDestroying)
        return;
    QObject *sender = messenger.Sender();
    switch (messenger.Kind()) {
    case mkFilterChange: {
        if (!SameWorksheet(sender))
            return;
        // Requests again only if the tree really lost a filter by this; the name alone decides
        // which one.
        if (DropFilter(*FFilters, Columns(), sender->objectName()))
            CheckConnect();
        return;
    }
    case mkFilterEdit:
        // An edited filter matters only to an active tree that uses it, be it in its own filters,
        // in a column or in the visual rules. An unnamed sender is skipped because use is looked
        // up by name.
        if (FActive && SameWorksheet(sender) && !sender->objectName().isEmpty() &&
            UsesFilter(*FFilters, Columns(), FVisualScript, sender->objectName()))
            CheckConnect();
        return;
    case mkFrameLoaded:
        SetActive(true);
        return;
    case mkFrameRefresh:
        // Calls Connect directly, so a refresh also tries to activate a tree that was inactive,
        // for instance after a failed request.
        Connect();
        return;
    default:
        return; // mkTemplate: nothing of the tree depends on the template
    }
}

void TIntTree::NormaliseLoaded()
{
    // The columns are put in order first, because the automatic width is worked out from their
    // final settings.
    for (TIntTreeColumn *column : Columns())
        column->NormaliseLoaded();
    UpdateColumnAutoWidth();
}

void TIntTree::OpenEditor()
{
    if (!DesignMode)
        return;
    if (ITreeEditors *editors = TreeEditors())
        editors->OpenTreeEditor(this);
}
