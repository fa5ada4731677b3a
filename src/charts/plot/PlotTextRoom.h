#pragma once

#include <QList>
#include <QRectF>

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
