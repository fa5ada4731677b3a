/*
 * Turns a chart's labels and series into one server request, the reply into points, and the points
 * into a drawing on screen, page or image. BuildRequest stores a column number in each label and
 * series, and Fill reads the reply by these numbers, so they must belong to the request that was
 * answered. Changed looks queue a render, and Render hands the current scene to the plot. A click
 * passes from the viewport through eventFilter, which keeps its button, to PointClicked and on to
 * Drilldown, which sets the labels' filters. The plot can be missing, so its users test for null.
 */
#include "IntChart.h"

#include "Language.h"
#include "UtilChartSeries.h"
#include "UtilCommand.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilGroupCaption.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilPrint.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include <cmath>

namespace {

IChartZoom *RegisteredZoom = nullptr;
IChartEditors *RegisteredEditors = nullptr;

// Applying a colour scheme to the chart's own series.
class TSchemaChart : public IColorSchemaChart
{
public:
    // The series list is taken once here, so an index means the same series for as long as the
    // scheme is being applied. The object holds bare pointers and is meant to live only for one
    // ApplySchema call.
    explicit TSchemaChart(TIntChart &chart)
        : FChart(chart)
        , FSeries(chart.Series())
    {
    }
    void BeginUpdate() override {}
    // Draws once after the last colour is set, directly and not through the queue.
    void EndUpdate() override { FChart.Render(); }
    void SetPalette(const QList<TAlphaColor> &) override {}
    int SeriesCount() const override { return static_cast<int>(FSeries.size()); }
    TAlphaColor SeriesColor(int index) const override { return FSeries.at(index)->SeriesColor(); }
    void SetSeriesColor(int index, TAlphaColor color) override
    {
        FSeries.at(index)->SetSeriesColor(color);
    }

private:
    TIntChart &FChart;
    QList<TIntChartSeries *> FSeries;
};

} // namespace

void SetChartZoom(IChartZoom *zoom)
{
    RegisteredZoom = zoom;
}

IChartZoom *ChartZoom()
{
    return RegisteredZoom;
}

void SetChartEditors(IChartEditors *editors)
{
    RegisteredEditors = editors;
}

IChartEditors *ChartEditors()
{
    return RegisteredEditors;
}

QString ChartIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDateLine,ioDropToButton,ioDropToFrame,ioDropToGrid,"
        "ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
        "ioEditTemplate,ioEditLine,ioLayout,ioObjectPrint,ioObjectZoom,ioObjectLine,ioOverview,"
        "ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Chart

TIntChart::TIntChart(QWidget *parent)
    : TQueryObject(parent)
{
    FLabels = new TIntLabelCollection(this);
    FBottomAxis = new TChartAxis(this);
    FLeftAxis = new TChartAxis(this);
    FRightAxis = new TChartAxis(this);
    FTopAxis = new TChartAxis(this);
    // These signals lead to ScheduleRender and not to Render, so a burst of changes, such as Init
    // setting all four axes, ends in one drawing.
    for (TChartAxis *axis : {FBottomAxis, FLeftAxis, FRightAxis, FTopAxis})
        connect(axis, &TChartAxis::Changed, this, &TIntChart::ScheduleRender);
    FHover = new TTeeHover(this);
    connect(FHover, &TTeeHover::Changed, this, &TIntChart::ScheduleRender);
    FTitle = new TChartTitle(this);
    connect(FTitle, &TChartTitle::Changed, this, &TIntChart::ScheduleRender);
    FLegend = new TChartLegend(this);
    connect(FLegend, &TChartLegend::Changed, this, &TIntChart::ScheduleRender);
    FView3DOptions = new TView3DOptions(this);
    QString error;
    // NewPlot may return null with a reason in error. The chart then lives on without a view: it
    // can still be loaded, queried and saved, but draws nothing.
    FPlot.reset(ChartPlotModule().NewPlot(this, error));
    if (FPlot)
        FPlot->Viewport()->installEventFilter(this);
    else if (!error.isEmpty())
        ShowError(error);
    // Drops land on the chart itself, not on the view inside it.
    setAcceptDrops(true);
    AttachDesignerPopup(this);
}

