#include "ChartClasses.h"

#include "IntAttributesFilter.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"

QList<TClassRegistration> ChartClassRegistrations()
{
    return {ClassRegistration<TIntItemsFilter>(), ClassRegistration<TIntTreeFilter>(),
            ClassRegistration<TIntFieldFilter>(), ClassRegistration<TIntAttributesFilter>(),
            ClassRegistration<TIntTableFilter>()};
}

void RegisterChartClasses()
{
    RegisterClasses(ChartClassRegistrations());
}
