// The library's series made of the scene's: bars (grouped by the axes they share, or one set per
// point where each point has its colour), lines and areas run by run, pies side by side.

#include "PlotMarker.h"
#include "QtChartPlot.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QChart>
#include <QEvent>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QStackedBarSeries>

#include <algorithm>
#include <utility>

namespace {

// A stair line: every value holds until the next point, where the line steps.
QList<QPointF> StairPoints(const QList<QPointF> &run)
{
    QList<QPointF> stairs;
    stairs.reserve(run.size() * 2);
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (i > 0)
            stairs.append(QPointF(run.at(i).x(), run.at(i - 1).y()));
        stairs.append(run.at(i));
    }
    return stairs;
}

// Each run of points without a gap, as x (the record index) and value: the library's lines run
// through a missing value, so a gap splits the line.
QList<QList<QPointF>> PointRuns(const QList<TPlotPoint> &points)
{
    QList<QList<QPointF>> runs;
    QList<QPointF> run;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points.at(i).Null) {
            if (!run.isEmpty())
                runs.append(std::exchange(run, {}));
            continue;
        }
        run.append(QPointF(static_cast<double>(i), points.at(i).Value));
    }
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

QList<qreal> BarValues(const QList<TPlotPoint> &points)
{
    QList<qreal> values;
    values.reserve(points.size());
    for (const TPlotPoint &point : points)
        values.append(point.Null ? 0.0 : point.Value);
    return values;
}

} // namespace

QBarSet *TQtChartPlot::BarSet(const TPlotSeries &one)
{
    const QColor &color = one.Color;
    auto *set = new QBarSet(one.Title);
    set->append(BarValues(one.Points));
    set->setColor(color);
    set->setBorderColor(color);
    QBrush brush(color);
    if (one.Patterned && !one.Pattern.isNull())
        brush.setTextureImage(one.Pattern);
    set->setBrush(brush);
    // A pattern is outlined at least thinly, so that its bars keep their edges.
    const int outline = one.Patterned ? std::max(one.PenWidth, 1) : one.PenWidth;
    if (outline > 0)
        set->setPen(QPen(Qt::black, outline));
    QObject::connect(set, &QBarSet::clicked, FView, [this](int point) { Clicked(point); });
    ConnectHover(set, color);
    return set;
}

QAbstractBarSeries *TQtChartPlot::EachPointBars(const TPlotSeries &series, bool vertical)
{
    // The library gives a bar set one colour: each point becomes a set of its own that is zero
    // at every other category, and the sets are stacked so that each bar keeps its full place.
    QAbstractBarSeries *bars = vertical ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                        : new QHorizontalStackedBarSeries;
    const QList<TPlotPoint> &points = series.Points;
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto *set = new QBarSet(points.at(i).Label);
        QList<qreal> values(points.size(), 0.0);
        values[i] = points.at(i).Null ? 0.0 : points.at(i).Value;
        set->append(values);
        set->setColor(points.at(i).Color);
        set->setBorderColor(points.at(i).Color);
        if (series.PenWidth > 0)
            set->setPen(QPen(Qt::black, series.PenWidth));
        const int record = static_cast<int>(i);
        QObject::connect(set, &QBarSet::clicked, FView, [this, record] { Clicked(record); });
        ConnectHover(set, set->color());
        bars->append(set);
    }
    return bars;
}

void TQtChartPlot::ConnectHover(QBarSet *set, const QColor &color) const
{
    if (!FHover)
        return;
    // The bar under the mouse shows lighter.
    set->setSelectedColor(color.lighter(130));
    QObject::connect(set, &QBarSet::hovered, set, [set](bool status, int index) {
        if (status)
            set->selectBar(index);
        else
            set->deselectBar(index);
    });
}