TIntChart::~TIntChart()
{
    // Set before the plot goes: removing its widget from the children can reach childEvent and
    // ScheduleRender, which must not queue a drawing of a half-destroyed chart.
    FDestroying = true;
    FPlot.reset();
}

QWidget *TIntChart::View() const
{
    return FPlot ? FPlot->Widget() : nullptr;
}

QWidget *TIntChart::Viewport() const
{
    return FPlot ? FPlot->Viewport() : nullptr;
}

QString TIntChart::IntOptions() const
{
    return ChartIntOptions();
}

bool TIntChart::Margin() const
{
    return ControlMargin(this);
}

void TIntChart::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntChart::Init()
{
    SetAlign(Client);
    // Flat, without walls, and no bar lit up under the mouse.
    FHover->SetVisible(false);
    FView3D = false;
    FView3DOptions->SetOrthogonal(true);
    FView3DWalls = false;
    // Grid lines across the values of the left axis only.
    for (TChartAxis *axis : {FBottomAxis, FLeftAxis, FRightAxis, FTopAxis}) {
        axis->SetAxisValuesFormat(QStringLiteral("#,##0"));
        axis->Grid()->SetVisible(axis == FLeftAxis);
    }
    FLegend->Init();
    FTitle->Font()->Brush()->SetColor(0xFF000000);
    ScheduleRender();
}

TAlphaColor TIntChart::DefaultColor(int index) const
{
    return SchemaColor(FColorSchema, index);
}

QList<TIntChartSeries *> TIntChart::Series() const
{
    // The order of the Qt children is the order of the series. It decides the request columns and
    // the meaning of an index in SeriesAt, so reordering the children reorders the request.
    QList<TIntChartSeries *> series;
    for (QObject *child : children()) {
        if (auto *one = qobject_cast<TIntChartSeries *>(child))
            series.append(one);
    }
    return series;
}

TIntChartSeries *TIntChart::SeriesAt(int index) const
{
    const QList<TIntChartSeries *> series = Series();
    return index >= 0 && index < series.size() ? series.at(index) : nullptr;
}

void TIntChart::childEvent(QChildEvent *event)
{
    TControl::childEvent(event);
    // A series may leave the chart and come back; the unique connection keeps it from being
    // connected a second time.
    if (event->added()) {
        if (auto *series = qobject_cast<TIntChartSeries *>(event->child()))
            connect(series, &TIntChartSeries::LookChanged, this, &TIntChart::ScheduleRender,
                    Qt::UniqueConnection);
    }
    // The drawing has to be queued here, because a child that has just been added may still be
    // inside its constructor when this event arrives.
    if (event->added() || event->removed())
        ScheduleRender();
}

void TIntChart::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    // No layout manages the plot's widget, so it follows the chart's size only through this call.
    if (FPlot)
        FPlot->Widget()->setGeometry(rect());
    DesignControlResize(this);
}

// ---------------------------------------------------------------------------------------------
// Setters

void TIntChart::SetColorSchema(TColorSchema value)
{
    if (value == FColorSchema)
        return;
    FColorSchema = value;
    // A stored scheme is kept as read (it would be lost at the next save otherwise); the
    // series keep the colours stored with them.
    if (!FReading)
        ApplySchema();
}

void TIntChart::ApplySchema()
{
    TSchemaChart schema(*this);
    ApplyColorSchema(schema, FColorSchema);
}

void TIntChart::SetAxisVisible(bool value)
{
    if (value == FAxisVisible)
        return;
    FAxisVisible = value;
    ScheduleRender();
}

// ---------------------------------------------------------------------------------------------
// Query

void TIntChart::CheckConnect()
{
    if (FActive && !FUpdate)
        Connect();
}

void TIntChart::ClearSeries()
{
    for (TIntChartSeries *series : Series())
        series->ClearPoints();
}

