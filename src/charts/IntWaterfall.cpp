/*
 * Builds and drives a waterfall chart whose steps are sums of values read from other worksheet
 * objects. Connect empties the six parallel series and the value list, then passes each sum to
 * AddStep, which splits the step into hidden bases and visible parts around zero and moves the
 * running total FTotal; a last step of -FTotal leads back to zero. Painting, images, sharing and
 * printing end in DrawChart. Worksheet messages, a confirmed edit and the setters that alter steps
 * rebuild by calling Connect again, while changes of look only repaint.
 */
#include "IntWaterfall.h"

#include "Language.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilPrint.h"
#include "UtilWorksheet.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Set from outside and not owned here: nothing in this code deletes them, and both stay null until
// registered, so each use tests for null.
IWaterfallZoom *RegisteredZoom = nullptr;
IWaterfallEditors *RegisteredEditors = nullptr;

constexpr TAlphaColor Transparent = 0x00000000;
constexpr TAlphaColor StepLineColor = 0xFF808080;

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case WaterfallEnums::crHandPoint:
        return Qt::PointingHandCursor;
    case WaterfallEnums::crIBeam:
        return Qt::IBeamCursor;
    case WaterfallEnums::crCross:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void SetWaterfallZoom(IWaterfallZoom *zoom)
{
    RegisteredZoom = zoom;
}

IWaterfallZoom *WaterfallZoom()
{
    return RegisteredZoom;
}

void SetWaterfallEditors(IWaterfallEditors *editors)
{
    RegisteredEditors = editors;
}

IWaterfallEditors *WaterfallEditors()
{
    return RegisteredEditors;
}

QString WaterfallIntOptions()
{
    return QStringLiteral(
        "ioDataConnect,ioDataDisconnect,ioDateLine,ioDropToButton,ioDropToFrame,ioDropToGrid,"
        "ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
        "ioEditLine,ioLayout,ioObjectPrint,ioObjectZoom,ioObjectLine,ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Sums

TIntWaterfallSum::TIntWaterfallSum(TIntWaterfallSumCollection *collection)
    : TCollectionItem(collection)
    , FDirectValues(new TIntDirectValueCollection(this))
{
}

void TIntWaterfallSum::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntWaterfallSum *>(source);
    if (!other || other == this)
        return;
    FCaption = other->FCaption;
    FPositiveColor = other->FPositiveColor;
    FNegativeColor = other->FNegativeColor;
    FDirectValues->Assign(other->FDirectValues);
}

bool TIntWaterfallSum::HasComponent(const QString &name) const
{
    return FDirectValues->HasComponent(name);
}

double TIntWaterfallSum::Sum(const QObject *worksheet) const
{
    double sum = 0;
    for (int i = 0; i < FDirectValues->Count(); ++i) {
        const double value = FDirectValues->Items(i)->DoubleValue(worksheet);
        // One infinite or undefined value would spoil the whole sum, so it is left out: 5, NaN and
        // 3 give 8.
        if (std::isfinite(value))
            sum += value;
    }
    // Finite values can still overflow to infinity when added, hence the second check.
    return std::isfinite(sum) ? sum : 0;
}

TIntWaterfallSumCollection::TIntWaterfallSumCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntWaterfallSum *TIntWaterfallSumCollection::Items(int index) const
{
    return qobject_cast<TIntWaterfallSum *>(Item(index));
}

TIntWaterfallSum *TIntWaterfallSumCollection::Add()
{
    return qobject_cast<TIntWaterfallSum *>(TCollection::Add());
}

void TIntWaterfallSumCollection::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntWaterfallSumCollection *>(source);
    // Assigning a collection to itself must stop here, as Clear would remove the items about to be
    // copied.
    if (!other || other == this)
        return;
    Clear();
    for (int i = 0; i < other->Count(); ++i)
        Add()->Assign(other->Items(i));
}

bool TIntWaterfallSumCollection::HasComponent(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasComponent(name))
            return true;
    return false;
}

TCollectionItem *TIntWaterfallSumCollection::CreateItem()
{
    return new TIntWaterfallSum(this);
}

