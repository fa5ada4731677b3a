#include "IntGridSpark.h"

void TIntGridSpark::Clear()
{
    FItems.clear();
    FEmpty = true;
    FMin = 0;
    FMax = 0;
}

void TIntGridSpark::Add(double value, TAlphaColor color)
{
    if (FItems.isEmpty()) {
        FMin = value;
        FMax = value;
    } else {
        if (value < FMin)
            FMin = value;
        if (value > FMax)
            FMax = value;
    }
    // NaN compares unequal to 0 and so counts as a value.
    if (value != 0)
        FEmpty = false;
    FItems.append({value, color});
}
