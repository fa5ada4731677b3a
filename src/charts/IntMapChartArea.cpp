/*
 * Builds an area entry with no item text and the point 0, 0.
 */
#include "IntMapChartArea.h"

#include "IntMapChartCollection.h"

TIntMapChartArea::TIntMapChartArea(TIntMapChartCollection *collection)
    : TCollectionItem(collection)
{
}
