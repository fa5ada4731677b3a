/*
 * Keeps an ordered list beside Qt's parent-child tree: the parent link owns the items, the list
 * gives their order. An item finds its collection through its parent and removes itself from the
 * list when it is destroyed. Adding, deleting, moving and clearing share one notification step,
 * which stays silent while an update bracket is open.
 */
#include "UtilCollection.h"

#include "ClassRegistry.h"

TCollectionItem::TCollectionItem(TCollection *collection)
    : QObject(collection)
{
}

TCollectionItem::~TCollectionItem()
{
    // During the collection's own removals the list no longer holds the item, so this finds
    // nothing; it matters when an item is deleted directly, which signals no Changed.
    if (TCollection *collection = Collection())
        collection->FItems.removeAll(this);
}

TCollection *TCollectionItem::Collection() const
{
    return qobject_cast<TCollection *>(parent());
}

int TCollectionItem::Index() const
{
    const TCollection *collection = Collection();
    return collection ? collection->IndexOf(this) : -1;
}

QString TCollectionItem::DisplayName() const
{
    return GlobalClassRegistry().StoredClassName(this);
}

TCollection::TCollection(QObject *owner)
    : QObject(owner)
{
}

TCollection::~TCollection()
{
    // The items go with their Qt parent; forget them first so nothing reaches a half-freed list.
    const QList<TCollectionItem *> items = FItems;
    FItems.clear();
    qDeleteAll(items);
}

TCollectionItem *TCollection::Item(int index) const
{
    if (index < 0 || index >= FItems.size())
        return nullptr;
    return FItems.at(index);
}

int TCollection::IndexOf(const TCollectionItem *item) const
{
    return static_cast<int>(FItems.indexOf(const_cast<TCollectionItem *>(item)));
}

TCollectionItem *TCollection::Add()
{
    TCollectionItem *item = CreateItem();
    if (!item)
        return nullptr;
    // Collection() and Index() depend on the parent, so an item that CreateItem made without one
    // is adopted here.
    if (item->parent() != this)
        item->setParent(this);
    FItems.append(item);
    Notify();
    return item;
}

void TCollection::Delete(int index)
{
    if (index < 0 || index >= FItems.size())
        return;
    delete FItems.takeAt(index);
    Notify();
}

bool TCollection::DesignDelete(int index, QString &)
{
    Delete(index);
    return true;
}

void TCollection::Clear()
{
    if (FItems.isEmpty())
        return;
    const QList<TCollectionItem *> items = FItems;
    FItems.clear();
    qDeleteAll(items);
    Notify();
}

void TCollection::Move(int from, int to)
{
    if (FItems.isEmpty())
        return;
    const int last = Count() - 1;
    from = qBound(0, from, last);
    to = qBound(0, to, last);
    if (from == to)
        return;
    FItems.move(from, to);
    Notify();
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    // Brackets nest: after two BeginUpdate calls Changed comes with the second EndUpdate, even
    // when nothing was changed.
    if (--FUpdateCount == 0)
        emit Changed();
}

void TCollection::Notify()
{
    if (FUpdateCount == 0)
        emit Changed();
}
