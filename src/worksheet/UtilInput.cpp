/*
 * Turns text typed into a cell of a record table or a tree into one write request and, once that
 * request succeeds, puts the value into the local data as well. Both writers follow the same path:
 * check the cell and the text, choose between setting and spreading from the column's editing
 * mode, add the head, position, filter, group and date lines, then run the command. The helpers
 * keep no state; they append to the command's own input list, so the order of calls is the order
 * of the lines sent. The lookups at the end find an input column by field name and the item that
 * describes a record.
 */
#include "UtilInput.h"

#include "Command.h"
#include "IntFilter.h"
#include "IntFilterCollection.h"
#include "IntGroupCollection.h"
#include "IntItemNames.h"
#include "IntTable.h"
#include "Language.h"
#include "UtilDataRequest.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilWorksheet.h"

using namespace Qt::StringLiterals;

namespace {

// What an edited cell sends besides its position.
struct TWriteRequest
{
    bool Spread = false;
    QString Keyword;
    bool Create = false;
};

// Only ieRecord yields a request that does not spread, and there AddHeadLines reads neither
// Keyword nor Create. The two Create modes send the same keyword as their plain forms and differ
// only in the flag.
TWriteRequest ItemRequest(TItemEditing editing)
{
    switch (editing) {
    case ieDistribution:
        return {true, u"DISTRIBUTION"_s, false};
    case ieDistributionCreate:
        return {true, u"DISTRIBUTION"_s, true};
    case ieFactor:
        return {true, u"FACTOR"_s, false};
    case iePercent:
        return {true, u"PERCENT"_s, false};
    case ieTarget:
        return {true, u"TARGET"_s, false};
    case ieValue:
        return {true, u"VALUE"_s, false};
    case ieValueCreate:
        return {true, u"VALUE"_s, true};
    case ieRecord:
        break;
    }
    return {false, u"VALUE"_s, false};
}

// Unlike ItemRequest, every result here spreads. seNone shares the last return with seValue:
// WriteTreeCell refuses it only for rows of kind "Sum", so other rows that are not items can still
// arrive with it.
TWriteRequest SumRequest(TSumEditing editing)
{
    switch (editing) {
    case seDistribution:
        return {true, u"DISTRIBUTION"_s, false};
    case seDistributionCreate:
        return {true, u"DISTRIBUTION"_s, true};
    case seFactor:
        return {true, u"FACTOR"_s, false};
    case sePercent:
        return {true, u"PERCENT"_s, false};
    case seTarget:
        return {true, u"TARGET"_s, false};
    case seValueCreate:
        return {true, u"VALUE"_s, true};
    case seValue:
    case seNone:
        break;
    }
    return {true, u"VALUE"_s, false};
}

// " region" and "Region" count as the same name, and so do two blank names.
bool SameName(const QString &left, const QString &right)
{
    return left.trimmed().compare(right.trimmed(), Qt::CaseInsensitive) == 0;
}

// The head of a write request: command word, table, value, spreading flags and subtable.
void AddHeadLines(const TWriteRequest &request, const QString &table, const QString &subtable,
                  const QString &field, const QString &escaped, QStringList &lines)
{
    // The text must arrive escaped, because it is placed between brackets as it is. Field Amount
    // and text 12.5 give "[Amount].[12.5]".
    const QString cell = u'[' + field + u"].["_s + escaped + u']';
    if (request.Spread) {
        lines.append(u"SPREAD RECORDS"_s);
        lines.append(u"TABLE=["_s + table + u']');
        // The editing mode names this line: iePercent on field Amount with text 10 gives
        // "PERCENT=[Amount].[10]".
        lines.append(request.Keyword + u'=' + cell);
        lines.append(u"CREATE="_s + BoolToText(request.Create));
        lines.append(u"NEEDALLDIMENSIONS="_s + BoolToText(request.Create));
    } else {
        lines.append(u"SET RECORD"_s);
        lines.append(u"TABLE=["_s + table + u']');
        lines.append(u"VALUE="_s + cell);
    }
    if (!subtable.trimmed().isEmpty())
        lines.append(u"SUBTABLE=["_s + subtable + u']');
}

QString PositionLine(bool spread, const QString &dimension, const QString &item)
{
    // Dimension Region and item North give "FILTER=[Region].[North]" in a spread request and
    // "ITEM=[Region].[North]" in a record request, so the flag must match the head line already
    // written.
    return (spread ? u"FILTER=["_s : u"ITEM=["_s) + dimension + u"].["_s + item + u']';
}

// The filter of the object's worksheet of that name; null when none is a filter.
QObject *WorksheetFilter(QObject *object, const QString &name)
{
    // The object is returned as a QObject so that callers can cast it to either IIntFilter or
    // IIntItemNames. A null component passes through the cast as null.
    QObject *component = FindWorksheetComponent(WorksheetOf(object), name);
    return qobject_cast<IIntFilter *>(component) ? component : nullptr;
}

// The dimension a filter narrows for write-back: only filters on items (items and tree
// filters) have one.
QString FilterDimension(QObject *component)
{
    // The second cast is used without a test, so a component with item names must also be a
    // filter, as everything from WorksheetFilter is. Null and filters without items give an empty
    // dimension.
    if (!qobject_cast<IIntItemNames *>(component))
        return QString();
    return qobject_cast<IIntFilter *>(component)->Dimension();
}

// The lines of the object's filters, less those that the skip test refuses.
template<typename TSkip>
void AddOtherFilterLines(QObject *object, const TIntFilterCollection &filters, bool spread,
                         TSkip skip, QStringList &lines)
{
    for (int index = 0; index < filters.Count(); ++index) {
        QObject *component = WorksheetFilter(object, filters.Items(index)->Name());
        // The skip test sees an empty dimension for a filter that is not on items, so it has to
        // decide about that case too. It exists to leave out filters on a dimension that the
        // edited cell's own position already fixes.
        if (!component || skip(FilterDimension(component)))
            continue;
        qobject_cast<IIntFilter *>(component)->InputQuery(lines, spread);
    }
}

// The item-group lines of an edited column; tree nodes only where tree nodes may go.
void AddGroupLines(QObject *object, const TIntGroupCollection *groups, bool spread, bool treeNodes,
                   QStringList &lines)
{
    if (!groups)
        return;
    // Each group gives lines from one source at most, tried in this order: a named filter, a tree
    // node, a single item. A group that names a filter never falls back to its item, even when the
    // worksheet has no such filter, and an incomplete group adds nothing.
    for (int index = 0; index < groups->Count(); ++index) {
        const TIntGroupItem *group = groups->Items(index);
        if (!group->Filter().isEmpty()) {
            if (QObject *component = WorksheetFilter(object, group->Filter()))
                qobject_cast<IIntFilter *>(component)->InputQuery(lines, spread);
        } else if (!group->Dimension().isEmpty() && !group->Tree().isEmpty() &&
                   !group->Item().isEmpty()) {
            // Without treeNodes the group is dropped rather than sent as a plain item. Both
            // callers pass their spread flag here, so a group's tree node goes out only in a
            // spread request.
            if (treeNodes) {
                lines.append(u"FILTERTREE=["_s + group->Dimension() + u"].["_s + group->Tree() +
                             u"].["_s + group->Item() + u']');
            }
        } else if (!group->Dimension().isEmpty() && !group->Item().isEmpty()) {
            lines.append(PositionLine(spread, group->Dimension(), group->Item()));
        }
    }
}

void AddDateOffset(int offset, QStringList &lines)
{
    if (offset != 0)
        lines.append(u"DATEOFFSET="_s + QString::number(offset));
}

// The value kept locally after a write: the text as typed (its checked form for a number).
TVariant LocalValue(bool number, const QString &text)
{
    // The text has been through CheckNumberInput by now, so a typed "1,5" is parsed from "1.5" and
    // stored as a number, not as text.
    if (number)
        return TVariant(TextToFloat(text, 0));
    return TVariant(text);
}

// The first items or tree filter among the names on that dimension gives its first item.
QString FilterFirstItem(QObject *object, const TIntFilterCollection &filters,
                        const QString &dimension)
{
    // The first matching filter decides, even if its first item is empty; later filters on the
    // same dimension are not asked.
    for (int index = 0; index < filters.Count(); ++index) {
        QObject *component = WorksheetFilter(object, filters.Items(index)->Name());
        auto *names = qobject_cast<IIntItemNames *>(component);
        if (names && SameName(FilterDimension(component), dimension))
            return names->FirstItem();
    }
    return QString();
}

// The tree row's kind and item; both empty when the result lacks the fields.
bool TreeRow(const TCommandTable &result, int record, QString &kind, QString &item)
{
    // The caller must have checked that the record lies within the result. When a field is
    // missing, kind and item are left untouched, so callers pass them in empty.
    const int kindField = result.FindFieldIndex(u"TreeKind"_s);
    const int itemField = result.FindFieldIndex(u"TreeItem"_s);
    if (kindField < 0 || itemField < 0)
        return false;
    kind = result.GetValue(record, kindField).ToText();
    item = result.GetValue(record, itemField).ToText();
    return true;
}

} // namespace

