/*
 * Lets callers that hold a plain QObject work with a chart series without knowing its class. Each
 * accessor casts the object at run time and, if the cast succeeds, hands the call to the series
 * itself, so no state is kept here and calls may come in any order. CreateSeries goes the other
 * way, from a type key to a new object, and its keys are the ones SeriesTypeKey reports.
 */
#include "UtilChartSeries.h"

#include "Language.h"

namespace {

// The cast gives null both for a null pointer and for an object of another class, so the callers'
// one test covers both cases.
const TIntChartSeries *AsSeries(const QObject *series)
{
    return qobject_cast<const TIntChartSeries *>(series);
}

TIntChartSeries *AsSeries(QObject *series)
{
    return qobject_cast<TIntChartSeries *>(series);
}

} // namespace

TFieldKind SeriesKind(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->Kind() : fkNone;
}

QString SeriesField(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->Field() : QString();
}

QString SeriesFieldCaption(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->FieldCaption() : QString();
}

void SetSeriesFieldCaption(QObject *series, const QString &caption)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->SetFieldCaption(caption);
}

// The fallback fcSum is also what a summing series reports, so the result alone does not tell
// whether the object was a series.
TFieldCalc SeriesFieldCalc(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->FieldCalc() : fcSum;
}

TSortOrder SeriesFieldSort(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->FieldSort() : soNone;
}

TDateCalc SeriesDateCalc(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->DateCalc() : dcNone;
}

int SeriesDateOffset(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->DateOffset() : 0;
}

// The collection comes back writable even though the series is taken as const, so a change made
// through it reaches the series' own groups.
TIntGroupCollection *SeriesGroups(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->Groups() : nullptr;
}

// A missing collection and an empty one both count as having no groups.
bool SeriesHasGroups(const QObject *series)
{
    const TIntGroupCollection *groups = SeriesGroups(series);
    return groups && groups->Count() > 0;
}

bool SeriesUsesGrouping(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one && one->UsesGrouping();
}

TDivision SeriesDivision(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->Division() : dvDefault;
}

void SetSeriesDivision(QObject *series, TDivision division)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->SetDivision(division);
}

bool SeriesDivisionFixed(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one && one->DivisionFixed();
}

void SetSeriesDivisionFixed(QObject *series, bool fixed)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->SetDivisionFixed(fixed);
}

// The pattern pair casts to TIntPatternSeries instead, so a worksheet series of another class also
// reads as ptNone and ignores a new pattern.
TPattern SeriesPattern(const QObject *series)
{
    const auto *bar = qobject_cast<const TIntPatternSeries *>(series);
    return bar ? bar->Pattern() : ptNone;
}

void SetSeriesPattern(QObject *series, TPattern pattern)
{
    if (auto *bar = qobject_cast<TIntPatternSeries *>(series))
        bar->SetPattern(pattern);
}

int SeriesFieldIndex(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->FieldIndex : -1;
}

// The index is stored unchecked; a stored -1 reads back just like the fallback of
// SeriesFieldIndex.
void SetSeriesFieldIndex(QObject *series, int index)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->FieldIndex = index;
}

QString SeriesUid(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    return one ? one->Uid() : QString();
}

void SetSeriesUid(QObject *series, const QString &uid)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->SetUid(uid);
}

void SetSeriesUpdate(QObject *series, bool update)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->Update = update;
}

void CheckSeriesLegendTitle(QObject *series)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->CheckLegendTitle();
}

QString SeriesTypeKey(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    // CreateSeries knows no "None", so passing this fallback on to it yields null.
    return one ? one->TypeKey() : QStringLiteral("None");
}

QString SeriesTypeText(const QObject *series)
{
    const TIntChartSeries *one = AsSeries(series);
    // Leaving here keeps the "None" of SeriesTypeKey from being shown as a type name.
    if (!one)
        return QString();
    const QString key = one->TypeKey();
    // Any other key is looked up as it stands, "Pie" as "Pie", so a new type whose shown name
    // differs from its key needs its own case here.
    return Ln(key == u"HorizBar" ? QStringLiteral("Horizontal Bar") : key);
}

void ApplySeriesStyle(QObject *series)
{
    if (TIntChartSeries *one = AsSeries(series))
        one->ApplyStyle();
}

// Keys are compared exactly, case included: "bar" creates nothing. A new series class needs a
// branch here before it can be made from its key.
TIntChartSeries *CreateSeries(const QString &typeKey, QObject *chart)
{
    if (typeKey == u"Area")
        return new TIntAreaSeries(chart);
    if (typeKey == u"Bar")
        return new TIntBarSeries(chart);
    if (typeKey == u"HorizBar")
        return new TIntHorizBarSeries(chart);
    if (typeKey == u"Line")
        return new TIntLineSeries(chart);
    if (typeKey == u"Pie")
        return new TIntPieSeries(chart);
    // Callers must test for this null before using the result, as an empty key ends here too.
    return nullptr;
}
