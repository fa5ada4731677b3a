/*
 * Paints headers, grid lines, arrows, percentage bars and small charts into cells, works out
 * readable colours, and makes or adjusts small images. The percentage routines share one path: the
 * value is checked first, turned into a clamped length, and then filled through a helper that
 * drops empty areas. Arrows, circles and percentage bars depend on the brush set on the painter
 * beforehand, whereas headers, charts and grid lines bring their own colours and put back the
 * painter state they change. The colour routines rest on one luminance formula and mix in small
 * steps until the contrast suffices. The image routines work directly on 32-bit pixels, so they
 * convert other formats first.
 */
#include "UtilDraw.h"

#include "IntGridSpark.h"
#include "UtilDrawText.h"
#include "UtilGlobals.h"
#include "UtilVariant.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr TAlphaColor HeaderFill = 0xFFD3D3D3;
constexpr TAlphaColor Grey = 0xFF808080;

QColor Argb(TAlphaColor color)
{
    // The QColor constructor that takes a QRgb ignores the alpha byte; fromRgba keeps it.
    return QColor::fromRgba(color);
}

// The largest square centred in the rectangle.
QRectF CentredSquare(const QRectF &rect)
{
    // A 30 x 20 rectangle at the origin gives side 20 with its top-left corner at (5, 0).
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

// Filling a path leaves the painter's pen out of it, so a caller's pen never adds an outline as
// drawPolygon would.
void FillPolygon(QPainter &painter, const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    painter.fillPath(path, painter.brush());
}

void FillRect(QPainter &painter, double left, double top, double right, double bottom)
{
    // Bars of length zero end here, so callers need not test for them; a reversed rectangle is
    // dropped too.
    if (right <= left || bottom <= top)
        return;
    painter.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)), painter.brush());
}

// The value as a number; nothing for an empty value or 0.
std::optional<double> PercentValue(const TVariant &value)
{
    if (value.IsEmpty())
        return std::nullopt;
    const double v = value.ToDouble();
    // A NaN compares false with both limits and would pass through the later clamping into the
    // coordinates.
    if (v == 0 || std::isnan(v))
        return std::nullopt;
    return v;
}

// Span of a centred bar: [from, to] for the clamped value.
struct TSpan
{
    // From is never greater than To, also for negative values, because FillRect skips reversed
    // spans.
    double From;
    double To;
};

TSpan CentredSpan(const QRectF &rect, double v)
{
    // Half the width to the nearest whole number, an exact half to the even neighbour.
    const double half = std::nearbyint(rect.width() / 2);
    // The centre is a whole number of units from the left edge, so both halves have the same
    // length even where the width is odd. Width 101 gives half 50, and -40 then spans left + 30 to
    // left + 50. A full bar may therefore end one unit before the right edge (width 101), or one
    // past it (width 103, half 52).
    const double centre = rect.left() + half;
    v = std::clamp(v, -100.0, 100.0);
    const double length = half * std::abs(v) / 100;
    return v < 0 ? TSpan{centre - length, centre} : TSpan{centre, centre + length};
}

double PositiveLength(const QRectF &rect, double v)
{
    // Negative values clamp to 0 and so give no length; 25 in a width of 200 gives 50.
    return rect.width() * std::clamp(v, 0.0, 100.0) / 100;
}

// The middle fifth of the cell's height.
struct TBand
{
    double Top;
    double Bottom;
    double Point; // side of the square point
};

TBand MiddleBand(const QRectF &rect)
{
    // Height 20 gives an inset of 8, a band from 8 to 12 and a point with side 12, which is three
    // fifths of the cell's height.
    const double inset = rect.height() * 0.4;
    const double top = rect.top() + inset;
    const double bottom = rect.bottom() - inset;
    return {top, bottom, (bottom - top) * 3};
}

