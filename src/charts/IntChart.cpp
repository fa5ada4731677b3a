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

// The database panel's kinds that a chart takes: dimension, number field, subtable, table,
// table calculation.
constexpr int DimensionKind = 13;
constexpr int NumberFieldKind = 15;
constexpr int SubtableKind = 31;
constexpr int TableKind = 33;
constexpr int TablecalculationKind = 34;

bool ChartAcceptsDrop(const TDragItem &item)
{
    switch (item.Source) {
    case TDragItem::DatabaseItem:
        return QList<int>{DimensionKind, NumberFieldKind, SubtableKind, TableKind,
                          TablecalculationKind}
            .contains(item.Kind);
    case TDragItem::FileItem:
        return item.Kind == FileItemTag;
    case TDragItem::Control:
        return item.Dragged && SupportsIntFilter(item.Dragged);
    default:
        return false;
    }
}

QColor ToColor(TAlphaColor color)
{
    return QColor::fromRgba(color);
}

// Whether the series is drawn as one of the chart's bars (not coloured point by point).
bool IsStackableBar(const TIntChartSeries *series)
{
    const QString type = series->TypeKey();
    return (type == u"Bar" || type == u"HorizBar") && !series->ColorEachPoint();
}

// How the chart's bars stand: as the first bar series says (the library has one way per chart).
TMultiBar ChartMultiBar(const QList<TIntChartSeries *> &series)
{
    for (const TIntChartSeries *one : series) {
        if (IsStackableBar(one))
            return static_cast<const TIntPatternSeries *>(one)->MultiBar();
    }
    return mbSide;
}

int ChartBarWidthPercent(const QList<TIntChartSeries *> &series)
{
    for (const TIntChartSeries *one : series) {
        if (IsStackableBar(one))
            return static_cast<const TIntPatternSeries *>(one)->BarWidthPercent();
    }
    return 70;
}

bool Stacked(TMultiBar multiBar)
{
    return multiBar == mbStacked || multiBar == mbSelfStack;
}

// The values the value axis must reach: bars and areas start at zero, so the range holds zero.
std::pair<double, double> ValueRange(const QList<TIntChartSeries *> &series)
{
    double low = 0;
    double high = 0;
    const TMultiBar multiBar = ChartMultiBar(series);
    // Stacked bars reach the sum of each point's positive (negative) values; bars to 100 %
    // the whole percent scale.
    QList<double> above;
    QList<double> below;
    for (const TIntChartSeries *one : series) {
        const bool stackedBar = IsStackableBar(one) && multiBar != mbSide && multiBar != mbNone &&
                                multiBar != mbSideAll;
        if (stackedBar && multiBar == mbStacked100) {
            high = qMax(high, 100.0);
            continue;
        }
        const QList<TChartPoint> &points = one->Points();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const TChartPoint &point = points.at(i);
            if (point.Null)
                continue;
            double value = point.Value;
            if (stackedBar) {
                QList<double> &sums = value >= 0 ? above : below;
                if (sums.size() <= i)
                    sums.resize(i + 1, 0.0);
                sums[i] += value;
                value = sums.at(i);
            }
            low = qMin(low, value);
            high = qMax(high, value);
        }
    }
    if (high == low)
        high = low + 1;
    return {low, high};
}

