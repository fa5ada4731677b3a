#pragma once

// The business chart drawn with Qt Charts, inside the plot module: the plot and what its units
// share. QtChartPlot.cpp renders a scene; PlotSeries.cpp makes the library's series of it,
// PlotAxes.cpp its axes and their texts, PlotCaptions.cpp the value captions.

#include "ChartPlot.h"

#include <QAbstractBarSeries>
#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsWidget>
#include <QLegendMarker>
#include <QList>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

// A text of the value axis and the value it stands on.
struct TAxisTick
{
    QString Text;
    double Value = 0;
};

// The value axes of a chart: the first (left, or bottom for horizontal bars) and the second.
constexpr int ValueAxisCount = 2;

// The room round everything drawn on the chart, before the axes' texts widen it.
constexpr int ChartMargin = 8;

// Where the legend stands and how many of its entries, from the first, it shows.
struct TLegendFit
{
    Qt::Alignment Alignment = Qt::AlignBottom;
    qsizetype Shown = 0;
};

// Where the legend's entries of the widths read whole in a chart of the width and height (less
// its margins): where it is wanted if it holds them all there, else in a column beside the plot
// or a row below it (above, when wanted there), else where more of them fit.
TLegendFit LegendFit(const QList<double> &widths, double lineHeight, double width, double height,
                     Qt::Alignment wanted);

// The bars of a set that the pointer lights (the hover highlight shows them lighter).
struct TLitBars
{
    QPointer<QBarSet> Set; // owned by its bar series
    QList<int> Indices;
};

// The bars the pointer lights in the chart, set by set.
QList<TLitBars> LitBars(const QChart &chart);
// Ends the hover highlight of those bars: each shows its own colour again.
void EndHover(const QList<TLitBars> &lit);

// Ends the hover highlight of the view's chart when the pointer leaves the view or a menu opens
// over it (a Qt child of the view).
class THoverEnd final : public QObject
{
public:
    explicit THoverEnd(QChartView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QChartView> FView;
};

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
    void Draw(QPainter &painter, const QRectF &place, const QSize &size,
              const QColor &background) override;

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
        // The bar it stands at (bars only): the set and the category.
        QBarSet *Set = nullptr;
        qsizetype Category = -1;
    };

    // A bar drawn on the plot: its set, its category and where it stands in the chart.
    struct TDrawnBar
    {
        const QBarSet *Set = nullptr;
        qsizetype Category = -1;
        QRectF Place;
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

    // The axes of each pair that the series are drawn against (owned by the chart; none where
    // no series uses the axis).
    struct TChartAxes
    {
        QAbstractAxis *Category[ValueAxisCount] = {nullptr, nullptr};
        QCategoryAxis *Value[ValueAxisCount] = {nullptr, nullptr};
    };

    // What the legend leaves out: series and bar sets without entries.
    struct TUnlisted
    {
        QList<QAbstractSeries *> Series;
        QList<QBarSet *> Sets;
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
    Qt::Alignment FLegendAlignment = Qt::AlignBottom; // where the designer wants the legend
    QTimer FTextWidthsTimer; // runs FitValueTextWidths once the axes are laid out
    TUnlisted FUnlisted;
    qsizetype FLegendCut = 0; // entries fewer than fit, after the library cut one's text
    QSizeF FLegendCutSize;    // the chart's size they were left out at
    // The legend's entries in rows of their own, where the library's one row does not hold them
    // (a child of the chart), and the room the margin gives them.
    QPointer<QGraphicsWidget> FLegendRows;
    int FLegendRowsRoom = 0;
    // What of the chart is drawn while it is drawn at another size than the view's (empty: what
    // the view shows of it).
    QRectF FDrawnArea;
    // The chart's other texts, where they stood when the captions were last placed.
    QList<QRectF> FCaptionsJudgedOn;

    void Clicked(int point) const;
    // The category and value axes the series need, with their looks and texts.
    TChartAxes AddAxes(const TChartScene &scene);
    // Adds the series to the chart against its axes.
    void Attach(QAbstractSeries *shown, const TPlotSeries &one, const TChartAxes &axes);
    // The bar series, grouped by the axes they share, and their captions.
    void AddBars(const TChartScene &scene, const TChartAxes &axes, TUnlisted &unlisted);
    // The lines and areas, run by run, and their captions.
    void AddLines(const TChartScene &scene, const TChartAxes &axes, TUnlisted &unlisted);
    // The pies, side by side.
    void AddPies(const TChartScene &scene, TUnlisted &unlisted);
    // Hides the entries of what the legend leaves out and places the others where they read
    // whole (PlotLegend.cpp).
    void FitLegend();
    // Writes the entries in rows of their own below (above) the plot and makes the plot give way
    // to them; none where the rows are empty (PlotLegend.cpp).
    void PlaceLegendRows(const QList<QList<QLegendMarker *>> &rows, Qt::Alignment side);
    void ClearValueCaptions();
    // Places the value captions and leaves out those that would stand on another, on another
    // text the chart draws or on another bar than their own; texts are those other texts where
    // the caller has just gathered them (DrawnTextPlaces), else they are gathered here.
    void PlaceValueCaptions(std::optional<QList<QRectF>> texts = std::nullopt);
    // Where the library draws the slice's caption, in the chart's coordinates (the library reads
    // a caption's position only from a slice it may change).
    QRectF SliceCaptionPlace(QPieSlice &slice) const;
    // Where the chart draws its texts other than the value captions (title, axes, legend), in
    // the chart's coordinates.
    QList<QRectF> DrawnTextPlaces() const;
    // Every bar the chart draws, where it stands as last laid out.
    QList<TDrawnBar> DrawnBars() const;
    // What of the chart is in sight: what the view shows of it, or what is drawn of it at
    // another size.
    QRectF Sight() const;
    // Lays the chart out at the geometry and fits its texts and legend to it.
    void LayOut(const QRectF &geometry);
    // Leaves out ticks of the value axes until their texts have room: along an upright axis the
    // library cuts every text to its share of the height, down to "..."; along a flat one it
    // draws whole texts over each other.
    void FitValueTicks();
    // Widens the chart's margins where the texts of an upright value axis reach beyond the chart,
    // so that they read whole; leaves them out where the plot would have no room left.
    void FitValueTextWidths();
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
