/*
 * Gives the generic collection typed access to its items: CreateItem builds them as
 * TIntColorRange, the class to which Items and Add cast, and a cast yields null for anything else.
 */
#include "IntColorRangeCollection.h"

#include "IntColorRange.h"

TIntColorRangeCollection::TIntColorRangeCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntColorRange *TIntColorRangeCollection::Items(int index) const
{
    return qobject_cast<TIntColorRange *>(Item(index));
}

TIntColorRange *TIntColorRangeCollection::Add()
{
    return qobject_cast<TIntColorRange *>(TCollection::Add());
}

TCollectionItem *TIntColorRangeCollection::CreateItem()
{
    return new TIntColorRange(this);
}
