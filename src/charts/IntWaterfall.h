#pragma once

#include "ChartLegendTitle.h"
#include "ComponentProperties.h"
#include "IntChartLook.h"
#include "IntControl.h"
#include "IntDirectValueCollection.h"
#include "IntFrame.h"
#include "IntObjectOperations.h"
#include "Messenger.h"
#include "PrinterOrientation.h"
#include "UtilButtonAction.h"
#include "UtilCollection.h"
#include "UtilColor.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <array>
#include <utility>

class QPaintDevice;
class QPainter;
class TIntWaterfall;
class TIntWaterfallSumCollection;

namespace WaterfallEnums {
Q_NAMESPACE

// The mouse cursor over the bars, stored by name.
enum TCursor : int
{
    crHandPoint = -21,
    crIBeam = -4,
    crCross = -3,
    crArrow = -2,
    crDefault = 0
};
Q_ENUM_NS(TCursor)

} // namespace WaterfallEnums

using WaterfallEnums::TCursor;

// The zoom page of a waterfall lives in the dialogs library; it registers itself here at
// start-up. Without it a zoom request does nothing.
class IWaterfallZoom
{
public:
    virtual ~IWaterfallZoom() = default;
    virtual void ZoomWaterfall(TIntWaterfall *waterfall) = 0;
};
void SetWaterfallZoom(IWaterfallZoom *zoom);
IWaterfallZoom *WaterfallZoom();

// The waterfall's editor lives in the editors library; it registers itself here at start-up.
// Without it a double click does nothing.
class IWaterfallEditors
{
public:
    virtual ~IWaterfallEditors() = default;
    // Edits the waterfall in a modal dialog; true when the user confirmed (the waterfall then
    // holds the new settings and the worksheet is flagged).
    virtual bool OpenWaterfallEditor(TIntWaterfall *waterfall) = 0;
};
void SetWaterfallEditors(IWaterfallEditors *editors);
IWaterfallEditors *WaterfallEditors();

// One step of a waterfall: the sum of direct values read from other objects of the worksheet.
class TIntWaterfallSum : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor PositiveColor READ PositiveColor WRITE SetPositiveColor)
    Q_CLASSINFO("Default.PositiveColor", "0xFF00B050")
    Q_PROPERTY(TAlphaColor NegativeColor READ NegativeColor WRITE SetNegativeColor)
    Q_CLASSINFO("Default.NegativeColor", "0xFFC00000")
    Q_PROPERTY(TIntDirectValueCollection *DirectValues READ DirectValues)

public:
    explicit TIntWaterfallSum(TIntWaterfallSumCollection *collection = nullptr);

    void Assign(const QObject *source);
    bool HasComponent(const QString &name) const;
    // The sum of the direct values read in the worksheet; what is not finite counts 0.
    double Sum(const QObject *worksheet) const;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    TAlphaColor PositiveColor() const { return FPositiveColor; }
    void SetPositiveColor(TAlphaColor value) { FPositiveColor = value; }
    TAlphaColor NegativeColor() const { return FNegativeColor; }
    void SetNegativeColor(TAlphaColor value) { FNegativeColor = value; }
    TIntDirectValueCollection *DirectValues() const { return FDirectValues; }

private:
    QString FCaption;
    TAlphaColor FPositiveColor = 0xFF00B050;
    TAlphaColor FNegativeColor = 0xFFC00000;
    TIntDirectValueCollection *FDirectValues; // owned as Qt child
};

class TIntWaterfallSumCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntWaterfallSumCollection(QObject *owner);

    TIntWaterfallSum *Items(int index) const;
    TIntWaterfallSum *Add();
    void Assign(const QObject *source);
    bool HasComponent(const QString &name) const;

protected:
    TCollectionItem *CreateItem() override;
};

// One of the six series a built waterfall draws: 0 the zero line, 1 the running total, 2 and 4
// the hidden bases above and below zero, 3 and 5 the visible parts. A colour 0 is transparent.
struct TWaterfallSeries
{
    bool Line = false;
    bool Active = true;
    QList<double> Values;
    QList<TAlphaColor> Colors;
    QStringList Labels;
};

// Where the parts of a drawn waterfall go: the title above, the plot, the value texts at its
// left and the step names below it, and the value range the plot spans.
struct TWaterfallLayout
{
    QRectF Area;
    QRectF Title;
    QRectF Plot;
    double Low = 0;
    double High = 1;
    QList<double> Ticks; // the values the value axis writes (and draws grid lines at)
    QString Mask;        // the format of the value texts
    bool ValueTexts = false;
    bool Grid = false;
    bool StepNames = false;
    double CaptionRoom = 0; // under the plot, for captions below the lowest steps