QColor Faded(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Applying a colour scheme to the chart's own series.
class TSchemaChart : public IColorSchemaChart
{
public:
    explicit TSchemaChart(TIntChart &chart)
        : FChart(chart)
        , FSeries(chart.Series())
    {
    }
    void BeginUpdate() override {}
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
    FAxisFormat = QStringLiteral("#,##0");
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
    if (event->added()) {
        if (auto *series = qobject_cast<TIntChartSeries *>(event->child()))
            connect(series, &TIntChartSeries::LookChanged, this, &TIntChart::ScheduleRender,
                    Qt::UniqueConnection);
    }
    if (event->added() || event->removed())
        ScheduleRender();
}

void TIntChart::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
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

void TIntChart::SetAxisFormat(const QString &value)
{
    if (value == FAxisFormat)
        return;
    FAxisFormat = value;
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
    int column = 0;
    for (int i = 0; i < FLabels->Count(); ++i) {
        TIntLabelItem *label = FLabels->Items(i);
        lines.append(DimensionRequestLine(label->Field(), label->FieldCaption(), label->Format()));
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
            const int index = FLabels->Items(i)->FieldIndex;
            const QString text =
                index >= 0 && index < fields ? table.GetValue(record, index).ToText() : QString();
            parts.append(ValueOrText(text));
        }
        const QString label = parts.join(u'/');
        for (TIntChartSeries *one : series) {
            const int index = one->FieldIndex;
            if (index < 0 || index >= fields) {
                one->AddNullPoint(label);
                continue;
            }
            const TVariant value = table.GetValue(record, index);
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
    if (FActive)
        Fill();
    Render();
}

bool TIntChart::ApplyDivision(TDivision division)
{
    bool changed = false;
    for (TIntChartSeries *series : Series()) {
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
    if (FPlot && watched == FPlot->Viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            FPressButton = mouse->button();
            FPressModifiers = mouse->modifiers();
            if (DesignMousePress(this, mouse))
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease && !DesktopMode && FZoomOnClick) {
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
    const TCommandTable &table = FCommand.Table();
    QStringList texts;
    for (int i = 0; i < FLabels->Count(); ++i)
        texts.append(FLabels->Items(i)->DrilldownText(table, record));
    // Setting a filter re-queries this chart when it obeys that filter: the labels' values were
    // all read from the clicked record before.
    const QPointer<TIntChart> self(this);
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
    if (FRenderPending || FDestroying)
        return;
    FRenderPending = true;
    QMetaObject::invokeMethod(
        this, [this] { Render(); }, Qt::QueuedConnection);
}

void TIntChart::Render()
{
    FRenderPending = false;
    if (FDestroying || !FPlot)
        return;
    FPlot->Render(Scene());
}

TChartScene TIntChart::Scene()
{
    TChartScene scene;
    scene.Title = PlotTitle();
    scene.Legend = PlotLegend();
    const QList<TIntChartSeries *> series = Series();
    const TMultiBar multiBar = ChartMultiBar(series);
    scene.Bars = multiBar == mbStacked100 ? pbPercent : Stacked(multiBar) ? pbStacked : pbSide;
    scene.CaptionsStacked = multiBar != mbSide && multiBar != mbNone && multiBar != mbSideAll;
    scene.BarWidth = ChartBarWidthPercent(series) / 100.0;
    scene.Hover = FHover->Visible();
    std::tie(scene.ValueLow, scene.ValueHigh) = ValueRange(series);
    scene.BottomAxis = PlotAxis(*FBottomAxis);
    scene.LeftAxis = PlotAxis(*FLeftAxis);
    for (int index = 0; index < series.size(); ++index)
        scene.Series.append(PlotSeries(*series.at(index), index));
    scene.NumberText = [](const QString &mask, double value) { return FormatNumber(mask, value); };
    const QPointer<TIntChart> self(this);
    // The click is handled once the chart library has finished with its event: drilling down
    // re-queries the chart (its series are rebuilt) and the action may close the worksheet, and
    // either would free the items that are still delivering the click.
    scene.PointClicked = [self](int point) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, point] {
                if (self)
                    self->PointClicked(point);
            },
            Qt::QueuedConnection);
    };
    return scene;
}

TPlotSeries TIntChart::PlotSeries(const TIntChartSeries &series, int index) const
{
    TPlotSeries plot;
    plot.Type = series.TypeKey();
    plot.Title = series.Title();
    const double opacity = 1.0 - series.Transparency() / 100.0;
    plot.Color = Faded(
        ToColor(series.SeriesColor() != 0 ? series.SeriesColor() : DefaultColor(index)), opacity);
    plot.ColorEachPoint = series.ColorEachPoint();
    plot.ShowInLegend = series.ShowInLegend();
    plot.MarksVisible = series.MarksVisible();
    plot.Stairs = series.Stairs();
    const bool bar = plot.Type == u"Bar" || plot.Type == u"HorizBar";
    if (bar && !plot.ColorEachPoint) {
        const auto &patterned = static_cast<const TIntPatternSeries &>(series);
        plot.Patterned = patterned.Pattern() != ptNone;
        if (plot.Patterned)
            plot.Pattern = CreatePatternBitmap(patterned.Pattern());
    }
    const QList<TChartPoint> &points = series.Points();
    plot.Points.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TChartPoint &point = points.at(i);
        TPlotPoint one{point.Label, point.Value, point.Null, {}, {}};
        if (plot.MarksVisible && !point.Null)
            one.Caption = FormatNumber(series.Format(), point.Value);
        one.Color = Faded(ToColor(DefaultColor(static_cast<int>(i))), opacity);
        plot.Points.append(one);
    }
    return plot;
}

