// The value captions of the plot: written over the chart beside their points, and left out where
// they would stand on another text or on another bar than their own, or be cut at the edge of
// what is in sight; the slices' captions, which the library draws, likewise. The captions are laid
// out anew whenever the chart is, at whatever size it is drawn (on screen, printed, zoomed).

#include "PlotTextRoom.h"
#include "QtChartPlot.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QSet>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
#include <utility>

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
        if (barSeries) {
            // A series coloured point by point has a set of its own for each point.
            const qsizetype set = series.ColorEachPoint ? i : setIndex;
            caption.Set = barSeries->barSets().value(set);
            caption.Category = i;
        }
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

QRectF TQtChartPlot::Sight() const
{
    const QChart *chart = FView->chart();
    if (!FDrawnArea.isEmpty())
        return chart->rect().intersected(chart->mapRectFromScene(FDrawnArea));
    // A chart narrower than its axes need stands out of the view, which shows it from its top
    // left corner.
    const QRectF shown(chart->mapFromScene(FView->sceneRect().topLeft()),
                       QSizeF(FView->viewport()->size()));
    return chart->rect().intersected(shown);
}

QList<TQtChartPlot::TDrawnBar> TQtChartPlot::DrawnBars() const
{
    QList<TDrawnBar> bars;
    QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    for (QAbstractSeries *one : chart->series()) {
        auto *group = qobject_cast<QAbstractBarSeries *>(one);
        if (!group || !group->isVisible())
            continue;
        const QAbstractSeries::SeriesType type = group->type();
        const bool horizontal = type == QAbstractSeries::SeriesTypeHorizontalBar ||
                                type == QAbstractSeries::SeriesTypeHorizontalStackedBar ||
                                type == QAbstractSeries::SeriesTypeHorizontalPercentBar;
        const bool percent = type == QAbstractSeries::SeriesTypePercentBar ||
                             type == QAbstractSeries::SeriesTypeHorizontalPercentBar;
        const bool stacked = percent || type == QAbstractSeries::SeriesTypeStackedBar ||
                             type == QAbstractSeries::SeriesTypeHorizontalStackedBar;
        const QList<QBarSet *> sets = group->barSets();
        const double width = group->barWidth();
        const double share = width / static_cast<double>(std::max<qsizetype>(1, sets.size()));
        qsizetype categories = 0;
        for (const QBarSet *set : sets)
            categories = std::max<qsizetype>(categories, set->count());
        for (qsizetype i = 0; i < categories; ++i) {
            const int at = static_cast<int>(i);
            double whole = 0;
            for (const QBarSet *set : sets)
                whole +=
                    at < set->count() && std::isfinite(set->at(at)) ? std::abs(set->at(at)) : 0;
            double up = 0;
            double down = 0;
            for (qsizetype k = 0; k < sets.size(); ++k) {
                const QBarSet *set = sets.at(k);
                double value = at < set->count() ? set->at(at) : 0;
                if (!std::isfinite(value) || value == 0)
                    continue;
                if (percent)
                    value = whole > 0 ? value / whole * 100 : 0;
                double &base = value >= 0 ? up : down;
                const double from = stacked ? base : 0;
                if (stacked)
                    base += value;
                const double left =
                    stacked ? double(i) - width / 2 : double(i) - width / 2 + share * double(k);
                const double right = left + (stacked ? width : share);
                const QPointF a = horizontal ? QPointF(from, left) : QPointF(left, from);
                const QPointF b =
                    horizontal ? QPointF(from + value, right) : QPointF(right, from + value);
                const QRectF place =
                    QRectF(chart->mapToPosition(a, group), chart->mapToPosition(b, group))
                        .normalized()
                        .intersected(plot);
                if (!place.isEmpty())
                    bars.append({set, i, place});
            }
        }
    }
    return bars;
}