    double Y(double value) const
    {
        return Plot.bottom() - (value - Low) / (High - Low) * Plot.height();
    }
};

// One drawn step: its value, the running total after it and its caption.
struct TWaterfallValue
{
    double Double = 0;
    double Sum = 0;
    QString Caption;
};

// The waterfall chart of a worksheet: a running total as a sequence of steps, each the sum of
// direct values of other objects of the worksheet, closed by a step back to zero. It sends no
// request of its own and rebuilds when an object it reads announces new data.
class TIntWaterfall : public TControl,
                      public IMessengerReceiver,
                      public IComponentLoading,
                      public ITemplateObject,
                      public IZoomObject,
                      public IShareObject,
                      public IPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "True")
    Q_PROPERTY(ColorEnums::TColorSchema ColorSchema READ ColorSchema WRITE SetColorSchema)
    Q_CLASSINFO("Default.ColorSchema", "csColorful1")
    Q_PROPERTY(QString LastPositiveCaption READ LastPositiveCaption WRITE SetLastPositiveCaption)
    Q_PROPERTY(QString LastNegativeCaption READ LastNegativeCaption WRITE SetLastNegativeCaption)
    Q_PROPERTY(TAlphaColor LastPositiveColor READ LastPositiveColor WRITE SetLastPositiveColor)
    Q_CLASSINFO("Default.LastPositiveColor", "0xFFC00000")
    Q_PROPERTY(TAlphaColor LastNegativeColor READ LastNegativeColor WRITE SetLastNegativeColor)
    Q_CLASSINFO("Default.LastNegativeColor", "0xFF00B050")
    Q_PROPERTY(WaterfallEnums::TCursor SeriesCursor READ SeriesCursor WRITE SetSeriesCursor)
    Q_PROPERTY(bool Stairs READ Stairs WRITE SetStairs)
    Q_PROPERTY(bool ZeroLine READ ZeroLine WRITE SetZeroLine)
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(QString PrinterCaption READ PrinterCaption WRITE SetPrinterCaption)
    Q_PROPERTY(PrinterEnums::TPrinterOrientation PrinterOrientation READ PrinterOrientation WRITE
                   SetPrinterOrientation)
    Q_CLASSINFO("Default.PrinterOrientation", "poLandscape")
    Q_PROPERTY(bool ZoomOnClick READ ZoomOnClick WRITE SetZoomOnClick)
    Q_CLASSINFO("Default.ZoomOnClick", "True")
    Q_PROPERTY(TIntWaterfallSumCollection *Sums READ Sums)
    // The charting library's look: axes, hover, 3-D view (kept, drawn flat).
    Q_PROPERTY(bool AxisBehind READ AxisBehind WRITE SetAxisBehind)
    Q_CLASSINFO("Default.AxisBehind", "True")
    Q_PROPERTY(bool AxisVisible READ AxisVisible WRITE SetAxisVisible)
    Q_CLASSINFO("Default.AxisVisible", "True")
    Q_PROPERTY(TChartAxis *BottomAxis READ BottomAxis)
    Q_PROPERTY(TChartAxis *LeftAxis READ LeftAxis)
    Q_PROPERTY(TChartAxis *RightAxis READ RightAxis)
    Q_PROPERTY(TChartAxis *TopAxis READ TopAxis)
    Q_PROPERTY(TTeeHover *Hover READ Hover)
    Q_PROPERTY(TChartLegend *Legend READ Legend)
    Q_PROPERTY(TChartTitle *Title READ Title)
    Q_PROPERTY(bool View3D READ View3D WRITE SetView3D)
    Q_CLASSINFO("Default.View3D", "False")
    Q_PROPERTY(TView3DOptions *View3DOptions READ View3DOptions)
    Q_PROPERTY(bool View3DWalls READ View3DWalls WRITE SetView3DWalls)
    Q_CLASSINFO("Default.View3DWalls", "True")