bool CheckNumberInput(bool number, QString &text)
{
    // Text columns leave here unchanged and so keep their line breaks, tabs and commas.
    if (!number)
        return true;
    text.remove(u"\r\n"_s);
    text.remove(u'\t');
    text.remove(u'\n');
    text.remove(u'\r');
    // A comma is taken as the decimal sign, never as a thousands separator: "1,234" becomes
    // "1.234". The caller's text is changed in place, and stays changed even when the check then
    // fails.
    text.replace(u',', u'.');
    double value = 0;
    if (TryTextToFloat(text, value))
        return true;
    ShowError(Ln(u"Invalid number."_s));
    return false;
}

bool WriteTableCell(TIntTable *table, int column, int row, const QString &givenText)
{
    if (!table)
        return false;
    const TIntTableColumn *shown = table->Column(column);
    // Dimension and calculated columns end here without a message, since only plain number and
    // text fields are written back.
    if (!shown || (shown->Kind() != fkDouble && shown->Kind() != fkString))
        return false;
    const TViewRecordArray &rows = table->View().Values();
    // The row counts in the view, not in the result table, and group rows in the view are refused.
    if (row < 0 || row >= rows.size() || rows.at(row).Group)
        return false;
    // A copy is needed because CheckNumberInput rewrites its argument; the rewritten text is then
    // both sent and stored.
    QString text = givenText;
    if (!CheckNumberInput(shown->IsDouble(), text))
        return false;
    const TWriteRequest request = ItemRequest(shown->ItemEditing());
    TCommand command;
    QStringList &lines = command.Input();
    AddHeadLines(request, table->Table(), table->Subtable(), shown->Field(), EscapeInputText(text),
                 lines);
    const TViewRecord &record = rows.at(row);
    // The record is addressed by one line for each dimension column, holding the key of the row's
    // value. A dimension whose field index lies outside the record still gets its line, built from
    // an empty value.
    for (const TIntTableColumn *dimension : table->Columns()) {
        if (!dimension->IsDimension())
            continue;
        const int field = dimension->FieldIndex;
        const QString value = field >= 0 && field < record.Values.size()
                                  ? record.Values.at(field).ToText()
                                  : QString();
        lines.append(PositionLine(request.Spread, dimension->Field(), KeyOf(value)));
    }
    AddOtherFilterLines(
        table, *table->Filters(), request.Spread,
        [table](const QString &dimension) {
            // A dimension shown as a column is already fixed by the row, so its filter is left
            // out. A filter without a dimension is kept and adds its own lines.
            return !dimension.isEmpty() && table->FindDimension(dimension) != -1;
        },
        lines);
    AddGroupLines(table, shown->Groups(), request.Spread, request.Spread, lines);
    AddDateOffset(shown->DateOffset(), lines);
    // Nothing local has changed up to this point, so a failed request leaves the old value in
    // place.
    if (!RunDataRequest(table, command))
        return false;
    table->StoreCellValue(row, shown->FieldIndex, LocalValue(shown->IsDouble(), text));
    return true;
}

