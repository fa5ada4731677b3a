#include "CommandView.h"

#include "CommandViewBuild.h"
#include "CommandViewText.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "UtilValue.h"

using CommandViewDetail::BuildRows;
using CommandViewDetail::KeepRowRoom;
using CommandViewDetail::TTree;
using CommandViewDetail::ViewColumnOf;

TCommandView::TCommandView()
    : FList(std::make_unique<TTree>())
{
}

TCommandView::~TCommandView() = default;

void TCommandView::Clear()
{
    // The rows go, their room stays: the record table empties its view before every query, and
    // the next Load fills the same arrays, by record number as a Load after a Load does, instead
    // of making a million new ones. The old values stay in them until then: a value the next
    // reply repeats is not written again.
    KeepRowRoom(FValues, *FList);
    FValues.clear();
}

int TCommandView::Load(const TCommandTable *table, const QStringList &filters)
{
    FTable = table;
    LoadColumns();
    LoadFilters(filters);
    if (FTable && FTable->FieldCount() > 0) {
        BuildRows(*FTable, *this, *FList, FValues);
    } else {
        Clear();
    }
    return RecordCount();
}

void TCommandView::LoadColumns()
{
    FDimensions.clear();
    FDoubles.clear();
    FStrings.clear();
    FGroups.clear();
    FSums.clear();
    FCalcs.clear();
    FSorts.clear();
    if (!FTable)
        return;
    const int fieldCount = FTable->FieldCount();
    for (const TField &field : FTable->Fields()) {
        IViewColumn *column = ViewColumnOf(field.Link);
        if (!column)
            continue;
        // A column bound to no field of this table takes part in nothing.
        const int index = column->ViewFieldIndex();
        if (index < 0 || index >= fieldCount)
            continue;
        switch (column->ViewKind()) {
        case IViewColumn::TViewKind::Dimension:
            FDimensions.append(index);
            break;
        case IViewColumn::TViewKind::Number:
            FDoubles.append(index);
            break;
        case IViewColumn::TViewKind::Text:
            FStrings.append(index);
            break;
        case IViewColumn::TViewKind::None:
            break;
        }
        if (column->ViewIsGroup())
            FGroups.append(index);
        if (column->ViewIsSum())
            FSums.append(index);
        if (!TrimText(column->ViewSummaryCalc().join(u'\n')).isEmpty())
            FCalcs.append(field.Link);
        if (column->ViewSortOrder() != IViewColumn::TViewSort::None)
            FSorts.append(field.Link);
    }
}

void TCommandView::LoadFilters(const QStringList &filters)
{
    FFilters.clear();
    if (!FTable)
        return;
    const int fieldCount = FTable->FieldCount();
    for (const QString &line : filters) {
        QString name;
        QString operatorText;
        QString valueText;
        if (!SplitThree(line, name, operatorText, valueText))
            continue;
        int fieldIndex = -1;
        if (!FTable->FindFieldIndex(name, fieldIndex) || fieldIndex < 0 || fieldIndex >= fieldCount)
            continue;
        // A field without a view column takes part in nothing, view filters included.
        QObject *link = FTable->Fields().at(fieldIndex).Link;
        IViewColumn *column = ViewColumnOf(link);
        if (!column || column->ViewFieldIndex() < 0 || column->ViewFieldIndex() >= fieldCount)
            continue;
        TViewFilter filter;
        filter.Column = link;
        filter.FieldIndex = column->ViewFieldIndex();
        filter.Kind = column->ViewKind();
        filter.Operator = operatorText;
        if (filter.Kind == IViewColumn::TViewKind::Number)
            filter.Value = TVariant(TextToFloat(QString(valueText).replace(u',', u'.'), 0.0));
        else
            filter.Value = TVariant(valueText);
        FFilters.append(filter);
    }
}

void TCommandView::SetValue(int row, int field, const TVariant &value)
{
    if (row < 0 || row >= FValues.size())
        return;
    TVariantArray &values = FValues[row].Values;
    if (field >= 0 && field < values.size())
        values[field] = value;
}
