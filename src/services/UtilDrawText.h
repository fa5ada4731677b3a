#pragma once

#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;
class QTextOption;

// Cell and header texts drawn exactly as QPainter::drawText draws them, from a bounded cache of
// laid-out texts: a grid repaints the same texts in the same cell sizes over and over (every
// scroll, every newly opened worksheet showing the same captions and values), and Qt shapes and
// lays out each text anew on every call, which costs more than drawing its glyphs.
//
// The key is what changes the layout: the painter's font and the resolution of its device, the
// text, the flags or option, the painter's layout direction and the size of the rectangle. What
// the cache does not model (mnemonics, tabs, justification, decorated fonts, right-to-left texts
// with spaces, painters that are not raster painters on the GUI thread) goes through
// QPainter::drawText itself. The cache is emptied when the font database changes.

// As QPainter::drawText(rect, flags, text).
void DrawCachedText(QPainter &painter, const QRectF &rect, int flags, const QString &text);

// As QPainter::drawText(rect, text, option).
void DrawCachedText(QPainter &painter, const QRectF &rect, const QString &text,
                    const QTextOption &option);

// Forgets every laid-out text (the first drawing of each text pays the layout again).
void ClearTextLayoutCache();

// The number of laid-out texts kept.
int TextLayoutCacheCount();

// Texts in too little room. A number cut where it meets the edge of its room reads as another,
// believable number (a right-aligned "13,814,400" cut at the left reads "3,814,400"), so every
// object draws its cell, value, caption and axis texts through these, on screen, in print and in
// shared pictures: a text is drawn whole, or cut at its end and ending in the mark, and a number
// too narrow to keep even one digit beside the mark is drawn as '#' fill, as spreadsheets do.

// What a cut text ends with.
inline constexpr char16_t CutMark = u'\u2026';

// Whether the text reads as a number: a digit, and besides digits only signs, group and decimal
// separators, spaces, percent, exponent and currency symbols.
bool IsNumberText(const QString &text);

// The line as drawn in the width: whole where it fits; otherwise its start and the mark (a
// number keeps its sign and leading digits), or for a number without room for a digit beside the
// mark, '#' as often as it fits (once at least).
QString FitLine(const QFontMetricsF &metrics, const QString &line, double width);

// Every line of the text (split at line breaks) fitted to the width; with wrap, only the words
// wider than the width are fitted, the rest is left to wrap.
QString FitText(const QFontMetricsF &metrics, const QString &text, double width, bool wrap);

// As DrawCachedText, the text fitted to the rectangle's width first (wrapped as the flags say).
void DrawFittedText(QPainter &painter, const QRectF &rect, int flags, const QString &text);
