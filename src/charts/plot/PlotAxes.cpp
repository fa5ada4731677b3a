// The axes of the plot: the category axes with their texts fitted to their room, and the value
// axes, whose texts the program's formatter writes and of which as many stand as have room.

#include "PlotTextRoom.h"
#include "QtChartPlot.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QLegend>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The value axis of the library takes printf formats only: its texts are written by the
// program's formatter instead, as the labels of a category axis placed on the tick values. Equal
// texts (a mask that rounds two ticks alike) get invisible zero-width spaces, as the axis merges
// them.
QList<TAxisTick> AxisTicks(const QCategoryAxis &axis, const QString &mask, const TChartScene &scene)
{
    const double low = axis.min();
    const double high = axis.max();
    const int ticks = qMax(2, axis.tickCount());
    QList<TAxisTick> result;
    QHash<QString, int> seen;
    for (int i = 0; i < ticks; ++i) {
        const double value = low + (high - low) * i / (ticks - 1);
        const QString text = scene.NumberText ? scene.NumberText(mask, value) : QString();
        int &count = seen[text];
        result.append({count == 0 ? text : text + QString(count, QChar(0x200B)), value});
        ++count;
    }
    return result;
}

// Puts every step-th tick on the axis, counted from the highest down (an upright axis with room
// for one text shows the scale's top) or from the lowest up (along a flat axis the top's text
// would stand out over the chart's right edge).
void SetAxisTicks(QCategoryAxis &axis, const QList<TAxisTick> &ticks, qsizetype step, bool fromTop)
{
    const QStringList shown = axis.categoriesLabels();
    for (const QString &label : shown)
        axis.remove(label);
    axis.setStartValue(axis.min());
    // The axis takes its ticks in rising order.
    for (qsizetype i = fromTop ? (ticks.size() - 1) % step : 0; i < ticks.size(); i += step)
        axis.append(ticks.at(i).Text, ticks.at(i).Value);
}

// The axis look applied to the library's axis.
void ApplyAxis(QAbstractAxis &axis, const TPlotAxis &look)
{
    axis.setVisible(look.Visible);
    axis.setReverse(look.Reverse);
    axis.setLabelsVisible(look.LabelsVisible);
    axis.setLabelsAngle(look.LabelsAngle);
    if (look.LabelsFont)
        axis.setLabelsFont(look.LabelsFont(axis.labelsFont()));
    QPen ticks = axis.linePen();
    ticks.setWidth(look.TickWidth);
    axis.setLinePen(ticks);
    axis.setLineVisible(look.TicksVisible);
}

} // namespace

TQtChartPlot::TChartAxes TQtChartPlot::AddAxes(const TChartScene &scene)
{
    QChart *chart = FView->chart();
    const QList<TPlotSeries> &series = scene.Series;
    const QStringList categories = DistinctTexts(FCategoryLabels);

    bool verticalBars = false;
    bool horizontalBars = false;
    bool lines = false;
    for (const TPlotSeries &one : series) {
        verticalBars = verticalBars || one.Type == u"Bar";
        horizontalBars = horizontalBars || one.Type == u"HorizBar";
        lines = lines || one.Type == u"Line" || one.Type == u"Area";
    }
    const bool vertical = verticalBars || (lines && !horizontalBars);
    // Which axes of each pair the series use.
    bool valueAxisUsed[ValueAxisCount] = {false, false};
    bool ownSecondRange = false;
    bool categoryAxisUsed[ValueAxisCount] = {false, false};
    for (const TPlotSeries &one : series) {
        if (one.Type == u"Pie")
            continue;
        valueAxisUsed[0] = valueAxisUsed[0] || one.ValueSide != TPlotSide::Second;
        valueAxisUsed[1] = valueAxisUsed[1] || one.ValueSide != TPlotSide::First;
        ownSecondRange = ownSecondRange || one.ValueSide == TPlotSide::Second;
        categoryAxisUsed[0] = categoryAxisUsed[0] || one.CategorySide != TPlotSide::Second;
        categoryAxisUsed[1] = categoryAxisUsed[1] || one.CategorySide != TPlotSide::First;
    }

    const bool anyValue = std::any_of(series.cbegin(), series.cend(), [](const TPlotSeries &one) {
        return std::any_of(one.Points.cbegin(), one.Points.cend(),
                           [](const TPlotPoint &point) { return !point.Null; });
    });
    TChartAxes added;
    if (verticalBars || horizontalBars || lines) {
        FValueUpright = vertical;
        const TPlotAxis *categoryLooks[] = {vertical ? &scene.BottomAxis : &scene.LeftAxis,
                                            vertical ? &scene.TopAxis : &scene.RightAxis};
        const TPlotAxis *valueLooks[] = {vertical ? &scene.LeftAxis : &scene.BottomAxis,
                                         vertical ? &scene.RightAxis : &scene.TopAxis};
        for (int side = 0; side < ValueAxisCount; ++side) {
            if (!categoryAxisUsed[side])
                continue;
            auto *category = new QBarCategoryAxis;
            category->append(categories);
            // Only the left axis shows grid lines.
            category->setGridLineVisible(!vertical && side == 0 &&
                                         categoryLooks[side]->GridVisible);
            const Qt::Alignment align = vertical ? (side == 0 ? Qt::AlignBottom : Qt::AlignTop)
                                                 : (side == 0 ? Qt::AlignLeft : Qt::AlignRight);
            chart->addAxis(category, align);
            ApplyAxis(*category, *categoryLooks[side]);
            added.Category[side] = category;
            // Each text is cut to its own room (FitCategoryTexts): the library cuts it shorter
            // than it need be, and with a mark of its own.
            category->setTruncateLabels(false);
            FCategoryAxes.append({category, !vertical, categoryLooks[side]->LabelsAngle});
        }
        for (int side = 0; side < ValueAxisCount; ++side) {
            if (!valueAxisUsed[side])
                continue;
            // A second axis that only mirrors series drawn against both shows the first's scale.
            const bool own = side == 0 || ownSecondRange;
            added.Value[side] = AddValueAxis(side, *valueLooks[side],
                                             own && side == 1 ? scene.SecondLow : scene.ValueLow,
                                             own && side == 1 ? scene.SecondHigh : scene.ValueHigh,
                                             vertical, vertical && side == 0, scene);
            // A chart without a value has no scale to tell: its value axes show no numbers.
            if (!anyValue)
                added.Value[side]->setLabelsVisible(false);
        }
        // The ticks go on once the texts' font is known, and before any series joins an axis.
        // The plot keeps the size it was laid out at, which is the best guess until the next
        // layout: drawn again at the same size, the library reports no change of the plot area.
        FitValueTicks();
    }
    return added;
}

