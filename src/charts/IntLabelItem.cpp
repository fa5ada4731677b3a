/*
 * Connects a chart's label fields to the chart and to drill-down filters. Setters that alter the
 * request store a changed value and then reach the chart through the collection's owner. For a
 * drill-down, a result record becomes selection text, which goes to the named filter if that
 * filter works on the same field. FieldIndex must match the result table before the text can carry
 * a value.
 */
#include "IntLabelItem.h"

#include "ComponentProperties.h"
#include "IntChart.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "UtilParse.h"
#include "UtilValue.h"
#include "UtilWorksheet.h"

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

} // namespace

TIntLabelItem::TIntLabelItem(TIntLabelCollection *collection)
    : TCollectionItem(collection)
{
}

void TIntLabelItem::Init(const QString &field, const QString &caption)
{
    FUid = NewGuidName();
    FField = field.trimmed();
    FFieldCaption = caption;
}

void TIntLabelItem::CheckConnect() const
{
    auto *labels = qobject_cast<TIntLabelCollection *>(Collection());
    if (!labels)
        return;
    if (auto *chart = qobject_cast<TIntChart *>(labels->Owner()))
        chart->CheckConnect();
}

void TIntLabelItem::SetField(const QString &value)
{
    // Trimming comes before the comparison, so " City " set over "City" counts as unchanged and
    // causes no re-query.
    const QString field = value.trimmed();
    if (field == FField)
        return;
    FField = field;
    CheckConnect();
}

void TIntLabelItem::SetFieldSort(TSortOrder value)
{
    if (value == FFieldSort)
        return;
    FFieldSort = value;
    CheckConnect();
}

void TIntLabelItem::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    CheckConnect();
}

QObject *TIntLabelItem::DrilldownComponent() const
{
    if (FDrilldownFilter.isEmpty())
        return nullptr;
    auto *labels = qobject_cast<TIntLabelCollection *>(Collection());
    // The filter is looked up by name on each call, so no pointer is kept that could outlive it.
    QObject *worksheet = labels ? WorksheetOf(labels->Owner()) : nullptr;
    return worksheet ? FindOwnedComponent(worksheet, FDrilldownFilter) : nullptr;
}

QString TIntLabelItem::DrilldownText(const TCommandTable &table, int record) const
{
    QObject *component = DrilldownComponent();
    if (!component || record == -1)
        return QString();
    QString text;
    // An out-of-range record or an unset FieldIndex leaves the text empty here, and the result is
    // then "=" or "Item:=".
    if (record >= 0 && record < table.RecordCount() && FieldIndex >= 0 &&
        FieldIndex < table.FieldCount())
        text = table.GetValue(record, FieldIndex).ToText();
    if (qobject_cast<TIntTreeFilter *>(component))
        text = u"Item:" + text;
    // Berlin becomes "Berlin=" for an items filter and "Item:Berlin=" for a tree filter.
    if (!text.contains(u'='))
        text += u'=';
    return text;
}

void TIntLabelItem::Drilldown(const QString &text) const
{
    QObject *component = DrilldownComponent();
    if (auto *items = qobject_cast<TIntItemsFilter *>(component)) {
        if (SameName(items->Reference(), FField))
            items->SetItems(text);
    } else if (auto *tree = qobject_cast<TIntTreeFilter *>(component)) {
        if (!tree->SumsOnly() && SameName(KeyOf(tree->Reference()), FField))
            tree->SetItems(text);
    }
}

void TIntLabelItem::Drilldown(const TCommandTable &table, int record) const
{
    // Record -1 gives empty text, which still reaches SetItems of a matching filter.
    Drilldown(DrilldownText(table, record));
}

TIntLabelCollection::TIntLabelCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntLabelItem *TIntLabelCollection::Items(int index) const
{
    return qobject_cast<TIntLabelItem *>(Item(index));
}

TIntLabelItem *TIntLabelCollection::Add()
{
    return qobject_cast<TIntLabelItem *>(TCollection::Add());
}

int TIntLabelCollection::FindField(const QString &field) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Field().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TCollectionItem *TIntLabelCollection::CreateItem()
{
    return new TIntLabelItem(this);
}