void FillPoint(QPainter &painter, const TBand &band, double left)
{
    // The point is three times as high as the band, so it is centred on the band's middle and
    // sticks out equally above and below.
    const double middle = (band.Top + band.Bottom) / 2;
    FillRect(painter, left, middle - band.Point / 2, left + band.Point, middle + band.Point / 2);
}

// The height of a value above (positive) or below (negative) the zero line.
double SparkHeight(double v, double lo, double hi, double above, double below)
{
    // Expects lo <= 0 <= hi. The tests for 0 prevent a division by zero when no value lies on that
    // side. With lo = -10 and below = 20, the value -5 gives -10, that is 10 units under the zero
    // line.
    if (v >= 0)
        return hi == 0 ? 0 : v * above / hi;
    return lo == 0 ? 0 : -(v * below / lo);
}

} // namespace

Qt::Alignment HorzAlignment(TTextAlign align)
{
    switch (align) {
    case CellDrawingEnums::Center:
        return Qt::AlignHCenter;
    case CellDrawingEnums::Leading:
        return Qt::AlignLeft;
    case CellDrawingEnums::Trailing:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the three enumerators; the vertical counterpart falls back
    // to the centre instead.
    return Qt::AlignLeft;
}

Qt::Alignment VertAlignment(TTextAlign align)
{
    switch (align) {
    case CellDrawingEnums::Center:
        return Qt::AlignVCenter;
    case CellDrawingEnums::Leading:
        return Qt::AlignTop;
    case CellDrawingEnums::Trailing:
        return Qt::AlignBottom;
    }
    return Qt::AlignVCenter;
}

TAlphaColor InvertColor(TAlphaColor color)
{
    // 0x80FF0010 becomes 0x8000FFEF: the first mask keeps the alpha byte, the second limits the
    // inversion to the colour bytes.
    return (color & 0xFF000000u) | (~color & 0x00FFFFFFu);
}

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before weighting; alpha plays no part.
double Luminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Linear mix with t from 0 (from) to 1 (to). The alpha stays that of the first colour, so a
// translucent colour remains as translucent as it was.
QColor Mixed(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF()));
}

// The contrast normal-sized text needs to be read by most people (WCAG level AA); black or white
// reaches it on every background.
constexpr double ReadableContrast = 4.5;

