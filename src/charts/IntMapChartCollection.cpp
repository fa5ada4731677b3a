/*
 * Looks up, edits and prunes the entries that tie a map's regions to items. Edits by item text go
 * through the lookup that ignores case, so "north" moves an existing "North" instead of adding a
 * second entry, and they end by asking the owning map to repaint. Pruning compares the exact text
 * and does not repaint.
 */
#include "IntMapChartCollection.h"

#include "IntMapChart.h"
#include "IntMapChartArea.h"

#include <QLocale>

TIntMapChartCollection::TIntMapChartCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntMapChartArea *TIntMapChartCollection::Items(int index) const
{
    return qobject_cast<TIntMapChartArea *>(Item(index));
}

TIntMapChartArea *TIntMapChartCollection::Add()
{
    return qobject_cast<TIntMapChartArea *>(TCollection::Add());
}

int TIntMapChartCollection::FindItem(const QString &item) const
{
    const QString wanted = QLocale().toUpper(item);
    for (int i = 0; i < Count(); ++i)
        if (QLocale().toUpper(Items(i)->Item()) == wanted)
            return i;
    return -1;
}

void TIntMapChartCollection::AddEditItem(const QString &item, int x, int y)
{
    const int index = FindItem(item);
    TIntMapChartArea *area = index == -1 ? Add() : Items(index);
    if (index == -1)
        area->SetItem(item);
    area->SetX(x);
    area->SetY(y);
    CheckUpdate();
}

void TIntMapChartCollection::DeleteItem(const QString &item)
{
    const int index = FindItem(item);
    if (index == -1)
        return;
    Delete(index);
    CheckUpdate();
}

void TIntMapChartCollection::CheckItems(const QStringList &list)
{
    // Runs backwards because a deletion shifts later entries down; those have been checked
    // already.
    for (int i = Count() - 1; i >= 0; --i)
        if (!list.contains(Items(i)->Item()))
            Delete(i);
}

void TIntMapChartCollection::CheckUpdate()
{
    // With an owner that is no map chart this does nothing.
    if (auto *map = qobject_cast<TIntMapChart *>(Owner()))
        map->UpdateMapChart();
}

TCollectionItem *TIntMapChartCollection::CreateItem()
{
    return new TIntMapChartArea(this);
}
