// The value captions of the plot: written over the chart beside their points, and left out where
// they would stand on another text or be cut at the chart's edge; the slices' captions, which the
// library draws, likewise.

#include "PlotTextRoom.h"
#include "QtChartPlot.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

void TQtChartPlot::AddValueCaptions(const TPlotSeries &series, QAbstractSeries *shown, int setIndex,
                                    int setCount, double barWidth, bool stacked)
{
    QChart *chart = FView->chart();
    const bool horizontal = series.Type == u"HorizBar";
    const auto *barSeries = qobject_cast<QAbstractBarSeries *>(shown);
    const auto *run = qobject_cast<QXYSeries *>(shown);
    if (!run) {
        if (const auto *fill = qobject_cast<QAreaSeries *>(shown))
            run = fill->upperSeries();
    }
    QFont font = chart->font();
    if (series.MarksFont)
        font = series.MarksFont(font);
    const QList<TPlotPoint> &points = series.Points;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TPlotPoint &point = points.at(i);
        if (point.Null || point.Caption.isEmpty())
            continue;
        // A line's run holds only its own points.
        if (run && !barSeries) {
            const QList<QPointF> held = run->points();
            const double x = static_cast<double>(i);
            if (std::none_of(held.cbegin(), held.cend(),
                             [x](const QPointF &at) { return at.x() == x; }))
                continue;
        }
        double value = point.Value;
        double offset = 0;
        bool centred = false;
        if (barSeries) {
            // Where along the bar: from its base (below it in a stack) to its end.
            double below = 0;
            if (stacked) {
                for (int k = 0; k < setIndex; ++k) {
                    const double other = barSeries->barSets().at(k)->at(static_cast<int>(i));
                    if ((other >= 0) == (value >= 0) && std::isfinite(other))
                        below += other;
                }
            } else if (setCount > 0) {
                offset = -barWidth / 2 + barWidth * (setIndex + 0.5) / setCount;
            }
            // A caption beyond the end of a stacked part would stand on the next part: stacked
            // captions stand on their part.
            centred = series.MarksOnBar || stacked || series.MarksAlong < 1;
            const double along =
                stacked && !series.MarksOnBar && series.MarksAlong >= 1 ? 0.5 : series.MarksAlong;
            value = below + value * along;
        }
        TValueCaption caption;
        caption.Item = new QGraphicsSimpleTextItem(point.Caption, chart);
        caption.Item->setZValue(100);
        caption.Item->setFont(font);
        caption.Item->setBrush(series.MarksColor);
        caption.Series = shown;
        caption.Centred = centred;
        caption.Value = point.Value;
        const double category = static_cast<double>(i) + offset;
        caption.Position = horizontal ? QPointF(value, category) : QPointF(category, value);
        FCaptions.append(caption);
    }
}

void TQtChartPlot::ClearValueCaptions()
{
    for (const TValueCaption &caption : std::as_const(FCaptions))
        delete caption.Item;
    FCaptions.clear();
    FSliceCaptions.clear();
}

void TQtChartPlot::PlaceValueCaptions()
{
    if (!FView)
        return;
    QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    // What the view shows of the chart: a chart narrower than its axes need stands out of it.
    const QRectF sight = chart->rect().intersected(chart->mapRectFromScene(
        FView->mapToScene(FView->viewport()->rect()).boundingRect()));
    QList<TPlacedText> placed;
    placed.reserve(FCaptions.size());
    for (const TValueCaption &caption : std::as_const(FCaptions)) {
        const QPointF at = chart->mapToPosition(caption.Position, caption.Series);
        const QRectF box = caption.Item->boundingRect();
        // Centred on the point, or above it.
        const double top = caption.Centred ? at.y() - box.height() / 2 : at.y() - box.height() - 2;
        caption.Item->setPos(at.x() - box.width() / 2, top);
        // A caption whose point lies outside the plot, or that would be cut at the chart's
        // edge, is not drawn.
        const QRectF place = caption.Item->mapRectToParent(box);
        const bool inSight = plot.contains(at) && sight.contains(place);
        placed.append({inSight ? place : QRectF(), caption.Value});
    }
    // A slice's caption is drawn whole or not at all: the library cuts one that reaches beyond
    // the plot, down to "...".
    for (const TSliceCaption &caption : std::as_const(FSliceCaptions)) {
        const QRectF place =
            caption.Slice && caption.Wanted ? SliceCaptionPlace(*caption.Slice) : QRectF();
        placed.append({plot.contains(place) ? place : QRectF(), caption.Value});
    }
    const QList<bool> kept = TextsKeptApart(placed, AxisTextPlaces());
    for (qsizetype i = 0; i < FCaptions.size(); ++i)
        FCaptions.at(i).Item->setVisible(kept.at(i));
    // Before its first layout the chart has no plot to judge by: the captions the slices ask for
    // stay until then.
    for (qsizetype i = 0; i < FSliceCaptions.size(); ++i) {
        const TSliceCaption &caption = FSliceCaptions.at(i);
        if (caption.Slice)
            caption.Slice->setLabelVisible(plot.isEmpty() ? caption.Wanted
                                                          : kept.at(FCaptions.size() + i));
    }
}

QRectF TQtChartPlot::SliceCaptionPlace(QPieSlice &slice) const
{
    const QPieSeries *pie = slice.series();
    if (!pie)
        return {};
    // Where the library puts the caption: the pie stands in the plot at its position, as large
    // as its size says of the plot's shorter side, an exploded slice pushed out along its middle.
    const QRectF plot = FView->chart()->plotArea();
    const double radius = std::min(plot.width(), plot.height()) / 2 * pie->pieSize();
    const double middle = slice.startAngle() + slice.angleSpan() / 2;
    QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                   plot.top() + plot.height() * pie->verticalPosition());
    if (slice.isExploded())
        centre += AlongAngle(middle, slice.explodeDistanceFactor() * radius);
    const QFontMetricsF metrics(slice.labelFont());
    // The library measures a caption as a text document, with half a pixel of margin round it.
    const QSizeF size(metrics.horizontalAdvance(slice.label()) + 2, metrics.height() + 2);
    return SliceCaptionBox(slice.labelPosition(), middle, centre, radius,
                           radius * slice.labelArmLengthFactor(), size);
}

QStringList TQtChartPlot::ValueCaptions() const
{
    QStringList texts;
    for (const TValueCaption &caption : FCaptions)
        texts.append(caption.Item->text());
    return texts;
}