void TIntChart::BuildRequest(QStringList &lines)
{
    AddConsolidateLines(lines);
    // Columns are counted over the labels first, then over the series that send a value line. With
    // two labels and three series, the second of which sends none, the labels get 0 and 1 and the
    // series 2, -1 and 3.
    int column = 0;
    for (int i = 0; i < FLabels->Count(); ++i) {
        TIntLabelItem *label = FLabels->Items(i);
        lines.append(DimensionRequestLine(label->Field(), label->FieldCaption(), label->Format()));
        // A sort line belongs to a field already requested and takes no column of its own, so it
        // does not advance the counter.
        const QString sort =
            SortRequestLine(label->Field(), label->FieldCaption(), label->FieldSort());
        if (!sort.isEmpty())
            lines.append(sort);
        label->FieldIndex = column++;
    }
    // A series that sends no value line reads no column (its points stay null), so the series
    // after it keep their own columns.
    for (TIntChartSeries *series : Series()) {
        const QString line = series->RequestLine(this);
        if (!line.isEmpty())
            lines.append(line);
        const QString sort = series->SortLine();
        if (!sort.isEmpty())
            lines.append(sort);
        series->FieldIndex = line.isEmpty() ? -1 : column++;
        series->CheckLegendTitle();
    }
    AddVisualParameters(this, FVisualScript, lines);
}

void TIntChart::Fill()
{
    // Each record adds exactly one point to every series, a null point where there is no usable
    // value. Point i therefore stays record i, which Drilldown relies on when it takes a clicked
    // point as a record number.
    const TCommandTable &table = FCommand.Table();
    const int records = table.RecordCount();
    const int fields = table.FieldCount();
    const QList<TIntChartSeries *> series = Series();
    for (TIntChartSeries *one : series)
        one->ReservePoints(records);
    QStringList parts;
    for (int record = 0; record < records; ++record) {
        parts.clear();
        for (int i = 0; i < FLabels->Count(); ++i) {
            // A label whose column is not in the reply contributes an empty text instead of being
            // left out, so the later parts keep their position in the joined category text.
            const int index = FLabels->Items(i)->FieldIndex;
            const QString text =
                index >= 0 && index < fields ? table.GetValue(record, index).ToText() : QString();
            parts.append(ValueOrText(text));
        }
        // The parts 2024 and North become the one category 2024/North.
        const QString label = parts.join(u'/');
        for (TIntChartSeries *one : series) {
            const int index = one->FieldIndex;
            if (index < 0 || index >= fields) {
                one->AddNullPoint(label);
                continue;
            }
            const TVariant value = table.GetValue(record, index);
            // Anything not numeric becomes NaN, so the single test below catches texts, NaN and
            // infinities alike. A zero is plotted as a value while FNulls is set and becomes a
            // null point when it is not.
            const double x = value.IsNumeric() ? value.AsDouble() : qQNaN();
            if (!std::isfinite(x) || (!FNulls && x == 0))
                one->AddNullPoint(label);
            else
                one->AddPoint(x, label);
        }
    }
}

void TIntChart::ShowReply()
{
    // An inactive chart gets no points but is still drawn, so that the view shows the series as
    // they now are.
    if (FActive)
        Fill();
    Render();
}

bool TIntChart::ApplyDivision(TDivision division)
{
    bool changed = false;
    for (TIntChartSeries *series : Series()) {
        // Only fkDouble and fkCalcDouble series whose division is not fixed follow the new one.
        // The result is true when at least one series really changed, so applying the same
        // division twice returns false the second time.
        const TFieldKind kind = series->Kind();
        if ((kind != fkDouble && kind != fkCalcDouble) || series->DivisionFixed() ||
            series->Division() == division)
            continue;
        series->Update = true;
        series->SetDivision(division);
        series->Update = false;
        changed = true;
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Clicks

bool TIntChart::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse events go to the plot's viewport and not to the chart, which is why they are
    // watched here.
    if (FPlot && watched == FPlot->Viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Recorded before the designer gets the press, so that PointClicked finds the values
            // of this press even though the click signal arrives later. If the designer takes the
            // press, returning true keeps it from the plot.
            FPressButton = mouse->button();
            FPressModifiers = mouse->modifiers();
            if (DesignMousePress(this, mouse))
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease && !DesktopMode && FZoomOnClick) {
            // The release is not swallowed: it still goes on to the plot, whose point click then
            // ends in ClickPoint without drilling down.
            OpenZoom();
        } else if (event->type() == QEvent::MouseButtonDblClick && DesktopMode) {
            OpenEditor();
        }
    }
    return TControl::eventFilter(watched, event);
}

