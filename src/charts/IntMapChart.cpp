/*
 * Colours a map by swapping whole colours in a template picture. Each area names an item and a
 * pixel; the template colour found at that pixel is replaced throughout the picture by a colour
 * chosen from the item's value. BuildRequest fixes the result columns, which the area lookup later
 * uses to read the reply, so both must refer to the same request. UpdateMapChart keeps the
 * coloured picture without labels in FColored and the labelled one in FPicture, so a resize can
 * redo the labels alone. Painting, printing and sharing all draw FPicture.
 */
#include "IntMapChart.h"

#include "DropClasses.h"
#include "IntColorRange.h"
#include "IntColorRangeCollection.h"
#include "IntFilter.h"
#include "IntMapChartArea.h"
#include "IntMapChartCollection.h"
#include "Language.h"
#include "UtilCommand.h"
#include "UtilDataObject.h"
#include "UtilDesign.h"
#include "UtilDirect.h"
#include "UtilDivision.h"
#include "UtilDraw.h"
#include "UtilDrawText.h"
#include "UtilFilter.h"
#include "UtilFormat.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilPrint.h"
#include "UtilValue.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Both pointers stay null until something is registered, so the users below test them first.
// Nothing here deletes the registered objects.
IMapChartEditors *RegisteredEditors = nullptr;
IMapChartZoom *RegisteredZoom = nullptr;

// The database panel's kinds that a map takes: dimension, number field, sub-table, table,
// table calculation.
constexpr int DimensionKind = 13;
constexpr int NumberFieldKind = 15;
constexpr int SubtableKind = 31;
constexpr int TableKind = 33;
constexpr int TablecalculationKind = 34;

// Control drops need a non-null Dragged that supports a filter. DropItem repeats this test before
// it reads the object's name.
bool MapAcceptsDrop(const TDragItem &item)
{
    switch (item.Source) {
    case TDragItem::DatabaseItem:
        return QList<int>{DimensionKind, NumberFieldKind, SubtableKind, TableKind,
                          TablecalculationKind}
            .contains(item.Kind);
    case TDragItem::Control:
        return item.Dragged && SupportsIntFilter(item.Dragged);
    default:
        return false;
    }
}

double Clamped(double value, double low, double high)
{
    // Infinity and NaN both give the low bound, because std::clamp would hand NaN back unchanged.
    // With bounds 0 and 10, 25 gives 10 but infinity gives 0.
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recolouring

TAlphaColor EvenColor(TAlphaColor color)
{
    // Clears the lowest blue bit, so 0xFF3366CD becomes 0xFF3366CC. RecolorPicture skips even
    // pixels, so a colour made here is not mistaken for a template area. White is lowered in all
    // three channels to stay neutral instead of losing blue alone.
    return color == 0xFFFFFFFF ? 0xFFFEFEFE : (color & ~TAlphaColor(1));
}

void AddColorArea(TColorAreaArray &areas, TAlphaColor oldColor, TAlphaColor newColor)
{
    // The first area to claim a template colour decides its replacement. Two areas whose points
    // lie on the same colour therefore both show the first one's colour.
    const bool known = std::any_of(areas.cbegin(), areas.cend(),
                                   [oldColor](const TColorArea &a) { return a.Old == oldColor; });
    if (!known)
        areas.append({oldColor, newColor});
}

void RecolorPicture(QImage &picture, const TColorAreaArray &areas)
{
    if (picture.isNull() || areas.isEmpty())
        return;
    // The loop reads each line as 32-bit unpremultiplied values, so any other format has to be
    // converted first.
    if (picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_ARGB32);
    // One lookup per pixel whatever the number of areas; neighbouring pixels mostly share a
    // colour, so the last answer is kept too.
    QHash<TAlphaColor, TAlphaColor> table;
    table.reserve(areas.size());
    for (const TColorArea &area : areas)
        table.insert(area.Old, area.New);
    // Starting at 0 is sound because 0 is even and skipped before the comparison, so the first odd
    // pixel always causes a lookup.
    TAlphaColor lastOld = 0;
    TAlphaColor lastNew = 0;
    bool lastKnown = false;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const TAlphaColor c = line[x];
            // A template region can change colour only if its colour is odd and not white.
            // Outlines and backgrounds drawn in even colours survive, even when an area's point
            // lies on them.
            if ((c & 1) == 0 || c == 0xFFFFFFFF)
                continue; // transparent black, white and even pixels stay
            if (c != lastOld) {
                const auto found = table.constFind(c);
                lastOld = c;
                lastKnown = found != table.cend();
                lastNew = lastKnown ? found.value() : 0;
            }
            if (lastKnown)
                line[x] = lastNew;
        }
    }
}

