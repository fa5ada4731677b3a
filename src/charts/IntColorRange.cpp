/*
 * Keeps the bounds and colour of one range and passes each real change up through the owning
 * collection to the map chart. Setting a property to its present value therefore stores nothing
 * and costs no query.
 */
#include "IntColorRange.h"

#include "IntColorRangeCollection.h"
#include "IntMapChart.h"

TIntColorRange::TIntColorRange(TIntColorRangeCollection *collection)
    : TCollectionItem(collection)
{
}

void TIntColorRange::CheckConnect()
{
    auto *ranges = qobject_cast<TIntColorRangeCollection *>(Collection());
    // A range without a collection, or whose collection belongs to no map chart, changes silently.
    if (auto *map = ranges ? qobject_cast<TIntMapChart *>(ranges->Owner()) : nullptr)
        map->CheckConnect();
}

void TIntColorRange::SetMin(double value)
{
    if (value == FMin)
        return;
    FMin = value;
    CheckConnect();
}

void TIntColorRange::SetMax(double value)
{
    if (value == FMax)
        return;
    FMax = value;
    CheckConnect();
}

void TIntColorRange::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    CheckConnect();
}
