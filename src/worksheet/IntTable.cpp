/*
 * Turns a table's columns and filters into a data request, runs it and shows the answer in a grid.
 * Connect leads the way: it fills FCommand with the request lines and runs them, Bind links the
 * result's fields to the columns, and UpdateView loads the records through the view filter into
 * FView, from which the cells are drawn. FActive tells whether a result is held; ClearAll empties
 * selection, view, command and grid together. Direct values are read from FCommand instead of
 * FView, so the view filter does not change them.
 */
#include "IntTable.h"

#include "Language.h"
#include "UtilCommand.h"
#include "UtilDataObject.h"
#include "UtilDataRequest.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>

namespace {

// Null until an editor is registered, so users of it have to test the pointer; Filter does nothing
// without one.
ITableViewFilterEditor *RegisteredViewFilterEditor = nullptr;

// Problems with direct values are answered as ordinary text values starting with "#", so the
// caller gets a value in either case.
TVariant Answer(const QString &text)
{
    return TVariant(text);
}

// Holds the grid's repaints while the table changes several things at once.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(TIntTable *table)
        : FTable(table)
    {
        FTable->BeginUpdate();
    }
    // EndUpdate runs on every way out of the scope, an early return included, so the BeginUpdate
    // of the constructor is always matched.
    ~TUpdateBracket() { FTable->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    TIntTable *FTable;
};

} // namespace

void SetTableViewFilterEditor(ITableViewFilterEditor *editor)
{
    RegisteredViewFilterEditor = editor;
}

ITableViewFilterEditor *TableViewFilterEditor()
{
    return RegisteredViewFilterEditor;
}

namespace {
ITableEditors *RegisteredTableEditors = nullptr;
} // namespace

void SetTableEditors(ITableEditors *editors)
{
    RegisteredTableEditors = editors;
}

ITableEditors *TableEditors()
{
    return RegisteredTableEditors;
}

QString TableIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,"
        "ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,"
        "ioLayout,ioObjectCustomize,ioObjectFilter,ioObjectPrint,ioObjectLine,ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Table

TIntTable::TIntTable(QWidget *parent)
    : TGridObject(parent)
{
    // The grid has to exist before the options are applied, since ApplyGridOptions passes over a
    // null grid.
    MakeGrid();
    ApplyOptions();
    connect(this, &QObject::objectNameChanged, this, &TIntTable::NameChanged);
}

TIntTable::~TIntTable()
{
    // Done here rather than left to the base classes, because the members of TIntTable still exist
    // at this point.
    DestroyGrid();
}

QString TIntTable::IntOptions() const
{
    return TableIntOptions();
}

void TIntTable::Init()
{
    SetAlign(Client);
    // Adds two options to those already set and takes none away.
    SetOptions(FOptions | AlternatingRowBackground | RowSelect);
}

void TIntTable::SetOptions(TGridOptions value)
{
    if (value == FOptions)
        return;
    FOptions = value;
    ApplyOptions();
}

void TIntTable::ApplyOptions()
{
    ApplyGridOptions(FGrid, FOptions);
}

void TIntTable::ApplyGridOptions(TTableGrid *grid, TGridOptions options)
{
    if (!grid)
        return;
    grid->SetAlternatingRows(options.testFlag(AlternatingRowBackground));
    // The grid has one switch for its lines: either option alone turns on both directions.
    grid->SetLines(options.testFlag(ColLines) || options.testFlag(RowLines));
    grid->SetHeaderVisible(options.testFlag(Header));
    grid->SetColumnResize(options.testFlag(ColumnResize));
}

// A negative limit counts as 0, so -5 on a table whose limit is already 0 starts no query. The
// limit is part of the request header, which is why a real change goes through CheckConnect.
void TIntTable::SetMaxRecords(int givenValue)
{
    const int value = givenValue < 0 ? 0 : givenValue;
    if (value == FMaxRecords)
        return;
    FMaxRecords = value;
    CheckConnect();
}

// ---------------------------------------------------------------------------------------------
// Columns

