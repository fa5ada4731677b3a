// What a business chart hands its plot: the series with their points, captions and look, and the
// axes, worked out from the chart's objects.

#include "IntChart.h"

#include "UtilDraw.h"
#include "UtilFormat.h"

#include <QPointer>

namespace {

QColor ToColor(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

// Whether the series is drawn as one of the chart's bars (not coloured point by point).
bool IsStackableBar(const TIntChartSeries *series)
{
    const QString type = series->TypeKey();
    return (type == u"Bar" || type == u"HorizBar") && !series->ColorEachPoint();
}

// How the chart's bars stand: as the first bar series says (the library has one way per chart).
TMultiBar ChartMultiBar(const QList<TIntChartSeries *> &series)
{
    for (const TIntChartSeries *one : series) {
        if (IsStackableBar(one))
            return static_cast<const TIntPatternSeries *>(one)->MultiBar();
    }
    return mbSide;
}

int ChartBarWidthPercent(const QList<TIntChartSeries *> &series)
{
    for (const TIntChartSeries *one : series) {
        if (IsStackableBar(one))
            return static_cast<const TIntPatternSeries *>(one)->BarWidthPercent();
    }
    return 70;
}

bool Stacked(TMultiBar multiBar)
{
    return multiBar == mbStacked || multiBar == mbSelfStack;
}

// The values the value axis must reach: bars and areas start at zero, so the range holds zero.
std::pair<double, double> ValueRange(const QList<TIntChartSeries *> &series)
{
    double low = 0;
    double high = 0;
    const TMultiBar multiBar = ChartMultiBar(series);
    // Stacked bars reach the sum of each point's positive (negative) values; bars to 100 %
    // the whole percent scale.
    QList<double> above;
    QList<double> below;
    for (const TIntChartSeries *one : series) {
        const bool stackedBar = IsStackableBar(one) && multiBar != mbSide && multiBar != mbNone &&
                                multiBar != mbSideAll;
        if (stackedBar && multiBar == mbStacked100) {
            high = qMax(high, 100.0);
            continue;
        }
        const QList<TChartPoint> &points = one->Points();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const TChartPoint &point = points.at(i);
            if (point.Null)
                continue;
            double value = point.Value;
            if (stackedBar) {
                QList<double> &sums = value >= 0 ? above : below;
                if (sums.size() <= i)
                    sums.resize(i + 1, 0.0);
                sums[i] += value;
                value = sums.at(i);
            }
            low = qMin(low, value);
            high = qMax(high, value);
        }
    }
    if (high == low)
        high = low + 1;
    return {low, high};
}

QColor Faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace

TChartScene TIntChart::Scene()
{
    TChartScene scene;
    scene.Title = PlotTitle();
    scene.Legend = PlotLegend();
    const QList<TIntChartSeries *> series = Series();
    const TMultiBar multiBar = ChartMultiBar(series);
    scene.Bars = multiBar == mbStacked100 ? pbPercent : Stacked(multiBar) ? pbStacked : pbSide;
    scene.CaptionsStacked = multiBar != mbSide && multiBar != mbNone && multiBar != mbSideAll;
    scene.BarWidth = ChartBarWidthPercent(series) / 100.0;
    scene.Hover = FHover->Visible();
    std::tie(scene.ValueLow, scene.ValueHigh) = ValueRange(series);
    scene.BottomAxis = PlotAxis(*FBottomAxis);
    scene.LeftAxis = PlotAxis(*FLeftAxis);
    for (int index = 0; index < series.size(); ++index)
        scene.Series.append(PlotSeries(*series.at(index), index));
    scene.NumberText = [](const QString &mask, double value) { return FormatNumber(mask, value); };
    const QPointer<TIntChart> self(this);
    // The click is handled once the chart library has finished with its event: drilling down
    // re-queries the chart (its series are rebuilt) and the action may close the worksheet, and
    // either would free the items that are still delivering the click.
    scene.PointClicked = [self](int point) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, point] {
                if (self)
                    self->PointClicked(point);
            },
            Qt::QueuedConnection);
    };
    return scene;
}

