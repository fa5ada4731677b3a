/*
 * Holds the text helpers to what Qt itself draws: a text is painted once with QPainter::drawText
 * and then twice with DrawCachedText, so that both a fresh layout and a kept one are compared
 * pixel by pixel. The kept layouts are shared between tests, so those that count them with
 * TextLayoutCacheCount start with ClearTextLayoutCache. The later tests cover DrawFittedText and
 * FitText, where a text without enough room must be whole or visibly cut. They record the strings
 * that reach the painter and check them with WholeOrMarked.
 */
#include "UtilDrawText.h"

#include "DrawnTexts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

constexpr int ImageWidth = 160;
constexpr int ImageHeight = 60;

// Draws on an image with a light striped background (so blending shows) in the given font,
// pen and layout direction.
QImage Painted(const QFont &font, Qt::LayoutDirection direction,
               const std::function<void(QPainter &)> &draw)
{
    // Expected and actual images both come from here, so they share size, format and background,
    // and a difference can come only from the way the text was drawn.
    QImage image(ImageWidth, ImageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < ImageHeight; y += 4)
        painter.fillRect(0, y, ImageWidth, 2, QColor(0xE0, 0xF0, 0xFF));
    // Font, pen and direction are set before the callback because a text helper takes them from
    // the painter rather than as arguments.
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x80));
    painter.setLayoutDirection(direction);
    draw(painter);
    return image;
}

const QStringList &Texts()
{
    // Built once, on first use. The list mixes scripts, directions, line breaks, outer spaces and
    // an empty text, since each can take a different way through layout.
    static const QStringList texts{
        u"Revenue"_s,
        u"12,345.67"_s,
        u"Müller Straße Ærø"_s,
        u"東京都 北京"_s,
        u"שלום עולם"_s,
        u"مرحبا"_s,
        u"mixed שלום 42"_s,
        u"a text far too long to fit in the cell it is drawn into"_s,
        u"two\nlines"_s,
        u"carriage\rreturn"_s,
        u"  spaced  "_s,
        u"tab\there"_s, // drawn by Qt itself
        u"x"_s,
        u""_s,
    };
    return texts;
}

struct TFlagCase
{
    const char *Name;
    // A plain int because drawText takes alignment and text flags combined in one value.
    int Flags;
};

// Left and right swap under a right-to-left painter unless AlignAbsolute is set, which is why that
// flag has a case of its own; the test runs each case in both directions.
const TFlagCase FlagCases[] = {
    {"left centred single", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine},
    {"right centred single", Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine},
    {"centre", Qt::AlignHCenter | Qt::AlignVCenter},
    {"top left", Qt::AlignLeft | Qt::AlignTop},
    {"bottom right", Qt::AlignRight | Qt::AlignBottom},
    {"word wrap", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
    {"wrap anywhere centred", Qt::AlignCenter | Qt::TextWrapAnywhere},
    {"no clip", Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip},
    {"absolute right", Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter},
    {"mnemonic", Qt::AlignLeft | Qt::TextShowMnemonic}, // drawn by Qt itself
};

const QRectF Rects[] = {
    QRectF(4, 0, 120, 24),      // a cell
    QRectF(10.5, 6.25, 37, 17), // narrow, fractional
    QRectF(0, -4, 150, 32),     // a cell box reaching past the row
};

QList<QFont> Fonts()
{
    // This font must stay first in the returned list: later tests take it with constFirst() as
    // their ordinary font.
    QFont plain(u"DejaVu Sans"_s);
    plain.setPixelSize(12);
    QFont bold = plain;
    bold.setBold(true);
    QFont points(u"DejaVu Serif"_s, 9);
    QFont underlined = plain; // drawn by Qt itself
    underlined.setUnderline(true);
    return {plain, bold, points, underlined};
}

// The first point where two images differ, as text, or "" where they are equal.
QString Difference(const QImage &expected, const QImage &actual)
{
    // Scans by the size of the expected image alone, so the actual one must be at least as large.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return u"(%1, %2): %3 vs %4"_s.arg(x)
                    .arg(y)
                    .arg(expected.pixel(x, y), 8, 16)
                    .arg(actual.pixel(x, y), 8, 16);
        }
    }
    return {};
}

