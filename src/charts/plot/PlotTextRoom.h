#pragma once

#include <QList>
#include <QPieSlice>
#include <QRectF>
#include <QStringList>

class QFont;

// Which texts of a chart keep their place when texts would stand on each other.

// A text that wants a place: where it would be drawn and the value it tells.
struct TPlacedText
{
    QRectF Box;
    double Value = 0;
};

// Whether each text is drawn: the texts in falling order of their values take their places while
// these meet neither a place already taken nor one of the fixed ones (axis texts), so that of
// two texts on each other the larger value's stays.
QList<bool> TextsKeptApart(const QList<TPlacedText> &texts, const QList<QRectF> &fixed);

// The texts with invisible zero-width spaces appended to repeated ones: the library's category
// axis merges equal names, which would misalign every later point.
QStringList DistinctTexts(const QStringList &texts);

// The texts of a category axis, each whole where it fits its room (the length it may take along
// its own direction) and cut with "…" where it does not; kept distinct.
QStringList CategoryTexts(const QStringList &texts, const QFont &font, double room);

// The room of a category axis's texts turned by the angle (degrees, clockwise) on an upright or
// flat axis: a text that runs along the axis has its category's slot, one that stands across it
// a third of the chart's extent across the axis, so that the plot keeps the rest.
double CategoryTextRoom(bool upright, int angle, double slot, double across);

// The point the length away from the origin in the direction of the angle (degrees clockwise from
// twelve o'clock, as the library measures a pie).
QPointF AlongAngle(double angle, double length);

// Where the library draws a slice's caption of the size: at the end of an arm of the length
// beyond the slice's middle (outside), or halfway along the slice's middle, level or turned along
// it (inside); the box that holds it.
QRectF SliceCaptionBox(QPieSlice::LabelPosition position, double middle, const QPointF &centre,
                       double radius, double arm, const QSizeF &size);
