#include "ChartClasses.h"

#include "IntAttributesFilter.h"
#include "IntChart.h"
#include "IntChartSeries.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "IntWaterfall.h"

QList<TClassRegistration> ChartClassRegistrations()
{
    return {ClassRegistration<TIntItemsFilter>(),    ClassRegistration<TIntTreeFilter>(),
            ClassRegistration<TIntFieldFilter>(),    ClassRegistration<TIntAttributesFilter>(),
            ClassRegistration<TIntTableFilter>(),    ClassRegistration<TIntChart>(),
            ClassRegistration<TIntAreaSeries>(),     ClassRegistration<TIntBarSeries>(),
            ClassRegistration<TIntHorizBarSeries>(), ClassRegistration<TIntLineSeries>(),
            ClassRegistration<TIntPieSeries>(),      ClassRegistration<TIntWaterfall>()};
}

void RegisterChartClasses()
{
    RegisterClasses(ChartClassRegistrations());
}