QCategoryAxis *TQtChartPlot::AddValueAxis(int index, const TPlotAxis &look, double low, double high,
                                          bool vertical, bool grid, const TChartScene &scene)
{
    QChart *chart = FView->chart();
    auto *valueAxis = new QCategoryAxis;
    valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The texts stand on the ticks, not between them, and are never cut: along a flat axis a
    // text may take more room than a step (FitValueTicks keeps texts apart); beside an upright
    // one the library would cut it to the width it gives the axis, which it narrows on a narrow
    // chart (FitValueTextWidths widens the chart's margin instead).
    valueAxis->setTruncateLabels(false);
    valueAxis->setMinorTickCount(0);
    // The range and texts are set before the axis joins the chart: each change of an attached
    // axis lays out every point again.
    valueAxis->setRange(low, high);
    valueAxis->applyNiceNumbers();
    if (look.FixedRange)
        valueAxis->setRange(look.Minimum, look.Maximum);
    TValueAxis &kept = FValueAxes[index];
    kept.Axis = valueAxis;
    kept.Ticks = AxisTicks(*valueAxis, look.Mask, scene);
    kept.Step = 0; // none on the axis yet
    valueAxis->setGridLineVisible(grid && look.GridVisible);
    const Qt::Alignment side = vertical ? (index == 0 ? Qt::AlignLeft : Qt::AlignRight)
                                        : (index == 0 ? Qt::AlignBottom : Qt::AlignTop);
    chart->addAxis(valueAxis, side);
    ApplyAxis(*valueAxis, look);
    if (!vertical) {
        // The texts of a flat axis stand centred on their ticks: the right margin holds half
        // of the widest, so that a text on the scale's top stays inside the chart.
        const QFontMetricsF metrics(valueAxis->labelsFont());
        double widest = 0;
        for (const TAxisTick &tick : std::as_const(kept.Ticks))
            widest = std::max(widest, metrics.horizontalAdvance(tick.Text));
        QMargins margins = chart->margins();
        margins.setRight(std::max(margins.right(), int(std::ceil(widest / 2)) + 2));
        chart->setMargins(margins);
    }
    return valueAxis;
}

void TQtChartPlot::FitValueTicks()
{
    if (!FView)
        return;
    for (TValueAxis &axis : FValueAxes) {
        if (!axis.Axis)
            continue;
        const qsizetype tickStep = ValueTickStep(axis);
        if (tickStep == axis.Step)
            continue;
        axis.Step = tickStep;
        SetAxisTicks(*axis.Axis, axis.Ticks, axis.Step, FValueUpright);
    }
}

