#pragma once

#include "ChartFont.h"
#include "IntChartLook.h"

#include <QObject>
#include <QString>

// The legend and the title of a chart (business chart and waterfall), kept with the chart as
// sub-objects. Each tells its chart when something changed.

namespace ChartLegendEnums {
Q_NAMESPACE

// Where the legend stands beside the chart.
enum TLegendAlignment : int
{
    laLeft,
    laRight,
    laTop,
    laBottom
};
Q_ENUM_NS(TLegendAlignment)

// What the legend lists: as the series suggest, one entry per series, one per value of the
// first series, or the last value of each series.
enum TLegendStyle : int
{
    lsAuto,
    lsSeries,
    lsValues,
    lsLastValues
};
Q_ENUM_NS(TLegendStyle)

// What an entry reads besides its name: nothing, its value before or after it, its share of the
// whole before or after it.
enum TLegendTextStyle : int
{
    ltsPlain,
    ltsLeftValue,
    ltsRightValue,
    ltsLeftPercent,
    ltsRightPercent
};
Q_ENUM_NS(TLegendTextStyle)

} // namespace ChartLegendEnums

using ChartLegendEnums::TLegendAlignment;
using ChartLegendEnums::TLegendStyle;
using ChartLegendEnums::TLegendTextStyle;
using enum ChartLegendEnums::TLegendAlignment;
using enum ChartLegendEnums::TLegendStyle;
using enum ChartLegendEnums::TLegendTextStyle;

// The legend of a chart: where it stands, its texts' font, its frame and what it lists.
class TChartLegend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ChartLegendEnums::TLegendAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_CLASSINFO("Default.Alignment", "laRight")
    Q_PROPERTY(TTeeFont *Font READ Font)
    Q_PROPERTY(TTeePen *Frame READ Frame)
    Q_PROPERTY(ChartLegendEnums::TLegendStyle LegendStyle READ LegendStyle WRITE SetLegendStyle)
    Q_CLASSINFO("Default.LegendStyle", "lsAuto")
    Q_PROPERTY(ChartLegendEnums::TLegendTextStyle TextStyle READ TextStyle WRITE SetTextStyle)
    Q_CLASSINFO("Default.TextStyle", "ltsLeftValue")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    explicit TChartLegend(QObject *parent = nullptr);

    TLegendAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TLegendAlignment value);
    TTeeFont *Font() const { return FFont; }
    TTeePen *Frame() const { return FFrame; }
    TLegendStyle LegendStyle() const { return FLegendStyle; }
    void SetLegendStyle(TLegendStyle value);
    TLegendTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TLegendTextStyle value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    // The look of a legend on a newly placed chart: below it, without a frame, one entry per
    // series, plain texts.
    void Init();

signals:
    void Changed();

private:
    TLegendAlignment FAlignment = laRight;
    TTeeFont *FFont; // owned as Qt child
    TTeePen *FFrame; // owned as Qt child
    TLegendStyle FLegendStyle = lsAuto;
    TLegendTextStyle FTextStyle = ltsLeftValue;
    bool FVisible = true;

    template<typename T>
    void Set(T &field, T value);
};

// The title above a chart.
class TChartTitle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TTeeFont *Font READ Font)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    explicit TChartTitle(QObject *parent = nullptr);

    TTeeFont *Font() const { return FFont; }
    QString Text() const { return FText; }
    void SetText(const QString &value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Whether a title is drawn: visible and with a text.
    bool Shown() const { return FVisible && !FText.trimmed().isEmpty(); }

signals:
    void Changed();

private:
    TTeeFont *FFont; // owned as Qt child
    QString FText;
    bool FVisible = true;
};