// The colour mixed toward white or black, whichever stands further from the other colour, in the
// number of steps, until the two keep the readable contrast; the colour where they do.
QColor MixedUntilReadable(const QColor &color, const QColor &other, int steps)
{
    if (ContrastRatio(color, other) >= ReadableContrast)
        return color;
    // The direction depends only on the other colour, not on which side of it the colour starts. A
    // colour slightly lighter than its background may thus be darkened past it.
    const QColor toward =
        ContrastRatio(Qt::white, other) >= ContrastRatio(Qt::black, other) ? Qt::white : Qt::black;
    QColor result = color;
    // Each step mixes from the original colour, not from the last result, so the steps are even:
    // step 3 of 10 is 30 percent. The last step has t = 1 and yields pure white or black, which
    // bounds the search.
    for (int step = 1; step <= steps && ContrastRatio(result, other) < ReadableContrast; ++step)
        result = Mixed(color, toward, double(step) / steps);
    return result;
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The order of the arguments does not matter. The 0.05 keeps the divisor above zero; black and
    // white give 1.05 / 0.05 = 21, the highest ratio, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TAlphaColor ReadableColor(TAlphaColor color, const QColor &background)
{
    // Alpha survives the mixing but is not counted in the contrast, so a translucent colour is
    // judged as if it were opaque.
    return MixedUntilReadable(QColor::fromRgba(color), background, 10).rgba();
}

QColor ReadableGround(const QColor &ground, const QColor &text)
{
    // Finer steps: the whole row changes, and should change no more than it must.
    return MixedUntilReadable(ground, text, 20);
}

bool IsDarkBackground(const QColor &background)
{
    // Luminance is linear in light, not in the channel values: the middle grey 0x808080 has about
    // 0.22 and already counts as dark.
    return Luminance(background) < 0.4;
}

void DrawLightCellGround(QPainter &painter, const QRectF &rect)
{
    // The inset of one unit leaves a rim of the cell's own background visible.
    painter.fillRect(rect.adjusted(1, 1, -1, -1), QColor(0xFA, 0xFA, 0xFA));
}

bool RectPointsInside(const QRectF &region, const QRectF &rect)
{
    // Only the eight points are tested, not the overlap of the areas. With a region from 0 to 10
    // both ways, a rectangle from -20 to 60 covers it completely and still gives false.
    const auto inside = [&region](double x, double y) {
        return region.left() <= x && x < region.right() && region.top() <= y && y < region.bottom();
    };
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const double mx = (l + r) / 2, my = (t + b) / 2;
    return inside(l, t) || inside(mx, t) || inside(r, t) || inside(r, my) || inside(r, b) ||
           inside(mx, b) || inside(l, b) || inside(l, my);
}

void DrawHeaderCell(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                    TTextAlign horzAlign, TSortOrder sortOrder, TAlphaColor fontColor)
{
    // Covers the font, pen and brush set below, so the caller's painter comes back unchanged.
    painter.save();
    painter.fillRect(rect, Argb(HeaderFill));
    QRectF box = rect.adjusted(4, 0, -4, 0);
    // Keeps the text clear of the triangle, and must come before the text is fitted to the box. At
    // height 24 the text ends 16 units before the right edge, and the triangle takes the stretch
    // from 12 to 4 units before it.
    if (sortOrder != soNone)
        box.setRight(box.right() - rect.height() / 2);
    painter.setFont(font);
    painter.setPen(Argb(fontColor));
    QTextOption option(HorzAlignment(horzAlign) | Qt::AlignVCenter);
    // Must agree with the wrap argument given to FitText below: without wrapping each line is
    // shortened as a whole, with wrapping each word on its own.
    option.setWrapMode(DesktopMode ? QTextOption::NoWrap : QTextOption::WordWrap);
    // A second save just for the clip: the triangle lies outside the text box and would be cut
    // away if the clip stayed.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    // A header too narrow for its text ends in the cut mark, as the cells below it do.
    DrawCachedText(
        painter, box,
        FitText(QFontMetricsF(painter.font(), painter.device()), text, box.width(), !DesktopMode),
        option);
    painter.restore();
    if (sortOrder == soAsc || sortOrder == soDesc) {
        const double side = rect.height() / 3;
        const double right = rect.right() - 4;
        const QRectF square(right - side, rect.center().y() - side / 2, side, side);
        const double mid = square.center().x();
        painter.setBrush(Argb(Grey));
        if (sortOrder == soAsc)
            FillPolygon(painter, QPolygonF{square.bottomLeft(), square.bottomRight(),
                                           QPointF(mid, square.top())});
        else
            FillPolygon(painter, QPolygonF{square.topLeft(), square.topRight(),
                                           QPointF(mid, square.bottom())});
    }
    painter.restore();
}

namespace {

bool Whole(double value)
{
    // The limit keeps the later conversions to int in range and also rejects infinities; a NaN
    // fails the first comparison.
    return value == std::floor(value) && std::abs(value) < 1e9;
}

// The rectangle of pixels the line covers, where filling it gives the stroked line's pixels.
std::optional<QRect> GridLinePixels(const QPainter &painter, const QPointF &from, const QPointF &to)
{
    if (from.x() != to.x() && from.y() != to.y())
        return std::nullopt; // slanted
    // A line without length and fractional coordinates are left to the normal stroking.
    if (from == to || !Whole(from.x()) || !Whole(from.y()) || !Whole(to.x()) || !Whole(to.y()))
        return std::nullopt;
    const QTransform &device = painter.deviceTransform();
    // QTransform's types rise from none through translation to scaling and beyond, so this rejects
    // everything more than a move. The move itself must be whole too, or the filled rectangle
    // would fall between pixels.
    if (device.type() > QTransform::TxTranslate || !Whole(device.dx()) || !Whole(device.dy()))
        return std::nullopt;
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster ||
        painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const int left = int(std::min(from.x(), to.x()));
    const int top = int(std::min(from.y(), to.y()));
    const int right = int(std::max(from.x(), to.x()));
    const int bottom = int(std::max(from.y(), to.y()));
    // A QRect built from two corner points includes both of them. A line from (2, 5) to (9, 5)
    // covers columns 2 to 9, so 8 x 1 pixels with the end pixel, whichever end it was drawn from.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void DrawGridLine(QPainter &painter, const QPointF &from, const QPointF &to, const QColor &color)
{
    if (const std::optional<QRect> pixels = GridLinePixels(painter, from, to)) {
        painter.fillRect(*pixels, color);
        return;
    }
    // Only the pen is changed on this path, so it alone is kept and put back, without a full save
    // and restore.
    const QPen pen = painter.pen();
    painter.setPen(color);
    painter.drawLine(from, to);
    painter.setPen(pen);
}

int ArrowSizePixels(TArrowSize size)
{
    if (size < as16 || size > as64)
        return 32;
    // Relies on the enumerators counting up by one from as16 = 0; the third one, for example,
    // gives 16 + 8 * 2 = 32.
    return 16 + 8 * static_cast<int>(size);
}

void DrawArrowShape(QPainter &painter, const QRectF &rect, TArrow arrow)
{
    // Working in a square keeps the arrow's proportions in a wide or tall rectangle.
    const QRectF s = CentredSquare(rect);
    const QPointF c = s.center();
    switch (arrow) {
    case arUp:
        FillPolygon(painter, QPolygonF{s.bottomLeft(), s.bottomRight(), QPointF(c.x(), s.top())});
        break;
    case arDown:
        FillPolygon(painter, QPolygonF{s.topLeft(), s.topRight(), QPointF(c.x(), s.bottom())});
        break;
    case arLeft:
        FillPolygon(painter, QPolygonF{s.topRight(), s.bottomRight(), QPointF(s.left(), c.y())});
        break;
    case arRight:
        FillPolygon(painter, QPolygonF{s.topLeft(), s.bottomLeft(), QPointF(s.right(), c.y())});
        break;
    default:
        painter.fillRect(s, painter.brush());
        break;
    }
}

void DrawCircleShape(QPainter &painter, const QRectF &rect)
{
    QPainterPath path;
    path.addEllipse(CentredSquare(rect));
    painter.fillPath(path, painter.brush());
}

void DrawPercentBar(QPainter &painter, const QRectF &rect, const TVariant &value)
{
    const std::optional<double> v = PercentValue(value);
    if (!v)
        return;
    const TSpan span = CentredSpan(rect, *v);
    FillRect(painter, span.From, rect.top(), span.To, rect.bottom());
}

void DrawPercentPointBar(QPainter &painter, const QRectF &rect, const TVariant &value)
{
    const std::optional<double> v = PercentValue(value);
    if (!v)
        return;
    const TSpan span = CentredSpan(rect, *v);
    const TBand band = MiddleBand(rect);
    FillRect(painter, span.From, band.Top, span.To, band.Bottom);
    // The point sits at the outer end of the bar and extends back toward the centre. For a small
    // value it is longer than the bar and crosses the centre: at height 20, a bar of length 5 to
    // the right gets a point from centre - 7 to centre + 5.
    FillPoint(painter, band, *v < 0 ? span.From : span.To - band.Point);
}

void DrawPercentPositiveBar(QPainter &painter, const QRectF &rect, const TVariant &value)
{
    const std::optional<double> v = PercentValue(value);
    if (!v)
        return;
    // A negative value has length 0 here, so FillRect paints nothing.
    FillRect(painter, rect.left(), rect.top(), rect.left() + PositiveLength(rect, *v),
             rect.bottom());
}

void DrawPercentPositivePoint(QPainter &painter, const QRectF &rect, const TVariant &value)
{
    const std::optional<double> v = PercentValue(value);
    if (!v)
        return;
    const double end = rect.left() + PositiveLength(rect, *v);
    const TBand band = MiddleBand(rect);
    FillRect(painter, rect.left(), band.Top, end, band.Bottom);
    // The point ends where the bar ends, but never starts left of the cell. A short bar, or a
    // negative value with no bar at all, therefore shows it at the left edge.
    FillPoint(painter, band, std::max(rect.left(), end - band.Point));
}

void DrawSparkCell(const TIntGridSpark &spark, TColumnLayout layout, QPainter &painter,
                   const QRectF &rect)
{
    const int count = spark.Count();
    // Two values are the minimum because the line chart divides the width by count - 1.
    if (spark.Empty() || count < 2 || rect.height() <= 0 || rect.width() <= 0)
        return;
    // Zero is always part of the scale, so bars start from a true zero line even when the values
    // all lie on one side of it.
    const double lo = std::min(spark.Min(), 0.0);
    const double hi = std::max(spark.Max(), 0.0);
    const double h = rect.height();
    const double w = rect.width();
    // The height is shared out in proportion to the ranges under and over zero. Values from -10 to
    // 30 in height 40 give below = 10 and above = 30. When both limits are 0, the zero line is the
    // bottom edge.
    const double below = hi != lo ? h * std::abs(lo) / (hi - lo) : 0;
    const double y0 = rect.bottom() - below;
    const double above = h - below;
    const auto height = [&](int i) {
        return SparkHeight(spark.GetItem(i).Double, lo, hi, above, below);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, layout == clSparkLines);
    if (layout == clSparkBars) {
        // Bars take 60 percent of the width; the rest is split into count + 1 gaps, one at each
        // end included. Width 100 with 4 values gives bars of 15 and gaps of 8, starting at 8, 31,
        // 54 and 77.
        const double barWidth = w * 0.6 / count;
        const double gap = w * 0.4 / (count + 1);
        for (int i = 0; i < count; ++i) {
            const double left = rect.left() + gap * (i + 1) + barWidth * i;
            const double top = y0 - height(i);
            // For a negative value top lies under the zero line, so the two are ordered to keep
            // the rectangle's height positive.
            painter.fillRect(QRectF(QPointF(left, std::min(top, y0)),
                                    QPointF(left + barWidth, std::max(top, y0))),
                             Argb(spark.GetItem(i).Color));
        }
    } else if (layout == clSparkLines) {
        const double step = w / (count - 1);
        QPointF last(rect.left(), y0 - height(0));
        for (int i = 1; i < count; ++i) {
            const QPointF point(rect.left() + step * i, y0 - height(i));
            // A segment takes the colour of the value it leads to, so the first value's colour
            // does not show in a line chart.
            painter.setPen(QPen(Argb(spark.GetItem(i).Color), 2));
            painter.drawLine(last, point);
            last = point;
        }
    }
    // Drawn last so that it stays visible over the bars or lines, and without antialiasing so that
    // it stays sharp.
    if (spark.Min() < 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Argb(spark.Color()), 1));
        painter.drawLine(QPointF(rect.left(), y0), QPointF(rect.right(), y0));
    }
    painter.restore();
}

QImage CreatePatternBitmap(TPattern pattern)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    // A QImage created by size has uninitialised pixels, so it must be filled before anything
    // else, ptNone included.
    image.fill(Qt::transparent);
    if (pattern == ptNone)
        return image;
    const bool dark = pattern == ptCrossDark || pattern == ptBDiagonalDark ||
                      pattern == ptFDiagonalDark || pattern == ptDiagonalCrossDark ||
                      pattern == ptHorizontalDark || pattern == ptVerticalDark ||
                      pattern == ptFilled;
    image.fill(dark ? Qt::black : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? Qt::white : Qt::black, dark ? 1.0 : 0.5));
    const QLineF vertical(4, 0, 4, 8), horizontal(0, 4, 8, 4);
    const QLineF backward(8, 0, 0, 8), forward(0, 0, 8, 8);
    switch (pattern) {
    case ptCross:
    case ptCrossDark:
        painter.drawLine(vertical);
        painter.drawLine(horizontal);
        break;
    case ptBDiagonal:
    case ptBDiagonalDark:
        painter.drawLine(backward);
        break;
    case ptFDiagonal:
    case ptFDiagonalDark:
        painter.drawLine(forward);
        break;
    case ptDiagonalCross:
    case ptDiagonalCrossDark:
        painter.drawLine(backward);
        painter.drawLine(forward);
        break;
    case ptHorizontal:
    case ptHorizontalDark:
        painter.drawLine(horizontal);
        break;
    case ptVertical:
    case ptVerticalDark:
        painter.drawLine(vertical);
        break;
    // A pattern without lines keeps its plain ground, which is black for ptFilled.
    default:
        break;
    }
    return image;
}

