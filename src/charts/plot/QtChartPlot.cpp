// The business chart drawn with Qt Charts: a module of its own, which the program loads with the
// first chart it shows, so that a start without charts does not load Qt Charts. It uses nothing of
// the program but the scene it is given.

#include "ChartPlot.h"
#include "PlotMarker.h"
#include "PlotTextRoom.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarLegendMarker>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QStackedBarSeries>
#include <QtMath>
#include <QXYSeries>

#include <algorithm>
#include <cmath>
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

// A text of the value axis and the value it stands on.
struct TAxisTick
{
    QString Text;
    double Value = 0;
};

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

// The title's text, font and colour.
void ApplyTitle(QChart &chart, const TPlotTitle &title, const QFont &libraryFont)
{
    chart.setTitle(title.Text);
    chart.setTitleFont(title.Font ? title.Font(libraryFont) : libraryFont);
    chart.setTitleBrush(title.Color);
}

// Where the legend stands, its texts and its frame. The legend is transparent; each series shows
// its marker in its own shape (a bar's box, a line's stroke).
void ApplyLegend(QLegend &legend, const TPlotLegend &look, const QFont &libraryFont)
{
    legend.setVisible(look.Visible);
    legend.setAlignment(look.Alignment);
    legend.setFont(look.Font ? look.Font(libraryFont) : libraryFont);
    legend.setLabelColor(look.Color);
    legend.setMarkerShape(QLegend::MarkerShapeFromSeries);
    legend.setBrush(Qt::transparent);
    legend.setPen(QPen(look.Frame ? QColor(Qt::black) : QColor(Qt::transparent),
                       std::max(1, look.FrameWidth)));
    legend.setBackgroundVisible(look.Frame);
}

// The value axes of a chart: the first (left, or bottom for horizontal bars) and the second.
constexpr int ValueAxisCount = 2;

class TQtChartPlot final : public IChartPlot
{
public:
    explicit TQtChartPlot(QWidget *parent);
    ~TQtChartPlot() override;
    TQtChartPlot(const TQtChartPlot &) = delete;
    TQtChartPlot &operator=(const TQtChartPlot &) = delete;

    QWidget *Widget() const override { return FView; }
    QWidget *Viewport() const override { return FView ? FView->viewport() : nullptr; }
    void Render(const TChartScene &scene) override;
    QStringList ValueCaptions() const override;
    void Draw(QImage &image, const QColor &background) const override;

private:
    // A value caption drawn over the chart: its text item (owned by the chart's scene item), the
    // series it belongs to, where it stands in that series' values and whether it stands on the
    // point (centred) or above it.
    struct TValueCaption
    {
        QGraphicsSimpleTextItem *Item = nullptr;
        QAbstractSeries *Series = nullptr;
        QPointF Position;
        bool Centred = false;
        double Value = 0; // of the point: of two captions on each other the larger's stays
    };

    // A value axis with every tick of its scale; FitValueTicks puts every Step-th on the axis.
    struct TValueAxis
    {
        QPointer<QCategoryAxis> Axis; // owned by the chart
        QList<TAxisTick> Ticks;
        qsizetype Step = 0;
    };

    // A slice's caption, which the library draws: whether the slice asks for it and the value
    // of the slice (of two captions on each other the larger's stays).
    struct TSliceCaption
    {
        QPointer<QPieSlice> Slice; // owned by its pie
        bool Wanted = false;
        double Value = 0;
    };

    // A category axis of the chart and how its texts run.
    struct TCategoryAxis
    {
        QPointer<QBarCategoryAxis> Axis; // owned by the chart
        bool Upright = false;
        int Angle = 0;
    };

    // The bars that share a pair of axes.
    struct TBarGroup
    {
        bool Horizontal = false;
        bool SecondValue = false;
        bool SecondCategory = false;
        QAbstractBarSeries *Series = nullptr;
    };

    QPointer<QChartView> FView; // a Qt child of the chart's widget
    QFont FTitleFont;           // the library's own
    QFont FLegendFont;          // the library's own
    QList<TValueCaption> FCaptions;
    QList<TSliceCaption> FSliceCaptions;
    QStringList FCategoryLabels; // of the records, whole
    QList<TCategoryAxis> FCategoryAxes;
    std::function<void(int)> FPointClicked;
    bool FHover = false;
    TValueAxis FValueAxes[ValueAxisCount];
    bool FValueUpright = true;