void TIntChart::PointClicked(int point)
{
    ClickPoint(point, FPressButton, FPressModifiers);
}

void TIntChart::ClickPoint(int point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton || modifiers != Qt::NoModifier)
        return;
    if (!DesktopMode && FZoomOnClick)
        return; // the click on the chart opens the zoom page
    Drilldown(point);
    if (DesktopMode)
        RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntChart::Drilldown(int record)
{
    // The work is done in two passes. With two labels, both texts come from the clicked record
    // first; setting the first filter may already replace the table, so the second loop no longer
    // touches it.
    const TCommandTable &table = FCommand.Table();
    QStringList texts;
    for (int i = 0; i < FLabels->Count(); ++i)
        texts.append(FLabels->Items(i)->DrilldownText(table, record));
    // Setting a filter re-queries this chart when it obeys that filter: the labels' values were
    // all read from the clicked record before.
    const QPointer<TIntChart> self(this);
    // Setting a filter can set off other work, so each step checks again that the chart still
    // exists and that label i is still there.
    for (int i = 0; self && i < FLabels->Count() && i < texts.size(); ++i)
        FLabels->Items(i)->Drilldown(texts.at(i));
}

void TIntChart::OpenZoom()
{
    if (IChartZoom *zoom = ChartZoom())
        zoom->ZoomChart(this);
}

// ---------------------------------------------------------------------------------------------
// Messages and reading

QList<TIntGroupCollection *> TIntChart::FilterGroups() const
{
    QList<TIntGroupCollection *> groups;
    // One entry per series, in child order.
    for (const TIntChartSeries *series : Series())
        groups.append(series->Groups());
    return groups;
}

void TIntChart::QueryMessage(const TMessenger &messenger)
{
    DataObjectMessage(this, *this, messenger);
}

void TIntChart::Loaded()
{
    TQueryObject::Loaded();
    ScheduleRender();
}