bool WriteTreeCell(QObject *object, int column, int record, const QString &givenText)
{
    auto *tree = dynamic_cast<IInputTree *>(object);
    TInputColumn shown;
    // The order of the tests matters: shown is filled by InputColumn, and IsInput reads it only
    // after that call succeeds.
    if (!tree || !tree->InputColumn(column, shown) || !shown.IsInput())
        return false;
    // This range check must come before TreeRow, which reads the record without checking it.
    if (record < 0 || record >= tree->InputResult().RecordCount()) {
        ShowError(Ln(u"Invalid row."_s));
        return false;
    }
    QString dimension;
    QString treeName;
    // A reference "Region=Sales" splits into dimension Region and tree name Sales.
    SplitKeyValue(tree->InputTreeReference(), dimension, treeName);
    QString kind;
    QString item;
    // A record the tree cannot place is not written: it would name no node.
    if (!TreeRow(tree->InputResult(), record, kind, item) || item.isEmpty())
        return false;
    item = KeyOf(item);
    const bool itemRow = kind == u"Item"_s;
    QString text = givenText;
    // The number check runs first, so a bad number shows its message even in a fixed column or a
    // locked "Sum" row, while those two cases on their own return false silently.
    if (!CheckNumberInput(shown.IsDouble(), text) || shown.Fixed ||
        (kind == u"Sum"_s && shown.SumEditing == seNone))
        return false;
    const TWriteRequest request =
        itemRow ? ItemRequest(shown.ItemEditing) : SumRequest(shown.SumEditing);
    TCommand command;
    QStringList &lines = command.Input();
    AddHeadLines(request, tree->InputTable(), tree->InputSubtable(), shown.Field,
                 EscapeInputText(text), lines);
    // An item row is addressed like a table cell, by dimension and item. Any other row is
    // addressed as a node, for example "FILTERTREE=[Region].[Sales].[North]"; SumRequest has made
    // those requests spread.
    if (itemRow) {
        lines.append(PositionLine(request.Spread, dimension, item));
    } else {
        lines.append(u"FILTERTREE=["_s + dimension + u"].["_s + treeName + u"].["_s + item + u']');
    }
    AddOtherFilterLines(
        object, tree->InputFilters(), request.Spread,
        [&dimension](const QString &filterDimension) {
            // The row itself fixes the tree's dimension, so filters on it are left out and those
            // on other dimensions still narrow the write.
            return SameName(filterDimension, dimension);
        },
        lines);
    AddGroupLines(object, shown.Groups, request.Spread, request.Spread, lines);
    AddDateOffset(shown.DateOffset, lines);
    if (!RunDataRequest(object, command))
        return false;
    // Only the edited record's field changes here; the sums held in other records are not
    // recalculated by this function.
    tree->InputResult().SetValue(record, shown.FieldIndex, LocalValue(shown.IsDouble(), text));
    return true;
}

