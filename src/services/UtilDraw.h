#pragma once

#include "CellDrawing.h"
#include "UtilCommand.h"
#include "UtilTypes.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QColor;
class QFont;
class QPainter;
class TIntGridSpark;
class TVariant;

// Small graphics that grids, key-figure values, charts and pickers draw into cells and
// pictures. The shapes are filled with the painter's brush, which the caller sets; none of these
// routines knows the object that calls it.

// The Qt alignment of a horizontal or vertical text alignment.
Qt::Alignment HorzAlignment(TTextAlign align);
Qt::Alignment VertAlignment(TTextAlign align);

// Alpha kept, red, green and blue each replaced by 255 minus its value.
TAlphaColor InvertColor(TAlphaColor color);

// Colours on a cell's own background (a selected row, a group row's dark band): a colour that
// would not read there (contrast ratio below 4.5) is lightened or darkened, whichever reads
// better, as far as needed; one that reads is kept.
double ContrastRatio(const QColor &a, const QColor &b);
TAlphaColor ReadableColor(TAlphaColor color, const QColor &background);
// A ground (a selected row's colour from the desktop's theme) darkened under light text or
// lightened under dark text, as far as the text needs to keep that contrast; kept where it does.
QColor ReadableGround(const QColor &ground, const QColor &text);
// Whether small shapes in their own colours (a cell's small chart) need a light ground of their
// own on this background, and that ground, inset from the cell.
bool IsDarkBackground(const QColor &background);
void DrawLightCellGround(QPainter &painter, const QRectF &rect);

// Whether one of the eight points of the rectangle's outline (corners and edge middles, from the
// top-left corner clockwise) lies in the region (left <= x < right, top <= y < bottom).
bool RectPointsInside(const QRectF &region, const QRectF &rect);

// A grid header cell: light grey, the text (wrapped only in the phone layout) and, for a sort
// order, a grey triangle at the right pointing up (ascending) or down (descending).
void DrawHeaderCell(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                    TTextAlign horzAlign, TSortOrder sortOrder, TAlphaColor fontColor);

// A line one pixel wide, as setPen(color) and drawLine(from, to) draw it, leaving the painter's
// pen as it was. A grid draws hundreds of these per paint: where the line runs along whole pixels
// on a raster painter without antialiasing or a transformation beyond whole-pixel moves, it is
// filled as a rectangle (the same pixels, without stroking it pixel by pixel).
void DrawGridLine(QPainter &painter, const QPointF &from, const QPointF &to, const QColor &color);

// 16 + 8 per step (as16 .. as64); any other value gives 32.
int ArrowSizePixels(TArrowSize size);

// The arrow (arNone: the whole square) in the largest square centred in the rectangle.
void DrawArrowShape(QPainter &painter, const QRectF &rect, TArrow arrow);
// The circle inscribed in the largest square centred in the rectangle.
void DrawCircleShape(QPainter &painter, const QRectF &rect);

// Percentage bars of a value (-100..100 from the centre, or 0..100 from the left); an empty
// value or 0 draws nothing.
void DrawPercentBar(QPainter &painter, const QRectF &rect, const TVariant &value);
void DrawPercentPointBar(QPainter &painter, const QRectF &rect, const TVariant &value);
void DrawPercentPositiveBar(QPainter &painter, const QRectF &rect, const TVariant &value);
void DrawPercentPositivePoint(QPainter &painter, const QRectF &rect, const TVariant &value);

// A small bar (clSparkBars) or line (clSparkLines) chart of the spark's values in the cell,
// with a zero line when a value lies below 0. Nothing for fewer than two values.
void DrawSparkCell(const TIntGridSpark &spark, TColumnLayout layout, QPainter &painter,
                   const QRectF &rect);

// An 8 x 8 fill pattern (white with black lines, or black with white lines for the dark ones);
// transparent for ptNone.
QImage CreatePatternBitmap(TPattern pattern);

// The placeholder of a picture without content: a 64 x 64 transparent square with a grey cross.
void DrawEmptyImage(QImage &image);

// The picture scaled to fit the rectangle, keeping its aspect ratio, centred both ways; nothing
// for an empty picture or rectangle.
void DrawFittedImage(QPainter &painter, const QRectF &rect, const QImage &picture);

// Every pixel that is not 0: white becomes transparent (with the first flag), otherwise an even
// colour value loses 1 (with the second flag), so that no pixel reads as white or transparent.
void PrepareTemplateBitmap(QImage &image, bool whiteToTransparent, bool makeOdd);

// Cuts the rows at the bottom whose pixels are all transparent or white.
void CropBitmapBottom(QImage &image);
