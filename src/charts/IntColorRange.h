#pragma once

#include "UtilCollection.h"
#include "UtilTypes.h"

class TIntColorRangeCollection;

// A value range of a map chart with the colour of the regions whose value lies in it (bounds
// inclusive, compared with the values as the server delivers them). A change re-queries an
// active map.
class TIntColorRange : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_CLASSINFO("Default.Min", "0")
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_CLASSINFO("Default.Max", "0")
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")

public:
    explicit TIntColorRange(TIntColorRangeCollection *collection = nullptr);

    double Min() const { return FMin; }
    void SetMin(double value);
    double Max() const { return FMax; }
    void SetMax(double value);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value);

    // Whether the value lies in [Min, Max]; a range with Min above Max holds none.
    bool Contains(double value) const { return FMin <= value && value <= FMax; }

private:
    double FMin = 0;
    double FMax = 0;
    TAlphaColor FColor = 0xFF000000;

    void CheckConnect();
};