QList<TIntTableColumn *> TIntTable::Columns() const
{
    return FColumns.All();
}

TIntTableColumn *TIntTable::Column(int index) const
{
    return FColumns.At(index);
}

TIntTableColumn *TIntTable::FindColumn(const QString &givenField) const
{
    // The search goes by caption, whatever the parameter is called; DirectRecord therefore finds
    // columns by caption too.
    return FColumns.FindCaption(givenField);
}

void TIntTable::AdoptColumn(QObject *child)
{
    auto *column = qobject_cast<TIntTableColumn *>(child);
    // Children of other types are passed over, and a column that already belongs to this table is
    // not set again.
    if (column && column->Table() != this)
        column->SetTable(this);
}

void TIntTable::RepaintColumns()
{
    // A column's format or look may have changed what its cells write.
    NumbersChanged();
    if (FGrid)
        FGrid->update();
}

void TIntTable::ColumnResized(TIntTableColumn *)
{
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}

int TIntTable::GridColumnCount() const
{
    return static_cast<int>(Columns().size());
}

void TIntTable::SetGridColumnResize(bool resize)
{
    TGridOptions options = FOptions;
    options.setFlag(ColumnResize, resize);
    // Goes through SetOptions, so that FOptions and the grid's own setting cannot drift apart.
    SetOptions(options);
}

// ---------------------------------------------------------------------------------------------
// Grid rows

void TIntTable::UserResizeColumn(int givenColumn, double width)
{
    if (TIntTableColumn *column = Column(givenColumn))
        column->UserResize(width);
}

// ---------------------------------------------------------------------------------------------
// Query

void TIntTable::ClearAll()
{
    // The selection goes while its row still exists. ResetRows comes last, when FView is empty,
    // because the grid's row count is taken from FView.
    if (Selected() >= 0)
        SelectRow(-1);
    FView.Clear();
    FCommand.Clear();
    FGrid->ResetRows();
}

void TIntTable::BuildRequest(QStringList &lines) const
{
    // Writes the header with the table and its limits first, then the column lines, then the
    // visual parameters. Connect appends the filter lines after these.
    AddConsolidateHeader({FTable, FSubtable, FTablecalculation, FMaxRecords, FNullFactor, FNulls,
                          FGroupsToFilters, FParallel},
                         lines);
    AddColumnLines(Columns(), this, lines);
    AddVisualParameters(this, FVisualScript, lines);
}

void TIntTable::Connect()
{
    // Off until the end of the run: ClearAll, UpdateView and RestorePosition move the selection,
    // and these moves are not choices of the user that should drill down.
    FDrilldown = false;
    ShowWait();
    BeginUpdate();
    FActive = false;
    // Both positions are read before ClearAll, which drops the selection; RestorePosition gets
    // them back below.
    const int topRow = TopRow();
    const int selected = Selected();
    ClearAll();
    SyncColumns();
    // A missing table name is reported, whereas a table without columns just stays empty and
    // inactive.
    if (FTable.trimmed().isEmpty()) {
        ShowError(Ln(QStringLiteral("No table.")));
    } else if (!Columns().isEmpty()) {
        QStringList &input = FCommand.Input();
        BuildRequest(input);
        // When the filter lines cannot be added, the request is not run at all, and the failure is
        // handled like that of the request itself.
        const bool success =
            AddFilterLines(WorksheetOf(this), *FFilters, input) && RunDataRequest(this, FCommand);
        if (success) {
            Bind();
            // Must be set before UpdateView, which returns at once for an inactive table; Bind
            // comes earlier still, so that the view loads records whose fields are linked.
            FActive = true;
            UpdateView();
        } else {
            FCommand.Clear(); // an inactive table holds no request
        }
        SyncColumns(); // the headers were refreshed with the request
        RestorePosition(topRow, selected);
        UpdateColumnAutoWidth();
    }
    // Sent after a failure as well, since those who read direct values then have to learn that the
    // table is inactive.
    SendDirectRefresh();
    EndUpdate();
    HideWait();
    FDrilldown = true;
}