qsizetype TQtChartPlot::ValueTickStep(const TValueAxis &axis) const
{
    const QRectF plot = FView->chart()->plotArea();
    const double length = FValueUpright ? plot.height() : plot.width();
    const qsizetype count = axis.Ticks.size();
    if (count < 2 || length <= 0)
        return axis.Step > 0 ? axis.Step : 1; // nothing to fit to: as it is, or every tick
    const QFontMetricsF metrics(axis.Axis->labelsFont());
    // Room for the library's padding on both sides of a text.
    constexpr double Padding = 8;
    qsizetype tickStep = 1;
    if (FValueUpright) {
        // Each text gets an equal share of the height, which must hold a line.
        const auto fitting =
            std::max<qsizetype>(1, qsizetype(length / (metrics.height() + Padding)));
        tickStep = (count + fitting - 1) / fitting;
    } else {
        // Neighbouring texts stand a step apart, which must hold the widest.
        double widest = 0;
        for (const TAxisTick &tick : axis.Ticks)
            widest = std::max(widest, metrics.horizontalAdvance(tick.Text));
        tickStep = qsizetype(std::ceil((widest + Padding) * double(count - 1) / length));
    }
    return std::clamp<qsizetype>(tickStep, 1, count);
}

void TQtChartPlot::FitCategoryTexts()
{
    if (!FView || FCategoryLabels.isEmpty())
        return;
    const QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    const double count = double(FCategoryLabels.size());
    for (const TCategoryAxis &each : std::as_const(FCategoryAxes)) {
        if (!each.Axis)
            continue;
        const TCategoryLayout layout =
            each.Upright ? CategoryLayout(FCategoryLabels, each.Axis->labelsFont(), true,
                                          each.Angle, plot.height() / count, chart->size().width())
                         : CategoryLayout(FCategoryLabels, each.Axis->labelsFont(), false,
                                          each.Angle, plot.width() / count, chart->size().height());
        if (layout.Angle != each.Axis->labelsAngle())
            each.Axis->setLabelsAngle(layout.Angle);
        if (layout.Texts != each.Axis->categories())
            each.Axis->setCategories(layout.Texts);
    }
}

void TQtChartPlot::FitValueTextWidths()
{
    if (!FView || !FValueUpright)
        return;
    QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    if (plot.isEmpty() || !chart->scene())
        return;
    // The texts must stay within the chart and off a legend beside the plot.
    QRectF whole = chart->rect();
    QLegend *legend = chart->legend();
    if (legend->isVisible() && legend->isAttachedToChart()) {
        if (legend->alignment() == Qt::AlignLeft)
            whole.setLeft(legend->geometry().right());
        else if (legend->alignment() == Qt::AlignRight)
            whole.setRight(legend->geometry().left());
    }
    // How far the widest text of each side's axis reaches beyond that.
    double beyondLeft = 0;
    double beyondRight = 0;
    for (const TValueAxis &axis : FValueAxes) {
        if (!axis.Axis || !axis.Axis->isVisible() || !axis.Axis->labelsVisible())
            continue;
        const bool left = axis.Axis->alignment() == Qt::AlignLeft;
        const QStringList texts = axis.Axis->categoriesLabels();
        for (const QGraphicsItem *item : chart->scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (!text || !text->isVisible() || !texts.contains(text->toPlainText()))
                continue;
            const QRectF place = chart->mapRectFromScene(text->sceneBoundingRect());
            if (left && place.right() <= plot.left() + 1)
                beyondLeft = std::max(beyondLeft, whole.left() - place.left());
            else if (!left && place.left() >= plot.right() - 1)
                beyondRight = std::max(beyondRight, place.right() - whole.right());
        }
    }
    if (beyondLeft <= 0.5 && beyondRight <= 0.5)
        return;
    // The plot gives way: the margin takes what the texts need, and a little more, as the library
    // narrows the axis again when the plot narrows. A plot too narrow to show anything shows no
    // numbers beside it instead, those of the right axis first.
    const double line = QFontMetricsF(chart->font()).height();
    const double minimum = 3 * line;
    const auto extra = [](double beyond) {
        return beyond > 0.5 ? int(std::ceil(beyond * 1.5)) + 1 : 0;
    };
    const int left = extra(beyondLeft);
    int right = extra(beyondRight);
    const auto hideSide = [this](Qt::Alignment side) {
        for (TValueAxis &axis : FValueAxes) {
            if (axis.Axis && axis.Axis->alignment() == side)
                axis.Axis->setLabelsVisible(false);
        }
    };
    if (right > 0 && plot.width() - left - right < minimum) {
        hideSide(Qt::AlignRight);
        right = 0;
    }
    if (left > 0 && plot.width() - left < minimum) {
        hideSide(Qt::AlignLeft);
        if (right == 0)
            return;
    }
    QMargins margins = chart->margins();
    if (plot.width() - left - right >= minimum)
        margins.setLeft(margins.left() + left);
    margins.setRight(margins.right() + right);
    chart->setMargins(margins);
}
