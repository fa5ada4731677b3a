#pragma once

#include <QList>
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

// The texts of a flat category axis, each whole where it fits its slot (the width a category
// has) and cut with "…" where it does not; kept distinct.
QStringList CategoryTexts(const QStringList &texts, const QFont &font, double slot);