bool ReadMapTemplate(const QByteArray &bytes, QImage &picture)
{
    // Clearing the output first means that a failed read leaves a null picture, which is what
    // UpdateMapChart tests for.
    picture = QImage();
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is checked before decoding, so an oversized picture costs no pixel memory. Some
    // formats announce no size, hence the second check after reading. The product is taken in 64
    // bits, as 70000 by 70000 would overflow an int.
    const QSize announced = reader.size();
    if (announced.isValid() &&
        qint64(announced.width()) * announced.height() > MapTemplatePixelLimit)
        return false;
    QImage read;
    if (!reader.read(&read) || read.isNull() ||
        qint64(read.width()) * read.height() > MapTemplatePixelLimit)
        return false;
    picture = read.convertToFormat(QImage::Format_ARGB32);
    return !picture.isNull();
}

void SetMapChartEditors(IMapChartEditors *editors)
{
    RegisteredEditors = editors;
}

IMapChartEditors *MapChartEditors()
{
    return RegisteredEditors;
}

void SetMapChartZoom(IMapChartZoom *zoom)
{
    RegisteredZoom = zoom;
}

IMapChartZoom *MapChartZoom()
{
    return RegisteredZoom;
}

QString MapChartIntOptions()
{
    // The empty entry between the copy and duplicate options is part of the published text.
    return QStringLiteral("ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,"
                          "ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,"
                          "ioEditCopy,,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,"
                          "ioObjectPrint,ioObjectZoom,ioObjectLine,ioOverview,ioPopup");
}

// ---------------------------------------------------------------------------------------------
// Life cycle

TIntMapChart::TIntMapChart(QWidget *parent)
    : TValueItemsObject(parent)
    , FAreas(new TIntMapChartCollection(this))
    , FColorRanges(new TIntColorRangeCollection(this))
    , FFont(new TFont(this))
{
    setAcceptDrops(true);
    AttachDesignerPopup(this);
    // A change inside the font object bypasses the setters of this class, so the signal is what
    // gets the labels redrawn.
    connect(FFont, &TFont::Changed, this, &TIntMapChart::UpdateMapChart);
    DrawEmptyImage(FPicture);
}

TIntMapChart::~TIntMapChart()
{
    // Makes UpdateMapChart return at once if it is called while the map is being torn down.
    FDestroying = true;
}

QString TIntMapChart::IntOptions() const
{
    return MapChartIntOptions();
}

void TIntMapChart::Init()
{
    SetAlign(Client);
    SetColor(0xFFFFFFFF);
    // Written directly, without a redraw. If division leaves 0 at 0 and no range applies, these
    // thresholds split values by sign: 5 and 0 take the greater colour, -5 the less colour.
    FGreaterValue = 0;
    FLessValue = 0;
}