TPlotAxis TIntChart::PlotAxis(const TChartAxis &look) const
{
    TPlotAxis axis;
    axis.Visible = FAxisVisible && look.Visible();
    axis.Reverse = look.Inverted();
    axis.LabelsVisible = look.Labels();
    // The library turns texts clockwise; the stored angle counts the other way.
    axis.LabelsAngle = -look.LabelsAngle();
    const TFont &font = *look.LabelsFont();
    // A font of its own only when the designer gave one; else the library's.
    if (!font.Family().isEmpty() || font.Size() != TFont().Size() || font.Style() != 0) {
        const QPointer<const TFont> own(&font);
        axis.LabelsFont = [own](const QFont &base) { return own ? own->QtFont(base) : base; };
    }
    axis.TickWidth = look.Ticks()->Width();
    axis.TicksVisible = look.Ticks()->Visible();
    axis.GridVisible = look.Grid()->Visible();
    axis.FixedRange = look.FixedRange();
    axis.Minimum = look.Minimum();
    axis.Maximum = look.Maximum();
    axis.Mask = look.AxisValuesFormat().isEmpty() ? FAxisFormat : look.AxisValuesFormat();
    return axis;
}

namespace {

// A chart font of the designer's own, else the library's.
std::function<QFont(const QFont &)> PlotFont(const TTeeFont &font)
{
    if (font.IsDefault())
        return {};
    const QPointer<const TTeeFont> own(&font);
    return [own](const QFont &base) { return own ? own->QtFont(base) : base; };
}

} // namespace

TPlotTitle TIntChart::PlotTitle() const
{
    TPlotTitle title;
    if (FTitle->Visible())
        title.Text = FTitle->Text();
    title.Font = PlotFont(*FTitle->Font());
    title.Color = ToColor(FTitle->Font()->Color());
    return title;
}

TPlotLegend TIntChart::PlotLegend() const
{
    TPlotLegend legend;
    legend.Visible = FLegend->Visible();
    switch (FLegend->Alignment()) {
    case laLeft:
        legend.Alignment = Qt::AlignLeft;
        break;
    case laRight:
        legend.Alignment = Qt::AlignRight;
        break;
    case laTop:
        legend.Alignment = Qt::AlignTop;
        break;
    case laBottom:
        legend.Alignment = Qt::AlignBottom;
        break;
    }
    legend.Font = PlotFont(*FLegend->Font());
    legend.Color = ToColor(FLegend->Font()->Color());
    legend.Frame = FLegend->Frame()->Visible();
    legend.FrameWidth = FLegend->Frame()->Width();
    return legend;
}

QImage TIntChart::RenderImage(const QSize &size, TAlphaColor background) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ToColor(background));
    if (FActive && FPlot)
        FPlot->Draw(image, ToColor(background));
    return image;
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
    const double line = QFontMetricsF(painter.font()).height();
    double x = 0;
    double y = 0;
    if (printing) {
        if (landscape)
            y = 0.05 * pageHeight;
        else
            x = 0.05 * pageWidth;
    }
    const QString caption = FPrinterCaption.trimmed();
    if (!caption.isEmpty()) {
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
        painter.drawText(QRectF(x, y, pageWidth - x, line), Qt::AlignLeft | Qt::AlignTop, text);
        y += line;
    }
    if (!filters.isEmpty())
        y += line;
    const double height = pageHeight - y;
    const double width = pageWidth - x;
    if (height <= 0 || width <= 0)
        return;
    // The chart is drawn large and scaled down, so that its texts keep their proportions on
    // any page.
    const double scale = landscape ? 1500 / width : 1500 / height;
    const QSize size(qRound(width * scale), qRound(height * scale));
    painter.drawImage(QRectF(x, y, pageWidth - x, pageHeight - y), RenderImage(size, 0xFFE1E1E1));
}

QImage TIntChart::ShareImage() const
{
    const bool landscape = FPrinterOrientation == poLandscape;
    const QSize page = landscape ? QSize(1100, 790) : QSize(790, 1100);
    QImage image(page, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    DrawPage(painter, false, page.height(), page.width());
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
                                   DrawPage(painter, true, height, width);
                               });
}

