// What a user and the designer do to a record table: sorting by header, moving columns,
// drilling down into filters, typing values, the input and text dialogs, and drops.

#include "IntTable.h"

#include "InputDialogs.h"
#include "IntFilter.h"
#include "IntItemNames.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilInput.h"
#include "UtilValue.h"
#include "UtilWorksheet.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Names match whatever their case and the spaces at their ends, so " Region" equals "region".
bool SameName(const QString &left, const QString &right)
{
    return left.trimmed().compare(right.trimmed(), Qt::CaseInsensitive) == 0;
}

// The database kinds a table takes: dimensions, number and text fields, subtables, tables and
// table calculations.
const QList<int> TableDatabaseKinds{13, 15, 30, 31, 33, 34};

// Sets a filter that a dimension column drills down into, when it filters that dimension.
void DrilldownFilter(QObject *component, const QString &field, const QString &givenText)
{
    // A component that lacks one of the two interfaces, filters another dimension or shows only
    // sums is left as it is, without a message.
    auto *filter = qobject_cast<IIntFilter *>(component);
    auto *names = qobject_cast<IIntItemNames *>(component);
    if (!filter || !names || !SameName(filter->Dimension(), field) || names->SumsOnly())
        return;
    // "North" becomes "North=", or "Item:North=" where the filter has tree items; a text that
    // already holds "=" gets no second one. An empty text stays empty, which is how Drilldown
    // reports that no record is selected.
    QString text = givenText;
    if (!text.isEmpty() && names->TreeItems())
        text.prepend(u"Item:"_s);
    if (!text.isEmpty() && !text.contains(u'='))
        text.append(u'=');
    names->SetItems(text);
}

} // namespace

// Only fkDouble and fkString columns are typed into, so dimensions and fkCalcString columns stay
// closed even though IsString counts the latter as text. Group rows are view rows without a record
// of their own to write to.
bool TIntTable::CellEditable(int column, int row) const
{
    const TIntTableColumn *shown = Column(column);
    return !FReadOnly && FOptions.testFlag(Editing) && shown && shown->Enabled() &&
           (shown->Kind() == fkDouble || shown->Kind() == fkString) && row >= 0 &&
           row < FView.RecordCount() && !IsGroupRow(row);
}

QString TIntTable::SourceEditText(int column, int row) const
{
    const TVariant value = CellValue(column, row);
    if (value.IsEmpty())
        return QString();
    // A number is offered for editing without the column's Format, which PaintText applies only
    // for display.
    return Column(column)->IsDouble() ? FloatToText(value.AsDouble()) : value.ToText();
}

void TIntTable::SourceEnterValue(int column, int row, const QString &text)
{
    WriteTableCell(this, column, row, text);
}

// Gives the position in column order of the first dimension column on that field, or -1 when there
// is none.
int TIntTable::FindDimension(const QString &givenDimension) const
{
    const QList<TIntTableColumn *> columns = Columns();
    for (int index = 0; index < columns.size(); ++index) {
        if (columns.at(index)->IsDimension() &&
            SameName(columns.at(index)->Field(), givenDimension))
            return index;
    }
    return -1;
}

// The row counts in the view, whose order can differ from the reply's. The reply is therefore
// written at the record's Index and the view at the row itself: view row 0 with Index 7 changes
// record 7 of the reply and row 0 of the view. Writing just one of them would leave the two with
// different values.
void TIntTable::StoreCellValue(int row, int field, const TVariant &value)
{
    const TViewRecordArray &rows = FView.Values();
    if (row < 0 || row >= rows.size())
        return;
    FCommand.Table().SetValue(rows.at(row).Index, field, value);
    FView.SetValue(row, field, value);
    if (FGrid)
        FGrid->update();
}

// ---------------------------------------------------------------------------------------------
// Sorting and moving

void TIntTable::SourceHeaderClick(int column)
{
    if (FOptions.testFlag(HeaderClick))
        ClickHeader(column);
}

// Sorts by one column at a time. A click is ignored while a cell is being edited and on a column
// that does not allow sorting.
void TIntTable::ClickHeader(int column)
{
    TIntTableColumn *clicked = Column(column);
    if (!clicked || (FGrid && FGrid->Editing()) || !clicked->Sorting())
        return;
    // While FUpdate is set, SourceSelectionChanged does nothing, so changing the sort orders
    // starts no drill-down; the view is sorted once, after the flag is down.
    FUpdate = true;
    for (TIntTableColumn *other : Columns()) {
        if (other != clicked)
            other->SetSortOrder(soNone);
    }
    // An unsorted column becomes ascending, then descending, then ascending again; clicking never
    // brings it back to soNone.
    clicked->SetSortOrder(clicked->SortOrder() == soAsc ? soDesc : soAsc);
    FUpdate = false;
    SortView();
}