TEST(UtilDrawText, FlagsDrawWhatDrawTextDrawsBeforeAndAfterCaching)
{
    // Starts without layouts, so that the first pass has to build them and the second can find
    // them.
    ClearTextLayoutCache();
    int compared = 0;
    for (const QFont &font : Fonts()) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            for (const TFlagCase &flags : FlagCases) {
                for (const QRectF &rect : Rects) {
                    for (const QString &text : Texts()) {
                        const QImage expected = Painted(font, direction, [&](QPainter &p) {
                            p.drawText(rect, flags.Flags, text);
                        });
                        for (const char *pass : {"laid out", "cached"}) {
                            const QImage actual = Painted(font, direction, [&](QPainter &p) {
                                DrawCachedText(p, rect, flags.Flags, text);
                            });
                            // Comparing the text of the first difference, rather than the images,
                            // makes a failure name the pixel and both colours.
                            EXPECT_EQ(Difference(expected, actual).toStdString(), std::string())
                                << pass << ", " << flags.Name << ", " << qPrintable(text) << ", "
                                << qPrintable(font.toString()) << ", direction " << direction
                                << ", rect " << rect.x() << ' ' << rect.y() << ' ' << rect.width()
                                << ' ' << rect.height();
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    // Guards against a table that ends up empty, which would let the loops pass without a check.
    // As they stand they make 4 x 2 x 10 x 3 x 14 x 2 = 6720 comparisons.
    EXPECT_GT(compared, 1000);
}

TEST(UtilDrawText, OptionsDrawWhatDrawTextDrawsBeforeAndAfterCaching)
{
    ClearTextLayoutCache();
    QList<QTextOption> options;
    for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        for (const QTextOption::WrapMode wrap : {QTextOption::NoWrap, QTextOption::WordWrap}) {
            QTextOption option(align | Qt::AlignVCenter);
            option.setWrapMode(wrap);
            options.append(option);
        }
    }
    // The painter stays left-to-right in this test, so the direction has to be taken from the
    // option.
    QTextOption rightToLeft(Qt::AlignLeft);
    rightToLeft.setTextDirection(Qt::RightToLeft);
    options.append(rightToLeft);
    // Matters for the text with spaces at its end: counted in the width, they push the visible
    // letters away from the right edge.
    QTextOption trailing(Qt::AlignRight);
    trailing.setFlags(QTextOption::IncludeTrailingSpaces);
    options.append(trailing);
    const QFont font = Fonts().constFirst();
    for (const QTextOption &option : std::as_const(options)) {
        for (const QRectF &rect : Rects) {
            for (const QString &text : Texts()) {
                const QImage expected = Painted(
                    font, Qt::LeftToRight, [&](QPainter &p) { p.drawText(rect, text, option); });
                for (int pass = 0; pass < 2; ++pass) {
                    const QImage actual = Painted(font, Qt::LeftToRight, [&](QPainter &p) {
                        DrawCachedText(p, rect, text, option);
                    });
                    EXPECT_EQ(Difference(expected, actual).toStdString(), std::string())
                        << "pass " << pass << ", " << qPrintable(text) << ", alignment "
                        << int(option.alignment()) << ", wrap " << option.wrapMode();
                }
            }
        }
    }
}

TEST(UtilDrawText, KeepsOneLayoutPerTextAndSizeAndForgetsThemWhenCleared)
{
    ClearTextLayoutCache();
    const QFont font = Fonts().constFirst();
    const QRectF cell(0, 0, 80, 20);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    Painted(font, Qt::LeftToRight, [&](QPainter &p) {
        DrawCachedText(p, cell, flags, u"North"_s);
        // The position is not part of what identifies a layout, only the size is; a cell one row
        // further down reuses the first one.
        DrawCachedText(p, cell.translated(0, 20), flags, u"North"_s); // same size: same layout
        DrawCachedText(p, cell, flags, u"South"_s);
        DrawCachedText(p, QRectF(0, 0, 60, 20), flags, u"South"_s);
        DrawCachedText(p, cell, flags, u"tab\tstop"_s); // not modelled: not kept
        DrawCachedText(p, cell, flags, QString());
    });
    // North in 80 x 20, South in 80 x 20 and South in 60 x 20 make 3. The text with a tab and the
    // empty one add nothing.
    EXPECT_EQ(TextLayoutCacheCount(), 3);
    QFont bigger = font;
    // Same text and cell, other font size: a layout of its own, and the earlier ones stay, so the
    // count goes to 4.
    bigger.setPixelSize(20);
    Painted(bigger, Qt::LeftToRight,
            [&](QPainter &p) { DrawCachedText(p, cell, flags, u"North"_s); });
    EXPECT_EQ(TextLayoutCacheCount(), 4);
    ClearTextLayoutCache();
    EXPECT_EQ(TextLayoutCacheCount(), 0);
}

TEST(UtilDrawText, ForgetsTheLayoutsWhenTheFontDatabaseChanges)
{
    const QString file = u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"_s;
    // Skips on systems that do not have the font at this path, since the test needs a real file to
    // change the database.
    if (!QFile::exists(file))
        GTEST_SKIP() << "no font file to add";
    ClearTextLayoutCache();
    Painted(Fonts().constFirst(), Qt::LeftToRight, [](QPainter &p) {
        DrawCachedText(p, QRectF(0, 0, 80, 20), Qt::AlignLeft, u"North"_s);
    });
    // Without a kept layout the zero expected below would prove nothing, so the test stops here if
    // there is none.
    ASSERT_EQ(TextLayoutCacheCount(), 1);
    const int id = QFontDatabase::addApplicationFont(file); // a font may now stand in otherwise
    EXPECT_EQ(TextLayoutCacheCount(), 0);
    // The added font is taken out again so that other tests in the same process choose among the
    // same fonts.
    QFontDatabase::removeApplicationFont(id);
}

TEST(UtilDrawText, PaintersOfOtherEnginesAreLeftToQt)
{
    // A picture records through its own engine: the text goes to QPainter::drawText.
    ClearTextLayoutCache();
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording before the size of the
        // picture is read.
        QPainter painter(&picture);
        DrawCachedText(painter, QRectF(0, 0, 80, 20), Qt::AlignLeft, u"North"_s);
    }
    EXPECT_EQ(TextLayoutCacheCount(), 0);
    // An empty cache alone could also mean that nothing was drawn; recorded data shows that the
    // text did reach the picture.
    EXPECT_GT(picture.size(), 0u);
}

TEST(UtilDrawText, SavesASampleOfCachedCells)
{
    ClearTextLayoutCache();
    QImage image(480, 24 * 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    painter.setFont(font);
    int row = 0;
    for (const QString &text : Texts()) {
        // The image is 24 * 8 high, so a ninth text would fall below it.
        if (row == 8)
            break;
        const QRectF left(4, row * 24, 230, 24);
        painter.setPen(Qt::black);
        painter.drawText(left, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.setPen(Qt::darkBlue);
        // The right column shows the cached text in blue beside Qt's own in black: x 4 to 234 on
        // the left, 244 to 474 on the right.
        DrawCachedText(painter, left.translated(240, 0),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
        ++row;
    }
    painter.end();
    const QString path = QDir(TestSupport::outputFolder()).filePath(u"cached_cell_texts.png"_s);
    EXPECT_TRUE(image.save(path));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Texts in too little room

using TestSupport::WholeOrMarked;

struct TFitCase
{
    const char16_t *Text;
    double Width; // in widths of the digit 0
    Qt::Alignment Align;
    // Whether the text must come out unchanged; otherwise it must be cut and show that it is.
    bool Whole;
};

TEST(UtilDrawText, ANumberIsDrawnWholeOrMarkedWhateverItsRoomAndAlignment)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    // Room measured in digits keeps the cases valid for whatever font the system supplies.
    // "13,814,400" has 8 digits and 2 commas, so 14 digits hold it and 7 do not.
    const double digit = metrics.horizontalAdvance(u'0');
    const TFitCase cases[] = {
        {u"13,814,400", 14, Qt::AlignRight, true},    {u"13,814,400", 7, Qt::AlignRight, false},
        {u"13,814,400", 7, Qt::AlignLeft, false},     {u"13,814,400", 7, Qt::AlignHCenter, false},
        {u"1,260,800", 5, Qt::AlignRight, false},     {u"-9,824,700", 6, Qt::AlignHCenter, false},
        {u"-9,824,700", 1, Qt::AlignRight, false},    {u"28.9 %", 3, Qt::AlignRight, false},
        {u"€ 1,234.50", 4, Qt::AlignLeft, false},     {u"7", 0.5, Qt::AlignRight, false},
        {u"Hamburg-Altona", 6, Qt::AlignLeft, false}, {u"Hamburg-Altona", 20, Qt::AlignRight, true},
        {u"North 2024", 4, Qt::AlignRight, false},
    };
    for (const TFitCase &c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(c.Width) + " digits");
        const QRectF rect(10, 10, c.Width * digit, 20);
        // Collects the strings handed to the painter, so the check reads the text that was really
        // shown instead of judging pixels.
        const QStringList drawn = TestSupport::DrawnTexts([&](QPainter &painter) {
            painter.setFont(font);
            DrawFittedText(painter, rect, int(c.Align | Qt::AlignVCenter | Qt::TextSingleLine),
                           text);
        });
        const QString shown = drawn.join(QString());
        EXPECT_TRUE(WholeOrMarked(text, shown));
        // On screen (from the kept layouts, twice) the same pixels as the text shown.
        const int flags = int(c.Align | Qt::AlignVCenter | Qt::TextSingleLine);
        const auto screen = [&](const std::function<void(QPainter &)> &draw) {
            return Painted(font, Qt::LeftToRight, draw);
        };
        // The reference is the shortened text drawn by Qt in the same rectangle, which also checks
        // that a cut text keeps its alignment.
        const QImage expected =
            screen([&](QPainter &painter) { painter.drawText(rect, flags, shown); });
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(
                screen([&](QPainter &painter) { DrawFittedText(painter, rect, flags, text); }),
                expected)
                << "pass " << pass;
        EXPECT_EQ(shown == text, c.Whole);
        // The room may be narrower than a single character, as for "7" in half a digit. One # is
        // still allowed then, so the limit is the larger of the two widths, plus half a pixel for
        // rounding.
        EXPECT_LE(metrics.horizontalAdvance(shown),
                  std::max(rect.width(), metrics.horizontalAdvance(u'#')) + 0.5)
            << "drawn within its room";
    }
}

TEST(UtilDrawText, FittingCutsEachLineAndOnlyTheWordsThatCannotWrap)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    // Just enough for the first line, with 2 pixels to spare, while the number on the second line
    // is wider and has to be cut.
    const double room = metrics.horizontalAdvance(u"Revenue"_s) + 2;
    const QString fitted = FitText(metrics, u"Revenue\r\n13,814,400"_s, room, false);
    const QStringList lines = fitted.split(u"\r\n"_s);
    // The line break must survive the fitting unchanged. The test stops here if it did not, as
    // lines.at(1) would then be out of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), u"Revenue"_s);
    EXPECT_TRUE(WholeOrMarked(u"13,814,400"_s, lines.at(1)));
    EXPECT_NE(lines.at(1), u"13,814,400"_s);

    // With wrapping on, a text wider than the room is no reason to cut, since its words can move
    // to the next line. Only a single word wider than the room is shortened, here the last one.
    const QString wrapped = FitText(metrics, u"Margin above 25 % in 13,814,400"_s, room, true);
    EXPECT_TRUE(wrapped.startsWith(u"Margin above 25 % in "_s))
        << "words that fit are left to wrap";
    EXPECT_TRUE(WholeOrMarked(u"13,814,400"_s, wrapped.section(u' ', -1)));

    // Signs, separators, a percent sign and brackets may stand around the digits. A letter makes
    // it ordinary text, and a sign without any digit is no number either.
    EXPECT_TRUE(IsNumberText(u"-1,234.5 %"_s));
    EXPECT_TRUE(IsNumberText(u"(12)"_s));
    EXPECT_FALSE(IsNumberText(u"North 2024"_s));
    EXPECT_FALSE(IsNumberText(u"-"_s));
}
