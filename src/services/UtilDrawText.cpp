#include "UtilDrawText.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

// The layout below follows, step for step, what QPainter::drawText does with a rectangle (Qt's
// qt_format_text), so that a text drawn from the cache gives the same pixels: the same text
// engine options, the same line positions on whole pixels, the same offsets for the alignment,
// the same clip when the text overflows, and QTextLine::draw for the glyphs.

namespace {

// Bytes kept at most: a short cell text with its shaped glyphs takes about 1-2 KiB.
constexpr qsizetype MaxCacheBytes = 4 * 1024 * 1024;

// Flags whose handling needs more than the public text layout offers.
constexpr int UnsupportedFlags = Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextDontPrint |
                                 Qt::TextJustificationForced | Qt::TextLongestVariant;

struct TTextKey
{
    QFont Font;
    QString Text;
    int Flags = 0;
    bool HasOption = false;
    int OptionAlignment = 0;
    int OptionWrap = 0;
    int OptionFlags = 0;
    int OptionDirection = 0;
    bool OptionDesign = false;
    int PainterDirection = 0;
    int DpiX = 0;
    int DpiY = 0;
    double Width = 0;
    double Height = 0;

    bool operator==(const TTextKey &other) const
    {
        return Flags == other.Flags && Width == other.Width && Height == other.Height &&
               DpiX == other.DpiX && DpiY == other.DpiY &&
               PainterDirection == other.PainterDirection && HasOption == other.HasOption &&
               OptionAlignment == other.OptionAlignment && OptionWrap == other.OptionWrap &&
               OptionFlags == other.OptionFlags && OptionDirection == other.OptionDirection &&
               OptionDesign == other.OptionDesign && Text == other.Text && Font == other.Font;
    }
};

size_t qHash(const TTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, key.Font, key.Flags, key.Width, key.Height, key.DpiY,
                      key.OptionAlignment, key.PainterDirection);
}

// A text laid out for one rectangle size, with the offsets QPainter::drawText would use.
struct TLaidOutText
{
    TLaidOutText(const QString &text, const QFont &font)
        : Layout(text, font)
    {
    }

    QTextLayout Layout;
    double Width = 0;
    double Height = 0;
    double BoundsX = 0; // left of the text's bounds from the rectangle's left
    double Top = 0;     // from the rectangle's top
    QList<double> LineX;
    bool Clip = true;
};

struct TTextCache
{
    QCache<TTextKey, TLaidOutText> Entries{MaxCacheBytes};
    bool CleanupAdded = false;
    QMetaObject::Connection FontsChanged;
};

TTextCache &Cache()
{
    static TTextCache cache;
    return cache;
}

void ClearAtExit()
{
    ClearTextLayoutCache();
    TTextCache &cache = Cache();
    QObject::disconnect(cache.FontsChanged);
    cache.CleanupAdded = false;
}

// Hooks the emptying of the cache to the font database and to the application's end, before
// its fonts go (post routines run first in the application's destructor).
void Watch(TTextCache &cache)
{
    if (cache.CleanupAdded)
        return;
    cache.CleanupAdded = true;
    qAddPostRoutine(ClearAtExit);
    cache.FontsChanged = QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                                          [] { ClearTextLayoutCache(); });
}

// Whether the painter draws through the raster engine on the application's thread, the only
// case in which the cache is used.
bool CacheablePainter(QPainter &painter)
{
    if (!painter.isActive() || !qGuiApp || QThread::currentThread() != qGuiApp->thread())
        return false;
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.device();
}

Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft)
            alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