public:
    static constexpr int SeriesCount = 6;
    // Series 0 the zero line, 1 the running total; 3 and 5 show the steps and their captions
    // above and below zero, 2 and 4 are the hidden bases they stand on.
    static constexpr int ZeroSeries = 0;
    static constexpr int TotalSeries = 1;
    static constexpr int BaseAbove = 2;
    static constexpr int PartAbove = 3;
    static constexpr int BaseBelow = 4;
    static constexpr int PartBelow = 5;

    explicit TIntWaterfall(QWidget *parent = nullptr);

    // A waterfall just placed by the designer: fills its cell, format "#,##0" on the steps and
    // the axes, no grid lines, hover off, legend hidden, title in black, a flat view.
    void Init();
    // Rebuilds the steps from the direct values (nothing while the worksheet text is read).
    void Connect();
    // Sets up the six series, keeping their stored look (stairs, zero line, cursor).
    void InitSeries();
    TAlphaColor DefaultColor(int index) const;
    bool Active() const { return FActive; }

    const TWaterfallSeries &Series(int index) const { return FSeries.at(index); }
    const QList<TWaterfallValue> &Values() const { return FValues; }
    // The caption that series 3 or 5 shows at a point; empty elsewhere.
    QString PointCaption(int series, int point) const;

    // A click on step `step`: the left button without modifiers runs the action on the
    // desktop; the phone layout zooms instead when ZoomOnClick is set.
    void ClickStep(int step, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void OpenZoom() override;
    // The editor (desktop layout); on OK the waterfall rebuilds from its new sums.
    void OpenEditor();
    // Takes the colour scheme of the worksheet template in force.
    void LoadTemplate() override;

    // The chart drawn into a rectangle of the painter, the step `hover` lighter (-1: none).
    void DrawChart(QPainter &painter, const QRectF &area, int hover = -1) const;
    QImage RenderImage(const QSize &size, TAlphaColor background = 0xFFFFFFFF) const;
    // The step under a point of the control, -1 for none.
    int StepAt(const QPointF &point) const;
    // The page of Print and Share (active waterfalls only): the caption, the chart below.
    void DrawPage(QPainter &painter, bool printing, double pageHeight, double pageWidth) const;
    // The shared image: 1100 by 790 (portrait 790 by 1100), white, blank bottom rows cut.
    QImage ShareImage() const;
    bool Share(const QString &fileName) const;
    // The share image of an active waterfall, offered as the business chart's is.
    void ShareObject() override;
    // Prints the page (desktop layout, active waterfall); with the dialog only on OK.
    void Print(bool dialog) override;
    // The page into a print job (active waterfalls only).
    void PrintPages(TPrintJob &job) override;
    // The worksheet's print of all its objects leaves waterfalls out.
    bool PrintedWithWorksheet() const override { return false; }

    QString IntOptions() const;
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }
    bool Margin() const;
    void SetMargin(bool value);
    QString Format() const { return FFormat; }
    void SetFormat(const QString &value);
    bool Nulls() const { return FNulls; }
    void SetNulls(bool value);
    TColorSchema ColorSchema() const { return FColorSchema; }
    void SetColorSchema(TColorSchema value);
    QString LastPositiveCaption() const { return FLastPositiveCaption; }
    void SetLastPositiveCaption(const QString &value);
    QString LastNegativeCaption() const { return FLastNegativeCaption; }
    void SetLastNegativeCaption(const QString &value);
    TAlphaColor LastPositiveColor() const { return FLastPositiveColor; }
    void SetLastPositiveColor(TAlphaColor value);
    TAlphaColor LastNegativeColor() const { return FLastNegativeColor; }
    void SetLastNegativeColor(TAlphaColor value);
    TCursor SeriesCursor() const { return FSeriesCursor; }
    void SetSeriesCursor(TCursor value);
    // False until the waterfall has its series (its first build).
    bool Stairs() const { return FHasSeries && FStairs; }
    void SetStairs(bool value);
    bool ZeroLine() const { return FHasSeries && FZeroLine; }
    void SetZeroLine(bool value);
    // Stored only: neither the waterfall's own print nor the worksheet's consults it.
    bool Printable() const override { return FPrintable; }
    void SetPrintable(bool value) { FPrintable = value; }
    QString PrinterCaption() const { return FPrinterCaption; }
    void SetPrinterCaption(const QString &value) { FPrinterCaption = value; }
    TPrinterOrientation PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(TPrinterOrientation value) { FPrinterOrientation = value; }
    bool ZoomOnClick() const { return FZoomOnClick; }
    void SetZoomOnClick(bool value) { FZoomOnClick = value; }
    TIntWaterfallSumCollection *Sums() const { return FSums; }
    // Axes in front of the steps are kept; the steps are drawn over the grid.
    bool AxisBehind() const { return FAxisBehind; }
    void SetAxisBehind(bool value) { FAxisBehind = value; }
    // False hides every axis.
    bool AxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool value);
    // The left axis carries the values, the bottom one the step names; the right and top axes
    // are kept, not drawn.
    TChartAxis *BottomAxis() const { return FBottomAxis; }
    TChartAxis *LeftAxis() const { return FLeftAxis; }
    TChartAxis *RightAxis() const { return FRightAxis; }
    TChartAxis *TopAxis() const { return FTopAxis; }
    // Visible: the step under the mouse is drawn lighter.
    TTeeHover *Hover() const { return FHover; }
    // The legend is kept and edited; a waterfall's steps need none, so it is not drawn.
    TChartLegend *Legend() const { return FLegend; }
    // The title drawn above the steps.
    TChartTitle *Title() const { return FTitle; }
    // The 3-D view is kept and edited; the waterfall is drawn flat.
    bool View3D() const { return FView3D; }
    void SetView3D(bool value) { FView3D = value; }
    TView3DOptions *View3DOptions() const { return FView3DOptions; }
    bool View3DWalls() const { return FView3DWalls; }
    void SetView3DWalls(bool value) { FView3DWalls = value; }
    // The step drawn lighter under the mouse; -1 for none.
    int HoverStep() const { return FHoverStep; }

    void SetMessenger(const TMessenger &messenger) override;
    void Loading() override { FReading = true; }
    void Loaded() override { FReading = false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TIntWaterfallSumCollection *FSums; // owned as Qt child
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;
    QString FFormat;
    bool FNulls = true;
    TColorSchema FColorSchema = csColorful1;
    QString FLastPositiveCaption;
    QString FLastNegativeCaption;
    TAlphaColor FLastPositiveColor = 0xFFC00000;
    TAlphaColor FLastNegativeColor = 0xFF00B050;
    TCursor FSeriesCursor = WaterfallEnums::crDefault;
    bool FStairs = true;
    bool FZeroLine = true;
    bool FPrintable = true;
    QString FPrinterCaption;
    TPrinterOrientation FPrinterOrientation = poLandscape;
    bool FZoomOnClick = true;
    bool FAxisBehind = true;
    bool FAxisVisible = true;
    TChartAxis *FBottomAxis; // owned as Qt child
    TChartAxis *FLeftAxis;   // owned as Qt child
    TChartAxis *FRightAxis;  // owned as Qt child
    TChartAxis *FTopAxis;    // owned as Qt child
    TTeeHover *FHover;       // owned as Qt child
    TChartLegend *FLegend;   // owned as Qt child
    TChartTitle *FTitle;     // owned as Qt child
    bool FView3D = false;
    TView3DOptions *FView3DOptions; // owned as Qt child
    bool FView3DWalls = true;

    bool FActive = false;
    // The six series are set up (InitSeries, or their settings read with the worksheet):
    // until then Stairs and ZeroLine read False.
    bool FHasSeries = false;
    int FHoverStep = -1;
    bool FReading = false;
    bool FDestroying = false;
    bool FPressed = false;
    double FTotal = 0;
    std::array<TWaterfallSeries, SeriesCount> FSeries;
    QList<TWaterfallValue> FValues;

    void AddStep(const QString &caption, double x, TAlphaColor color);
    void NameChanged();
    void SetHoverStep(int step);
    // The value range the steps need, or the left axis's fixed one.
    std::pair<double, double> ValueRange() const;
    // Where the parts of the chart go in the area, measured with the painter's fonts.
    TWaterfallLayout Layout(const QFont &font, const QPaintDevice *device,
                            const QRectF &area) const;
    // Each drawing of texts adds where its texts stand to taken, and leaves out a text that
    // would stand on one already there.
    void DrawValueAxis(QPainter &painter, const TWaterfallLayout &layout,
                       QList<QRectF> &taken) const;
    void DrawSteps(QPainter &painter, const TWaterfallLayout &layout, int hover) const;
    // Where the step's bar of the part (drawn on the base) stands; empty where none is drawn.
    QRectF StepBar(const TWaterfallLayout &layout, int step, int base, int part) const;
    void DrawStepNames(QPainter &painter, const TWaterfallLayout &layout,
                       QList<QRectF> &taken) const;
    void DrawCaptions(QPainter &painter, const TWaterfallLayout &layout,
                      QList<QRectF> &taken) const;
};

// The IntOptions of a waterfall.
QString WaterfallIntOptions();
