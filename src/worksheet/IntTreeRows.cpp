#include "IntTree.h"

#include "Language.h"
#include "TreeCellOperations.h"
#include "UtilDataObject.h"
#include "UtilDirect.h"
#include "UtilFormat.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The rows of a tree: how the records of a reply become the rows shown (sums below their items
// with SumsBottom), what each row's cells read, and the direct values other objects read.

namespace {

TVariant Answer(const QString &text)
{
    return TVariant(text);
}

} // namespace

QList<int> SumsBottomOrder(const QList<int> &levels)
{
    // Each row waits on a stack until a row of its own level or above arrives (its subtree is
    // then complete) or the rows end. The stack holds one row per level at most, so levels of
    // any size cost nothing.
    QList<int> order;
    order.reserve(levels.size());
    QList<int> last; // rows of level 0 or below, in their order
    QList<std::pair<int, int>> stack;
    for (int row = 0; row < levels.size(); ++row) {
        const int level = levels.at(row);
        if (level < 1) {
            last.append(row);
            continue;
        }
        while (!stack.isEmpty() && stack.constLast().first >= level) {
            order.append(stack.constLast().second);
            stack.removeLast();
        }
        stack.append({level, row});
    }
    while (!stack.isEmpty()) {
        order.append(stack.constLast().second);
        stack.removeLast();
    }
    order.append(last);
    return order;
}

// ---------------------------------------------------------------------------------------------
// Binding a reply

void TIntTree::Bind()
{
    TCommandTable &table = FCommand.Table();
    for (int field = 0; field < table.FieldCount(); ++field)
        table.SetFieldLink(field, nullptr);
    for (TIntTreeColumn *column : Columns()) {
        if (column->FieldIndex >= 0 && column->FieldIndex < table.FieldCount())
            table.SetFieldLink(column->FieldIndex, column);
    }
    FKindField = table.FindFieldIndex(u"TreeKind"_s);
    FItemField = table.FindFieldIndex(u"TreeItem"_s);
    FBoundLevels = ReplyLevels();
    // The records themselves take the order shown, once: the screen, the print, write-back and
    // every direct value then read one and the same order, and none can miss it.
    if (FSumsBottom && table.FindFieldIndex(u"TreeLevel"_s) >= 0 &&
        table.ReorderRecords(SumsBottomOrder(FBoundLevels)))
        FBoundLevels = ReplyLevels();
    FBoundRecords = table.RecordCount();
    FGrid->ResetRows();
}

QList<int> TIntTree::ReplyLevels() const
{
    const TCommandTable &table = FCommand.Table();
    const int levelField = table.FindFieldIndex(u"TreeLevel"_s);
    QList<int> levels;
    if (levelField < 0)
        return levels;
    const int records = table.RecordCount();
    levels.reserve(records);
    for (int record = 0; record < records; ++record)
        levels.append(table.Value(record, levelField).ToText().toInt());
    return levels;
}

bool TIntTree::ReplyBound() const
{
    return FCommand.Table().RecordCount() == FBoundRecords && ReplyLevels() == FBoundLevels;
}
// ---------------------------------------------------------------------------------------------
// Rows and values

int TIntTree::SourceRowCount() const
{
    return FDestroying ? 0 : FCommand.Table().RecordCount();
}

int TIntTree::RecordOf(int row) const
{
    // A reply of another size than the one bound was read again without being bound: its
    // records are not the rows shown, and none of them is read for a row.
    const int records = FCommand.Table().RecordCount();
    return row >= 0 && row < records && records == FBoundRecords ? row : -1;
}

int TIntTree::InputRecordOf(int row) const
{
    const int record = ReplyBound() ? RecordOf(row) : -1;
    if (record < 0)
        ShowError(Ln(u"Invalid row."_s));
    return record;
}

bool TIntTree::CellEditable(int column, int row) const
{
    const TIntTreeColumn *shown = Column(column);
    if (FReadOnly || !FOptions.testFlag(TIntTable::Editing) || !shown || !shown->Enabled() ||
        shown->Fixed() || (shown->Kind() != fkDouble && shown->Kind() != fkString))
        return false;
    // A row that names no node, or a column that reads no field, cannot be written.
    if (RecordOf(row) < 0 || FKindField < 0 || FItemField < 0 || shown->FieldIndex < 0 ||
        shown->FieldIndex >= FCommand.Table().FieldCount())
        return false;
    return shown->SumEditing() != seNone || RecordText(FKindField, row) != u"Sum"_s;
}

QString TIntTree::SourceEditText(int column, int row) const
{
    const TIntTreeColumn *shown = Column(column);
    const TVariant value = CellValue(shown, row);
    if (value.IsEmpty())
        return QString();
    return shown->IsDouble() ? FloatToText(value.ToDouble()) : value.ToText();
}

