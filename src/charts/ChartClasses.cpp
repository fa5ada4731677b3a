#include "ChartClasses.h"

#include "DropClasses.h"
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

namespace {

void RegisterChartDrops()
{
    TDropClass waterfall;
    // A new waterfall has its six series before it is placed.
    waterfall.Init = [](QWidget *object) {
        if (auto *typed = qobject_cast<TIntWaterfall *>(object)) {
            typed->Init();
            typed->InitSeries();
        }
    };
    // A new waterfall stays whatever its editor answers.
    waterfall.SetUp = [](QWidget *object) {
        return qobject_cast<TIntWaterfall *>(object) != nullptr;
    };
    RegisterDropClass(QStringLiteral("TIntWaterfall"), waterfall);

    TDropClass chart;
    chart.Init = [](QWidget *object) {
        if (auto *typed = qobject_cast<TIntChart *>(object))
            typed->Init();
    };
    // The table and field pickers with the worksheet's filters of the table.
    chart.SetUp = [](QWidget *object) {
        auto *typed = qobject_cast<TIntChart *>(object);
        return typed && typed->AfterDrop(true);
    };
    RegisterDropClass(QStringLiteral("TIntChart"), chart);
}

} // namespace

void RegisterChartClasses()
{
    RegisterClasses(ChartClassRegistrations());
    RegisterChartDrops();
}