bool TIntMapChart::AfterDrop(bool defaultFilter)
{
    // The questions run in order: table, dimension, optional filters, fields. The table comes
    // first because the filters and fields are chosen for it. A refused step returns false without
    // undoing the earlier ones, and with no editors registered the sequence stops after the table.
    if (!ChooseTable(this, FTable))
        return false;
    IMapChartEditors *editors = MapChartEditors();
    if (!editors || !editors->PickMapDimension(this))
        return false;
    if (defaultFilter)
        AssignTableFilters(WorksheetOf(this), *FFilters, FTable);
    if (!ChooseFields(this, FTable))
        return false;
    OpenEditor(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Request

void TIntMapChart::BuildRequest(QStringList &lines)
{
    AddConsolidateLines(lines);
    lines.append(u"DIMENSION=" + Bracketed(FReference) + u'.' + Bracketed(FReference) + u'.' +
                 Bracketed(FReferenceFormat));
    FReferenceIndex = 0;
    // The reference is field 0; the value items follow from field 1 on.
    int field = 1;
    for (int i = 0; i < FValues->Count(); ++i) {
        TIntValueItem *item = FValues->Items(i);
        // Reset before the kind test, so an item left out of the request keeps no column from an
        // earlier one. If the second of three items is not a double, the indexes become 1, -1 and
        // 2.
        item->FieldIndex = -1;
        if (!item->IsDouble())
            continue;
        lines.append(item->RequestLine(this));
        item->FieldIndex = field++;
    }
    AddVisualParameters(this, FVisualScript, lines);
}

// ---------------------------------------------------------------------------------------------
// The picture

void TIntMapChart::ShowPlaceholder()
{
    // With FColored null, Relabel and resizeEvent do nothing, so no labels are written over the
    // placeholder.
    FColored = QImage();
    DrawEmptyImage(FPicture);
    update();
}

const TIntValueItem *TIntMapChart::ColoringItem() const
{
    // A null result is a normal answer: AreaValue then reports nothing found, AreaColor gives the
    // empty colour and DrawLabels writes nothing.
    if (FValues->Count() == 0)
        return nullptr;
    if (FValue.trimmed().isEmpty())
        return FValues->Items(0);
    return FValues->Items(FValues->FindCaption(FValue));
}

QHash<QString, int> TIntMapChart::ReferenceRecords() const
{
    // Built once per recolouring, so that each area finds its record in one lookup.
    QHash<QString, int> records;
    const TCommandTable &table = FCommand.Table();
    for (int r = 0; r < table.RecordCount(); ++r) {
        const TVariant reference = table.GetValue(r, FReferenceIndex);
        if (!reference.IsString())
            continue; // a reply whose reference is no text names no region
        // Keys are upper-cased here and in AreaValue, so matching ignores case. AreaValue does not
        // pass the area's item through KeyOf, so the item must already be the plain key.
        const QString key = KeyOf(reference.ToText()).toUpper();
        if (!records.contains(key))
            records.insert(key, r); // the first record decides
    }
    return records;
}

TIntMapChart::TAreaValue TIntMapChart::AreaValue(const QString &item, const TIntValueItem *coloring,
                                                 const QHash<QString, int> &records) const
{
    TAreaValue result;
    // A negative FieldIndex marks an item that BuildRequest left out, so there is no column to
    // read.
    if (!coloring || coloring->FieldIndex < 0)
        return result;
    const auto found = records.constFind(item.toUpper());
    if (found == records.cend())
        return result;
    const TCommandTable &table = FCommand.Table();
    result.Found = true;
    result.Value = VariantToDouble(table.GetValue(found.value(), coloring->FieldIndex));
    result.Caption = ValueOrText(table.GetValue(found.value(), FReferenceIndex).ToText());
    return result;
}

TAlphaColor TIntMapChart::AreaColor(const TAreaValue &value, const TIntValueItem *coloring) const
{
    // The order of the tests decides the colour: no record, then the first range that contains the
    // value, then the greater threshold, the less threshold and the default. With no ranges, no
    // division and thresholds 100 and 10, the value 100 takes the greater colour, 10 the less
    // colour and 50 the default.
    if (!value.Found || !coloring)
        return EvenColor(FEmptyColor);
    const double v = value.Value;
    for (int i = 0; i < FColorRanges->Count(); ++i) {
        const TIntColorRange *range = FColorRanges->Items(i);
        if (range->Contains(v))
            return EvenColor(range->Color());
    }
    // The thresholds are entered in the field's own units and divided like the values.
    if (v >= DivideValue(FGreaterValue, coloring->Division()))
        return EvenColor(FGreaterColor);
    if (v <= DivideValue(FLessValue, coloring->Division()))
        return EvenColor(FLessColor);
    return EvenColor(FDefaultColor);
}

QString TIntMapChart::LabelText(const TAreaValue &value, const TIntValueItem *coloring) const
{
    // Needs a non-null coloring item, which DrawLabels has checked. For a number shown as 12 and
    // the caption North, mlValueCaption gives "12 (North)" and mlCaptionValue gives "North (12)".
    const QString number = FormatNumberFixed(coloring->Format(), value.Value);
    switch (FLabels) {
    case mlValue:
        return number;
    case mlCaption:
        return value.Caption;
    case mlValueCaption:
        return number + u" (" + value.Caption + u')';
    case mlCaptionValue:
        return value.Caption + u" (" + number + u')';
    default:
        return QString();
    }
}

QFont TIntMapChart::LabelFont(const QImage &picture) const
{
    QFont label = FFont->QtFont(font());
    // Out of sight the map has no size it is shown at; it is laid out again when shown.
    if (picture.isNull() || !isVisible() || width() <= 0 || height() <= 0)
        return label;
    // The smaller ratio is the one at which the whole picture fits. A 1000 by 800 picture in a 250
    // by 400 control gives min(0.25, 0.5) = 0.25, so text 20 high on the picture appears 5 high.
    const double scale =
        std::min(double(width()) / picture.width(), double(height()) / picture.height());
    const double shown = QFontMetricsF(label, &picture).height() * scale;
    // The smaller of the worksheet's own text and the labels' own font, both as written on the
    // picture unscaled.
    const double least =
        std::min(QFontMetricsF(font(), &picture).height(), QFontMetricsF(label, &picture).height());
    // Written as a negation so that NaN is caught as well as zero, either of which would spoil the
    // division below.
    if (!(shown > 0) || shown >= least)
        return label;
    // With shown 5 and least 12 the factor is 2.4, so a 10 point font becomes 24 points and
    // appears about 12 high again after scaling.
    const double factor = least / shown;
    // Qt reports a point size of -1 for a font set in pixels, so such a font is enlarged by its
    // pixel size, rounded up so that it does not fall short.
    if (label.pointSizeF() > 0)
        label.setPointSizeF(label.pointSizeF() * factor);
    else
        label.setPixelSize(int(std::ceil(label.pixelSize() * factor)));
    return label;
}

void TIntMapChart::Relabel()
{
    if (FColored.isNull())
        return;
    // Works on a copy, so FColored stays free of labels and the old ones vanish without
    // recolouring the map.
    QImage work = FColored.copy();
    // Remembered so that resizeEvent can tell whether a new size calls for another font.
    FLabelFont = LabelFont(FColored);
    DrawLabels(work, FLabelFont, ColoringItem(), ReferenceRecords());
    FPicture = work;
    update();
}

void TIntMapChart::DrawLabels(QImage &work, const QFont &font, const TIntValueItem *coloring,
                              const QHash<QString, int> &records) const
{
    if (FLabels == mlNone || !coloring)
        return;
    QPainter painter(&work);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font());
    // A label is written whole or not at all: one that would be cut at the picture's edge, or
    // stand on a label already written, is left out (the first area's label keeps its place).
    QList<QRect> written;
    for (int i = 0; i < FAreas->Count(); ++i) {
        const TIntMapChartArea *area = FAreas->Items(i);
        const TAreaValue value = AreaValue(area->Item(), coloring, records);
        if (!value.Found)
            continue;
        const QString text = LabelText(value, coloring);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        // Centres the box on the area's point using integer halves: a text 41 wide and 20 high at
        // (100, 50) starts at (80, 40).
        const QRect box(area->X() - w / 2, area->Y() - h / 2, w, h);
        if (!work.rect().contains(box) ||
            std::any_of(written.cbegin(), written.cend(),
                        [&box](const QRect &other) { return other.intersects(box); }))
            continue;
        written.append(box);
        // Filled only after the fit test, so a label that is left out leaves no blank box behind.
        if (FLabelsBackground)
            painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void TIntMapChart::UpdateMapChart()
{
    if (FDestroying)
        return;
    if (!FActive) {
        ShowPlaceholder();
        return;
    }
    if (FTemplatePicture.isNull()) {
        if (!FTemplate.isEmpty() && !FTemplateReported) {
            // An unreadable template is reported once, not at every redraw, and SetTemplate resets
            // the flag. It is set before the message so that a redraw during ShowError cannot
            // report again. An empty template gives the placeholder without a message.
            FTemplateReported = true;
            ShowError(Ln(QStringLiteral("The map's template is no picture that can be shown.")));
        }
        ShowPlaceholder();
        return;
    }
    // The template must keep its own colours, since every later update finds the areas by them.
    QImage work = FTemplatePicture.copy();
    if (work.isNull()) {
        ShowError(Ln(QStringLiteral("The image could not be made.")));
        ShowPlaceholder();
        return;
    }
    const TIntValueItem *coloring = ColoringItem();
    const QHash<QString, int> records = ReferenceRecords();
    TColorAreaArray colors;
    for (int i = 0; i < FAreas->Count(); ++i) {
        const TIntMapChartArea *area = FAreas->Items(i);
        // QImage gives no defined pixel for a point outside the picture, so such an area adds no
        // colour.
        if (!work.rect().contains(area->X(), area->Y()))
            continue;
        // All template colours are gathered before any pixel changes. Recolouring inside the loop
        // could make a later area read a colour already replaced.
        AddColorArea(colors, work.pixel(area->X(), area->Y()),
                     AreaColor(AreaValue(area->Item(), coloring, records), coloring));
    }
    RecolorPicture(work, colors);
    // Must come before DrawLabels. The two images share their pixels until the painter writes to
    // work, which then detaches and leaves FColored without labels.
    FColored = work;
    FLabelFont = LabelFont(work);
    DrawLabels(work, FLabelFont, coloring, records);
    FPicture = work;
    update();
}

void TIntMapChart::SetTemplate(const QByteArray &value)
{
    // The bytes are kept even when they cannot be decoded; in that case FTemplatePicture is null
    // and the update shows the placeholder.
    FTemplate = value;
    FTemplateReported = false;
    ReadMapTemplate(FTemplate, FTemplatePicture);
    UpdateMapChart();
}

void TIntMapChart::SetTemplatePicture(const QImage &picture)
{
    QByteArray bytes;
    // A null picture leaves the bytes empty and so clears the template.
    if (!picture.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless, which matters because areas are found by exact pixel colour.
        picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    }
    SetTemplate(bytes);
}

void TIntMapChart::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    const QRectF area = QRectF(rect());
    // Opaque black is the one value that is not painted, so the background drawn by the base class
    // stays.
    if (FColor != 0xFF000000)
        painter.fillRect(area, QColor::fromRgba(FColor));
    if (FBorderWidth != 0) {
        QPen pen(QColor::fromRgba(FBorderColor), FBorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its line, so the rectangle moves in by half the width. A border of 4
        // is drawn 2 inside the edge and stays within the control.
        const double half = FBorderWidth / 2;
        painter.drawRect(area.adjusted(half, half, -half, -half));
    }
    DrawFittedImage(painter, area, FPicture);
}

// ---------------------------------------------------------------------------------------------
// Print, share and zoom

void TIntMapChart::DrawPage(QPainter &painter, bool printing, double pageHeight,
                            double pageWidth) const
{
    if (!FActive)
        return;
    const double line = PageLineHeight(painter);
    double left = 0;
    double y = 0;
    // Only print leaves a margin: 5 percent at the top in landscape, 5 percent at the left in
    // portrait. A landscape page 800 high starts at y = 40, a portrait page 600 wide at left = 30.
    if (printing) {
        if (FPrinterOrientation == poLandscape)
            y = 0.05 * pageHeight;
        else
            left = 0.05 * pageWidth;
    }
    const QString caption = FPrinterCaption.trimmed();
    if (!caption.isEmpty()) {
        // The font is put back after the caption, because the filter lines are spaced by the line
        // height measured with the original one.
        const QFont font = painter.font();
        QFont large = font;
        large.setPointSizeF(font.pointSizeF() * 1.5);
        painter.setFont(large);
        const double height = QFontMetricsF(large).height();
        DrawFittedText(painter, QRectF(left, y, pageWidth - left, height),
                       Qt::AlignHCenter | Qt::AlignTop, caption);
        y += height + line;
        painter.setFont(font);
    }
    QStringList filters;
    LoadFilterPrintTexts(const_cast<TIntMapChart *>(this), *FFilters, filters);
    // At most 20 filter lines are drawn, so a long list cannot use up the page. The picture takes
    // the height that remains.
    for (const QString &text : filters.mid(0, 20)) {
        DrawCachedText(painter, QRectF(left, y, pageWidth - left, line),
                       Qt::AlignLeft | Qt::AlignTop, text);
        y += line;
    }
    if (!filters.isEmpty())
        y += line;
    DrawFittedImage(painter, QRectF(left, y, pageWidth - left, pageHeight - y), FPicture);
}

QImage TIntMapChart::ShareImage() const
{
    const QSize page = FPrinterOrientation == poLandscape ? QSize(1100, 790) : QSize(790, 1100);
    QImage image(page, QImage::Format_ARGB32);
    // QImage is null when its memory cannot be allocated, and a painter could not work on it.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    DrawPage(painter, false, page.height(), page.width());
    // The painter has to let go of the image before the crop changes it.
    painter.end();
    CropBitmapBottom(image);
    return image;
}

bool TIntMapChart::Share(const QString &fileName) const
{
    return SharePictureObjectTo(
        FActive, [this] { return ShareImage(); }, fileName);
}

void TIntMapChart::ShareObject()
{
    SharePictureObject(
        FActive, [this] { return ShareImage(); }, FPrinterCaption);
}

void TIntMapChart::Print(bool dialog)
{
    if (DesktopMode && FActive)
        PrintOnOwn(FPrinterOrientation == poLandscape, dialog,
                   [this](TPrintJob &job) { PrintPages(job); });
}

void TIntMapChart::PrintPages(TPrintJob &job)
{
    // Tested here as well as in Print, since this method can be called with a job directly. The
    // callback receives height before width, the same order DrawPage takes.
    if (FActive)
        PrintPictureObjectPage(job, FPrinterOrientation == poLandscape,
                               [this](QPainter &painter, int height, int width) {
                                   DrawPage(painter, true, height, width);
                               });
}

void TIntMapChart::OpenZoom()
{
    IMapChartZoom *zoom = MapChartZoom();
    if (!zoom)
        return;
    if (DesktopMode) {
        zoom->ZoomMapChart(this);
        return;
    }
    // The phone page opens without waiting; the map takes no second tap meanwhile.
    const QPointer<TIntMapChart> self(this);
    setEnabled(false);
    zoom->ZoomMapChart(this);
    // The pointer turns null if the map is destroyed during the zoom call, and the map is then not
    // touched again.
    if (self)
        setEnabled(true);
}

void TIntMapChart::OpenEditor(bool dragDrop)
{
    if (!DesignMode)
        return;
    if (IMapChartEditors *editors = MapChartEditors())
        editors->OpenMapChartEditor(this, dragDrop);
}

// ---------------------------------------------------------------------------------------------
// Mouse and drops

void TIntMapChart::mousePressEvent(QMouseEvent *event)
{
    TControl::mousePressEvent(event);
    FPressed = true;
    if (DesktopMode)
        DesignMousePress(this, event);
}

void TIntMapChart::mouseReleaseEvent(QMouseEvent *event)
{
    TControl::mouseReleaseEvent(event);
    // A click needs a press on the map and a release within it, so dragging off before letting go
    // does not zoom.
    const bool click = FPressed && rect().contains(event->position().toPoint());
    // Cleared before OpenZoom, so one press cannot open the zoom twice.
    FPressed = false;
    if (click && !DesktopMode && FZoomOnClick)
        OpenZoom();
}

void TIntMapChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (DesktopMode)
        OpenEditor();
}

void TIntMapChart::resizeEvent(QResizeEvent *event)
{
    TControl::resizeEvent(event);
    DesignControlResize(this);
    // Shown smaller, the labels may need a larger font to stay readable.
    if (FLabels != mlNone && !FColored.isNull() && LabelFont(FColored) != FLabelFont)
        Relabel();
}

void TIntMapChart::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag enter event is also a drag move event in Qt, so both get the same answer.
    dragMoveEvent(event);
}

void TIntMapChart::dragMoveEvent(QDragMoveEvent *event)
{
    AnswerDrop(event, MapAcceptsDrop(ReadDragItem(event->mimeData())));
}

void TIntMapChart::dropEvent(QDropEvent *event)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    if (AnswerDrop(event, MapAcceptsDrop(item)))
        DropItem(item);
}