void TIntTree::SourceEnterValue(int column, int row, const QString &text)
{
    const int record = InputRecordOf(row);
    if (record < 0)
        return;
    if (TreeCellOperations()->WriteTreeCell(this, column, record, text))
        RepaintColumns();
}

QString TIntTree::RecordText(int field, int row) const
{
    const int record = RecordOf(row);
    if (record < 0 || field < 0)
        return QString();
    return FCommand.Table().Value(record, field).ToText();
}

int TIntTree::RowLevel(int row) const
{
    return RecordText(LevelField, row).toInt();
}

bool TIntTree::IsSumRow(int row) const
{
    return row >= 0 && !FSumsOnly && RecordText(KindField, row) == u"Sum"_s;
}

bool TIntTree::IsKpiRow(int row) const
{
    return row >= 0 && RecordText(KindField, row) == u"Sum/Kpi"_s;
}

TVariant TIntTree::CellValue(int column, int row) const
{
    return CellValue(Column(column), row);
}

TVariant TIntTree::CellValue(const TIntTreeColumn *column, int row) const
{
    if (FDestroying || !column)
        return TVariant();
    const int record = RecordOf(row);
    const TCommandTable &table = FCommand.Table();
    if (record < 0 || column->FieldIndex < 0 || column->FieldIndex >= table.FieldCount())
        return TVariant();
    const TVariant &value = table.Value(record, column->FieldIndex);
    if (column->IsDouble())
        return TVariant(value.ToDouble());
    return TVariant(value.ToText());
}

QString TIntTree::CellText(const TIntTreeColumn *column, const TVariant &value, int row) const
{
    if (value.IsEmpty())
        return QString();
    if (row < 0)
        return value.ToText();
    if (column->IsDouble())
        return FormatNumber(column->Format(), value.ToDouble());
    QString text = value.ToText();
    if (!column->Fixed())
        return text;
    text = ValueOrText(text);
    if (!FIndent)
        return text;
    // The indent is capped: a level off any real tree cannot ask for a giant text; the cell
    // cuts the text at its edge anyway.
    constexpr int MaximumIndent = 64;
    const auto steps = std::clamp<qint64>(qint64(RowLevel(row)) - 1, 0, MaximumIndent);
    return QString(qsizetype(steps) * 3, u' ') + text;
}

QFont TIntTree::RowFont(const QFont &font, int row) const
{
    QFont result = font;
    if (FSumsBold && IsSumRow(row))
        result.setBold(true);
    if (FKpisItalic && IsKpiRow(row))
        result.setItalic(true);
    return result;
}

TGridCell TIntTree::SourceCell(int column, int row) const
{
    const TIntTreeColumn *shown = Column(column);
    TGridCell cell;
    if (!shown)
        return cell;
    cell.Text = CellText(shown, CellValue(shown, row), row);
    if (shown->IsDouble())
        cell.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return cell;
}

// ---------------------------------------------------------------------------------------------
// Direct values

void TIntTree::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    list.clear();
    for (const TIntTreeColumn *column : Columns()) {
        if (InFieldKinds(column->Kind(), kinds))
            list.append(column->FieldCaption());
    }
}

TVariant TIntTree::DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                               bool useName) const
{
    const TCommandTable &table = FCommand.Table();
    // A reply read again without being bound is not what the rows show: no value of it.
    if (FActive && !ReplyBound())
        return TVariant();
    QStringList nodeFilter;
    // Only the first line counts, and always on the node.
    if (FActive && !filters.isEmpty() && table.FieldCount() > NodeField)
        nodeFilter.append(table.Fields().at(NodeField).Name + u'=' + ValueOf(filters.constFirst()));
    return ReplyDirectValue(table, FActive, kind, field, nodeFilter, useName);
}

TVariant TIntTree::DirectRecord(const QString &field, int record) const
{
    if (!FActive)
        return Answer(u"#Inactive"_s);
    const TIntTreeColumn *column = FindColumn(field);
    if (!column)
        return Answer(u"#FieldNotFound: " + field);
    const int found = ReplyBound() ? RecordOf(record) : -1;
    if (found < 0)
        return Answer(u"#InvalidNumber: " + QString::number(qint64(record) + 1));
    const TVariant value = FCommand.Table().GetValue(found, column->FieldIndex);
    if (column->IsDimension())
        return TVariant(ValueOrText(value.ToText()));
    return value;
}

TVariant TIntTree::DirectRecordCount() const
{
    if (!FActive)
        return Answer(u"#Inactive"_s);
    return TVariant(static_cast<qint32>(FCommand.Table().RecordCount()));
}