QList<TLitBars> LitBars(const QChart &chart)
{
    QList<TLitBars> lit;
    const QList<QAbstractSeries *> all = chart.series();
    for (const QAbstractSeries *one : all) {
        const auto *bars = qobject_cast<const QAbstractBarSeries *>(one);
        if (!bars)
            continue;
        const QList<QBarSet *> sets = bars->barSets();
        for (QBarSet *set : sets) {
            if (QList<int> indices = set->selectedBars(); !indices.isEmpty())
                lit.append({set, std::move(indices)});
        }
    }
    return lit;
}

void EndHover(const QList<TLitBars> &lit)
{
    for (const TLitBars &one : lit) {
        if (one.Set)
            one.Set->deselectAllBars();
    }
}

THoverEnd::THoverEnd(QChartView *view)
    : QObject(view)
    , FView(view)
{
    view->viewport()->installEventFilter(this);
}

bool THoverEnd::eventFilter(QObject *watched, QEvent *event)
{
    // A menu takes the mouse from the chart without telling the bar under it that the pointer
    // left; the bar would stay lit on screen and in everything drawn of the chart.
    const bool gone = event->type() == QEvent::Leave || event->type() == QEvent::ContextMenu;
    if (gone && FView && watched == FView->viewport())
        EndHover(LitBars(*FView->chart()));
    return QObject::eventFilter(watched, event);
}

void TQtChartPlot::AddBars(const TChartScene &scene, const TChartAxes &axes, TUnlisted &unlisted)
{
    const QList<TPlotSeries> &series = scene.Series;
    QList<TBarGroup> barGroups;
    auto barGroup = [&](const TPlotSeries &one) -> QAbstractBarSeries * {
        const bool horizontal = one.Type == u"HorizBar";
        const bool secondValue = one.ValueSide == TPlotSide::Second;
        const bool secondCategory = one.CategorySide == TPlotSide::Second;
        for (const TBarGroup &group : std::as_const(barGroups)) {
            if (group.Horizontal == horizontal && group.SecondValue == secondValue &&
                group.SecondCategory == secondCategory)
                return group.Series;
        }
        QAbstractBarSeries *bars = nullptr;
        if (scene.Bars == pbPercent)
            bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalPercentBarSeries)
                              : new QPercentBarSeries;
        else if (scene.Bars == pbStacked)
            bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                              : new QStackedBarSeries;
        else
            bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                              : new QBarSeries;
        bars->setBarWidth(scene.BarWidth);
        barGroups.append({horizontal, secondValue, secondCategory, bars});
        return bars;
    };

    // The captions of the bars wait until every set is known (their place depends on it).
    QList<std::pair<const TPlotSeries *, QBarSet *>> captionedSets;
    QList<std::pair<const TPlotSeries *, QAbstractBarSeries *>> barOwners;
    QList<std::pair<const TPlotSeries *, QAbstractBarSeries *>> eachPoint; // coloured by point
    for (const TPlotSeries &one : series) {
        if (one.Type != u"Bar" && one.Type != u"HorizBar")
            continue;
        if (one.ColorEachPoint) {
            QAbstractBarSeries *each = EachPointBars(one, one.Type == u"Bar");
            eachPoint.append({&one, each});
            if (!one.ShowInLegend)
                unlisted.Series.append(each);
            continue;
        }
        QBarSet *set = BarSet(one);
        if (!one.ShowInLegend)
            unlisted.Sets.append(set);
        QAbstractBarSeries *owner = barGroup(one);
        owner->append(set);
        barOwners.append({&one, owner});
        if (one.MarksVisible)
            captionedSets.append({&one, set});
    }
    for (const TBarGroup &group : std::as_const(barGroups)) {
        const auto found =
            std::find_if(barOwners.cbegin(), barOwners.cend(),
                         [&group](const auto &entry) { return entry.second == group.Series; });
        Attach(group.Series, *found->first, axes);
    }
    for (const auto &[one, each] : std::as_const(eachPoint)) {
        Attach(each, *one, axes);
        // Each category holds only its own point's bar: the caption stands as on a bar alone.
        if (one->MarksVisible)
            AddValueCaptions(*one, each, 0, 1, 0, false);
    }
    for (const auto &[one, set] : std::as_const(captionedSets)) {
        QAbstractBarSeries *owner = nullptr;
        for (const auto &[plotted, bars] : std::as_const(barOwners)) {
            if (plotted == one)
                owner = bars;
        }
        AddValueCaptions(*one, owner, static_cast<int>(owner->barSets().indexOf(set)),
                         static_cast<int>(owner->count()), scene.BarWidth, scene.CaptionsStacked);
    }
}