// ---------------------------------------------------------------------------------------------
// The waterfall

TIntWaterfall::TIntWaterfall(QWidget *parent)
    : TControl(parent)
    , FSums(new TIntWaterfallSumCollection(this))
    , FBottomAxis(new TChartAxis(this))
    , FLeftAxis(new TChartAxis(this))
    , FRightAxis(new TChartAxis(this))
    , FTopAxis(new TChartAxis(this))
    , FHover(new TTeeHover(this))
    , FLegend(new TChartLegend(this))
    , FTitle(new TChartTitle(this))
    , FView3DOptions(new TView3DOptions(this))
{
    // An axis change alters the look and not the steps, so a repaint is enough. The legend and the
    // 3-D options, neither of them drawn, are not connected.
    for (TChartAxis *axis : {FBottomAxis, FLeftAxis, FRightAxis, FTopAxis})
        connect(axis, &TChartAxis::Changed, this, qOverload<>(&QWidget::update));
    connect(FHover, &TTeeHover::Changed, this, [this] { SetHoverStep(-1); });
    connect(FTitle, &TChartTitle::Changed, this, qOverload<>(&QWidget::update));
    // Without tracking, Qt reports mouse moves only while a button is held, and neither the hover
    // step nor the cursor would follow the mouse.
    setMouseTracking(true);
    AttachDesignerPopup(this);
    connect(this, &QObject::objectNameChanged, this, &TIntWaterfall::NameChanged);
}

QString TIntWaterfall::IntOptions() const
{
    return WaterfallIntOptions();
}

void TIntWaterfall::Init()
{
    SetAlign(Client);
    FFormat = QStringLiteral("#,##0");
    FHover->SetVisible(false);
    FLegend->SetVisible(false);
    FTitle->Font()->Brush()->SetColor(0xFF000000);
    for (TChartAxis *axis : {FBottomAxis, FLeftAxis, FRightAxis, FTopAxis}) {
        axis->SetAxisValuesFormat(QStringLiteral("#,##0"));
        axis->Grid()->SetVisible(false);
    }
    FView3D = false;
    FView3DOptions->SetOrthogonal(true);
    FView3DWalls = false;
    update();
}

TAlphaColor TIntWaterfall::DefaultColor(int index) const
{
    return SchemaColor(FColorSchema, index);
}

void TIntWaterfall::InitSeries()
{
    for (int i = 0; i < SeriesCount; ++i) {
        TWaterfallSeries &series = FSeries[i];
        // A fresh object drops the old points, which AddStep relies on because it only appends. It
        // also resets Active, so the two line series get theirs back from FZeroLine and FStairs
        // below.
        series = TWaterfallSeries();
        series.Line = i < 2;
    }
    FSeries[ZeroSeries].Active = FZeroLine;
    FSeries[TotalSeries].Active = FStairs;
    FHasSeries = true;
}

void TIntWaterfall::Connect()
{
    // Loaded only clears this flag; the build after reading comes with the mkFrameLoaded message.
    if (FReading)
        return;
    FValues.clear();
    FTotal = 0;
    InitSeries();
    const QObject *worksheet = WorksheetOf(this);
    for (int i = 0; i < FSums->Count(); ++i) {
        const TIntWaterfallSum *sum = FSums->Items(i);
        const double x = sum->Sum(worksheet);
        AddStep(sum->Caption(), x, x >= 0 ? sum->PositiveColor() : sum->NegativeColor());
    }
    // The closing step undoes the total: after 100 and -30 it is -70 and takes the negative
    // caption and colour. The test for 0 avoids a negative zero.
    const double last = FTotal == 0 ? 0 : -FTotal;
    if (last >= 0)
        AddStep(FLastPositiveCaption, last, FLastPositiveColor);
    else
        AddStep(FLastNegativeCaption, last, FLastNegativeColor);
    FActive = true;
    update();
}