void TIntChart::NormaliseLoaded()
{
    // Only an empty Uid is replaced; a stored one stays, so whatever refers to it keeps matching.
    for (int i = 0; i < FLabels->Count(); ++i) {
        if (TIntLabelItem *label = FLabels->Items(i); label->Uid().isEmpty())
            label->SetUid(NewGuidName());
    }
    for (TIntChartSeries *series : Series())
        series->NormaliseLoaded();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TIntChart::ScheduleRender()
{
    // While the flag is set one drawing is already in the queue and will pick up later changes
    // too, so ten calls in a row cause one Render. The chart is the context object of the queued
    // call, so Qt drops the call if the chart is destroyed first.
    if (FRenderPending || FDestroying)
        return;
    FRenderPending = true;
    QMetaObject::invokeMethod(
        this, [this] { Render(); }, Qt::QueuedConnection);
}

void TIntChart::Render()
{
    // Cleared before anything else, also on the early return, since a flag left set would block
    // every later ScheduleRender. A change made during the drawing can thus queue a new one.
    FRenderPending = false;
    if (FDestroying || !FPlot)
        return;
    FPlot->Render(Scene());
}

QImage TIntChart::RenderImage(const QSize &size, TAlphaColor background) const
{
    QImage image(size, QImage::Format_ARGB32);
    // DrawAtSize draws nothing for an inactive chart or without a plot; the image is then just
    // this background.
    image.fill(QColor::fromRgba(background));
    QPainter painter(&image);
    DrawAtSize(painter, QRectF(QPointF(0, 0), QSizeF(size)), size, background);
    painter.end();
    return image;
}

void TIntChart::DrawAtSize(QPainter &painter, const QRectF &place, const QSize &size,
                           TAlphaColor background) const
{
    if (FActive && FPlot)
        FPlot->Draw(painter, place, size, QColor::fromRgba(background));
}

QStringList TIntChart::ValueCaptions() const
{
    return FPlot ? FPlot->ValueCaptions() : QStringList();
}

void TIntChart::DrawPage(QPainter &painter, bool printing, double pageHeight,
                         double pageWidth) const
{
    if (!FActive)
        return;
    const bool landscape = FPrinterOrientation == poLandscape;
    // Measured before the caption enlarges the font; it is the height of a filter line and of the
    // blank lines between the blocks.
    const double line = QFontMetricsF(painter.font()).height();
    double x = 0;
    double y = 0;
    // The margin lies on one edge only: the top in landscape, the left in portrait. A landscape
    // page 800 high starts at y = 40, a portrait page 800 wide at x = 40.
    if (printing) {
        if (landscape)
            y = 0.05 * pageHeight;
        else
            x = 0.05 * pageWidth;
    }
    const QString caption = FPrinterCaption.trimmed();
    if (!caption.isEmpty()) {
        // The caption is set at one and a half times the font, 10 points becoming 15. The old font
        // is put back afterwards because the filter texts are spaced for it.
        const QFont font = painter.font();
        QFont large = font;
        large.setPointSizeF(font.pointSizeF() * 1.5);
        painter.setFont(large);
        const double height = QFontMetricsF(large).height();
        DrawFittedText(painter, QRectF(x, y, pageWidth - x, height),
                       Qt::AlignHCenter | Qt::AlignTop, caption);
        y += height + line;
        painter.setFont(font);
    }
    QStringList filters;
    LoadFilterPrintTexts(const_cast<TIntChart *>(this), *FFilters, filters);
    for (const QString &text : filters) {
        DrawCachedText(painter, QRectF(x, y, pageWidth - x, line), Qt::AlignLeft | Qt::AlignTop,
                       text);
        y += line;
    }
    if (!filters.isEmpty())
        y += line;
    const double height = pageHeight - y;
    const double width = pageWidth - x;
    // The caption and many filter lines can use up the page. Stopping here also keeps the scale
    // below from dividing by zero or turning negative.
    if (height <= 0 || width <= 0)
        return;
    // The chart is laid out large and scaled down, so that its texts keep their proportions on
    // any page; drawn as it is laid out rather than as a picture, so that a printed page keeps
    // its texts sharp and readable as texts.
    const double scale = landscape ? 1500 / width : 1500 / height;
    const QSize size(qRound(width * scale), qRound(height * scale));
    // The area is filled with the same grey that is passed on as the background, so it is covered
    // even when there is no plot to draw.
    painter.fillRect(QRectF(x, y, width, height), QColor::fromRgba(0xFFE1E1E1));
    DrawAtSize(painter, QRectF(x, y, width, height), size, 0xFFE1E1E1);
}

QImage TIntChart::ShareImage() const
{
    const bool landscape = FPrinterOrientation == poLandscape;
    const QSize page = landscape ? QSize(1100, 790) : QSize(790, 1100);
    QImage image(page, QImage::Format_ARGB32);
    // An image that could not be allocated is null and cannot be painted on; it is returned as it
    // is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    DrawPage(painter, false, page.height(), page.width());
    // The painter must let go of the image before the crop below changes it.
    painter.end();
    CropBitmapBottom(image);
    return image;
}

void TIntChart::Print(bool dialog)
{
    if (DesktopMode && FActive)
        PrintOnOwn(FPrinterOrientation == poLandscape, dialog,
                   [this](TPrintJob &job) { PrintPages(job); });
}

void TIntChart::PrintPages(TPrintJob &job)
{
    if (FActive)
        PrintPictureObjectPage(job, FPrinterOrientation == poLandscape,
                               [this](QPainter &painter, int height, int width) {
                                   // Height comes before width in this callback and in DrawPage
                                   // alike. Both are plain numbers, so the compiler would not
                                   // notice if they were swapped.
                                   DrawPage(painter, true, height, width);
                               });
}

bool TIntChart::Share(const QString &fileName) const
{
    // The image is passed as a function and not as a finished picture, so it is drawn only when
    // the helper calls for it.
    return SharePictureObjectTo(
        FActive, [this] { return ShareImage(); }, fileName);
}

void TIntChart::ShareObject()
{
    // Uses the same ShareImage as Share, so both ways of sharing give the same picture; the
    // printer caption goes along as the name.
    SharePictureObject(
        FActive, [this] { return ShareImage(); }, FPrinterCaption);
}