void DrawEmptyImage(QImage &image)
{
    // Replaces whatever image was passed in, its size and format included.
    image = QImage(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With flat caps the 16 wide strokes stop at their end points, and their corners stay about 6
    // units inside the picture.
    painter.setPen(QPen(Argb(Grey), 16, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(12, 12), QPointF(52, 52));
    painter.drawLine(QPointF(52, 12), QPointF(12, 52));
}

void DrawFittedImage(QPainter &painter, const QRectF &rect, const QImage &picture)
{
    if (picture.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // A 200 x 100 picture in a 50 x 50 rectangle becomes 50 x 25 and is placed 12.5 below the top.
    // Smaller pictures are enlarged in the same way.
    const QSizeF fitted = QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.left() + (rect.width() - fitted.width()) / 2,
                        rect.top() + (rect.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.restore();
}

void PrepareTemplateBitmap(QImage &image, bool whiteToTransparent, bool makeOdd)
{
    if (image.isNull())
        return;
    // The loop reads each pixel as one 32-bit value with plain, not premultiplied, alpha; other
    // formats would be misread.
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = line[x];
            // Transparent pixels must stay 0: subtracting 1 from this even value would wrap round
            // to opaque white.
            if (color == 0)
                continue;
            // Only fully opaque, pure white matches; a near-white pixel or a translucent white one
            // is kept.
            if (whiteToTransparent && color == 0xFFFFFFFFu)
                line[x] = 0;
            else if (makeOdd && color % 2 == 0)
                line[x] = color - 1;
        }
    }
}

void CropBitmapBottom(QImage &image)
{
    if (image.isNull())
        return;
    // Both 32-bit formats can be scanned as QRgb values as they are; anything else is converted
    // first.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32);
    // Without an alpha channel a pixel of 0 cannot mean transparent, so in RGB32 it counts as
    // content.
    const bool opaque = image.format() == QImage::Format_RGB32;
    int rows = image.height();
    while (rows > 0) {
        // Scans upward from the last row and stops at the first one with content, so blank rows
        // higher up are kept. The const access avoids detaching a shared image just to read it.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(rows - 1));
        const bool empty = std::all_of(line, line + image.width(), [opaque](QRgb color) {
            return (!opaque && color == 0) || color == 0xFFFFFFFFu;
        });
        if (!empty)
            break;
        --rows;
    }
    // An image without blank rows at the bottom is not copied. If every row is blank, rows is 0
    // and the result is a null image, which callers must expect.
    if (rows < image.height())
        image = image.copy(0, 0, image.width(), rows);
}
