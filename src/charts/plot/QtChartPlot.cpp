// The business chart drawn with Qt Charts: a module of its own, which the program loads with the
// first chart it shows, so that a start without charts does not load Qt Charts. It uses nothing of
// the program but the scene it is given.

#include "QtChartPlot.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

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

} // namespace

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
    new THoverEnd(FView);
    FTitleFont = FView->chart()->titleFont();
    FLegendFont = FView->chart()->legend()->font();
    FTextWidthsTimer.setSingleShot(true);
    FTextWidthsTimer.setInterval(0);
    // The captions are judged again where the library has placed the other texts by then
    // differently from what they were judged on.
    QObject::connect(&FTextWidthsTimer, &QTimer::timeout, [this] {
        FitValueTextWidths();
        if (FCaptions.isEmpty() && FSliceCaptions.isEmpty())
            return;
        QList<QRectF> texts = DrawnTextPlaces();
        if (texts != FCaptionsJudgedOn)
            PlaceValueCaptions(std::move(texts));
    });
    QObject::connect(FView->chart(), &QChart::plotAreaChanged, FView, [this] {
        FitLegend();
        FitValueTicks();
        // The library places the axes' texts once it has told of the new plot: their widths
        // are judged after that.
        FTextWidthsTimer.start();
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
    const QList<QAbstractAxis *> oldAxes = chart->axes();
    for (QAbstractAxis *axis : oldAxes) {
        chart->removeAxis(axis);
        delete axis;
    }
    ApplyTitle(*chart, scene.Title, FTitleFont);
    chart->setMargins(QMargins(ChartMargin, ChartMargin, ChartMargin, ChartMargin));
    FLegendRowsRoom = 0;
    ApplyLegend(*chart->legend(), scene.Legend, FLegendFont);

    const QList<TPlotSeries> &series = scene.Series;
    FCategoryLabels.clear();
    FCategoryAxes.clear();
    if (!series.isEmpty()) {
        for (const TPlotPoint &point : series.first().Points)
            FCategoryLabels.append(point.Label);
    }
    const TChartAxes axes = AddAxes(scene);
    TUnlisted unlisted;
    AddBars(scene, axes, unlisted);
    AddLines(scene, axes, unlisted);
    AddPies(scene, unlisted);
    FUnlisted = unlisted;
    FLegendAlignment = scene.Legend.Alignment;
    FitLegend();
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

void TQtChartPlot::Attach(QAbstractSeries *shown, const TPlotSeries &one, const TChartAxes &axes)
{
    FView->chart()->addSeries(shown);
    const int category = one.CategorySide == TPlotSide::Second ? 1 : 0;
    const int value = one.ValueSide == TPlotSide::Second ? 1 : 0;
    if (axes.Category[category] && axes.Value[value]) {
        shown->attachAxis(axes.Category[category]);
        shown->attachAxis(axes.Value[value]);
    }
}

void TQtChartPlot::LayOut(const QRectF &geometry)
{
    QChart *chart = FView->chart();
    chart->setGeometry(geometry);
    // The legend's rows take their room from the margins, which lays the chart out again.
    for (int pass = 0; pass < 3 && chart->layout(); ++pass)
        chart->layout()->activate();
}

void TQtChartPlot::Draw(QPainter &painter, const QRectF &place, const QSize &size,
                        const QColor &background)
{
    if (!FView || size.isEmpty())
        return;
    // Drawn from the chart's scene laid out at the size asked, captions and legend fitted to it:
    // the view of a hidden chart lays itself out only when shown. The chart then returns to its
    // view's size and lays itself out as it was.
    QChart *chart = FView->chart();
    const QRectF oldGeometry = chart->geometry();
    const QBrush oldBrush = chart->backgroundBrush();
    const qsizetype oldCut = FLegendCut;
    const QSizeF oldCutSize = FLegendCutSize;
    const QRectF target(QPointF(0, 0), QSizeF(size));
    // What is drawn shows every bar in its own colour, wherever the pointer is; the bar it lights
    // on screen is lit again afterwards.
    const QList<TLitBars> lit = LitBars(*chart);
    EndHover(lit);
    FDrawnArea = target;
    chart->setBackgroundBrush(background);
    LayOut(target);
    // The axes' texts as laid out at this size: the captions make way for them as drawn.
    PlaceValueCaptions();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    chart->scene()->render(&painter, place, target, Qt::IgnoreAspectRatio);
    painter.restore();
    for (const TLitBars &one : lit) {
        if (one.Set)
            one.Set->selectBars(one.Indices);
    }
    FDrawnArea = QRectF();
    chart->setBackgroundBrush(oldBrush);
    FLegendCut = oldCut;
    FLegendCutSize = oldCutSize;
    LayOut(oldGeometry);
    // At the view's size the plot may not have changed since the drawing: its texts and
    // captions are fitted to it again all the same.
    FitLegend();
    FitCategoryTexts();
    PlaceValueCaptions();
}

extern "C" Q_DECL_EXPORT int KorvelChartPlotVersion()
{
    return ChartPlotVersion;
}

extern "C" Q_DECL_EXPORT IChartPlot *KorvelNewChartPlot(QWidget *parent)
{
    return new TQtChartPlot(parent);
}