    void Clicked(int point) const;
    void ClearValueCaptions();
    // Places the value captions and leaves out those that would stand on another or on the
    // texts of an axis.
    void PlaceValueCaptions();
    // Where the library draws the slice's caption, in the chart's coordinates (the library reads
    // a caption's position only from a slice it may change).
    QRectF SliceCaptionPlace(QPieSlice &slice) const;
    // Where the visible axes write their texts, in the chart's coordinates.
    QList<QRectF> AxisTextPlaces() const;
    // Leaves out ticks of the value axes until their texts have room: along an upright axis the
    // library cuts every text to its share of the height, down to "..."; along a flat one it
    // draws whole texts over each other.
    void FitValueTicks();
    // Writes the texts of the category axes to their rooms.
    void FitCategoryTexts();
    // The step between the ticks put on the axis that gives each text room in the plot area as
    // last laid out.
    qsizetype ValueTickStep(const TValueAxis &axis) const;
    QCategoryAxis *AddValueAxis(int index, const TPlotAxis &look, double low, double high,
                                bool vertical, bool grid, const TChartScene &scene);
    void AddValueCaptions(const TPlotSeries &series, QAbstractSeries *shown, int setIndex,
                          int setCount, double barWidth, bool stacked);
    void ConnectHover(QBarSet *set, const QColor &color) const;
    QBarSet *BarSet(const TPlotSeries &series);
    // The bars of a series that colours each point, stacked per point.
    QAbstractBarSeries *EachPointBars(const TPlotSeries &series, bool vertical);
    // The runs of a line or area, each a series of the chart's; the first one carries the legend
    // entry. A line's outline runs come first, behind it, without entries.
    QList<QAbstractSeries *> LineRuns(const TPlotSeries &series, QList<QAbstractSeries *> &hidden);
    QPieSeries *Pie(const TPlotSeries &series);
};

TQtChartPlot::TQtChartPlot(QWidget *parent)
    : FView(new QChartView(parent))
{
    FView->setRenderHint(QPainter::Antialiasing);
    FView->setGeometry(parent ? parent->rect() : QRect());
    // Drops land on the chart itself, not on the view inside it.
    FView->setAcceptDrops(false);
    FView->viewport()->setAcceptDrops(false);
    FView->chart()->setBackgroundBrush(Qt::white);
    FView->chart()->legend()->setAlignment(Qt::AlignBottom);
    FTitleFont = FView->chart()->titleFont();
    FLegendFont = FView->chart()->legend()->font();
    QObject::connect(FView->chart(), &QChart::plotAreaChanged, FView, [this] {
        FitValueTicks();
        FitCategoryTexts();
        PlaceValueCaptions();
    });
}

TQtChartPlot::~TQtChartPlot()
{
    if (!FView)
        return;
    QObject::disconnect(FView->chart(), &QChart::plotAreaChanged, FView, nullptr);
    FView->chart()->removeAllSeries();
}

void TQtChartPlot::Clicked(int point) const
{
    if (FPointClicked)
        FPointClicked(point);
}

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

