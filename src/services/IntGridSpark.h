#pragma once

#include "UtilTypes.h"

#include <QList>

// One value of a small chart in a cell and the colour it is drawn in.
struct TGridSparkItem
{
    double Double = 0;
    TAlphaColor Color = 0xFF000000;
};

using TGridSparkItems = QList<TGridSparkItem>;

// The values of a small chart in one cell (record table, tree, tile), with their range. Filled
// for each paint and drawn with DrawSparkCell.
class TIntGridSpark
{
public:
    TIntGridSpark() = default;

    // No items, empty, range 0..0; the colour stays.
    void Clear();
    // Appends the item: the first one sets the range, later ones widen it. A value other than 0
    // (a value that is no number counts so too) makes the spark not empty.
    void Add(double value, TAlphaColor color);
    // A copy of item number index (0 <= index < Count).
    TGridSparkItem GetItem(int index) const { return FItems.at(index); }

    bool Empty() const { return FEmpty; }
    int Count() const { return static_cast<int>(FItems.size()); }
    double Min() const { return FMin; }
    double Max() const { return FMax; }
    // The colour of the zero line; the list itself does not use it.
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor color) { FColor = color; }

private:
    bool FEmpty = true;
    TGridSparkItems FItems;
    double FMin = 0;
    double FMax = 0;
    TAlphaColor FColor = 0xFF000000;
};