QList<QAbstractSeries *> TQtChartPlot::LineRuns(const TPlotSeries &one,
                                                QList<QAbstractSeries *> &hidden)
{
    QList<QAbstractSeries *> shownRuns;
    const QColor &color = one.Color;
    const bool area = one.Type == u"Area";
    QList<QList<QPointF>> runs = PointRuns(one.Points);
    // A series without a value (emptied by a failed request, or all gaps) still has its entry
    // in the legend: a run without points stands for it.
    if (runs.isEmpty())
        runs.append(QList<QPointF>());
    // A line's outline: the same runs in black, wider, drawn first so that the line covers it.
    if (!area && one.PenWidth > 0) {
        for (const QList<QPointF> &run : runs) {
            auto *outline = new QLineSeries;
            outline->replace(one.Stairs ? StairPoints(run) : run);
            outline->setPen(QPen(Qt::black, one.LineWidth + 2 * one.PenWidth));
            outline->setName(one.Title);
            shownRuns.append(outline);
            hidden.append(outline);
        }
    }
    bool first = true;
    for (const QList<QPointF> &run : runs) {
        auto *line = new QLineSeries;
        line->replace(one.Stairs ? StairPoints(run) : run);
        QAbstractSeries *shown = line;
        if (area) {
            QLineSeries *lower = nullptr;
            QList<QPointF> bases;
            for (const QPointF &at : run) {
                const double base = one.Points.at(qRound(at.x())).Base;
                bases.append(QPointF(at.x(), base));
            }
            if (std::any_of(bases.cbegin(), bases.cend(),
                            [](const QPointF &at) { return at.y() != 0; })) {
                lower = new QLineSeries;
                lower->replace(one.Stairs ? StairPoints(bases) : bases);
            }
            auto *fill = new QAreaSeries(line, lower);
            line->setParent(fill); // the area does not own its lines
            if (lower)
                lower->setParent(fill);
            fill->setColor(color);
            fill->setBorderColor(color);
            if (one.PenWidth > 0)
                fill->setPen(QPen(Qt::black, one.PenWidth));
            fill->setPointsVisible(one.PointsVisible);
            shown = fill;
            QObject::connect(fill, &QAreaSeries::clicked, FView,
                             [this](const QPointF &at) { Clicked(qRound(at.x())); });
        } else {
            line->setPen(QPen(color, std::max(one.LineWidth, 1)));
            line->setPointsVisible(one.PointsVisible || run.size() == 1);
            if (one.PointsVisible) {
                line->setMarkerSize(std::max(one.MarkerWidth, one.MarkerHeight));
                line->setLightMarker(MarkerImage(one));
            }
            // A stair's corners are no values: only the values carry markers.
            if (one.Stairs) {
                for (int corner = 1; corner < line->count(); corner += 2)
                    line->setPointConfiguration(corner, QXYSeries::PointConfiguration::Visibility,
                                                false);
            }
            QObject::connect(line, &QLineSeries::clicked, FView,
                             [this](const QPointF &at) { Clicked(qRound(at.x())); });
        }
        shown->setName(one.Title);
        shownRuns.append(shown);
        // One legend entry per series, however many runs its gaps make.
        if (!first || !one.ShowInLegend)
            hidden.append(shown);
        first = false;
    }
    return shownRuns;
}