QList<QAbstractSeries *> TQtChartPlot::LineRuns(const TPlotSeries &one,
                                                QList<QAbstractSeries *> &hidden)
{
    QList<QAbstractSeries *> shownRuns;
    const QColor &color = one.Color;
    const bool area = one.Type == u"Area";
    const QList<QList<QPointF>> runs = PointRuns(one.Points);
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

QCategoryAxis *TQtChartPlot::AddValueAxis(int index, const TPlotAxis &look, double low, double high,
                                          bool vertical, bool grid, const TChartScene &scene)
{
    QChart *chart = FView->chart();
    auto *valueAxis = new QCategoryAxis;
    valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The texts stand on the ticks, not between them: along a flat axis a text may take more
    // room than a step, so it is left whole (FitValueTicks keeps texts apart). Along an upright
    // axis the library cuts a text only to the width the axis has.
    if (!vertical)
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

void TQtChartPlot::Render(const TChartScene &scene)
{
    if (!FView)
        return;
    FPointClicked = scene.PointClicked;
    FHover = scene.Hover;
    QChart *chart = FView->chart();
    ClearValueCaptions();
    for (TValueAxis &axis : FValueAxes)
        axis = TValueAxis();
    chart->removeAllSeries();
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
    ApplyTitle(*chart, scene.Title, FTitleFont);
    chart->setMargins(QMargins(8, 8, 8, 8));
    ApplyLegend(*chart->legend(), scene.Legend, FLegendFont);

    const QList<TPlotSeries> &series = scene.Series;
    FCategoryLabels.clear();
    FCategoryAxes.clear();
    if (!series.isEmpty()) {
        for (const TPlotPoint &point : series.first().Points)
            FCategoryLabels.append(point.Label);
    }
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
    QAbstractAxis *categoryAxes[ValueAxisCount] = {nullptr, nullptr};
    QCategoryAxis *valueAxes[ValueAxisCount] = {nullptr, nullptr};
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
            categoryAxes[side] = category;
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
            valueAxes[side] = AddValueAxis(side, *valueLooks[side],
                                           own && side == 1 ? scene.SecondLow : scene.ValueLow,
                                           own && side == 1 ? scene.SecondHigh : scene.ValueHigh,
                                           vertical, vertical && side == 0, scene);
            // A chart without a value has no scale to tell: its value axes show no numbers.
            if (!anyValue)
                valueAxes[side]->setLabelsVisible(false);
        }
        // The ticks go on once the texts' font is known, and before any series joins an axis.
        // The plot keeps the size it was laid out at, which is the best guess until the next
        // layout: drawn again at the same size, the library reports no change of the plot area.
        FitValueTicks();
    }
    auto attach = [&](QAbstractSeries *shown, const TPlotSeries &one) {
        chart->addSeries(shown);
        const int category = one.CategorySide == TPlotSide::Second ? 1 : 0;
        const int value = one.ValueSide == TPlotSide::Second ? 1 : 0;
        if (categoryAxes[category] && valueAxes[value]) {
            shown->attachAxis(categoryAxes[category]);
            shown->attachAxis(valueAxes[value]);
        }
    };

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
    QList<QAbstractSeries *> hidden; // series without legend entries
    QList<QBarSet *> hiddenSets;
    QList<std::pair<const TPlotSeries *, QAbstractBarSeries *>> eachPoint; // coloured by point
    for (const TPlotSeries &one : series) {
        if (one.Type != u"Bar" && one.Type != u"HorizBar")
            continue;
        if (one.ColorEachPoint) {
            QAbstractBarSeries *each = EachPointBars(one, one.Type == u"Bar");
            eachPoint.append({&one, each});
            if (!one.ShowInLegend)
                hidden.append(each);
            continue;
        }
        QBarSet *set = BarSet(one);
        if (!one.ShowInLegend)
            hiddenSets.append(set);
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
        attach(group.Series, *found->first);
    }
    for (const auto &[one, each] : std::as_const(eachPoint))
        attach(each, *one);
    for (const auto &[one, set] : std::as_const(captionedSets)) {
        QAbstractBarSeries *owner = nullptr;
        for (const auto &[plotted, bars] : std::as_const(barOwners)) {
            if (plotted == one)
                owner = bars;
        }
        AddValueCaptions(*one, owner, static_cast<int>(owner->barSets().indexOf(set)),
                         static_cast<int>(owner->count()), scene.BarWidth, scene.CaptionsStacked);
    }
    for (const TPlotSeries &one : series) {
        if (one.Type != u"Line" && one.Type != u"Area")
            continue;
        const QList<QAbstractSeries *> runs = LineRuns(one, hidden);
        for (QAbstractSeries *shown : runs) {
            attach(shown, one);
            if (one.MarksVisible && !hidden.contains(shown))
                AddValueCaptions(one, shown, 0, 1, 0, false);
        }
    }
    // Pies side by side, each in its own share of the width, so that they do not overlap.
    QList<std::pair<const TPlotSeries *, QPieSeries *>> pies;
    for (const TPlotSeries &one : series) {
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
            hidden.append(pie);
    }
    for (QAbstractSeries *shown : std::as_const(hidden)) {
        for (QLegendMarker *marker : chart->legend()->markers(shown))
            marker->setVisible(false);
    }
    for (QLegendMarker *marker : chart->legend()->markers()) {
        auto *barMarker = qobject_cast<QBarLegendMarker *>(marker);
        if (barMarker && hiddenSets.contains(barMarker->barset()))
            marker->setVisible(false);
    }
    // The library lays a new legend entry out first from a size it has not yet measured, cuts
    // its text to that and keeps it cut (a chart drawn again read "Reve..."): the legend lays
    // its entries out twice now, the second time from their real sizes.
    if (QGraphicsLayout *entries = chart->legend()->layout()) {
        for (int pass = 0; pass < 2; ++pass) {
            entries->invalidate();
            entries->activate();
        }
    }
    FitCategoryTexts();
    PlaceValueCaptions();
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
        const double room =
            each.Upright
                ? CategoryTextRoom(true, each.Angle, plot.height() / count, chart->size().width())
                : CategoryTextRoom(false, each.Angle, plot.width() / count, chart->size().height());
        const QStringList texts = CategoryTexts(FCategoryLabels, each.Axis->labelsFont(), room);
        if (texts != each.Axis->categories())
            each.Axis->setCategories(texts);
    }
}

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

