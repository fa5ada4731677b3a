#pragma once

#include "ChartLegendTitle.h"
#include "ChartPlot.h"
#include "IntChartLook.h"
#include "IntChartSeries.h"
#include "IntLabelItem.h"
#include "PrinterOrientation.h"
#include "QueryObject.h"
#include "UtilButtonAction.h"
#include "UtilColor.h"
#include "UtilDesign.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QStringList>

#include <memory>

class QPainter;
class TIntChart;

// The zoom page of a business chart lives in the dialogs library; it registers itself here at
// start-up. Without it a zoom request does nothing.
class IChartZoom
{
public:
    virtual ~IChartZoom() = default;
    virtual void ZoomChart(TIntChart *chart) = 0;
};
void SetChartZoom(IChartZoom *zoom);
IChartZoom *ChartZoom();

// The designer's editors of a business chart (in a higher library), registered at start-up.
// Without them the content editor does not open and every picker counts as cancelled.
class IChartEditors
{
public:
    virtual ~IChartEditors() = default;
    // The content editor of the chart's labels, series and filters; one that already edits the
    // chart comes to the front instead of a second one.
    virtual void OpenChartEditor(TIntChart *chart) = 0;
    // The modal series-type picker, preset with type ("Bar" ...); true on OK with the chosen
    // type key in type ("None" when none was chosen).
    virtual bool PickSeriesType(TIntChart *chart, QString &type) = 0;
    // The modal table picker: OK writes the chosen table into the chart's Table.
    virtual bool PickTable(TIntChart *chart) = 0;
    // The modal field picker: OK adds each ticked field through the chart's AddField.
    virtual bool PickFields(TIntChart *chart) = 0;
};
void SetChartEditors(IChartEditors *editors);
IChartEditors *ChartEditors();

// The business chart of a worksheet: asks the server for one consolidation ("CONSOLIDATE
// RECORDS") of its labels (the categories) and series (the value fields), and plots record i of
// the reply as point i of every series. A click on a point sets the worksheet filters that its
// labels name (drill-down) and runs its action.
class TIntChart : public TQueryObject,
                  public IZoomObject,
                  public IDimensionObject,
                  public IShareObject,
                  public IPrintableObject
{
    Q_OBJECT
    Q_INTERFACES(IIntDataObject)
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(ButtonActions::TButtonAction Action READ Action WRITE SetAction)
    Q_CLASSINFO("Default.Action", "baNone")
    Q_PROPERTY(QString Parameter1 READ Parameter1 WRITE SetParameter1)
    Q_PROPERTY(QString Parameter2 READ Parameter2 WRITE SetParameter2)
    Q_PROPERTY(bool Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("Default.Margin", "False")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Subtable READ Subtable WRITE SetSubtable)
    Q_PROPERTY(QString Tablecalculation READ Tablecalculation WRITE SetTablecalculation)
    Q_PROPERTY(TIntLabelCollection *Labels READ Labels)
    Q_PROPERTY(TIntFilterCollection *Filter READ Filter)
    Q_PROPERTY(bool GroupsToFilters READ GroupsToFilters WRITE SetGroupsToFilters)
    Q_CLASSINFO("Default.GroupsToFilters", "False")
    Q_PROPERTY(bool NullFactor READ NullFactor WRITE SetNullFactor)
    Q_CLASSINFO("Default.NullFactor", "True")
    Q_PROPERTY(bool Nulls READ Nulls WRITE SetNulls)
    Q_CLASSINFO("Default.Nulls", "True")
    Q_PROPERTY(bool Parallel READ Parallel WRITE SetParallel)
    Q_CLASSINFO("Default.Parallel", "True")
    Q_PROPERTY(QStringList VisualScript READ VisualScript WRITE SetVisualScript)
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "2000")
    Q_PROPERTY(ColorEnums::TColorSchema ColorSchema READ ColorSchema WRITE SetColorSchema)
    Q_CLASSINFO("Default.ColorSchema", "csColorful1")
    Q_PROPERTY(QStringList CommandText READ CommandText STORED false)
    Q_PROPERTY(QStringList CommandStatistic READ CommandStatistic STORED false)
    Q_PROPERTY(bool Printable READ Printable WRITE SetPrintable)
    Q_CLASSINFO("Default.Printable", "True")
    Q_PROPERTY(QString PrinterCaption READ PrinterCaption WRITE SetPrinterCaption)
    Q_PROPERTY(PrinterEnums::TPrinterOrientation PrinterOrientation READ PrinterOrientation WRITE
                   SetPrinterOrientation)
    Q_CLASSINFO("Default.PrinterOrientation", "poLandscape")
    Q_PROPERTY(bool ZoomOnClick READ ZoomOnClick WRITE SetZoomOnClick)
    Q_CLASSINFO("Default.ZoomOnClick", "True")
    // The look of the chart kept with it.
    Q_PROPERTY(TChartTitle *Title READ Title)
    Q_PROPERTY(TChartLegend *Legend READ Legend)
    // Older texts kept the title's text and the legend's visibility as values of the chart, and
    // one format for the value texts of every axis.
    Q_CLASSINFO("Older.Title", "Title.Text")
    Q_CLASSINFO("Older.LegendVisible", "Legend.Visible")
    Q_CLASSINFO("Older.AxisFormat", "BottomAxis.AxisValuesFormat,LeftAxis.AxisValuesFormat,"
                                    "RightAxis.AxisValuesFormat,TopAxis.AxisValuesFormat")
    Q_PROPERTY(bool View3D READ View3D WRITE SetView3D)
    Q_CLASSINFO("Default.View3D", "False")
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
    Q_PROPERTY(TView3DOptions *View3DOptions READ View3DOptions)
    Q_PROPERTY(bool View3DWalls READ View3DWalls WRITE SetView3DWalls)
    Q_CLASSINFO("Default.View3DWalls", "True")