bool HasSpace(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

// Lays the text out as QPainter::drawText does; nullptr where the text or flags need what the
// cache does not model.
std::unique_ptr<TLaidOutText> LayOut(const QFont &font, const QRectF &rect, int flags,
                                     const QTextOption *option, const QString &source,
                                     Qt::LayoutDirection painterDirection)
{
    if (font.underline() || font.overline() || font.strikeOut())
        return nullptr;
    int tf = flags;
    if (option) {
        tf |= int(option->alignment());
        if (option->wrapMode() != QTextOption::NoWrap)
            tf |= Qt::TextWordWrap;
        if (option->flags() & QTextOption::IncludeTrailingSpaces)
            tf |= Qt::TextIncludeTrailingSpaces;
    }
    if (tf & UnsupportedFlags)
        return nullptr;
    const bool dontClip = tf & Qt::TextDontClip;
    const bool wordWrap = (tf & Qt::TextWordWrap) || (tf & Qt::TextWrapAnywhere);
    const bool singleLine = tf & Qt::TextSingleLine;

    Qt::LayoutDirection direction = painterDirection;
    if (tf & Qt::TextForceLeftToRight)
        direction = Qt::LeftToRight;
    else if (tf & Qt::TextForceRightToLeft)
        direction = Qt::RightToLeft;
    else if (option)
        direction = option->textDirection();
    tf = int(VisualAlignment(direction, Qt::Alignment::fromInt(tf)));

    // Right-aligned right-to-left lines shift by their trailing spaces, which only the text
    // engine's internals tell.
    const bool rightToLeft = direction == Qt::RightToLeft ||
                             (direction == Qt::LayoutDirectionAuto && source.isRightToLeft());
    if (rightToLeft && HasSpace(source))
        return nullptr;

    QString text = source;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || (singleLine && c == u'\n'))
            text[i] = u' ';
        else if (c == u'\n')
            text[i] = QChar::LineSeparator;
        else if (c == u'\t' || c == u'\x9c')
            return nullptr; // tab stops and length variants
    }

    auto laid = std::make_unique<TLaidOutText>(text, font);
    QTextOption textOption = option ? *option : QTextOption();
    textOption.setTextDirection(direction);
    textOption.setAlignment((tf & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
    if (!option && (tf & Qt::TextWrapAnywhere))
        textOption.setWrapMode(QTextOption::WrapAnywhere);
    QTextLayout &layout = laid->Layout;
    layout.setTextOption(textOption);
    layout.setCacheEnabled(true);

    const double lineWidth = wordWrap ? std::max(0.0, rect.width()) : double(0x01000000);
    const double leading = QFontMetricsF(font).leading();
    double height = -leading;
    double width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height); // lines on whole pixels
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (!dontClip && height >= rect.height())
            break;
    }
    layout.endLayout();

    laid->Width = width;
    laid->Height = height;
    laid->Clip = !dontClip;
    if (tf & Qt::AlignBottom)
        laid->Top = rect.height() - height;
    else if (tf & Qt::AlignVCenter)
        laid->Top = (rect.height() - height) / 2;
    if (tf & Qt::AlignRight)
        laid->BoundsX = rect.width() - width;
    else if (tf & Qt::AlignHCenter)
        laid->BoundsX = (rect.width() - width) / 2;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const double advance = layout.lineAt(i).horizontalAdvance();
        double x = 0;
        if (tf & Qt::AlignRight)
            x = rect.width() - advance;
        else if (tf & Qt::AlignHCenter)
            x = (rect.width() - advance) / 2;
        laid->LineX.append(x);
    }
    return laid;
}

// Draws the line's words one by one, leaving the white space out. Qt's PDF writer names each
// glyph in the text layer by the first character that maps to it, and fonts give the tab the
// space's glyph: a space drawn would be copied and found as a tab. Without the glyph, readers take
// the gap between two words for the space it is.
void DrawWords(QPainter &painter, const QTextLine &line, const QString &text, const QPointF &origin)
{
    const int end = line.textStart() + line.textLength();
    for (int start = line.textStart(); start < end;) {
        if (text.at(start).isSpace()) {
            ++start;
            continue;
        }
        int after = start;
        while (after < end && !text.at(after).isSpace())
            ++after;
        const QList<QGlyphRun> runs = line.glyphRuns(start, after - start);
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin, run);
        start = after;
    }
}

// Draws the laid-out text in the rectangle, clipped where it overflows; word by word for a PDF.
void Draw(QPainter &painter, const QRectF &rect, const TLaidOutText &laid, bool wordByWord = false)
{
    const QRectF bounds(rect.x() + laid.BoundsX, rect.y() + laid.Top, laid.Width, laid.Height);
    const bool clip = laid.Clip && !rect.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < laid.LineX.size(); ++i) {
        const QTextLine line = laid.Layout.lineAt(i);
        const QPointF origin(rect.x() + laid.LineX.at(i), rect.y() + laid.Top);
        if (wordByWord)
            DrawWords(painter, line, laid.Layout.text(), origin);
        else
            line.draw(&painter, origin);
    }
    if (clip)
        painter.restore();
}

// Whether the painter writes a PDF, whose text layer readers copy and search.
bool WritesPdf(QPainter &painter)
{
    const QPaintEngine *engine = painter.isActive() ? painter.paintEngine() : nullptr;
    return engine && engine->type() == QPaintEngine::Pdf;
}

qsizetype Cost(const QString &text)
{
    return 1024 + 64 * text.size();
}