void TIntWaterfall::AddStep(const QString &caption, double x, TAlphaColor color)
{
    // Applies to the closing step too, so with Nulls off a total of 0 gets no closing step.
    if (!FNulls && x == 0)
        return;
    const double t = FTotal;
    const double a = t + x;
    // The values of series 2 to 5 and which of them take the step colour.
    std::array<double, 4> v{0, 0, 0, 0};
    std::array<bool, 4> coloured{false, false, false, false};
    if (t >= 0 && x >= 0) {
        // Rise above zero: from 100 by 50 the base is 100 and the part 50, a bar from 100 to 150.
        v = {t, x, 0, 0};
        coloured[1] = true;
    } else if (t >= 0 && a >= 0) {
        // Fall that stays at or above zero: from 100 by -30 the base is the new total 70 and the
        // part 30, a bar from 70 to 100.
        v = {a, -x, 0, 0};
        coloured[1] = true;
    } else if (t >= 0) {
        // Fall through zero: from 20 by -50 the bar needs two parts without a base, 20 above and
        // -30 below, both coloured.
        v = {0, t, 0, a};
        coloured[1] = coloured[3] = true;
    } else if (x < 0) {
        // Fall below zero: from -30 by -20 the base is -30 and the part -20, a bar from -30 to
        // -50.
        v = {0, 0, t, x};
        coloured[3] = true;
    } else if (a < 0) {
        // Rise that stays below zero: from -50 by 20 the base is the new total -30 and the part
        // -20, negated so that it extends downwards.
        v = {0, 0, a, -x};
        coloured[3] = true;
    } else {
        // Rise up to or through zero: from -30 by 50 gives 20 above and -30 below. A closing step
        // from -30 lands here with a = 0, and only the lower part has any height.
        v = {0, a, 0, t};
        coloured[1] = coloured[3] = true;
    }
    // Each step that gets this far appends one entry to each of the six series and to FValues,
    // zeros included, so one index means the same step in all of them.
    for (int i = 0; i < 4; ++i) {
        TWaterfallSeries &series = FSeries[static_cast<size_t>(BaseAbove + i)];
        series.Values.append(v[i]);
        series.Colors.append(coloured[i] ? color : Transparent);
        series.Labels.append(caption);
    }
    // Moved on before the total series is filled, so that series holds the total after the step.
    FTotal = a;
    FSeries[ZeroSeries].Values.append(0);
    FSeries[ZeroSeries].Colors.append(StepLineColor);
    FSeries[ZeroSeries].Labels.append(QString());
    FSeries[TotalSeries].Values.append(FTotal);
    FSeries[TotalSeries].Colors.append(StepLineColor);
    FSeries[TotalSeries].Labels.append(QString());
    // The caption kept here is the formatted value; the step's name is in the Labels of series 2
    // to 5.
    FValues.append({x, FTotal, FormatNumber(FFormat, x)});
}

QString TIntWaterfall::PointCaption(int series, int point) const
{
    if (point < 0 || point >= FValues.size())
        return QString();
    const TWaterfallValue &value = FValues.at(point);
    // The total after the step picks the one series that shows the text: a step from 20 to -30 has
    // both parts coloured, yet only series 5 answers.
    if ((series == PartAbove && value.Sum >= 0) || (series == PartBelow && value.Sum < 0))
        return value.Caption;
    return QString();
}

QImage TIntWaterfall::RenderImage(const QSize &size, TAlphaColor background) const
{
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(QColor::fromRgba(background));
    QPainter painter(&image);
    // A painter on an image does not start with the control's font, so it is set here.
    painter.setFont(font());
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void TIntWaterfall::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    // Only the screen passes the hover step; images and pages use the default -1, so no highlight
    // gets into them.
    DrawChart(painter, QRectF(rect()), FHoverStep);
}

