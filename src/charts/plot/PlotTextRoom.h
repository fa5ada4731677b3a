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

// How a category axis writes its texts: turned by the angle (degrees, clockwise, as the library
// turns texts), every Step-th shown counting from the first, and the texts themselves (kept
// distinct; one left out is blank).
struct TCategoryLayout
{
    int Angle = 0;
    qsizetype Step = 1;
    QStringList Texts;
};

// The texts of a category axis in their room, as charting programs write them. Slot is each
// category's share of the axis's length, across the chart's extent across the axis. Texts that do
// not fit level along a flat axis (angle 0) are turned upright; where a line does not fit a
// category's slot, only every so many texts show, so that none stands on another. A text that
// runs across the axis may take a third of the chart's extent across it. A text too long for its
// room is cut with "…" while a few letters remain, else left out; a number is never cut.
TCategoryLayout CategoryLayout(const QStringList &texts, const QFont &font, bool upright, int angle,
                               double slot, double across);

// The point the length away from the origin in the direction of the angle (degrees clockwise from
// twelve o'clock, as the library measures a pie).
QPointF AlongAngle(double angle, double length);

// Where the library draws a slice's caption of the size: at the end of an arm of the length
// beyond the slice's middle (outside), or halfway along the slice's middle, level or turned along
// it (inside); the box that holds it.
QRectF SliceCaptionBox(QPieSlice::LabelPosition position, double middle, const QPointF &centre,
                       double radius, double arm, const QSizeF &size);
