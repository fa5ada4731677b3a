#pragma once

#include "IntChartSeries.h"

#include <QObject>
#include <QString>

// Reads and writes the members of any worksheet series for the chart and the designer; an
// object that is no worksheet series gives the fallback value and ignores writes.
TFieldKind SeriesKind(const QObject *series);
QString SeriesField(const QObject *series);
QString SeriesFieldCaption(const QObject *series);
void SetSeriesFieldCaption(QObject *series, const QString &caption);
TFieldCalc SeriesFieldCalc(const QObject *series);
TSortOrder SeriesFieldSort(const QObject *series);
TDateCalc SeriesDateCalc(const QObject *series);
int SeriesDateOffset(const QObject *series);
TIntGroupCollection *SeriesGroups(const QObject *series);
bool SeriesHasGroups(const QObject *series);
bool SeriesUsesGrouping(const QObject *series);
TDivision SeriesDivision(const QObject *series);
void SetSeriesDivision(QObject *series, TDivision division);
bool SeriesDivisionFixed(const QObject *series);
void SetSeriesDivisionFixed(QObject *series, bool fixed);
TPattern SeriesPattern(const QObject *series);
void SetSeriesPattern(QObject *series, TPattern pattern);
int SeriesFieldIndex(const QObject *series);
void SetSeriesFieldIndex(QObject *series, int index);
QString SeriesUid(const QObject *series);
void SetSeriesUid(QObject *series, const QString &uid);
void SetSeriesUpdate(QObject *series, bool update);
void CheckSeriesLegendTitle(QObject *series);
// "Area", "Bar", "HorizBar", "Line", "Pie"; "None" for any other object.
QString SeriesTypeKey(const QObject *series);
// The translated type name ("Horizontal Bar" for "HorizBar"); empty for any other object.
QString SeriesTypeText(const QObject *series);
void ApplySeriesStyle(QObject *series);
// A new series of the class with the key ("Bar" ...), owned by the chart; null for another key.
TIntChartSeries *CreateSeries(const QString &typeKey, QObject *chart);