// The page of the business chart without the filter lines: the caption, then the chart to the
// page's right and bottom edges. Printing keeps a margin of 5 % at the top (landscape) or the
// left (portrait).
void TIntWaterfall::DrawPage(QPainter &painter, bool printing, double pageHeight,
                             double pageWidth) const
{
    if (!FActive)
        return;
    // On a printed landscape page 1000 units high the top margin is 50; on a portrait page 800
    // units wide the left margin is 40.
    const double margin = printing ? 0.05 : 0;
    const double x = FPrinterOrientation == poLandscape ? 0 : margin * pageWidth;
    double y = FPrinterOrientation == poLandscape ? margin * pageHeight : 0;
    const QString caption = FPrinterCaption.trimmed();
    if (!caption.isEmpty()) {
        QFont large = painter.font();
        large.setPointSizeF(large.pointSizeF() * 1.5);
        const QFont font = painter.font();
        painter.setFont(large);
        // Measured for the painter's own device, since a printer's resolution gives other heights
        // than the screen's.
        const double height = QFontMetricsF(large, painter.device()).height();
        DrawFittedText(painter, QRectF(x, y, pageWidth - x, height),
                       Qt::AlignHCenter | Qt::AlignTop, caption);
        y += height + PageLineHeight(painter);
        // The caption's larger font must not stay set for the chart that follows.
        painter.setFont(font);
    }
    if (pageWidth - x <= 0 || pageHeight - y <= 0)
        return;
    DrawChart(painter, QRectF(x, y, pageWidth - x, pageHeight - y));
}

QImage TIntWaterfall::ShareImage() const
{
    const QSize page = FPrinterOrientation == poLandscape ? QSize(1100, 790) : QSize(790, 1100);
    QImage image(page, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    DrawPage(painter, false, page.height(), page.width());
    // The painter must let go of the image before it is cropped.
    painter.end();
    CropBitmapBottom(image);
    return image;
}

bool TIntWaterfall::Share(const QString &fileName) const
{
    return SharePictureObjectTo(
        FActive, [this] { return ShareImage(); }, fileName);
}

void TIntWaterfall::ShareObject()
{
    SharePictureObject(
        FActive, [this] { return ShareImage(); }, FPrinterCaption);
}

void TIntWaterfall::Print(bool dialog)
{
    if (DesktopMode && FActive)
        PrintOnOwn(FPrinterOrientation == poLandscape, dialog,
                   [this](TPrintJob &job) { PrintPages(job); });
}

void TIntWaterfall::PrintPages(TPrintJob &job)
{
    if (FActive)
        PrintPictureObjectPage(job, FPrinterOrientation == poLandscape,
                               [this](QPainter &painter, int height, int width) {
                                   DrawPage(painter, true, height, width);
                               });
}

void TIntWaterfall::LoadTemplate()
{
    // Without template values nothing changes and DesignAddModified is not reached.
    if (TemplateValues.isEmpty())
        return;
    SetColorSchema(TemplateColorSchema(TemplateValues, FColorSchema));
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TIntWaterfall::ClickStep(int step, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (step < 0 || button != Qt::LeftButton ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return;
    if (!DesktopMode && FZoomOnClick)
        return; // the click on the control zooms
    if (DesktopMode && FAction != ButtonActions::baNone)
        RunButtonAction(this, FAction, FParameter1, FParameter2);
}

void TIntWaterfall::OpenZoom()
{
    if (IWaterfallZoom *zoom = WaterfallZoom())
        zoom->ZoomWaterfall(this);
}

void TIntWaterfall::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    // Noted before the designer can take the press, because mouseReleaseEvent needs it. The
    // desktop layout acts on this press, the phone layout on the release.
    FPressed = true;
    if (!DesktopMode || DesignMousePress(this, event))
        return;
    ClickStep(StepAt(event->position()), event->button(), event->modifiers());
}

void TIntWaterfall::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // A press that slides off the control before the release is no click. FPressed is cleared
    // before OpenZoom, so a release without a new press cannot zoom again.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click && !DesktopMode && FZoomOnClick)
        OpenZoom();
}

void TIntWaterfall::mouseMoveEvent(QMouseEvent *event)
{
    TControl::mouseMoveEvent(event);
    const int step = StepAt(event->position());
    // The cursor reacts to a step even when hover is off; only the highlight depends on Hover.
    setCursor(step >= 0 ? CursorShape(FSeriesCursor) : Qt::ArrowCursor);
    SetHoverStep(FHover->Visible() ? step : -1);
}

void TIntWaterfall::leaveEvent(QEvent *event)
{
    TControl::leaveEvent(event);
    // No more moves arrive once the mouse is outside, so the highlight would otherwise stay.
    SetHoverStep(-1);
}

void TIntWaterfall::SetHoverStep(int step)
{
    if (step == FHoverStep)
        return;
    FHoverStep = step;
    update();
}

void TIntWaterfall::OpenEditor()
{
    if (!DesktopMode)
        return;
    if (IWaterfallEditors *editors = WaterfallEditors();
        editors && editors->OpenWaterfallEditor(this))
        Connect();
}

// The editor opens in the desktop layout whether or not the designer is on.
void TIntWaterfall::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        OpenEditor();
}