// An unknown column, a target outside the grid and a move to the column's own place change
// nothing. The rows are sorted again only if the moved column is itself a sort column.
void TIntTable::MoveColumn(int column, int to)
{
    TIntTableColumn *moved = Column(column);
    if (!moved || to < 0 || to >= GridColumnCount() || to == column)
        return;
    SetColumnIndex(moved, to);
    if (moved->SortOrder() != soNone)
        SortView();
    if (DesignMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
}

// ---------------------------------------------------------------------------------------------
// Drill-down

void TIntTable::SourceSelectionChanged(int row)
{
    // Changes that come from reading, updating or destroying the table are not the user's choice
    // and must not set filters. A row below 0 ends here too, so losing the selection does not
    // empty the filters by this path.
    if (FDestroying || FReading || FUpdate || row < 0)
        return;
    // Outside desktop mode, selecting a row drills down only if FAppDrilldown allows it.
    if (!DesktopMode && !FAppDrilldown)
        return;
    Drilldown();
}

void TIntTable::Drilldown()
{
    if (!FDrilldown)
        return;
    // An inactive table, a missing selection and a group row all become -1, and the loop below
    // then hands an empty text to the target filters instead of an item.
    const int selected = Selected();
    const int row =
        FActive && selected >= 0 && selected < FView.RecordCount() && !IsGroupRow(selected)
            ? selected
            : -1;
    QObject *worksheet = WorksheetOf(this);
    for (const TIntTableColumn *column : Columns()) {
        if (!column->IsDimension() || column->DrilldownFilter().isEmpty())
            continue;
        // The target is looked up by name each time, and a name that finds no component is
        // skipped, so the other columns still set their filters.
        QObject *target = FindWorksheetComponent(worksheet, column->DrilldownFilter());
        if (!target)
            continue;
        // The value comes from the reply by way of the record's Index, since the selected row
        // counts in the view's order.
        const QString text = row < 0
                                 ? QString()
                                 : FCommand.Table()
                                       .GetValue(FView.Values().at(row).Index, column->FieldIndex)
                                       .ToText();
        DrilldownFilter(target, column->Field(), text);
    }
}

// ---------------------------------------------------------------------------------------------
// Dialogs

void TIntTable::OpenInput()
{
    // The dialog gets the record's number in the reply, not the row in the view, or -1 without a
    // selection. CheckConnect runs only when the dialog returns true.
    const int selected = Selected();
    const int record =
        selected >= 0 && selected < FView.RecordCount() ? FView.Values().at(selected).Index : -1;
    IInputDialogs *dialogs = InputDialogs();
    if (dialogs && dialogs->OpenInput(this, FTable, record))
        CheckConnect();
}

void TIntTable::OpenText(const QString &fieldCaption)
{
    // The column is found by its caption, and only fkString columns have a text to open; group
    // rows have none.
    TIntTableColumn *column = FindColumn(fieldCaption);
    const int row = Selected();
    if (!column || column->Kind() != fkString || row < 0 || IsGroupRow(row))
        return;
    IInputDialogs *dialogs = InputDialogs();
    if (!dialogs)
        return;
    const int index = ColumnIndex(column);
    // A table or column that may not be edited still opens its text, but for reading only. This
    // repeats the editing conditions of CellEditable that do not depend on the row.
    const bool readOnly = FReadOnly || !(FOptions.testFlag(Editing) && column->Enabled());
    QString result;
    if (!dialogs->OpenText(this, index, row, column->FieldCaption(), CellText(column, row),
                           readOnly, result))
        return;
    // The result takes the same way as a value typed into the grid, through WriteTableCell.
    BeginUpdate();
    WriteTableCell(this, index, row, result);
    EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Designer operations

TIntTableColumn *TIntTable::AddColumn(TFieldKind kind, TFieldCalc calc, const QString &field,
                                      const QString &caption)
{
    // The state is noted before Disconnect, so a table that was inactive stays so. The column is
    // created with the table as its owner and named before Init, and the column list is
    // invalidated before Connect, which has to work with the new column.
    const bool active = FActive;
    Disconnect();
    auto *column = new TIntTableColumn(this);
    column->setObjectName(UniqueComponentName(column));
    column->Init(kind, calc, field, caption);
    FColumns.Invalidate();
    if (active)
        Connect();
    UpdateColumnAutoWidth();
    DesignAddModified();
    return column;
}

// Changes only the first dimension column in column order; later ones keep their fields. The same
// name, apart from case and outer spaces, returns before Disconnect, so it costs no new request.
void TIntTable::ChangeDimension(const QString &dimension)
{
    const QList<TIntTableColumn *> columns = Columns();
    const auto first =
        std::find_if(columns.cbegin(), columns.cend(),
                     [](const TIntTableColumn *column) { return column->IsDimension(); });
    if (first == columns.cend() || SameName((*first)->Field(), dimension))
        return;
    const bool active = FActive;
    Disconnect();
    (*first)->SetField(dimension);
    (*first)->SetFieldCaption(dimension);
    if (active)
        Connect();
}

// Returns null when a filter of that name exists, so a caller has to test the result before using
// the item.
TIntFilterItem *TIntTable::AddFilter(const QString &name)
{
    if (FFilters->FindName(name) != -1)
        return nullptr;
    TIntFilterItem *item = FFilters->Add();
    item->CreateName(name);
    CheckConnect();
    DesignAddModified();
    return item;
}

// These kinds match the cases of DropItem one for one; a kind added here needs a case there, or
// its drop does nothing.
QList<int> TIntTable::DropDatabaseKinds() const
{
    return TableDatabaseKinds;
}

// For a subtable or a table calculation, the parent's name is the table and the item's own name
// the part of it. A whole table comes with its own name and an empty subtable.
void TIntTable::DropItem(const TDragItem &item)
{
    if (item.Source == TDragItem::DatabaseItem) {
        switch (item.Kind) {
        case 13:
            AddColumn(fkDimension, fcSum, item.Name, QString());
            break;
        case 15:
            AddColumn(fkDouble, fcSum, item.Name, QString());
            break;
        case 30:
            AddColumn(fkString, fcSum, item.Name, QString());
            break;
        case 31:
            SetTableSubtable(item.ParentName, item.Name);
            break;
        case 33:
            SetTableSubtable(item.Name, QString());
            break;
        case 34:
            SetTableTablecalculation(item.ParentName, item.Name);
            DesignAddModified();
            break;
        default:
            break;
        }
    } else {
        // Anything dragged from elsewhere counts only if it yields a filter name; a name that is
        // already filtered adds nothing.
        QString name;
        if (GetFilterName(item.Dragged.data(), name))
            AddFilter(name);
    }
}
