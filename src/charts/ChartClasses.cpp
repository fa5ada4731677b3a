#include "ChartClasses.h"

#include "IntItemsFilter.h"
#include "IntTreeFilter.h"

QList<TClassRegistration> ChartClassRegistrations()
{
    return {ClassRegistration<TIntItemsFilter>(), ClassRegistration<TIntTreeFilter>()};
}

void RegisterChartClasses()
{
    RegisterClasses(ChartClassRegistrations());
}
