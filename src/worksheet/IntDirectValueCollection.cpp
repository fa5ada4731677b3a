/*
 * Keeps a list of direct values, adds up their numbers and tells whether a named object feeds one
 * of them. CreateItem supplies the item type that the casts in Items and Add expect.
 */
#include "IntDirectValueCollection.h"

TIntDirectValueCollection::TIntDirectValueCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntDirectValue *TIntDirectValueCollection::Items(int index) const
{
    return qobject_cast<TIntDirectValue *>(Item(index));
}

TIntDirectValue *TIntDirectValueCollection::Add()
{
    return qobject_cast<TIntDirectValue *>(TCollection::Add());
}

bool TIntDirectValueCollection::HasComponent(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Name().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

double TIntDirectValueCollection::Sum(const QObject *worksheet) const
{
    double sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->DoubleValue(worksheet);
    return sum;
}

void TIntDirectValueCollection::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntDirectValueCollection *>(source);
    // Assigning a collection to itself must stop here, because Clear would empty the source before
    // it is copied.
    if (!other || other == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < other->Count(); ++i)
        Add()->Assign(other->Items(i));
    EndUpdate();
}

TCollectionItem *TIntDirectValueCollection::CreateItem()
{
    return new TIntDirectValue(this);
}