bool TIntMapChart::DropItem(const TDragItem &item)
{
    if (!MapAcceptsDrop(item))
        return false;
    // Lets the end of the method notice that the map was destroyed by one of the actions below;
    // the inspector is then left alone.
    const QPointer<TIntMapChart> self(this);
    if (item.Source == TDragItem::Control) {
        AddFilter(item.Dragged->objectName());
    } else if (item.Kind == DimensionKind) {
        // Compared without regard to case or outer spaces, so dropping the current dimension again
        // does not go through SetReference, which can deactivate the map.
        if (item.Name.trimmed().toUpper() != FReference.trimmed().toUpper()) {
            SetReference(item.Name);
            // A new reference changes what the worksheet stores like the table drops do.
            DesignAddModified();
        }
    } else if (item.Kind == NumberFieldKind) {
        // A dropped number field becomes a double value with a sum, the kind that BuildRequest
        // accepts.
        AddValue(fkDouble, fcSum, item.Name, QString());
    } else if (item.Kind == TableKind) {
        SetTableSubtable(item.Name, QString());
        DesignAddModified();
    } else if (item.Kind == SubtableKind) {
        // For a sub-table the parent name is the table and the item's own name the sub-table; a
        // table drop passes an empty sub-table instead.
        SetTableSubtable(item.ParentName, item.Name);
        DesignAddModified();
    } else if (item.Kind == TablecalculationKind) {
        SetTableTablecalculation(item.ParentName, item.Name);
        DesignAddModified();
    }
    if (!self)
        return true;
    if (IWorksheetEditors *editors = WorksheetEditors())
        editors->UpdateInspector();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Designer edits

TIntColorRange *TIntMapChart::AddRange()
{
    TIntColorRange *range = FColorRanges->Add();
    CheckConnect();
    DesignAddModified();
    return range;
}

void TIntMapChart::DeleteRange(int index)
{
    // An index outside the list is ignored, and the worksheet is not marked as modified.
    if (index < 0 || index >= FColorRanges->Count())
        return;
    FColorRanges->Delete(index);
    CheckConnect();
    DesignAddModified();
}

// ---------------------------------------------------------------------------------------------
// Direct values

void TIntMapChart::DirectFields(const TFieldKindArray &kinds, QStringList &list) const
{
    // The list is replaced, not extended. The reference comes first and the value items follow in
    // collection order, each only if its kind is asked for.
    list.clear();
    if (InFieldKinds(fkDimension, kinds))
        list.append(FReference);
    for (int i = 0; i < FValues->Count(); ++i) {
        const TIntValueItem *item = FValues->Items(i);
        if (InFieldKinds(item->Kind(), kinds))
            list.append(item->FieldCaption());
    }
}

TVariant TIntMapChart::DirectValue(TDirectKind kind, const QString &field,
                                   const QStringList &filters, bool useName) const
{
    // Failures come back as text in the value itself: "#Inactive" here, or "#FieldNotFound: Sales"
    // when the reply has no field Sales.
    if (!FActive)
        return TVariant(QStringLiteral("#Inactive"));
    const TCommandTable &table = FCommand.Table();
    int index = -1;
    // A count concerns no particular field, so its index stays -1 and the field name is not
    // checked.
    if (kind != dkCount) {
        index = table.FindFieldIndex(field);
        if (index < 0)
            return TVariant(u"#FieldNotFound: " + field);
    }
    // Stored links rely on the reference being filtered by the first line alone.
    TFieldFilterArray filterArray;
    // Column 0 is where BuildRequest puts the reference. Given two filter lines, the second has no
    // effect.
    if (!filters.isEmpty())
        filterArray.append({0, ValueOf(filters.first())});
    TVariant value;
    table.DirectValue(kind, index, filterArray, useName, value);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Setters

void TIntMapChart::SetColor(TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // The background is painted behind FPicture and is not part of it, so a repaint is enough and
    // nothing is recoloured.
    update();
}

void TIntMapChart::SetBorderColor(TAlphaColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void TIntMapChart::SetBorderWidth(double value)
{
    // Clamping comes before the comparison, so setting 25 while the width is already 10 causes no
    // repaint.
    value = Clamped(value, 0, 10);
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    update();
}

bool TIntMapChart::Margin() const
{
    return ControlMargin(this);
}

void TIntMapChart::SetMargin(bool value)
{
    SetControlMargin(this, value);
}

void TIntMapChart::SetReference(const QString &value)
{
    // The fetched records are keyed by the old reference, so a change deactivates the map instead
    // of recolouring it from them.
    if (AssignTrimmed(FReference, value))
        SetActive(false);
}

// The setters of one shape: store a changed value, then re-query or recolour.
#define KORVEL_MAP_SETTER(Name, Type, Field, After)                                                \
    void TIntMapChart::Set##Name(Type value)                                                       \
    {                                                                                              \
        if (value == Field)                                                                        \
            return;                                                                                \
        Field = value;                                                                             \
        After;                                                                                     \
    }

// The format is part of the DIMENSION line, so changing it needs a new query. The settings after
// it affect only the drawing and are applied to the records already fetched.
KORVEL_MAP_SETTER(ReferenceFormat, const QString &, FReferenceFormat, CheckConnect())
KORVEL_MAP_SETTER(Value, const QString &, FValue, UpdateMapChart())
KORVEL_MAP_SETTER(Labels, TMapChartLabel, FLabels, UpdateMapChart())
KORVEL_MAP_SETTER(LabelsBackground, bool, FLabelsBackground, UpdateMapChart())
KORVEL_MAP_SETTER(EmptyColor, TAlphaColor, FEmptyColor, UpdateMapChart())
KORVEL_MAP_SETTER(DefaultColor, TAlphaColor, FDefaultColor, UpdateMapChart())
KORVEL_MAP_SETTER(GreaterColor, TAlphaColor, FGreaterColor, UpdateMapChart())
KORVEL_MAP_SETTER(GreaterValue, double, FGreaterValue, UpdateMapChart())
KORVEL_MAP_SETTER(LessColor, TAlphaColor, FLessColor, UpdateMapChart())
KORVEL_MAP_SETTER(LessValue, double, FLessValue, UpdateMapChart())

#undef KORVEL_MAP_SETTER
