#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QWidget;

// What a business chart draws, worked out by the chart from its series and look: colours faded,
// value captions written, ranges found. The plot that draws it (Qt Charts, in a module of its own)
// needs nothing else of the program, so the program loads that module only for its first chart.

// One point of a series, the record of the same number.
struct TPlotPoint
{
    QString Label;
    double Value = 0;
    bool Null = false;
    QString Caption; // the value caption as the series writes it (captioned series only)
    QColor Color;    // the point's own colour: pie slices and bars coloured point by point
    double Base = 0; // where a stacked area starts (Value is where it ends)
};

// The axis of a pair a series is drawn against: the left or bottom one, the right or top one,
// or both.
enum class TPlotSide
{
    First,
    Second,
    Both
};

// The shape of a point marker.
enum class TPlotMarker
{
    Rectangle,
    Circle,
    Triangle,
    DownTriangle,
    Diamond,
    Cross,
    DiagCross,
    Star
};

struct TPlotSeries
{
    QString Type; // "Bar", "HorizBar", "Line", "Area" or "Pie"; another type is not drawn
    QString Title;
    QColor Color;
    bool ColorEachPoint = false;
    bool ShowInLegend = true;
    bool MarksVisible = false;
    // The font of the value captions from the library's own; empty: the library's.
    std::function<QFont(const QFont &)> MarksFont;
    QColor MarksColor = Qt::black;
    double MarksAlong = 1;     // bars: where along the bar the caption stands, 0 (base) to 1 (end)
    bool MarksOnBar = false;   // bars: on the bar rather than beyond it
    bool MarksInside = false;  // pies: inside the slice
    bool MarksRotated = false; // pies: turned along the slice's radius (inside only)
    bool Stairs = false;
    bool Patterned = false;
    QImage Pattern;    // the fill's texture of a patterned bar (none: plain colour)
    int PenWidth = 0;  // the black outline of bars, slices, areas and lines; 0: none
    int LineWidth = 2; // lines
    bool PointsVisible = false;
    double MarkerWidth = 9; // pixels
    double MarkerHeight = 9;
    TPlotMarker Marker = TPlotMarker::Rectangle;
    int MarkerPenWidth = 0; // the black outline of the markers; 0: none
    double Explode = 0;     // pies: how far the biggest slice stands out, of the radius
    TPlotSide ValueSide = TPlotSide::First;
    TPlotSide CategorySide = TPlotSide::First;
    QList<TPlotPoint> Points;
};

struct TPlotAxis
{
    bool Visible = true;
    bool Reverse = false;
    bool LabelsVisible = true;
    int LabelsAngle = 0; // clockwise, as the library turns texts
    // The font of the axis texts from the library's own; empty: the library's.
    std::function<QFont(const QFont &)> LabelsFont;
    int TickWidth = 1;
    bool TicksVisible = true;
    bool GridVisible = true;
    bool FixedRange = false;
    double Minimum = 0;
    double Maximum = 0;
    QString Mask; // the format of the value texts
};

// The legend beside the chart.
struct TPlotLegend
{
    bool Visible = true;
    Qt::Alignment Alignment = Qt::AlignBottom;
    // The font of the entries from the library's own; empty: the library's.
    std::function<QFont(const QFont &)> Font;
    QColor Color = Qt::black; // of the entries' texts
    bool Frame = false;       // a frame around the entries
    int FrameWidth = 1;
};

// The title above the chart; an empty text shows none.
struct TPlotTitle
{
    QString Text;
    // The font from the library's own; empty: the library's.
    std::function<QFont(const QFont &)> Font;
    QColor Color = Qt::black;
};

enum TPlotBars
{
    pbSide,    // bars of a category side by side
    pbStacked, // stacked
    pbPercent  // stacked to 100 %
};

struct TChartScene
{
    TPlotTitle Title;
    TPlotLegend Legend;
    TPlotBars Bars = pbSide;
    bool CaptionsStacked = false; // value captions stand in the middle of their part of a stack
    double BarWidth = 0.7;        // of a category's width
    bool Hover = false;           // the bar under the mouse shows lighter
    // The value range the points need, before the axis rounds it.
    double ValueLow = 0;
    double ValueHigh = 1;
    // The range of the values drawn against the second value axis (the right one, or the top
    // one of horizontal bars), when any series is.
    double SecondLow = 0;
    double SecondHigh = 1;
    TPlotAxis BottomAxis;
    TPlotAxis LeftAxis;
    TPlotAxis RightAxis;
    TPlotAxis TopAxis;
    QList<TPlotSeries> Series;
    // The number as the mask writes it (value axis texts).
    std::function<QString(const QString &, double)> NumberText;
    // A click on point (record) i of any series.
    std::function<void(int)> PointClicked;
};

// The drawing of one business chart: a view that is a child of the chart's widget.
class IChartPlot
{
public:
    virtual ~IChartPlot() = default;
    // The view; the chart places it over its whole area.
    virtual QWidget *Widget() const = 0;
    // The view's viewport, where the mouse goes.
    virtual QWidget *Viewport() const = 0;
    // Draws the scene anew.
    virtual void Render(const TChartScene &scene) = 0;
    // The value captions shown, in series and point order.
    virtual QStringList ValueCaptions() const = 0;
    // Draws the chart laid out at the size, on the background, into the place of the painter: the
    // captions and the legend as they stand at that size. The chart on screen stays as it was.
    virtual void Draw(QPainter &painter, const QRectF &place, const QSize &size,
                      const QColor &background) = 0;
};

// Where the plot module is found, and the making of plots from it.
class TChartPlotModule
{
public:
    // The module of the file; loaded on the first plot asked of it, never unloaded.
    explicit TChartPlotModule(QString fileName);
    // A new plot whose view is a child of the parent; null when the module cannot be loaded or is
    // not one. The first failure gives the reason; later ones leave error as it is, so that a
    // worksheet of many charts tells it once.
    IChartPlot *NewPlot(QWidget *parent, QString &error);

private:
    using TNewPlot = IChartPlot *(*)(QWidget *);
    QString FFileName;
    bool FTried = false;
    TNewPlot FNewPlot = nullptr;
    QString FError; // the reason of the failure, until it is told
};

// The program's plot module: beside the program, or where the build put it.
TChartPlotModule &ChartPlotModule();

// The module's entry points and the version of this interface they must report.
inline constexpr int ChartPlotVersion = 3;
inline constexpr char ChartPlotVersionFunction[] = "KorvelChartPlotVersion";
inline constexpr char ChartPlotNewFunction[] = "KorvelNewChartPlot";
