#pragma once

#include <QRectF>
#include <QString>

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
