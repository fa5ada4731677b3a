#include "ChartClasses.h"

#include "ChartFont.h"
#include "ChartLegendTitle.h"
#include "ChartSeriesParts.h"
#include "DropClasses.h"
#include "IntAttributesFilter.h"
#include "IntChart.h"
#include "IntChartSeries.h"
#include "IntFieldFilter.h"
#include "IntItemsFilter.h"
#include "IntLabelItem.h"
#include "IntMapChart.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "IntWaterfall.h"
#include "UtilVisual.h"
#include "WorksheetClasses.h"

QList<TClassRegistration> ChartClassRegistrations()
{
    return {ClassRegistration<TIntItemsFilter>(),    ClassRegistration<TIntTreeFilter>(),
            ClassRegistration<TIntFieldFilter>(),    ClassRegistration<TIntAttributesFilter>(),
            ClassRegistration<TIntTableFilter>(),    ClassRegistration<TIntChart>(),
            ClassRegistration<TIntAreaSeries>(),     ClassRegistration<TIntBarSeries>(),
            ClassRegistration<TIntHorizBarSeries>(), ClassRegistration<TIntLineSeries>(),
            ClassRegistration<TIntPieSeries>(),      ClassRegistration<TIntWaterfall>(),
            ClassRegistration<TIntMapChart>()};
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
    // The editor opens at once; a new waterfall stays whatever it answers.
    waterfall.SetUp = [](QWidget *object) {
        auto *typed = qobject_cast<TIntWaterfall *>(object);
        if (typed)
            typed->OpenEditor();
        return typed != nullptr;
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

    TDropClass map;
    map.Init = [](QWidget *object) {
        if (auto *typed = qobject_cast<TIntMapChart *>(object))
            typed->Init();
    };
    // Table, dimension, the table's worksheet filters, fields, then the content editor.
    map.SetUp = [](QWidget *object) {
        auto *typed = qobject_cast<TIntMapChart *>(object);
        return typed && typed->AfterDrop(true);
    };
    RegisterDropClass(QStringLiteral("TIntMapChart"), map);
}

// The labels are dimensions; each series counts by its index.
QList<TVisualField> ChartFields(const TIntChart &chart)
{
    QList<TVisualField> fields;
    if (const TIntLabelCollection *labels = chart.Labels()) {
        for (int i = 0; i < labels->Count(); ++i) {
            const TIntLabelItem *label = labels->Items(i);
            fields.append({fkDimension, label->Field(),
                           VisualFieldCaption(label->Field(), label->FieldCaption()), 0});
        }
    }
    const QList<TIntChartSeries *> series = chart.Series();
    for (int i = 0; i < series.size(); ++i) {
        const TIntChartSeries *each = series.at(i);
        fields.append({each->Kind(), each->Field(),
                       VisualFieldCaption(each->Field(), each->FieldCaption()), i});
    }
    return fields;
}

// The map's reference is its one dimension; the value items follow.
QList<TVisualField> MapChartFields(const TIntMapChart &map)
{
    QList<TVisualField> fields;
    if (!map.Reference().isEmpty())
        fields.append({fkDimension, map.Reference(), map.Reference(), 0});
    AppendValueItemFields(map.Values(), fields);
    return fields;
}

// The field chooser's ticked fields: a chart's labels and summed series, a map chart's summed
// value items, each with an empty caption.
void RegisterChartFieldAdders()
{
    RegisterFieldAdder(QStringLiteral("TIntChart"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           if (auto *chart = qobject_cast<TIntChart *>(object))
                               chart->AddField(kind, fcSum, field, QString());
                       });
    RegisterFieldAdder(QStringLiteral("TIntMapChart"),
                       [](QObject *object, TFieldKind kind, const QString &field) {
                           if (auto *map = qobject_cast<TIntMapChart *>(object))
                               map->AddValue(kind, fcSum, field, QString());
                       });
}

// The charting library's sub-objects are no components: they are written as dotted property
// paths of the object that holds them, and the inspector opens them as rows of their own. Their
// pointer types are made known to the meta-type system before any worksheet text is read.
void RegisterChartParts()
{
    qRegisterMetaType<TTeeBrush *>();
    qRegisterMetaType<TTeeFont *>();
    qRegisterMetaType<TTeePen *>();
    qRegisterMetaType<TChartAxis *>();
    qRegisterMetaType<TChartLegend *>();
    qRegisterMetaType<TChartTitle *>();
    qRegisterMetaType<TTeeHover *>();
    qRegisterMetaType<TView3DOptions *>();
    qRegisterMetaType<TSeriesMarks *>();
    qRegisterMetaType<TPieMarks *>();
    qRegisterMetaType<TSeriesPointerItems *>();
}

} // namespace

void RegisterChartClasses()
{
    RegisterClasses(ChartClassRegistrations());
    RegisterChartParts();
    RegisterChartDrops();
    RegisterVisualFieldsOf<TIntChart>(QStringLiteral("TIntChart"), ChartFields);
    RegisterVisualFieldsOf<TIntMapChart>(QStringLiteral("TIntMapChart"), MapChartFields);
    RegisterChartFieldAdders();
}