void TQtChartPlot::ClearValueCaptions()
{
    for (const TValueCaption &caption : std::as_const(FCaptions))
        delete caption.Item;
    FCaptions.clear();
    FSliceCaptions.clear();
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

void TQtChartPlot::PlaceValueCaptions()
{
    if (!FView)
        return;
    QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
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
        const bool inSight = plot.contains(at) && chart->rect().contains(place);
        placed.append({inSight ? place : QRectF(), caption.Value});
    }
    // A slice's caption that would be cut at the chart's edge is not drawn either.
    for (const TSliceCaption &caption : std::as_const(FSliceCaptions)) {
        const QRectF place =
            caption.Slice && caption.Wanted ? SliceCaptionPlace(*caption.Slice) : QRectF();
        placed.append({chart->rect().contains(place) ? place : QRectF(), caption.Value});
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

QList<QRectF> TQtChartPlot::AxisTextPlaces() const
{
    // The strip beside the plot where an axis writes its texts; along an upright axis the
    // outermost texts reach half a line beyond the plot.
    const QChart *chart = FView->chart();
    const QRectF plot = chart->plotArea();
    const QRectF whole = chart->rect();
    QList<QRectF> places;
    for (const QAbstractAxis *axis : chart->axes()) {
        if (!axis->isVisible() || !axis->labelsVisible())
            continue;
        const double line = QFontMetricsF(axis->labelsFont()).height();
        const double top = plot.top() - line;
        const double bottom = plot.bottom() + line;
        switch (axis->alignment()) {
        case Qt::AlignLeft:
            places.append(QRectF(QPointF(whole.left(), top), QPointF(plot.left(), bottom)));
            break;
        case Qt::AlignRight:
            places.append(QRectF(QPointF(plot.right(), top), QPointF(whole.right(), bottom)));
            break;
        case Qt::AlignTop:
            places.append(QRectF(whole.topLeft(), QPointF(whole.right(), plot.top())));
            break;
        default:
            places.append(QRectF(QPointF(whole.left(), plot.bottom()), whole.bottomRight()));
            break;
        }
    }
    return places;
}

QStringList TQtChartPlot::ValueCaptions() const
{
    QStringList texts;
    for (const TValueCaption &caption : FCaptions)
        texts.append(caption.Item->text());
    return texts;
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
void TQtChartPlot::Draw(QImage &image, const QColor &background) const
{
    if (!FView)
        return;
    // Drawn from the chart's scene at the size asked: the view of a hidden chart lays itself
    // out only when shown.
    QChart *chart = FView->chart();
    const QRectF oldGeometry = chart->geometry();
    const QBrush oldBrush = chart->backgroundBrush();
    const QRectF target(QPointF(0, 0), QSizeF(image.size()));
    chart->setBackgroundBrush(background);
    chart->setGeometry(target);
    if (chart->layout())
        chart->layout()->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chart->scene()->render(&painter, target, target);
    painter.end();
    chart->setBackgroundBrush(oldBrush);
    chart->setGeometry(oldGeometry);
    if (chart->layout())
        chart->layout()->activate();
}

} // namespace

extern "C" Q_DECL_EXPORT int KorvelChartPlotVersion()
{
    return ChartPlotVersion;
}

extern "C" Q_DECL_EXPORT IChartPlot *KorvelNewChartPlot(QWidget *parent)
{
    return new TQtChartPlot(parent);
}
