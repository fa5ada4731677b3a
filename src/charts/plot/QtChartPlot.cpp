// The business chart drawn with Qt Charts: a module of its own, which the program loads with the
// first chart it shows, so that a start without charts does not load Qt Charts. It uses nothing of
// the program but the scene it is given.

#include "ChartPlot.h"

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

// The category axis of the library merges equal names, so equal labels of different records
// would misalign every later point: repeated names get invisible zero-width spaces appended.
QStringList DistinctCategories(const QList<TPlotPoint> &points)
{
    QStringList categories;
    categories.reserve(points.size());
    QHash<QString, int> seen;
    for (const TPlotPoint &point : points) {
        int &count = seen[point.Label];
        categories.append(count == 0 ? point.Label : point.Label + QString(count, QChar(0x200B)));
        ++count;
    }
    return categories;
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
    // series it belongs to and where it stands in that series' values.
    struct TValueCaption
    {
        QGraphicsSimpleTextItem *Item = nullptr;
        QAbstractSeries *Series = nullptr;
        QPointF Position;
    };

    QPointer<QChartView> FView; // a Qt child of the chart's widget
    QFont FTitleFont;           // the library's own
    QFont FLegendFont;          // the library's own
    QList<TValueCaption> FCaptions;
    std::function<void(int)> FPointClicked;
    bool FHover = false;
    QPointer<QCategoryAxis> FValueAxis; // owned by the chart
    bool FValueUpright = true;
    QList<TAxisTick> FValueTicks; // every tick; FitValueTicks puts every FTickStep-th on the axis
    qsizetype FTickStep = 0;

    void Clicked(int point) const;
    void ClearValueCaptions();
    void PlaceValueCaptions();
    // Leaves out ticks of the value axis until its texts have room: along an upright axis the
    // library cuts every text to its share of the height, down to "..."; along a flat one it
    // draws whole texts over each other.
    void FitValueTicks();
    // The step between the ticks put on the axis that gives each text room in the plot area as
    // last laid out.
    qsizetype ValueTickStep() const;
    void AddValueCaptions(const TPlotSeries &series, QAbstractSeries *shown, int setIndex,
                          int setCount, double barWidth, bool stacked);
    void ConnectHover(QBarSet *set, const QColor &color) const;
    // The bars of a series that colours each point, stacked per point.
    QAbstractBarSeries *EachPointBars(const TPlotSeries &series, bool vertical);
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

void TQtChartPlot::Render(const TChartScene &scene)
{
    if (!FView)
        return;
    FPointClicked = scene.PointClicked;
    FHover = scene.Hover;
    QChart *chart = FView->chart();
    ClearValueCaptions();
    FValueAxis = nullptr;
    FValueTicks.clear();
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
    const QStringList categories =
        series.isEmpty() ? QStringList() : DistinctCategories(series.first().Points);

    QAbstractBarSeries *bars = nullptr;
    QAbstractBarSeries *horizBars = nullptr;
    if (scene.Bars == pbPercent) {
        bars = new QPercentBarSeries;
        horizBars = new QHorizontalPercentBarSeries;
    } else if (scene.Bars == pbStacked) {
        bars = new QStackedBarSeries;
        horizBars = new QHorizontalStackedBarSeries;
    } else {
        bars = new QBarSeries;
        horizBars = new QHorizontalBarSeries;
    }
    bars->setBarWidth(scene.BarWidth);
    horizBars->setBarWidth(scene.BarWidth);
    // The captions of the bars wait until every set is known (their place depends on it).
    QList<std::pair<const TPlotSeries *, QBarSet *>> captionedSets;
    QList<std::pair<const TPlotSeries *, QAbstractSeries *>> lines;
    QList<QPieSeries *> pies;
    QList<QAbstractBarSeries *> eachPoint; // bars coloured point by point
    QList<QAbstractSeries *> hidden;       // series without legend entries
    QList<QAbstractSeries *> hiddenRuns;   // further runs of a line with gaps
    QList<QBarSet *> hiddenSets;
    for (const TPlotSeries &one : series) {
        const QColor &color = one.Color;
        if ((one.Type == u"Bar" || one.Type == u"HorizBar") && one.ColorEachPoint) {
            QAbstractBarSeries *each = EachPointBars(one, one.Type == u"Bar");
            eachPoint.append(each);
            if (!one.ShowInLegend)
                hidden.append(each);
        } else if (one.Type == u"Bar" || one.Type == u"HorizBar") {
            auto *set = new QBarSet(one.Title);
            if (!one.ShowInLegend)
                hiddenSets.append(set);
            set->append(BarValues(one.Points));
            set->setColor(color);
            set->setBorderColor(color);
            if (one.Patterned) {
                QBrush brush(color);
                if (!one.Pattern.isNull())
                    brush.setTextureImage(one.Pattern);
                set->setBrush(brush);
                set->setPen(QPen(Qt::black));
            }
            QObject::connect(set, &QBarSet::clicked, FView, [this](int point) { Clicked(point); });
            ConnectHover(set, color);
            (one.Type == u"Bar" ? bars : horizBars)->append(set);
            if (one.MarksVisible)
                captionedSets.append({&one, set});
        } else if (one.Type == u"Line" || one.Type == u"Area") {
            bool first = true;
            for (const QList<QPointF> &run : PointRuns(one.Points)) {
                auto *line = new QLineSeries;
                line->replace(one.Stairs ? StairPoints(run) : run);
                QAbstractSeries *shown = line;
                if (one.Type == u"Area") {
                    auto *area = new QAreaSeries(line);
                    line->setParent(area); // the area does not own its line
                    area->setColor(color);
                    area->setBorderColor(color);
                    shown = area;
                    QObject::connect(area, &QAreaSeries::clicked, FView,
                                     [this](const QPointF &at) { Clicked(qRound(at.x())); });
                } else {
                    line->setPen(QPen(color, 2));
                    line->setPointsVisible(run.size() == 1);
                    QObject::connect(line, &QLineSeries::clicked, FView,
                                     [this](const QPointF &at) { Clicked(qRound(at.x())); });
                }
                shown->setName(one.Title);
                lines.append({one.MarksVisible ? &one : nullptr, shown});
                // One legend entry per series, however many runs its gaps make.
                if (!first || !one.ShowInLegend)
                    hiddenRuns.append(shown);
                first = false;
            }
        } else if (one.Type == u"Pie") {
            auto *pie = new QPieSeries;
            pie->setName(one.Title);
            for (qsizetype i = 0; i < one.Points.size(); ++i) {
                const TPlotPoint &point = one.Points.at(i);
                QPieSlice *slice = pie->append(point.Label, point.Null ? 0.0 : point.Value);
                slice->setColor(point.Color);
                slice->setLabelVisible(one.MarksVisible && !point.Null && point.Value != 0);
                const int record = static_cast<int>(i);
                QObject::connect(slice, &QPieSlice::clicked, FView,
                                 [this, record] { Clicked(record); });
            }
            pies.append(pie);
            if (!one.ShowInLegend)
                hidden.append(pie);
        }
    }

    bool verticalBars = bars->count() > 0;
    bool horizontalBars = horizBars->count() > 0;
    for (const QAbstractBarSeries *each : eachPoint) {
        verticalBars = verticalBars || each->type() == QAbstractSeries::SeriesTypeStackedBar;
        horizontalBars =
            horizontalBars || each->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
    }
    const bool vertical = verticalBars || (!lines.isEmpty() && !horizontalBars);
    QAbstractAxis *categoryAxis = nullptr;
    QCategoryAxis *valueAxis = nullptr;
    if (verticalBars || horizontalBars || !lines.isEmpty()) {
        auto *category = new QBarCategoryAxis;
        category->append(categories);
        categoryAxis = category;
        valueAxis = new QCategoryAxis;
        valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // The texts stand on the ticks, not between them: along a flat axis a text may take more
        // room than a step, so it is left whole (FitValueTicks keeps texts apart). Along an
        // upright axis the library cuts a text only to the width the axis has.
        if (!vertical)
            valueAxis->setTruncateLabels(false);
        valueAxis->setMinorTickCount(0);
        // The range and texts are set before the axis joins the chart: each change of an attached
        // axis lays out every point again.
        const TPlotAxis &categoryLook = vertical ? scene.BottomAxis : scene.LeftAxis;
        const TPlotAxis &valueLook = vertical ? scene.LeftAxis : scene.BottomAxis;
        valueAxis->setRange(scene.ValueLow, scene.ValueHigh);
        valueAxis->applyNiceNumbers();
        if (valueLook.FixedRange)
            valueAxis->setRange(valueLook.Minimum, valueLook.Maximum);
        FValueTicks = AxisTicks(*valueAxis, valueLook.Mask, scene);
        FValueAxis = valueAxis;
        FValueUpright = vertical;
        FTickStep = 0; // none on the axis yet
        // Only the left axis shows grid lines.
        category->setGridLineVisible(!vertical && categoryLook.GridVisible);
        valueAxis->setGridLineVisible(vertical && valueLook.GridVisible);
        chart->addAxis(category, vertical ? Qt::AlignBottom : Qt::AlignLeft);
        chart->addAxis(valueAxis, vertical ? Qt::AlignLeft : Qt::AlignBottom);
        ApplyAxis(*category, categoryLook);
        ApplyAxis(*valueAxis, valueLook);
        if (!vertical) {
            // The texts of a flat axis stand centred on their ticks: the right margin holds half
            // of the widest, so that a text on the scale's top stays inside the chart.
            const QFontMetricsF metrics(valueAxis->labelsFont());
            double widest = 0;
            for (const TAxisTick &tick : std::as_const(FValueTicks))
                widest = std::max(widest, metrics.horizontalAdvance(tick.Text));
            QMargins margins = chart->margins();
            margins.setRight(std::max(margins.right(), int(std::ceil(widest / 2)) + 2));
            chart->setMargins(margins);
        }
        // The ticks go on once the texts' font is known, and before any series joins the axis.
        // The plot keeps the size it was laid out at, which is the best guess until the next
        // layout: drawn again at the same size, the library reports no change of the plot area.
        FitValueTicks();
    }
    auto attach = [&](QAbstractSeries *shown) {
        chart->addSeries(shown);
        if (categoryAxis) {
            shown->attachAxis(categoryAxis);
            shown->attachAxis(valueAxis);
        }
    };
    if (bars->count() > 0)
        attach(bars);
    else
        delete bars;
    if (horizBars->count() > 0)
        attach(horizBars);
    else
        delete horizBars;
    for (QAbstractBarSeries *each : eachPoint)
        attach(each);
    for (const auto &[one, set] : std::as_const(captionedSets)) {
        QAbstractBarSeries *owner = one->Type == u"HorizBar" ? horizBars : bars;
        AddValueCaptions(*one, owner, static_cast<int>(owner->barSets().indexOf(set)),
                         static_cast<int>(owner->count()), scene.BarWidth, scene.CaptionsStacked);
    }
    for (const auto &[one, shown] : std::as_const(lines)) {
        attach(shown);
        if (one)
            AddValueCaptions(*one, shown, 0, 1, 0, false);
    }
    // Pies side by side, each in its own share of the width, so that they do not overlap.
    const QWidget *area = FView->parentWidget() ? FView->parentWidget() : FView.data();
    for (qsizetype i = 0; i < pies.size(); ++i) {
        QPieSeries *pie = pies.at(i);
        const double share = 1.0 / static_cast<double>(pies.size());
        pie->setHorizontalPosition(share * (static_cast<double>(i) + 0.5));
        pie->setPieSize(qMin(0.9, share * 0.7 * area->width() / qMax(1, area->height())));
        chart->addSeries(pie);
    }
    for (const QList<QAbstractSeries *> *noEntries : {&hidden, &hiddenRuns}) {
        for (QAbstractSeries *shown : *noEntries) {
            for (QLegendMarker *marker : chart->legend()->markers(shown))
                marker->setVisible(false);
        }
    }
    for (QLegendMarker *marker : chart->legend()->markers()) {
        auto *barMarker = qobject_cast<QBarLegendMarker *>(marker);
        if (barMarker && hiddenSets.contains(barMarker->barset()))
            marker->setVisible(false);
    }
    PlaceValueCaptions();
}

void TQtChartPlot::AddValueCaptions(const TPlotSeries &series, QAbstractSeries *shown, int setIndex,
                                    int setCount, double barWidth, bool stacked)
{
    QChart *chart = FView->chart();
    const bool horizontal = series.Type == u"HorizBar";
    const auto *barSeries = qobject_cast<QAbstractBarSeries *>(shown);
    const QList<TPlotPoint> &points = series.Points;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TPlotPoint &point = points.at(i);
        if (point.Null)
            continue;
        double value = point.Value;
        double offset = 0;
        if (barSeries && stacked) {
            // The caption stands in the middle of its part of the stack.
            double below = 0;
            for (int k = 0; k < setIndex; ++k) {
                const double other = barSeries->barSets().at(k)->at(static_cast<int>(i));
                if ((other >= 0) == (value >= 0) && std::isfinite(other))
                    below += other;
            }
            value = below + value / 2;
        } else if (barSeries && setCount > 0) {
            offset = -barWidth / 2 + barWidth * (setIndex + 0.5) / setCount;
        }
        TValueCaption caption;
        caption.Item = new QGraphicsSimpleTextItem(point.Caption, chart);
        caption.Item->setZValue(100);
        caption.Series = shown;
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
}

void TQtChartPlot::FitValueTicks()
{
    if (!FValueAxis || !FView)
        return;
    const qsizetype tickStep = ValueTickStep();
    if (tickStep == FTickStep)
        return;
    FTickStep = tickStep;
    SetAxisTicks(*FValueAxis, FValueTicks, FTickStep, FValueUpright);
}

qsizetype TQtChartPlot::ValueTickStep() const
{
    const QRectF plot = FView->chart()->plotArea();
    const double length = FValueUpright ? plot.height() : plot.width();
    const qsizetype count = FValueTicks.size();
    if (count < 2 || length <= 0)
        return FTickStep > 0 ? FTickStep : 1; // nothing to fit to: as it is, or every tick
    const QFontMetricsF metrics(FValueAxis->labelsFont());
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
        for (const TAxisTick &tick : std::as_const(FValueTicks))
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
    for (const TValueCaption &caption : std::as_const(FCaptions)) {
        const QPointF at = chart->mapToPosition(caption.Position, caption.Series);
        const QRectF box = caption.Item->boundingRect();
        // Above the point, centred on it.
        caption.Item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
        caption.Item->setVisible(chart->plotArea().contains(at));
    }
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