bool TIntChart::Share(const QString &fileName) const
{
    return SharePictureObjectTo(
        FActive, [this] { return ShareImage(); }, fileName);
}

void TIntChart::ShareObject()
{
    SharePictureObject(
        FActive, [this] { return ShareImage(); }, FPrinterCaption);
}

// ---------------------------------------------------------------------------------------------
// Designer operations

TIntLabelItem *TIntChart::AddLabel(const QString &field)
{
    if (FLabels->FindField(field) != -1)
        return nullptr;
    TIntLabelItem *label = FLabels->Add();
    label->Init(field, field);
    CheckConnect();
    DesignAddModified();
    return label;
}

QString TIntChart::ProposedSeriesType() const
{
    const QList<TIntChartSeries *> series = Series();
    return series.isEmpty() ? QStringLiteral("Bar") : series.last()->TypeKey();
}

TIntChartSeries *TIntChart::AddDouble(TFieldKind kind, TFieldCalc calc, const QString &field,
                                      const QString &caption, const QString &type)
{
    TIntChartSeries *series = CreateSeries(type, this);
    if (series) {
        series->Init(kind, calc, field, caption);
        CheckConnect();
    }
    DesignAddModified();
    return series;
}

void TIntChart::DropWorksheetFile(const QString &path)
{
    FAction = ButtonActions::baOpen;
    FParameter1 = path;
    // The drop changes the stored worksheet like any other designer change.
    DesignAddModified();
}

bool TIntChart::AfterDrop(bool defaultFilter)
{
    IChartEditors *editors = ChartEditors();
    const QPointer<TIntChart> self(this);
    if (!editors || !editors->PickTable(this) || !self)
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    return editors->PickFields(this);
}

void TIntChart::AddField(TFieldKind kind, TFieldCalc calc, const QString &field,
                         const QString &caption)
{
    if (kind == fkDimension) {
        AddLabel(field);
        return;
    }
    if (kind != fkDouble)
        return;
    FUpdate = true;
    TIntChartSeries *series = NewNamedSeries(QStringLiteral("Bar"));
    series->Init(kind, calc, field, caption);
    FUpdate = false;
    CheckConnect();
}

TIntChartSeries *TIntChart::AddDoubleDialog(TFieldKind kind, TFieldCalc calc, const QString &name,
                                            const QString &caption)
{
    IChartEditors *editors = ChartEditors();
    QString type = ProposedSeriesType();
    const QPointer<TIntChart> self(this);
    if (!editors || !editors->PickSeriesType(this, type) || !self)
        return nullptr;
    return AddDouble(kind, calc, name, caption, type);
}

TIntChartSeries *TIntChart::NewNamedSeries(const QString &type)
{
    TIntChartSeries *series = CreateSeries(type, this);
    if (series)
        series->setObjectName(UniqueComponentNameFrom(series, type + u"Series"));
    return series;
}

void TIntChart::MoveSeries(TIntChartSeries *series, int index)
{
    QList<TIntChartSeries *> order = Series();
    if (!order.removeOne(series))
        return;
    order.insert(qBound(0, index, static_cast<int>(order.size())), series);
    // The series order is the order of the chart's children: every series is put back at the
    // end in the new order.
    for (TIntChartSeries *one : order) {
        one->setParent(nullptr);
        one->setParent(this);
    }
}

void TIntChart::TakeOverSeries(TIntChartSeries *series, const TIntChartSeries *source)
{
    series->Assign(source);
    series->SetSeriesColor(source->SeriesColor());
    series->ApplyStyle();
    series->Update = true; // the caller queries once when done
    series->SetDivision(source->Division());
    series->SetDivisionFixed(source->DivisionFixed());
    series->Update = false;
}

TIntChartSeries *TIntChart::ChangeDouble(TIntChartSeries *oldSeries, const QString &newType)
{
    if (!oldSeries || oldSeries->Chart() != this)
        return nullptr;
    const int position = static_cast<int>(Series().indexOf(oldSeries));
    FUpdate = true;
    TIntChartSeries *series = NewNamedSeries(newType);
    if (series)
        series->Init(oldSeries->Kind(), oldSeries->FieldCalc(), oldSeries->Field(),
                     oldSeries->FieldCaption());
    FUpdate = false;
    if (!series)
        return nullptr;
    TakeOverSeries(series, oldSeries);
    MoveSeries(series, position);
    delete oldSeries;
    CheckConnect();
    DesignAddModified();
    return series;
}

