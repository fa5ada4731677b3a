/*
 * Keeps a data object's filters as an ordered list of component names and turns them into live
 * filters only on lookup. FindFilter searches the owner's worksheet anew on each call, so no
 * filter pointer is stored here that could dangle. SetName makes the owning data object reconnect,
 * while CreateName changes the same field silently.
 */
#include "IntFilterCollection.h"

#include "IntDataObject.h"
#include "IntFilter.h"
#include "UtilWorksheet.h"

TIntFilterItem::TIntFilterItem(TIntFilterCollection *collection)
    : TCollectionItem(collection)
{
}

void TIntFilterItem::SetName(const QString &givenName)
{
    const QString name = givenName.trimmed();
    // Compared after trimming, so setting " F1 " over "F1" causes no new query.
    if (name == FName)
        return;
    FName = name;
    const TCollection *collection = Collection();
    if (!collection)
        return;
    // The name is already stored here, so a query started by CheckConnect sees the new one.
    if (IIntDataObject *owner = qobject_cast<IIntDataObject *>(collection->parent()))
        owner->CheckConnect();
}

void TIntFilterItem::CreateName(const QString &name)
{
    FName = name;
}

TIntFilterCollection::TIntFilterCollection(QObject *owner)
    : TCollection(owner)
{
}

TCollectionItem *TIntFilterCollection::CreateItem()
{
    return new TIntFilterItem(this);
}

TIntFilterItem *TIntFilterCollection::Items(int index) const
{
    return static_cast<TIntFilterItem *>(Item(index));
}

TIntFilterItem *TIntFilterCollection::Add()
{
    return static_cast<TIntFilterItem *>(TCollection::Add());
}

int TIntFilterCollection::FindName(const QString &givenName) const
{
    const QString name = givenName.toUpper();
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Name().toUpper() == name)
            return i;
    }
    return -1;
}

bool TIntFilterCollection::DeleteName(const QString &givenName)
{
    const QString name = givenName.toUpper();
    bool deleted = false;
    // Runs backwards because a deletion shifts later entries down: going forward over "A", "a",
    // deleting index 0 would skip the second.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Items(i)->Name().toUpper() == name) {
            Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

void TIntFilterCollection::CopyNames(QStringList &list, const QString &color) const
{
    list.clear();
    for (int i = 0; i < Count(); ++i)
        list.append(Items(i)->Name() + u'=' + color);
}

IIntFilter *TIntFilterCollection::FindFilter(const QString &name) const
{
    QObject *owner = Owner();
    if (!owner || !owner->isWidgetType())
        return nullptr;
    const QObject *worksheet = WorksheetOf(owner);
    if (!worksheet)
        return nullptr;
    const QString wanted = name.trimmed().toUpper();
    for (int i = 0; i < Count(); ++i) {
        IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(worksheet, Items(i)->Name()));
        // A name that yields no filter is passed over. The whole reference must match, so "Region"
        // does not find a filter whose reference is "Region=Tree".
        if (filter && filter->Reference().trimmed().toUpper() == wanted)
            return filter;
    }
    return nullptr;
}