bool WriteInputCell(QObject *object, int column, int row, const QString &text)
{
    if (auto *table = qobject_cast<TIntTable *>(object))
        return WriteTableCell(table, column, row, text);
    // Whatever is not a record table goes this way, and WriteTreeCell returns false when its cast
    // finds no tree.
    return WriteTreeCell(object, column, row, text);
}

int FindInputColumn(QObject *object, const QString &givenField)
{
    const QString field = givenField.trimmed();
    if (auto *table = qobject_cast<TIntTable *>(object)) {
        for (const TIntTableColumn *column : table->Columns()) {
            if ((column->Kind() == fkDouble || column->Kind() == fkString) &&
                SameName(column->Field(), field))
                return column->FieldIndex;
        }
        return -1;
    }
    if (auto *tree = dynamic_cast<IInputTree *>(object)) {
        TInputColumn column;
        for (int index = 0; index < tree->InputColumnCount(); ++index) {
            // One column variable serves the whole loop; after a failed InputColumn the later
            // tests are skipped, so values left from an earlier column are never matched.
            if (tree->InputColumn(index, column) && column.IsInput() &&
                SameName(column.Field, field))
                return column.FieldIndex;
        }
    }
    return -1;
}

QString GetCellFilterTexts(QObject *object, int record, const QString &dimension)
{
    if (auto *table = qobject_cast<TIntTable *>(object)) {
        // The record counts in the result table here, whereas WriteTableCell takes a view row.
        const TCommandTable &result = table->Command().Table();
        if (record < 0 || record >= result.RecordCount())
            return QString();
        const int index = table->FindDimension(dimension);
        // A dimension shown as a column settles the answer even when its value is empty; the
        // filters are asked only when the table has no such column. The text is returned whole,
        // not cut to its key.
        if (index >= 0)
            return result.GetValue(record, table->Column(index)->FieldIndex).ToText();
        return FilterFirstItem(table, *table->Filters(), dimension);
    }
    auto *tree = dynamic_cast<IInputTree *>(object);
    if (!tree || record < 0 || record >= tree->InputResult().RecordCount())
        return QString();
    QString kind;
    QString item;
    // Only an item row can answer for the tree's own dimension. A "Sum" row falls through to the
    // filters, as does a question about another dimension.
    if (SameName(KeyOf(tree->InputTreeReference()), dimension) &&
        TreeRow(tree->InputResult(), record, kind, item) && kind == u"Item"_s)
        return item;
    return FilterFirstItem(object, tree->InputFilters(), dimension);
}