// The text laid out for the rectangle, from the cache or laid out and kept there; nullptr where
// the cache does not model the text. Valid until the next text is kept.
const TLaidOutText *CachedLayout(QPainter &painter, const QRectF &rect, int flags,
                                 const QTextOption *option, const QString &text)
{
    if (!CacheablePainter(painter))
        return nullptr;
    const QPaintDevice *device = painter.device();
    TTextKey key;
    key.Font = painter.font();
    key.Text = text;
    key.Flags = flags;
    key.PainterDirection = int(painter.layoutDirection());
    key.DpiX = device->logicalDpiX();
    key.DpiY = device->logicalDpiY();
    key.Width = rect.width();
    key.Height = rect.height();
    if (option) {
        key.HasOption = true;
        key.OptionAlignment = int(option->alignment());
        key.OptionWrap = int(option->wrapMode());
        key.OptionFlags = int(option->flags());
        key.OptionDirection = int(option->textDirection());
        key.OptionDesign = option->useDesignMetrics();
        if (!option->tabArray().isEmpty() || !option->tabs().isEmpty())
            return nullptr;
    }
    TTextCache &cache = Cache();
    if (const TLaidOutText *laid = cache.Entries.object(key))
        return laid;
    std::unique_ptr<TLaidOutText> laid =
        LayOut(key.Font, rect, flags, option, text, painter.layoutDirection());
    if (!laid)
        return nullptr;
    Watch(cache);
    const TLaidOutText *kept = laid.get();
    cache.Entries.insert(key, laid.release(), Cost(text));
    return kept;
}

// Draws from the cache, laying the text out first where it is missing; false where the cache
// does not model the text.
bool DrawFromCache(QPainter &painter, const QRectF &rect, int flags, const QTextOption *option,
                   const QString &text)
{
    const TLaidOutText *laid = CachedLayout(painter, rect, flags, option, text);
    if (!laid)
        return false;
    Draw(painter, rect, *laid);
    return true;
}

// On a PDF, lays the text out as QPainter::drawText would and draws it word by word; false where
// the painter writes no PDF or the layout does not model the text.
bool DrawPdfWords(QPainter &painter, const QRectF &rect, int flags, const QTextOption *option,
                  const QString &text)
{
    if (!WritesPdf(painter) || !HasSpace(text))
        return false;
    const std::unique_ptr<TLaidOutText> laid =
        LayOut(painter.font(), rect, flags, option, text, painter.layoutDirection());
    if (!laid)
        return false;
    Draw(painter, rect, *laid, true);
    return true;
}

} // namespace

void DrawCachedText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    if (!DrawFromCache(painter, rect, flags, nullptr, text) &&
        !DrawPdfWords(painter, rect, flags, nullptr, text))
        painter.drawText(rect, flags, text);
}

void DrawCachedText(QPainter &painter, const QRectF &rect, const QString &text,
                    const QTextOption &option)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    if (!DrawFromCache(painter, rect, 0, &option, text) &&
        !DrawPdfWords(painter, rect, 0, &option, text))
        painter.drawText(rect, text, option);
}

void ClearTextLayoutCache()
{
    Cache().Entries.clear();
}

int TextLayoutCacheCount()
{
    return int(Cache().Entries.count());
}

bool IsNumberText(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
            continue;
        }
        const bool allowed = c.isSpace() || c == u'+' || c == u'-' || c == u'\u2212' || c == u',' ||
                             c == u'.' || c == u'\'' || c == u'%' || c == u'e' || c == u'E' ||
                             c == u'(' || c == u')' || c.category() == QChar::Symbol_Currency;
        if (!allowed)
            return false;
    }
    return digit;
}

QString FitLine(const QFontMetricsF &metrics, const QString &line, double width)
{
    if (line.isEmpty() || metrics.horizontalAdvance(line) <= width)
        return line;
    const QString cut = metrics.elidedText(line, Qt::ElideRight, width);
    if (!IsNumberText(line))
        return cut;
    const bool keepsDigit =
        std::any_of(cut.cbegin(), cut.cend(), [](QChar c) { return c.isDigit(); });
    if (keepsDigit && cut.endsWith(CutMark))
        return cut;
    const double hash = metrics.horizontalAdvance(u'#');
    const int count = hash > 0 ? int(width / hash) : 1;
    return QString(std::max(1, count), u'#');
}

QString FitText(const QFontMetricsF &metrics, const QString &text, double width, bool wrap)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    QStringList breaks;
    qsizetype start = 0;
    for (auto it = lineBreak.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lines.append(text.mid(start, match.capturedStart() - start));
        breaks.append(match.captured());
        start = match.capturedEnd();
    }
    lines.append(text.mid(start));
    QString result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!wrap) {
            result += FitLine(metrics, line, width);
        } else {
            QStringList words = line.split(u' ');
            for (QString &word : words)
                word = FitLine(metrics, word, width);
            result += words.join(u' ');
        }
        if (i < breaks.size())
            result += breaks.at(i);
    }
    return result;
}

void DrawFittedText(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const bool wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    // Most texts of a grid fit their cells: the layout kept for drawing tells so without
    // measuring the text again.
    if (!wrap && !text.contains(u'\n') && !text.contains(u'\r')) {
        const TLaidOutText *laid = CachedLayout(painter, rect, flags, nullptr, text);
        if (laid && laid->Width <= rect.width()) {
            Draw(painter, rect, *laid);
            return;
        }
    }
    const QFontMetricsF metrics(painter.font(), painter.device());
    DrawCachedText(painter, rect, flags, FitText(metrics, text, rect.width(), wrap));
}