QList<QRectF> TQtChartPlot::DrawnTextPlaces() const
{
    // Every text the chart draws but the value captions, where it stands as drawn: the title,
    // the axes' numbers and categories, the legend's names (the library's and its own rows).
    // Only what is drawn counts: the strip beside an axis is mostly empty.
    QList<QRectF> places;
    const QChart *chart = FView->chart();
    QSet<const QGraphicsItem *> captions;
    captions.reserve(FCaptions.size());
    for (const TValueCaption &caption : FCaptions)
        captions.insert(caption.Item);
    // The library writes a slice's caption as a text of its own, where the slice's caption stands.
    QList<std::pair<QString, QRectF>> slices;
    for (const TSliceCaption &caption : FSliceCaptions) {
        if (caption.Slice)
            slices.append({caption.Slice->label(), SliceCaptionPlace(*caption.Slice)});
    }
    const auto sliceCaption = [&slices](const QString &text, const QRectF &place) {
        return std::any_of(slices.cbegin(), slices.cend(), [&](const auto &slice) {
            return slice.first == text && slice.second.intersects(place);
        });
    };
    QList<const QGraphicsItem *> pending;
    for (const QGraphicsItem *child : chart->childItems())
        pending.append(child);
    while (!pending.isEmpty()) {
        const QGraphicsItem *item = pending.takeLast();
        if (!item->isVisible() || captions.contains(item))
            continue;
        QString text;
        if (const auto *rich = dynamic_cast<const QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (const auto *plain = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            text = plain->text();
        // A category left out is written as blanks.
        if (std::any_of(text.cbegin(), text.cend(),
                        [](QChar c) { return !c.isSpace() && c != QChar(0x200B); })) {
            const QRectF place = chart->mapRectFromScene(item->sceneBoundingRect());
            if (!sliceCaption(text, place))
                places.append(place);
        }
        for (const QGraphicsItem *child : item->childItems())
            pending.append(child);
    }
    return places;
}

void TQtChartPlot::PlaceValueCaptions(std::optional<QList<QRectF>> texts)
{
    if (!FView)
        return;
    QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    const QRectF sight = Sight();
    const QList<TDrawnBar> bars = FCaptions.isEmpty() ? QList<TDrawnBar>() : DrawnBars();
    // A caption may stand on its own bar, or beside it, but not on any other one.
    const auto onOtherBar = [&bars](const TValueCaption &caption, const QRectF &place) {
        return std::any_of(bars.cbegin(), bars.cend(), [&](const TDrawnBar &bar) {
            const bool own = bar.Set == caption.Set && bar.Category == caption.Category;
            // Edges that only touch do not meet.
            return !own && bar.Place.adjusted(0.5, 0.5, -0.5, -0.5).intersects(place);
        });
    };
    QList<TPlacedText> placed;
    placed.reserve(FCaptions.size());
    for (const TValueCaption &caption : std::as_const(FCaptions)) {
        const QPointF at = chart->mapToPosition(caption.Position, caption.Series);
        const QRectF box = caption.Item->boundingRect();
        // Centred on the point, or above it.
        const double top = caption.Centred ? at.y() - box.height() / 2 : at.y() - box.height() - 2;
        caption.Item->setPos(at.x() - box.width() / 2, top);
        // A caption whose point lies outside the plot, or that would be cut at the edge of what
        // is in sight, is not drawn.
        const QRectF place = caption.Item->mapRectToParent(box);
        const bool free = plot.contains(at) && sight.contains(place) && !onOtherBar(caption, place);
        placed.append({free ? place : QRectF(), caption.Value});
    }
    // A slice's caption is drawn whole or not at all: the library cuts one that reaches beyond
    // the plot, down to "...".
    for (const TSliceCaption &caption : std::as_const(FSliceCaptions)) {
        const QRectF place =
            caption.Slice && caption.Wanted ? SliceCaptionPlace(*caption.Slice) : QRectF();
        placed.append({plot.contains(place) ? place : QRectF(), caption.Value});
    }
    // The chart's other texts are gathered only when there are captions to keep off them, and
    // only when the caller has not gathered them already (the value captions are not among them).
    FCaptionsJudgedOn = placed.isEmpty() ? QList<QRectF>()
                        : texts          ? std::move(*texts)
                                         : DrawnTextPlaces();
    const QList<bool> kept = TextsKeptApart(placed, FCaptionsJudgedOn);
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
