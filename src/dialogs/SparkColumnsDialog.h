#pragma once

#include "GridColumnsDialog.h"
#include "IntSpark.h"

// What both views of a sparkline grid's column settings dialog do: visibility, width and order,
// applied to the grid at once.
class TSparkColumnsDialog : public TGridColumnsDialog<TIntSpark, TIntSparkColumn>
{
public:
    void LoadSpark(TIntSpark *spark) { Load(spark); }
    TIntSpark *Spark() const { return Grid(); }
};