TPlotSeries TIntChart::PlotSeries(const TIntChartSeries &series, int index) const
{
    TPlotSeries plot;
    plot.Type = series.TypeKey();
    plot.Title = series.Title();
    const double opacity = 1.0 - series.Transparency() / 100.0;
    plot.Color = Faded(
        ToColor(series.SeriesColor() != 0 ? series.SeriesColor() : DefaultColor(index)), opacity);
    plot.ColorEachPoint = series.ColorEachPoint();
    plot.ShowInLegend = series.ShowInLegend();
    plot.MarksVisible = series.MarksVisible();
    plot.Stairs = series.Stairs();
    const bool bar = plot.Type == u"Bar" || plot.Type == u"HorizBar";
    if (bar && !plot.ColorEachPoint) {
        const auto &patterned = static_cast<const TIntPatternSeries &>(series);
        plot.Patterned = patterned.Pattern() != ptNone;
        if (plot.Patterned)
            plot.Pattern = CreatePatternBitmap(patterned.Pattern());
    }
    const QList<TChartPoint> &points = series.Points();
    plot.Points.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TChartPoint &point = points.at(i);
        TPlotPoint one{point.Label, point.Value, point.Null, {}, {}};
        if (plot.MarksVisible && !point.Null)
            one.Caption = FormatNumber(series.Format(), point.Value);
        one.Color = Faded(ToColor(DefaultColor(static_cast<int>(i))), opacity);
        plot.Points.append(one);
    }
    return plot;
}

TPlotAxis TIntChart::PlotAxis(const TChartAxis &look) const
{
    TPlotAxis axis;
    axis.Visible = FAxisVisible && look.Visible();
    axis.Reverse = look.Inverted();
    axis.LabelsVisible = look.Labels();
    // The library turns texts clockwise; the stored angle counts the other way.
    axis.LabelsAngle = -look.LabelsAngle();
    const TTeeFont &font = *look.LabelsFont();
    // A font of its own only when the designer gave one; else the library's.
    if (!font.IsDefault()) {
        const QPointer<const TTeeFont> own(&font);
        axis.LabelsFont = [own](const QFont &base) { return own ? own->QtFont(base) : base; };
    }
    axis.TickWidth = look.Ticks()->Width();
    axis.TicksVisible = look.Ticks()->Visible();
    axis.GridVisible = look.Grid()->Visible();
    axis.FixedRange = look.FixedRange();
    axis.Minimum = look.Minimum();
    axis.Maximum = look.Maximum();
    axis.Mask = look.AxisValuesFormat();
    return axis;
}

namespace {

// A chart font of the designer's own, else the library's.
std::function<QFont(const QFont &)> PlotFont(const TTeeFont &font)
{
    if (font.IsDefault())
        return {};
    const QPointer<const TTeeFont> own(&font);
    return [own](const QFont &base) { return own ? own->QtFont(base) : base; };
}

} // namespace

TPlotTitle TIntChart::PlotTitle() const
{
    TPlotTitle title;
    if (FTitle->Visible())
        title.Text = FTitle->Text();
    title.Font = PlotFont(*FTitle->Font());
    title.Color = ToColor(FTitle->Font()->Color());
    return title;
}

TPlotLegend TIntChart::PlotLegend() const
{
    TPlotLegend legend;
    legend.Visible = FLegend->Visible();
    switch (FLegend->Alignment()) {
    case laLeft:
        legend.Alignment = Qt::AlignLeft;
        break;
    case laRight:
        legend.Alignment = Qt::AlignRight;
        break;
    case laTop:
        legend.Alignment = Qt::AlignTop;
        break;
    case laBottom:
        legend.Alignment = Qt::AlignBottom;
        break;
    }
    legend.Font = PlotFont(*FLegend->Font());
    legend.Color = ToColor(FLegend->Font()->Color());
    legend.Frame = FLegend->Frame()->Visible();
    legend.FrameWidth = FLegend->Frame()->Width();
    return legend;
}
