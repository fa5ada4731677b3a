// What a business chart hands its plot: the series with their points, captions and look, and the
// axes, worked out from the chart's objects.

#include "IntChart.h"

#include "UtilDraw.h"
#include "UtilFormat.h"

#include <QPointer>

#include <cmath>

namespace {

QColor ToColor(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

bool IsBar(const QString &type)
{
    return type == u"Bar" || type == u"HorizBar";
}

// Whether the series is drawn as one of the chart's bars (not coloured point by point).
bool IsStackableBar(const TIntChartSeries *series)
{
    return IsBar(series->TypeKey()) && !series->ColorEachPoint();
}

bool IsStackableBar(const TPlotSeries &series)
{
    return IsBar(series.Type) && !series.ColorEachPoint;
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

// How the chart's areas stand: as the first area series says.
TMultiArea ChartMultiArea(const QList<TIntChartSeries *> &series)
{
    for (const TIntChartSeries *one : series) {
        if (const auto *area = qobject_cast<const TIntAreaSeries *>(one))
            return area->MultiArea();
    }
    return maNone;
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

// Whether the chart's bars lie: horizontal bars and no upright ones.
bool LyingBars(const QList<TIntChartSeries *> &series)
{
    bool lying = false;
    for (const TIntChartSeries *one : series) {
        if (one->TypeKey() == u"Bar")
            return false;
        lying = lying || one->TypeKey() == u"HorizBar";
    }
    return lying;
}

TPlotSide PlotSide(int side)
{
    return side == 1 ? TPlotSide::Second : side == 2 ? TPlotSide::Both : TPlotSide::First;
}

// The values the value axis must reach: bars and areas start at zero, so the range holds zero.
std::pair<double, double> ValueRange(const QList<TPlotSeries> &series, bool second,
                                     TMultiBar multiBar)
{
    double low = 0;
    double high = 0;
    // Stacked bars reach the sum of each point's positive (negative) values; bars to 100 %
    // the whole percent scale. Stacked areas come summed already.
    const bool stacking = multiBar != mbSide && multiBar != mbNone && multiBar != mbSideAll;
    QList<double> above;
    QList<double> below;
    for (const TPlotSeries &one : series) {
        if (one.Type == u"Pie" || (one.ValueSide == TPlotSide::Second) != second)
            continue;
        const bool stackedBar = IsStackableBar(one) && stacking;
        if (stackedBar && multiBar == mbStacked100) {
            high = qMax(high, 100.0);
            continue;
        }
        for (qsizetype i = 0; i < one.Points.size(); ++i) {
            const TPlotPoint &point = one.Points.at(i);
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

// Stacked areas stand each on the ones before it; to 100 % each point as its share of the
// point's sum.
void StackAreas(QList<TPlotSeries> &series, TMultiArea multiArea)
{
    if (multiArea == maNone)
        return;
    QList<double> totals;
    for (const TPlotSeries &one : std::as_const(series)) {
        if (one.Type != u"Area")
            continue;
        if (totals.size() < one.Points.size())
            totals.resize(one.Points.size(), 0.0);
        for (qsizetype i = 0; i < one.Points.size(); ++i) {
            if (!one.Points.at(i).Null)
                totals[i] += std::abs(one.Points.at(i).Value);
        }
    }
    QList<double> sums(totals.size(), 0.0);
    for (TPlotSeries &one : series) {
        if (one.Type != u"Area")
            continue;
        for (qsizetype i = 0; i < one.Points.size(); ++i) {
            TPlotPoint &point = one.Points[i];
            if (point.Null)
                continue;
            double value = std::abs(point.Value);
            if (multiArea == maStacked100)
                value = totals.at(i) > 0 ? 100 * value / totals.at(i) : 0;
            point.Base = sums.at(i);
            sums[i] += value;
            point.Value = sums.at(i);
        }
    }
}

QColor Faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// The text of a value caption as the series' marks style asks.
QString CaptionText(const TIntChartSeries &series, const TChartPoint &point, double total)
{
    const QString value = FormatNumber(series.Format(), point.Value);
    const QString share =
        FormatNumber(series.PercentFormat(), total != 0 ? 100 * point.Value / total : 0);
    switch (series.Marks()->Style()) {
    case smPercent:
        return share;
    case smLabel:
        return point.Label;
    case smLabelValue:
        return point.Label + u' ' + value;
    case smLabelPercent:
        return point.Label + u' ' + share;
    case smValue:
        break;
    }
    return value;
}

// The font of texts from the library's own: none when the designer gave none.
std::function<QFont(const QFont &)> OwnFont(const TTeeFont &font)
{
    if (font.IsDefault())
        return {};
    const QPointer<const TTeeFont> own(&font);
    return [own](const QFont &base) { return own ? own->QtFont(base) : base; };
}

// The width of a visible pen, at least 1; 0 for a hidden one.
int PenWidth(const TTeePen &pen)
{
    return pen.Visible() ? std::max(pen.Width(), 1) : 0;
}

// The look of the kinds of series: bars' pens and captions, lines' and areas' pens and markers,
// pies' pens, captions and slice pulled out.
void KindLook(const TIntChartSeries &series, TPlotSeries &plot)
{
    if (const auto *bar = qobject_cast<const TIntPatternSeries *>(&series)) {
        plot.PenWidth = PenWidth(*bar->BarPen());
        plot.MarksAlong = bar->MarksLocation() == mlStart    ? 0
                          : bar->MarksLocation() == mlCenter ? 0.5
                                                             : 1;
        plot.MarksOnBar = bar->MarksOnBar();
    } else if (const auto *stairs = qobject_cast<const TIntStairsSeries *>(&series)) {
        const TTeePen &linePen = *stairs->LinePen();
        if (plot.Type == u"Line") {
            // The line is as wide as its pen; a visible pen outlines it.
            plot.LineWidth = std::max(linePen.Width(), 1);
            plot.PenWidth = linePen.Visible() ? 1 : 0;
        } else {
            plot.PenWidth = PenWidth(linePen);
        }
        const TSeriesPointerItems &pointer = *stairs->Pointer();
        plot.PointsVisible = pointer.Visible();
        plot.MarkerWidth = 2 * pointer.HorizSize() + 1;
        plot.MarkerHeight = 2 * pointer.VertSize() + 1;
        plot.Marker = static_cast<TPlotMarker>(pointer.Style());
        plot.MarkerPenWidth = PenWidth(*pointer.Pen());
    } else if (const auto *pie = qobject_cast<const TIntPieSeries *>(&series)) {
        plot.PenWidth = PenWidth(*pie->PiePen());
        plot.Explode = pie->ExplodeBiggest() / 100.0;
        plot.MarksInside = pie->PieMarks()->InsideSlice();
        plot.MarksRotated = pie->PieMarks()->Rotated();
    }
}

} // namespace

TChartScene TIntChart::Scene()
{
    TChartScene scene;
    scene.Title = PlotTitle();
    scene.Legend = PlotLegend();
    // A series that is not active is not drawn; the others keep the colours of their places.
    const QList<TIntChartSeries *> all = Series();
    QList<TIntChartSeries *> series;
    for (int index = 0; index < all.size(); ++index) {
        if (!all.at(index)->Active())
            continue;
        series.append(all.at(index));
        scene.Series.append(PlotSeries(*all.at(index), index));
    }
    const TMultiBar multiBar = ChartMultiBar(series);
    scene.Bars = multiBar == mbStacked100 ? pbPercent : Stacked(multiBar) ? pbStacked : pbSide;
    scene.CaptionsStacked = multiBar != mbSide && multiBar != mbNone && multiBar != mbSideAll;
    scene.BarWidth = ChartBarWidthPercent(series) / 100.0;
    scene.Hover = FHover->Visible();
    // Each series against the axes it names: its values along the value axis, its points along
    // the category axis. Horizontal bars turn the chart, and with it which axis is which.
    const bool lying = LyingBars(series);
    for (qsizetype i = 0; i < series.size(); ++i) {
        const TIntChartSeries *one = series.at(i);
        if (!one->HasAxes())
            continue;
        const TPlotSide horizontal = PlotSide(one->HorizAxis());
        const TPlotSide vertical = PlotSide(one->VertAxis());
        scene.Series[i].ValueSide = lying ? horizontal : vertical;
        scene.Series[i].CategorySide = lying ? vertical : horizontal;
    }
    const TMultiArea multiArea = ChartMultiArea(series);
    StackAreas(scene.Series, multiArea);
    std::tie(scene.ValueLow, scene.ValueHigh) = ValueRange(scene.Series, false, multiBar);
    std::tie(scene.SecondLow, scene.SecondHigh) = ValueRange(scene.Series, true, multiBar);
    scene.BottomAxis = PlotAxis(*FBottomAxis);
    scene.LeftAxis = PlotAxis(*FLeftAxis);
    scene.RightAxis = PlotAxis(*FRightAxis);
    scene.TopAxis = PlotAxis(*FTopAxis);
    // The value axis of shares shows them as the series writes shares.
    for (const TIntChartSeries *one : std::as_const(series)) {
        const bool shares = (IsStackableBar(one) && multiBar == mbStacked100) ||
                            (one->TypeKey() == u"Area" && multiArea == maStacked100);
        if (!shares)
            continue;
        const bool second = lying ? one->HorizAxis() == haTop : one->VertAxis() == vaRight;
        TPlotAxis &axis = lying ? (second ? scene.TopAxis : scene.BottomAxis)
                                : (second ? scene.RightAxis : scene.LeftAxis);
        axis.Mask = one->PercentFormat();
        break;
    }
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
    plot.MarksFont = OwnFont(*series.Marks()->Font());
    plot.MarksColor = ToColor(series.Marks()->Font()->Color());
    plot.Stairs = series.Stairs();
    if (IsBar(plot.Type) && !plot.ColorEachPoint) {
        const auto &patterned = static_cast<const TIntPatternSeries &>(series);
        plot.Patterned = patterned.Pattern() != ptNone;
        if (plot.Patterned)
            plot.Pattern = CreatePatternBitmap(patterned.Pattern());
    }
    KindLook(series, plot);
    const QList<TChartPoint> &points = series.Points();
    double total = 0;
    for (const TChartPoint &point : points)
        total += point.Null ? 0 : std::abs(point.Value);
    plot.Points.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TChartPoint &point = points.at(i);
        TPlotPoint one{point.Label, point.Value, point.Null, {}, {}};
        if (plot.MarksVisible && !point.Null)
            one.Caption = CaptionText(series, point, total);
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
    axis.LabelsFont = OwnFont(*look.LabelsFont());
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