TIntChartSeries *TIntChart::CopyDouble(TIntChartSeries *old, const QString &caption)
{
    const bool active = FActive;
    Disconnect();
    TIntChartSeries *series = nullptr;
    if (old && old->Chart() == this) {
        series = NewNamedSeries(old->TypeKey());
        series->SetUid(NewGuidName());
        TakeOverSeries(series, old);
        SetSeriesPattern(series, SeriesPattern(old));
        series->SetFieldCaption(caption);
        CopyVisualGroup(FVisualScript, old->FieldCaption(), caption);
    }
    if (active)
        SetActive(true);
    DesignAddModified();
    return series;
}

void TIntChart::DeleteDouble(int index)
{
    TIntChartSeries *series = SeriesAt(index);
    if (!series) {
        ShowError(Ln(QStringLiteral("There is no series %1.")).arg(index));
        return;
    }
    RemoveVisualGroup(FVisualScript, series->FieldCaption());
    delete series;
    if (DesktopMode) {
        if (IWorksheetEditors *editors = WorksheetEditors())
            editors->UpdateInspector();
    }
    CheckConnect();
    DesignAddModified();
}

void TIntChart::DeleteLabel(int index)
{
    if (index < 0 || index >= FLabels->Count()) {
        ShowError(Ln(QStringLiteral("There is no label %1.")).arg(index));
        return;
    }
    FLabels->Delete(index);
    CheckConnect();
    DesignAddModified();
}

void TIntChart::ChangeDimension(const QString &dimension)
{
    if (FLabels->Count() == 0)
        return;
    TIntLabelItem *first = FLabels->Items(0);
    if (first->Field().trimmed().toUpper() == dimension.trimmed().toUpper())
        return;
    const bool active = FActive;
    Disconnect(); // the new field queries once, below
    first->SetField(dimension);
    first->SetFieldCaption(dimension);
    if (active)
        SetActive(true);
}

void TIntChart::LoadTemplate()
{
    if (TemplateValues.isEmpty())
        return;
    SetColorSchema(ParseColorSchema(ReadStringValue(TemplateValues, QStringLiteral("ColorSchema"),
                                                    ColorSchemaText(FColorSchema))));
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

void TIntChart::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    list.clear();
    if (InFieldKinds(fkDimension, kinds)) {
        for (int i = 0; i < FLabels->Count(); ++i)
            list.append(FLabels->Items(i)->Field());
    }
    for (const TIntChartSeries *series : Series()) {
        if (InFieldKinds(series->Kind(), kinds))
            list.append(series->FieldCaption());
    }
}

void TIntChart::CopyDrilldownNames(QStringList &list, const QString &color) const
{
    for (int i = 0; i < FLabels->Count(); ++i)
        AddOverviewLink(list, FLabels->Items(i)->DrilldownFilter(), color);
}

void TIntChart::OpenEditor()
{
    if (!DesignMode)
        return;
    if (IChartEditors *editors = ChartEditors())
        editors->OpenChartEditor(this);
}

void TIntChart::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TIntChart::dragMoveEvent(QDragMoveEvent *event)
{
    AnswerDrop(event, ChartAcceptsDrop(ReadDragItem(event->mimeData())));
}

void TIntChart::dropEvent(QDropEvent *event)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    if (AnswerDrop(event, ChartAcceptsDrop(item)))
        DropItem(item);
}

void TIntChart::DropItem(const TDragItem &item)
{
    const QPointer<TIntChart> self(this);
    if (item.Source == TDragItem::FileItem) {
        DropWorksheetFile(item.Path);
    } else if (item.Source == TDragItem::Control) {
        AddFilter(item.Dragged->objectName());
    } else if (item.Kind == DimensionKind) {
        AddLabel(item.Name);
    } else if (item.Kind == NumberFieldKind) {
        AddDoubleDialog(fkDouble, fcSum, item.Name, QString());
    } else if (item.Kind == TableKind) {
        SetTableSubtable(item.Name, QString());
        DesignAddModified();
    } else if (item.Kind == SubtableKind) {
        SetTableSubtable(item.ParentName, item.Name);
        DesignAddModified();
    } else if (item.Kind == TablecalculationKind) {
        SetTableTablecalculation(item.ParentName, item.Name);
        DesignAddModified();
    }
    if (!self)
        return;
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
}