public:
    explicit TIntChart(QWidget *parent = nullptr);
    ~TIntChart() override;

    // A chart just placed by the designer: fills its cell, flat without walls, no hover
    // highlight, "#,##0" on every axis, grid lines on the left axis only, legend below.
    void Init();
    // Connect when active (and no series is being replaced), else nothing.
    void CheckConnect() override;
    TAlphaColor DefaultColor(int index) const;

    // The series children in request order.
    QList<TIntChartSeries *> Series() const;
    TIntChartSeries *SeriesAt(int index) const;

    // A click on point `point` of a series: without modifiers the left button drills down into
    // the labels' filters and then runs the action (desktop); the phone layout zooms instead
    // when ZoomOnClick is set.
    void ClickPoint(int point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Sets every label's drill-down filter to record `record` (-1: an empty selection). All
    // values are read before the first filter is set: setting one re-queries this chart.
    void Drilldown(int record);
    void OpenZoom() override;

    // The chart drawn at the size given on the background colour.
    QImage RenderImage(const QSize &size, TAlphaColor background = 0xFFFFFFFF) const;
    // The chart laid out at the size, with the captions and legend that fit there, drawn on the
    // background into the place (active charts only). The chart on screen stays as it was.
    void DrawAtSize(QPainter &painter, const QRectF &place, const QSize &size,
                    TAlphaColor background) const;
    // The page of Print and Share (active charts only): the caption, the print texts of the
    // filters obeyed, the chart stretched over the rest. Printing keeps a margin of 5 %.
    void DrawPage(QPainter &painter, bool printing, double pageHeight, double pageWidth) const;
    // The shared image: 1100 by 790 (portrait 790 by 1100), white, blank bottom rows cut.
    QImage ShareImage() const;
    // Writes the share image (JPEG) to the file; false with a message when it cannot.
    bool Share(const QString &fileName) const;
    // The share image of an active chart: desktop, saved where the user says (JPEG, named after
    // PrinterCaption); phone, handed on as the platform allows.
    void ShareObject() override;
    // Prints the page (desktop layout, active chart); with the dialog only on OK.
    void Print(bool dialog) override;
    // The page into a job the worksheet shares among its objects (active charts only).
    void PrintPages(TPrintJob &job) override;

    // What the designer drops on the chart.
    // None when a label of the field exists; otherwise a new label, re-query, worksheet modified.
    TIntLabelItem *AddLabel(const QString &field);
    // A new series of the type ("Area", "Bar", "HorizBar", "Line", "Pie"; none for another
    // text); the worksheet is modified in both cases.
    TIntChartSeries *AddDouble(TFieldKind kind, TFieldCalc calc, const QString &field,
                               const QString &caption, const QString &type);
    // The type a new series is proposed: that of the last series, "Bar" when none.
    QString ProposedSeriesType() const;
    // A worksheet file dropped on the chart: a click opens it. The worksheet is modified.
    void DropWorksheetFile(const QString &path);
    // After the designer placed the chart: the table picker, the worksheet's filters of the
    // table (when asked), then the field picker. False when a picker was not confirmed.
    bool AfterDrop(bool defaultFilter);
    // A field of the field picker: a dimension becomes a label, a number field a bar series
    // with a name of its own; other kinds add nothing.
    void AddField(TFieldKind kind, TFieldCalc calc, const QString &field, const QString &caption);
    // The series-type picker, preset with ProposedSeriesType; OK adds a series of the type.
    TIntChartSeries *AddDoubleDialog(TFieldKind kind, TFieldCalc calc, const QString &name,
                                     const QString &caption);
    // Replaces the series by one of another type at its place, keeping its binding and look;
    // none (and nothing changed) for an unknown type.
    TIntChartSeries *ChangeDouble(TIntChartSeries *oldSeries, const QString &newType);
    // A copy of the series under another caption, its visual-script group copied too.
    TIntChartSeries *CopyDouble(TIntChartSeries *old, const QString &caption);
    // Frees the series at the index with its visual-script group; re-query, modified.
    void DeleteDouble(int index);
    // Deletes the label at the index; re-query, modified.
    void DeleteLabel(int index);
    // Shows the figures by another first dimension (any case, blanks ignored).
    void ChangeDimension(const QString &dimension) override;
    // Takes the colour scheme of the worksheet template in force.
    void LoadTemplate() override;
    // The names under which the chart lends direct values: the labels' fields (when kinds is
    // empty or holds fkDimension), then the captions of the series of those kinds (all when
    // kinds is empty).
    void DirectFields(const TFieldKindArray &kinds, QStringList &list) const;
    // The labels' drill-down filters as overview links in the colour.
    void CopyDrilldownNames(QStringList &list, const QString &color) const;
    // The content editor (design mode only).
    void OpenEditor();
    // Moves the series to the index of the series order (the request's column order).
    void MoveSeries(TIntChartSeries *series, int index);

    // The plot's view (a Qt Charts view) and its viewport, where the mouse goes; null when the
    // charts could not be loaded.
    QWidget *View() const;
    QWidget *Viewport() const;

    QString IntOptions() const;
    TButtonAction Action() const { return FAction; }
    void SetAction(TButtonAction value) { FAction = value; }
    QString Parameter1() const { return FParameter1; }
    void SetParameter1(const QString &value) { FParameter1 = value; }
    QString Parameter2() const { return FParameter2; }
    void SetParameter2(const QString &value) { FParameter2 = value; }
    bool Margin() const;
    void SetMargin(bool value);
    TIntLabelCollection *Labels() const { return FLabels; }
    // The filters the chart obeys (published as "Filter").
    TIntFilterCollection *Filter() const { return FFilters; }
    QList<TIntGroupCollection *> FilterGroups() const override;
    TColorSchema ColorSchema() const { return FColorSchema; }
    void SetColorSchema(TColorSchema value);
    bool Printable() const override { return FPrintable; }
    void SetPrintable(bool value) { FPrintable = value; }
    QString PrinterCaption() const { return FPrinterCaption; }
    void SetPrinterCaption(const QString &value) { FPrinterCaption = value; }
    TPrinterOrientation PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(TPrinterOrientation value) { FPrinterOrientation = value; }
    bool ZoomOnClick() const { return FZoomOnClick; }
    void SetZoomOnClick(bool value) { FZoomOnClick = value; }
    // The title above the chart and the legend beside it.
    TChartTitle *Title() const { return FTitle; }
    TChartLegend *Legend() const { return FLegend; }
    bool View3D() const { return FView3D; }
    void SetView3D(bool value) { FView3D = value; }
    // Axes drawn behind the series (the library always does).
    bool AxisBehind() const { return FAxisBehind; }
    void SetAxisBehind(bool value) { FAxisBehind = value; }
    // False hides every axis.
    bool AxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool value);
    // The category axis is the bottom one (the left one for horizontal bars), the value axis the
    // left one (the bottom one); a series on the right or top axis draws that one too. Inverted
    // of a category axis is kept, not drawn (the library turns only value axes around).
    TChartAxis *BottomAxis() const { return FBottomAxis; }
    TChartAxis *LeftAxis() const { return FLeftAxis; }
    TChartAxis *RightAxis() const { return FRightAxis; }
    TChartAxis *TopAxis() const { return FTopAxis; }
    TTeeHover *Hover() const { return FHover; }
    TView3DOptions *View3DOptions() const { return FView3DOptions; }
    bool View3DWalls() const { return FView3DWalls; }
    void SetView3DWalls(bool value) { FView3DWalls = value; }
    // The value captions shown (series with visible marks), in series and point order.
    QStringList ValueCaptions() const;
    // Set while the designer replaces a series: no re-query.
    bool UpdateFlag() const { return FUpdate; }
    void SetUpdateFlag(bool value) { FUpdate = value; }
    bool Reading() const { return FReading; }

    void Loaded() override;
    // Labels and series stored without a Uid get one; series stored without a caption take
    // their legend title as caption.
    void NormaliseLoaded() override;

    // Draws the model into the chart view again (after the points or the look changed).
    void Render();