void TQtChartPlot::AddLines(const TChartScene &scene, const TChartAxes &axes, TUnlisted &unlisted)
{
    for (const TPlotSeries &one : scene.Series) {
        if (one.Type != u"Line" && one.Type != u"Area")
            continue;
        const QList<QAbstractSeries *> runs = LineRuns(one, unlisted.Series);
        for (QAbstractSeries *shown : runs) {
            Attach(shown, one, axes);
            if (one.MarksVisible && !unlisted.Series.contains(shown))
                AddValueCaptions(one, shown, 0, 1, 0, false);
        }
    }
}

QPieSeries *TQtChartPlot::Pie(const TPlotSeries &one)
{
    auto *pie = new QPieSeries;
    pie->setName(one.Title);
    qsizetype biggest = -1;
    for (qsizetype i = 0; i < one.Points.size(); ++i) {
        const TPlotPoint &point = one.Points.at(i);
        if (!point.Null && (biggest < 0 || point.Value > one.Points.at(biggest).Value))
            biggest = i;
    }
    QPieSlice::LabelPosition position = QPieSlice::LabelOutside;
    if (one.MarksInside)
        position =
            one.MarksRotated ? QPieSlice::LabelInsideNormal : QPieSlice::LabelInsideHorizontal;
    for (qsizetype i = 0; i < one.Points.size(); ++i) {
        const TPlotPoint &point = one.Points.at(i);
        // A slice without a caption is named by its label (the legend's text, below).
        QPieSlice *slice = pie->append(point.Caption.isEmpty() ? point.Label : point.Caption,
                                       point.Null ? 0.0 : point.Value);
        slice->setColor(point.Color);
        slice->setPen(one.PenWidth > 0 ? QPen(Qt::black, one.PenWidth) : QPen(point.Color));
        const bool wanted =
            one.MarksVisible && !point.Null && point.Value != 0 && !point.Caption.isEmpty();
        slice->setLabelVisible(wanted);
        FSliceCaptions.append({slice, wanted, point.Null ? 0.0 : point.Value});
        slice->setLabelPosition(position);
        slice->setLabelColor(one.MarksColor);
        if (one.MarksFont)
            slice->setLabelFont(one.MarksFont(slice->labelFont()));
        if (i == biggest && one.Explode > 0) {
            slice->setExploded(true);
            slice->setExplodeDistanceFactor(one.Explode);
        }
        const int record = static_cast<int>(i);
        QObject::connect(slice, &QPieSlice::clicked, FView, [this, record] { Clicked(record); });
    }
    return pie;
}

void TQtChartPlot::AddPies(const TChartScene &scene, TUnlisted &unlisted)
{
    QChart *chart = FView->chart();
    // Pies side by side, each in its own share of the width, so that they do not overlap.
    QList<std::pair<const TPlotSeries *, QPieSeries *>> pies;
    for (const TPlotSeries &one : scene.Series) {
        if (one.Type == u"Pie")
            pies.append({&one, Pie(one)});
    }
    const QWidget *area = FView->parentWidget() ? FView->parentWidget() : FView.data();
    for (qsizetype i = 0; i < pies.size(); ++i) {
        const auto &[one, pie] = pies.at(i);
        const double share = 1.0 / static_cast<double>(pies.size());
        pie->setHorizontalPosition(share * (static_cast<double>(i) + 0.5));
        // Captions outside the slices need room round the pie.
        const double largest = one->MarksVisible && !one->MarksInside ? 0.7 : 0.9;
        pie->setPieSize(qMin(largest, share * 0.7 * area->width() / qMax(1, area->height())));
        chart->addSeries(pie);
        // The legend names the slices by their labels, whatever their captions show.
        const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
        for (qsizetype k = 0; k < markers.size() && k < one->Points.size(); ++k)
            markers.at(k)->setLabel(one->Points.at(k).Label);
        if (!one->ShowInLegend)
            unlisted.Series.append(pie);
    }
}
