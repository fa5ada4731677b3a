#pragma once

#include "UtilCollection.h"

#include <QString>

class TIntMapChartCollection;

// One region of a map chart's picture: the item of the reference dimension it shows and one
// point inside it. Its colour under that point names every pixel of the region.
class TIntMapChartArea : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Item READ Item WRITE SetItem)
    Q_PROPERTY(int X READ X WRITE SetX)
    Q_PROPERTY(int Y READ Y WRITE SetY)

public:
    explicit TIntMapChartArea(TIntMapChartCollection *collection = nullptr);

    // Stored state only: changing it directly repaints nothing (the collection's edits do).
    QString Item() const { return FItem; }
    void SetItem(const QString &value) { FItem = value; }
    int X() const { return FX; }
    void SetX(int value) { FX = value; }
    int Y() const { return FY; }
    void SetY(int value) { FY = value; }

private:
    QString FItem;
    int FX = 0;
    int FY = 0;
};