void TIntTable::Disconnect()
{
    if (!FActive)
        return;
    // Cleared before ClearAll, so that whatever reacts to the lost selection already finds an
    // inactive table.
    FActive = false;
    {
        // The inner block ends the bracket before the refresh is sent, so repaints are released by
        // the time others read this table.
        TUpdateBracket bracket(this);
        ClearAll();
    }
    SendDirectRefresh();
}

void TIntTable::Bind()
{
    TCommandTable &table = FCommand.Table();
    // All links are emptied first; a field that no column claims below then stays without one.
    for (int field = 0; field < table.FieldCount(); ++field)
        table.SetFieldLink(field, nullptr);
    // A column reads the field its request line asked for; a column that sent no line reads
    // none, so the fields after it stay with their own columns.
    for (TIntTableColumn *column : Columns()) {
        // Say the first and third of three columns sent lines and the second did not: their
        // FieldIndex values are 0, -1 and 1, and field 1 goes to the third column, not the second.
        if (column->FieldIndex >= 0 && column->FieldIndex < table.FieldCount())
            table.SetFieldLink(column->FieldIndex, column);
    }
}

void TIntTable::UpdateView()
{
    if (!FActive || FUpdate)
        return;
    TUpdateBracket bracket(this);
    // Reloads from the records already held, so a changed view filter needs no new request.
    const int rows = FView.Load(&FCommand.Table(), FViewFilter);
    FGrid->ResetRows();
    if (rows > 0) {
        SetTopRow(0);
        // Row 0 is only a starting point and may be a group row; in Connect, RestorePosition
        // corrects it afterwards.
        SelectRow(0);
    }
}

// Brings back the scroll position and selection from before a query, as far as the new rows allow.
// It relies on UpdateView having selected row 0 and scrolled to it.
void TIntTable::RestorePosition(int topRow, int givenSelected)
{
    const int rows = RowCount();
    if (rows == 0) {
        if (Selected() >= 0)
            SelectRow(-1);
        return;
    }
    int selected = givenSelected;
    // An old selection that no longer fits falls to the first row that is not a group: with 5
    // rows, an old selection of 7 and a group in row 0, row 1 is taken.
    if (selected < 0 || selected > rows - 1 || IsGroupRow(selected)) {
        selected = -1;
        for (int row = 0; row < rows; ++row) {
            if (!IsGroupRow(row)) {
                selected = row;
                break;
            }
        }
    }
    if (topRow > 0 && topRow <= rows - 1)
        SetTopRow(topRow);
    // Row 0 needs no call, as UpdateView has selected it; if all rows are groups, the -1 fails
    // this test and the selection stays where it is.
    if (selected > 0 && selected <= rows - 1 && selected != Selected())
        SelectRow(selected);
}

void TIntTable::Filter()
{
    ITableViewFilterEditor *editor = TableViewFilterEditor();
    if (editor && editor->EditTableViewFilter(this))
        UpdateView();
}