protected:
    bool HasRequestFields() const override { return !Series().isEmpty(); }
    void BuildRequest(QStringList &lines) override;
    void ClearReply() override { ClearSeries(); }
    // Fills the series from the reply of an active chart and draws them.
    void ShowReply() override;
    bool ApplyDivision(TDivision division) override;
    // An unnamed sender's filter change is obeyed too: the series' groups may follow it.
    void QueryMessage(const TMessenger &messenger) override;

    void childEvent(QChildEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The drawing of the chart; its view is a Qt child. Null when the charts could not be loaded.
    std::unique_ptr<IChartPlot> FPlot;
    TIntLabelCollection *FLabels = nullptr; // owned as Qt child
    TButtonAction FAction = ButtonActions::baNone;
    QString FParameter1;
    QString FParameter2;
    TColorSchema FColorSchema = csColorful1;
    bool FPrintable = true;
    QString FPrinterCaption;
    TPrinterOrientation FPrinterOrientation = poLandscape;
    bool FZoomOnClick = true;
    TChartTitle *FTitle = nullptr;   // owned as Qt child
    TChartLegend *FLegend = nullptr; // owned as Qt child
    bool FView3D = false;
    bool FAxisBehind = true;
    bool FAxisVisible = true;
    TChartAxis *FBottomAxis = nullptr;        // owned as Qt child
    TChartAxis *FLeftAxis = nullptr;          // owned as Qt child
    TChartAxis *FRightAxis = nullptr;         // owned as Qt child
    TChartAxis *FTopAxis = nullptr;           // owned as Qt child
    TTeeHover *FHover = nullptr;              // owned as Qt child
    TView3DOptions *FView3DOptions = nullptr; // owned as Qt child
    bool FView3DWalls = true;
    bool FUpdate = false;
    bool FRenderPending = false;
    // The button and modifiers of the last press on the chart: the library's click signals
    // carry neither.
    Qt::MouseButton FPressButton = Qt::NoButton;
    Qt::KeyboardModifiers FPressModifiers;

    void Fill();
    void ClearSeries();
    void ScheduleRender();
    void ApplySchema();
    // A new series of the type's class with a name of its own in the worksheet; null for an
    // unknown type.
    TIntChartSeries *NewNamedSeries(const QString &type);
    // The series takes over the binding, look, colour and division of the source.
    void TakeOverSeries(TIntChartSeries *series, const TIntChartSeries *source);
    void PointClicked(int point);
    void DropItem(const TDragItem &item);
    // What the plot draws: the series, their points and the look.
    TChartScene Scene();
    TPlotSeries PlotSeries(const TIntChartSeries &series, int index) const;
    TPlotAxis PlotAxis(const TChartAxis &look) const;
    TPlotTitle PlotTitle() const;
    TPlotLegend PlotLegend() const;
};

// The IntOptions of a business chart.
QString ChartIntOptions();