void TIntWaterfall::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
}

// ---------------------------------------------------------------------------------------------
// Messages and setters

void TIntWaterfall::NameChanged()
{
    if (!FReading && !FDestroying)
        ::SendDirectRefresh(this, objectName());
}

void TIntWaterfall::SetMessenger(const TMessenger &messenger)
{
    switch (messenger.Kind()) {
    case mkDirectRefresh:
        // The parameter is matched against the objects the sums read; a waterfall that reads
        // nothing from it skips the rebuild.
        if (FSums->HasComponent(messenger.Parameter()))
            Connect();
        return;
    case mkFrameLoaded:
    case mkFrameRefresh:
        Connect();
        return;
    case mkTemplate:
        LoadTemplate();
        return;
    default:
        return;
    }
}

bool TIntWaterfall::Margin() const
{
    return ControlMargin(this);
}

void TIntWaterfall::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

// The settings that change the steps: store a changed value and rebuild.
#define KORVEL_WATERFALL_SETTER(Name, Type, Field)                                                 \
    void TIntWaterfall::Set##Name(Type value)                                                      \
    {                                                                                              \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        if (FActive)                                                                               \
            Connect();                                                                             \
    }

// Format belongs here because AddStep stores finished value texts, which a repaint alone would not
// renew. Before the first build a setter only stores, and Connect picks the values up later.
KORVEL_WATERFALL_SETTER(Format, const QString &, FFormat)
KORVEL_WATERFALL_SETTER(Nulls, bool, FNulls)
KORVEL_WATERFALL_SETTER(LastPositiveCaption, const QString &, FLastPositiveCaption)
KORVEL_WATERFALL_SETTER(LastNegativeCaption, const QString &, FLastNegativeCaption)
KORVEL_WATERFALL_SETTER(LastPositiveColor, TAlphaColor, FLastPositiveColor)
KORVEL_WATERFALL_SETTER(LastNegativeColor, TAlphaColor, FLastNegativeColor)

#undef KORVEL_WATERFALL_SETTER

void TIntWaterfall::SetColorSchema(TColorSchema value)
{
    if (value == FColorSchema)
        return;
    // A stored scheme is kept as read; the steps keep the colours of their sums.
    FColorSchema = value;
    update();
}

void TIntWaterfall::SetSeriesCursor(TCursor value)
{
    FSeriesCursor = value;
}

void TIntWaterfall::SetAxisVisible(bool value)
{
    if (value == FAxisVisible)
        return;
    FAxisVisible = value;
    update();
}

// Read with the worksheet, the settings come with the series they belong to; set before the
// first build, they wait for it.
void TIntWaterfall::SetStairs(bool value)
{
    // From here on the getter reports the value read; before that, Stairs() answers False whatever
    // FStairs holds.
    if (FReading)
        FHasSeries = true;
    FStairs = value;
    FSeries[TotalSeries].Active = value;
    update();
}

void TIntWaterfall::SetZeroLine(bool value)
{
    if (FReading)
        FHasSeries = true;
    // As in SetStairs, the field outlives the rebuild that resets the series, and setting Active
    // makes the change show without one.
    FZeroLine = value;
    FSeries[ZeroSeries].Active = value;
    update();
}