void TIntTable::ChangeDivision(TDivision division)
{
    bool changed = false;
    for (TIntTableColumn *column : Columns()) {
        // Columns that are no numbers, have a fixed division or already use this one are left out.
        // If that leaves none, there is neither a query nor a modified mark.
        if (!column->IsDouble() || column->DivisionFixed() || column->Division() == division)
            continue;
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
// Cells and direct values

int TIntTable::SourceRowCount() const
{
    // While the table is destroyed the grid may still ask for its rows; zero keeps it from asking
    // for cells.
    return FDestroying ? 0 : FView.RecordCount();
}

TGridCell TIntTable::SourceCell(int column, int row) const
{
    const TIntTableColumn *shown = Column(column);
    TGridCell cell;
    if (!shown)
        return cell;
    cell.Text = CellText(shown, row);
    if (shown->IsDouble())
        cell.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return cell;
}

bool TIntTable::IsGroupRow(int row) const
{
    const TViewRecordArray &rows = FView.Values();
    return row >= 0 && row < rows.size() && rows.at(row).Group;
}

TVariant TIntTable::CellValue(int column, int row) const
{
    return CellValue(Column(column), row);
}

TVariant TIntTable::CellValue(const TIntTableColumn *column, int givenRow) const
{
    if (FDestroying)
        return TVariant();
    const TViewRecordArray &rows = FView.Values();
    if (givenRow < 0 || givenRow >= rows.size())
        return TVariant();
    if (!column)
        return TVariant();
    const TViewRecord &row = rows.at(givenRow);
    const int field = column->FieldIndex;
    if (field < 0 || field >= row.Values.size())
        return TVariant();
    // A group row has figures only for number columns that sum; any other number column stays
    // empty there.
    if (column->IsDouble() && !column->IsSum() && row.Group)
        return TVariant();
    const TVariant &value = row.Values.at(field);
    if (column->IsDouble())
        return TVariant(value.ToDouble());
    return TVariant(value.ToText());
}

QString TIntTable::CellText(int column, int row) const
{
    return CellText(Column(column), row);
}

QString TIntTable::CellText(const TIntTableColumn *column, int row) const
{
    const TVariant value = CellValue(column, row);
    // Whatever CellValue turns down, such as a row outside the view or a column without a field,
    // shows as an empty cell.
    if (value.IsEmpty())
        return QString();
    if (column->IsDouble()) // a value was found: the column exists
        return FormatNumber(column->Format(), value.AsDouble());
    return value.ToText();
}

void TIntTable::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    list.clear();
    for (const TIntTableColumn *column : Columns()) {
        // Lists captions, not field names, because FindColumn looks columns up by caption.
        if (InFieldKinds(column->Kind(), kinds))
            list.append(column->FieldCaption());
    }
}

TVariant TIntTable::DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                                bool useName) const
{
    return ReplyDirectValue(FCommand.Table(), FActive, kind, field, filters, useName);
}

TVariant TIntTable::DirectRecord(const QString &field, int record) const
{
    if (!FActive)
        return Answer(QStringLiteral("#Inactive"));
    const TIntTableColumn *column = FindColumn(field);
    if (!column)
        return Answer(u"#FieldNotFound: " + field);
    const TCommandTable &table = FCommand.Table();
    // The record counts from 0 but the message from 1: asking for record 10 of 10 gives
    // "#InvalidNumber: 11". Widening before the addition keeps the largest int from overflowing.
    if (record < 0 || record >= table.RecordCount())
        return Answer(u"#InvalidNumber: " + QString::number(qint64(record) + 1));
    const TVariant value = table.GetValue(record, column->FieldIndex);
    if (column->IsDimension())
        return TVariant(ValueOrText(value.ToText()));
    return value;
}

TVariant TIntTable::DirectRecordCount() const
{
    if (!FActive)
        return Answer(QStringLiteral("#Inactive"));
    // Counts the records of the result, so it can be higher than what the grid shows under a view
    // filter.
    return TVariant(static_cast<qint32>(FCommand.Table().RecordCount()));
}

// ---------------------------------------------------------------------------------------------
// Messages and reading

QList<TIntGroupCollection *> TIntTable::FilterGroups() const
{
    QList<TIntGroupCollection *> groups;
    for (const TIntTableColumn *column : Columns())
        groups.append(column->Groups());
    return groups;
}

void TIntTable::SetMessenger(const TMessenger &messenger)
{
    // mkTemplate: nothing of the table depends on the template.
    if (!FDestroying)
        DataObjectMessage(this, *this, messenger);
}

void TIntTable::NormaliseLoaded()
{
    for (TIntTableColumn *column : Columns())
        column->NormaliseLoaded();
    // Widths come after the loop, when every column has its normalised values.
    UpdateColumnAutoWidth();
}

void TIntTable::OpenEditor()
{
    if (!DesignMode)
        return;
    if (ITableEditors *editors = TableEditors())
        editors->OpenTableEditor(this);
}
