/*
 * Checks the cell drawing helpers by painting on small images in memory and reading pixels back.
 * The shape and spark tests go through Painted, which fixes the brush and pen, so that a filled
 * pixel has one exact colour to compare with; FilledRuns, CountColor and HasTextPixels then turn
 * an image into text, a count or a yes/no. Colour, hit-test and bitmap helpers are called directly
 * with values worked out by hand. The grid line test has no expected pixels of its own and
 * compares with QPainter::drawLine instead. Two tests also leave PNG files in the output folder
 * for viewing.
 */
#include "UtilDraw.h"

#include "DrawnTexts.h"
#include "IntGridSpark.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilVariant.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

constexpr QRgb Fill = 0xFF0000FF; // the brush the tests give the shapes

// The fill is needed because a new QImage holds uninitialised pixels. The "nothing was drawn"
// checks compare with this blank image, so both sides must start from the same known state.
QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Draws on a transparent image with the test brush and returns it.
QImage Painted(int width, int height, const std::function<void(QPainter &)> &draw)
{
    // With the pen off, a shape covers just its brush area; an outline would widen the runs the
    // tests expect by extra pixels. A draw callback that needs a pen has to set one itself.
    QImage image = Blank(width, height);
    QPainter painter(&image);
    painter.setBrush(QColor::fromRgba(Fill));
    painter.setPen(Qt::NoPen);
    draw(painter);
    return image;
}

// The filled columns of one pixel row as text runs, e.g. "35-49" (or "" for none).
QString FilledRuns(const QImage &image, int y)
{
    // The loop runs one column past the image so that a run touching the right edge is closed too:
    // with columns 50 to 99 filled in a width of 100, x = 100 counts as unfilled and yields
    // "50-99". The width test comes first in the condition, which keeps pixel() from being asked
    // for that extra column.
    QStringList runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool filled = x < image.width() && image.pixel(x, y) == Fill;
        if (filled && start < 0)
            start = x;
        if (!filled && start >= 0) {
            runs << u"%1-%2"_s.arg(start).arg(x - 1);
            start = -1;
        }
    }
    return runs.join(u',');
}

TEST(UtilDraw, InvertColorKeepsAlpha)
{
    // Each colour channel becomes 255 minus itself, 0x10 to 0xEF, 0x20 to 0xDF and 0x30 to 0xCF,
    // while the alpha byte stays. The second case has a half-transparent alpha, which an inversion
    // of all 32 bits would turn into 0x7F.
    EXPECT_EQ(InvertColor(0xFF102030), 0xFFEFDFCFu);
    EXPECT_EQ(InvertColor(0x80000000), 0x80FFFFFFu);
}

TEST(UtilDraw, ArrowSizePixels)
{
    // The sizes run in steps of 8 from 16, in the order of the enum values 0 to 6. Values outside
    // that range, on either side, fall back to 32, which is also the size at index 2.
    const int expected[] = {16, 24, 32, 40, 48, 56, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ArrowSizePixels(static_cast<TArrowSize>(i)), expected[i]);
    EXPECT_EQ(ArrowSizePixels(static_cast<TArrowSize>(7)), 32);
    EXPECT_EQ(ArrowSizePixels(static_cast<TArrowSize>(-1)), 32);
}

TEST(UtilDraw, RectPointsInsideTestsTheOutline)
{
    // The points tested are the corners and the middles of the edges, with left and top inclusive,
    // right and bottom exclusive. In the last case the corners have x 5 or 35 and so miss the
    // region, and only the bottom middle (20, 15) hits it. The enclosing 40 x 40 rectangle gives
    // false although its centre lies inside, so the centre is not among the points.
    const QRectF region(10, 10, 20, 20);                                            // 10 <= x < 30
    EXPECT_TRUE(RectPointsInside(region, QRectF(0, 0, 10, 10).translated(20, 20))); // TL inside
    EXPECT_FALSE(RectPointsInside(region, QRectF(30, 10, 5, 5))); // right edge is outside
    EXPECT_TRUE(RectPointsInside(region, QRectF(0, 15, 10, 5)));  // right-middle point
    EXPECT_FALSE(RectPointsInside(region, QRectF(0, 0, 40, 40))); // encloses, no point in
    EXPECT_TRUE(RectPointsInside(region, QRectF(5, 5, 30, 10)));  // middle of the bottom edge
}

struct TPercentCase
{
    const char *Name;
    // A plain function pointer lets one test body run the four percent routines, which share this
    // signature.
    void (*Draw)(QPainter &, const QRectF &, const TVariant &);
    int Width;
    TVariant Value;
    // Row 5 lies in the band of every kind. Row 1 lies above both band and point, so an empty Row1
    // beside a filled Row5 tells the thin kinds from the full-height bars.
    const char16_t *Row5; // the filled runs of row 5 (the band)
    const char16_t *Row1; // of row 1 (the full-height bars only; the points reach row 2)
};

// Cells are 10 high: the band of the point kinds is rows 4..5, the point rows 2..7.
const TPercentCase PercentCases[] = {
    {"bar 150", DrawPercentBar, 100, TVariant(150.0), u"50-99", u"50-99"},
    {"bar -30", DrawPercentBar, 100, TVariant(-30.0), u"35-49", u"35-49"},
    {"bar empty", DrawPercentBar, 100, TVariant(), u"", u""},
    {"bar zero", DrawPercentBar, 100, TVariant(qint32(0)), u"", u""},
    {"bar text", DrawPercentBar, 100, TVariant(u"40"_s), u"50-69", u"50-69"},
    // 101 / 2 = 50.5 goes to 50, 103 / 2 = 51.5 to 52: the even neighbour.
    {"bar odd 101", DrawPercentBar, 101, TVariant(100.0), u"50-99", u"50-99"},
    {"bar odd 103", DrawPercentBar, 103, TVariant(-100.0), u"0-51", u"0-51"},
    {"point 50", DrawPercentPointBar, 100, TVariant(50.0), u"50-74", u""},
    {"point -50", DrawPercentPointBar, 100, TVariant(-50.0), u"25-49", u""},
    {"positive 50", DrawPercentPositiveBar, 100, TVariant(50.0), u"0-49", u"0-49"},
    {"positive -20", DrawPercentPositiveBar, 100, TVariant(-20.0), u"", u""},
    {"positive 300", DrawPercentPositiveBar, 100, TVariant(300.0), u"0-99", u"0-99"},
    {"positive point 50", DrawPercentPositivePoint, 100, TVariant(50.0), u"0-49", u""},
    {"positive point -20", DrawPercentPositivePoint, 100, TVariant(-20.0), u"0-5", u""},
};

class PercentBars : public testing::TestWithParam<TPercentCase>
{
};

// The two-sided kinds start at the middle and give each sign half the width: -30 in a width of 100
// covers 30 % of 50, that is 15 columns, 35 to 49. Values beyond 100 are held at the full half, so
// 150 gives 50-99. The positive kinds start at the left edge with the whole width as 100 %, and a
// negative value leaves their band empty.
TEST_P(PercentBars, FillTheirSpan)
{
    const TPercentCase &c = GetParam();
    const QImage image =
        Painted(c.Width, 10, [&c](QPainter &p) { c.Draw(p, QRectF(0, 0, c.Width, 10), c.Value); });
    // For a row with no fill FilledRuns returns a null QString, which Qt treats as equal to the
    // empty string from the table.
    EXPECT_EQ(FilledRuns(image, 5), QString::fromUtf16(c.Row5));
    EXPECT_EQ(FilledRuns(image, 1), QString::fromUtf16(c.Row1));
}

INSTANTIATE_TEST_SUITE_P(All, PercentBars, testing::ValuesIn(PercentCases),
                         [](const testing::TestParamInfo<TPercentCase> &info) {
                             // Test names in GoogleTest may hold only letters, digits and
                             // underscores, and must be unique within the suite. "point 50"
                             // becomes point_50 and "point -50" becomes point__50, so the extra
                             // underscore is what keeps the two apart; a new case must still
                             // differ after this replacement.
                             std::string name = info.param.Name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !isalnum(ch); },
                                 '_');
                             return name;
                         });

TEST(UtilDraw, PercentPointsSitAtTheOuterEndOfTheirSpan)
{
    // Band rows 4..5 (height 2), point side 6 centred on the band: rows 2..7.
    const auto row = [](void (*draw)(QPainter &, const QRectF &, const TVariant &),
                        double v) -> QString {
        const QImage image =
            Painted(100, 10, [&](QPainter &p) { draw(p, QRectF(0, 0, 100, 10), TVariant(v)); });
        // Rows 2 and 7 are the first and last row of the point and row 8 is the one just below it.
        // An expected text that ends in a bar sign therefore says that row 8 is empty.
        return FilledRuns(image, 2) + u'|' + FilledRuns(image, 7) + u'|' + FilledRuns(image, 8);
    };
    // The 50 % band covers columns 50 to 74 and the 6 wide point ends flush with it, 69 to 74. For
    // -50 the outer end is on the left, so the point starts with the band at 25.
    EXPECT_EQ(row(DrawPercentPointBar, 50), u"69-74|69-74|"_s);
    EXPECT_EQ(row(DrawPercentPointBar, -50), u"25-30|25-30|"_s);
    EXPECT_EQ(row(DrawPercentPositivePoint, 50), u"44-49|44-49|"_s);
    // A negative value leaves no band here, yet the point is still drawn and is kept wholly inside
    // the cell, at columns 0 to 5.
    EXPECT_EQ(row(DrawPercentPositivePoint, -20), u"0-5|0-5|"_s);
}

TEST(UtilDraw, ArrowsAndCircleFillTheCentredSquare)
{
    // A 30 x 10 cell: the square spans x 10..19.
    const auto shape = [](TArrow arrow) {
        // The side of the square is the shorter side of the cell, 10, and the free width of 20 is
        // split evenly, which puts its left edge at x = 10.
        return Painted(30, 10,
                       [arrow](QPainter &p) { DrawArrowShape(p, QRectF(0, 0, 30, 10), arrow); });
    };
    // arNone fills the whole square. A triangle fills a full row just at its base, row 9 for up
    // and row 0 for down, so those rows show which way it points; the single pixels near the tip
    // check that the corners there stay clear.
    EXPECT_EQ(FilledRuns(shape(arNone), 0), u"10-19"_s);
    EXPECT_EQ(FilledRuns(shape(arUp), 9), u"10-19"_s);
    EXPECT_EQ(shape(arUp).pixel(11, 1), 0u);
    EXPECT_EQ(shape(arUp).pixel(15, 1), Fill);
    EXPECT_EQ(FilledRuns(shape(arDown), 0), u"10-19"_s);
    EXPECT_EQ(shape(arDown).pixel(11, 8), 0u);
    EXPECT_EQ(shape(arLeft).pixel(12, 5), Fill);
    EXPECT_EQ(shape(arLeft).pixel(19, 0), Fill);
    EXPECT_EQ(shape(arLeft).pixel(11, 0), 0u);
    EXPECT_EQ(shape(arRight).pixel(17, 5), Fill);
    EXPECT_EQ(shape(arRight).pixel(10, 9), Fill);
    EXPECT_EQ(shape(arRight).pixel(18, 0), 0u);
    // Columns 9 and 20 are the direct neighbours of the square, so a shape stretched to the cell
    // would fill them.
    for (int x : {9, 20})
        EXPECT_EQ(shape(arNone).pixel(x, 5), 0u);

    const QImage circle =
        Painted(30, 10, [](QPainter &p) { DrawCircleShape(p, QRectF(0, 0, 30, 10)); });
    // The centre is filled while two opposite corners of the square stay clear, which tells the
    // circle from the square of arNone.
    EXPECT_EQ(circle.pixel(15, 5), Fill);
    EXPECT_EQ(circle.pixel(10, 0), 0u);
    EXPECT_EQ(circle.pixel(19, 9), 0u);
}

TIntGridSpark Spark(std::initializer_list<double> values, TAlphaColor color = 0xFF00FF00)
{
    TIntGridSpark spark;
    // The colour of the spark itself is red and that of its items green by default, so that the
    // zero line and the bars can be told apart by colour.
    spark.SetColor(0xFFFF0000);
    for (double v : values)
        spark.Add(v, color);
    return spark;
}

// Counts exact matches only; a pixel blended at a soft edge is not counted.
int CountColor(const QImage &image, QRgb color, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixel(x, y) == color;
    return count;
}

// Three bars of 20 and four gaps of 10 make up the 100 columns. Heights scale with the maximum: 1
// of 3 gives 10 rows (20 to 29), 2 gives 20 rows (10 to 29) and 3 gives all 30. Row 15 therefore
// crosses two bars, 40 pixels, and row 0 just one.
TEST(UtilDraw, SparkBarsStandOnTheZeroLine)
{
    // Values 1, 3, 2 in a 100 x 30 cell: bars 20 wide, gaps 10; the highest fills the height.
    const TIntGridSpark spark = Spark({1, 3, 2});
    const QImage image = Painted(
        100, 30, [&](QPainter &p) { DrawSparkCell(spark, clSparkBars, p, QRectF(0, 0, 100, 30)); });
    const QRgb green = 0xFF00FF00;
    QStringList rows;
    for (int y : {0, 15, 29}) {
        QString runs;
        for (int x = 0; x < 100; ++x)
            runs += image.pixel(x, y) == green ? u'#' : u'.';
        rows << runs;
    }
    // Row 29 is the bottom row, where all three bars stand, so it shows their widths and the gaps,
    // including those at both sides.
    EXPECT_EQ(rows[2], QString(10, u'.') + QString(20, u'#') + QString(10, u'.') +
                           QString(20, u'#') + QString(10, u'.') + QString(20, u'#') +
                           QString(10, u'.'));
    EXPECT_EQ(CountColor(image, green, 0), 20);  // only the bar of 3 reaches the top
    EXPECT_EQ(CountColor(image, green, 15), 40); // 1 (10 high) stops below the middle
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(CountColor(image, 0xFFFF0000, y), 0) << "no zero line for positive values";
}

TEST(UtilDraw, SparkZeroLineAtAThirdForMinusOneAndTwo)
{
    const TIntGridSpark spark = Spark({-1, 2});
    const QImage image = Painted(
        90, 30, [&](QPainter &p) { DrawSparkCell(spark, clSparkBars, p, QRectF(0, 0, 90, 30)); });
    // below = 30 * 1 / 3 = 10: the zero line lies at y = 20.
    int lineRow = -1;
    for (int y = 0; y < 30; ++y) {
        // The line is recognised by its length: more than 80 of 90 columns in red, which leaves a
        // little play at its ends.
        if (CountColor(image, 0xFFFF0000, y) > 80)
            lineRow = y;
    }
    // A one pixel line at y = 20 lies on the border between two pixel rows, so either neighbour is
    // accepted.
    EXPECT_TRUE(lineRow == 19 || lineRow == 20) << lineRow;
    EXPECT_EQ(image.pixel(30, 25), 0xFF00FF00u) << "the negative bar hangs below";
    // Same column as the negative bar but above the zero line: nothing may be painted there.
    EXPECT_EQ(image.pixel(30, 15), 0u);
    EXPECT_EQ(image.pixel(60, 5), 0xFF00FF00u) << "the positive bar rises above";
}

TEST(UtilDraw, SparkDrawsNothingForOneValueOrNoRoom)
{
    // Comparing with a blank image catches any stray pixel, the zero line included. The last check
    // below expects a drawing, which shows that this comparison can fail at all.
    const auto nothing = [](const TIntGridSpark &spark, TColumnLayout layout, QRectF rect) {
        const QImage image =
            Painted(40, 20, [&](QPainter &p) { DrawSparkCell(spark, layout, p, rect); });
        return image == Blank(40, 20);
    };
    EXPECT_TRUE(nothing(Spark({5}), clSparkBars, QRectF(0, 0, 40, 20)));
    // Three values are enough for a line, but a spark of zeros only counts as empty and is left
    // out.
    EXPECT_TRUE(nothing(Spark({0, 0, 0}), clSparkLines, QRectF(0, 0, 40, 20)));
    EXPECT_TRUE(nothing(Spark({1, 2}), clSparkBars, QRectF(0, 0, 40, 0)));
    EXPECT_FALSE(nothing(Spark({1, 2}), clSparkLines, QRectF(0, 0, 40, 20)));
}

TEST(UtilDraw, SparkLinesTakeTheColourOfTheirEndPoint)
{
    // Three points over 41 columns lie at x 0, 20 and 40. Columns 10 and 30 are the middles of the
    // two segments, away from the points where the colours meet. The black of the first point
    // would show at x = 10 if a segment took the colour of its start.
    TIntGridSpark spark;
    spark.Add(0.5, 0xFF000000);
    spark.Add(0.5, 0xFF00FF00);
    spark.Add(0.5, 0xFFFF00FF);
    const QImage image = Painted(
        41, 20, [&](QPainter &p) { DrawSparkCell(spark, clSparkLines, p, QRectF(0, 0, 41, 20)); });
    // Values are all 0.5 = Max: the line runs along the top (y 0); first half green, second
    // magenta.
    const auto near = [&image](int x, QRgb color) {
        // The line runs on the top edge, so its pixels may land in row 0 or row 1.
        return image.pixel(x, 0) == color || image.pixel(x, 1) == color;
    };
    EXPECT_TRUE(near(10, 0xFF00FF00));
    EXPECT_TRUE(near(30, 0xFFFF00FF));
}

TEST(UtilDraw, GridSparkTracksRangeAndEmptiness)
{
    TIntGridSpark spark;
    EXPECT_TRUE(spark.Empty());
    EXPECT_EQ(spark.Color(), 0xFF000000u);
    // Empty() asks for a value other than zero, not for a count: after two zeros it is still true,
    // although both items are stored.
    spark.Add(0, 1);
    spark.Add(0, 2);
    EXPECT_TRUE(spark.Empty());
    spark.Add(-4, 3);
    spark.Add(7, 4);
    EXPECT_FALSE(spark.Empty());
    EXPECT_EQ(spark.Count(), 4);
    EXPECT_EQ(spark.Min(), -4);
    EXPECT_EQ(spark.Max(), 7);
    // GetItem counts from 0, so index 3 is the fourth item, added with colour 4.
    EXPECT_EQ(spark.GetItem(3).Color, 4u);
    // Clear() drops the items and the range but keeps the spark's own colour.
    spark.SetColor(9);
    spark.Clear();
    EXPECT_TRUE(spark.Empty());
    EXPECT_EQ(spark.Count(), 0);
    EXPECT_EQ(spark.Max(), 0);
    EXPECT_EQ(spark.Color(), 9u);
    // The first value sets both ends of the range. If Min started from 0 instead, a lone 5 would
    // give 0.
    TIntGridSpark first;
    first.Add(5, 0);
    EXPECT_EQ(first.Min(), 5);
    EXPECT_EQ(first.Max(), 5);
}

// Whether any pixel in the columns [from, to] is neither the header grey nor the triangle grey.
bool HasTextPixels(const QImage &image, int from, int to)
{
    // Both column bounds are inclusive. Blended edge pixels of the glyphs count as text as well,
    // so even a letter that just reaches into the columns is noticed.
    for (int x = from; x <= to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != 0xFFD3D3D3 && pixel != 0xFF808080)
                return true;
        }
    }
    return false;
}

TEST(UtilDraw, HeaderCellWithSortTriangle)
{
    // Forty wide letters do not fit in 90 pixels, so the text always runs up to its limit and that
    // limit can be measured.
    const QString text(40, u'W');
    const auto header = [&text](TSortOrder order) {
        return Painted(90, 30, [&](QPainter &p) {
            DrawHeaderCell(p, QRectF(0, 0, 90, 30), text, QFont(), CellDrawingEnums::Leading, order,
                           0xFF000000);
        });
    };
    // The square of the triangle: side 10, right edge at 86, rows 10..19.
    const QImage desc = header(soDesc);
    // The triangle is told by its corner at x = 77: descending has the broad side on top, so row
    // 11 is filled and row 18 shows the header grey. Ascending is the reverse.
    EXPECT_EQ(desc.pixel(0, 0), 0xFFD3D3D3u);
    EXPECT_EQ(desc.pixel(80, 11), 0xFF808080u);
    EXPECT_EQ(desc.pixel(77, 18), 0xFFD3D3D3u);
    EXPECT_EQ(desc.pixel(77, 11), 0xFF808080u);
    const QImage asc = header(soAsc);
    EXPECT_EQ(asc.pixel(77, 18), 0xFF808080u);
    EXPECT_EQ(asc.pixel(77, 11), 0xFFD3D3D3u);
    // The text stops 4 + half the height (15) before the right edge with a sort order.
    EXPECT_FALSE(HasTextPixels(desc, 72, 75));
    // With a sort order the text ends at 90 - 4 - 15 = 71, which keeps columns 72 to 75 free
    // before the triangle begins at 76. Without one it may run to 86, so the same columns hold
    // text and just the last 4 stay free.
    const QImage none = header(soNone);
    EXPECT_TRUE(HasTextPixels(none, 72, 75));
    EXPECT_FALSE(HasTextPixels(none, 86, 89));
}

// A header narrower than its text ends in the cut mark, as the cells below it do; one that
// fits is drawn whole.
TEST(UtilDraw, HeaderCellCutByItsWidthEndsInTheMark)
{
    const QFont font;
    const QString text = u"Revenue per unit"_s;
    // The 12 extra pixels leave room for the margins of the cell, so the first width shows the
    // text whole and half of it does not.
    const double whole = QFontMetricsF(font).horizontalAdvance(text) + 12;
    for (const double width : {whole, whole / 2}) {
        SCOPED_TRACE(width);
        const QString drawn = TestSupport::DrawnTexts([&](QPainter &painter) {
                                  DrawHeaderCell(painter, QRectF(0, 0, width, 24), text, font,
                                                 CellDrawingEnums::Leading, soNone, 0xFF000000);
                              }).join(QString());
        EXPECT_TRUE(TestSupport::WholeOrMarked(text, drawn));
        // Comparing doubles for equality works here because width is a copy of whole, not a value
        // computed anew.
        EXPECT_EQ(drawn == text, width == whole) << drawn.toStdString();
    }
}

// Text in a rule's colour on a selected row, a group band or a plain row keeps the contrast
// normal text needs (WCAG 4.5:1); a colour that has it already is kept as it is.
struct TContrastCase
{
    // The colour of the text in both tests that use this type. ReadableColor moves this one and
    // keeps the background; ReadableGround moves the background and keeps this one.
    QRgb Color;
    QRgb Background;
};

TEST(UtilDraw, ReadableColoursKeepAContrastOfFourAndAHalf)
{
    // The grey pair is the narrow one: on 0xFF777777 white reaches just 4.48:1, while black
    // reaches about 4.69:1, so only darkening can get there.
    const TContrastCase cases[] = {
        {0xFF114611, 0xFF308CC6}, // a dark green rule on a desktop's selection blue
        {0xFF2E7D32, 0xFF308CC6}, // the demo's green
        {0xFFC62828, 0xFF308CC6}, // the demo's red
        {0xFF0000FF, 0xFF308CC6}, {0xFFFFFF00, 0xFFFFFFFF}, // yellow on white
        {0xFF2E7D32, 0xFF404040},                           // green on a group row's dark band
        {0xFF808080, 0xFF777777},                           // grey on grey
        {0xFFFF0000, 0xFF000000}, {0xFF000000, 0xFFFFFFFF}, // already readable: kept
        {0xFFFFFFFF, 0xFF1E3A5F},
    };
    for (const TContrastCase &c : cases) {
        const QColor background = QColor::fromRgba(c.Background);
        const QColor color = QColor::fromRgba(c.Color);
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(color.name(), background.name()).toStdString());
        const QColor readable = QColor::fromRgba(ReadableColor(c.Color, background));
        EXPECT_GE(ContrastRatio(readable, background), 4.5);
        // Whether a colour must stay unchanged is worked out from its own ratio, so a new table
        // row needs no flag for it.
        if (ContrastRatio(color, background) >= 4.5)
            EXPECT_EQ(readable, color);
        EXPECT_EQ(readable.alpha(), color.alpha());
    }
    // The ratio itself, as WCAG defines it.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // This is the first pair of the table. At 2.99 it is below 4.5, so it is a case where
    // ReadableColor has to change the colour.
    EXPECT_NEAR(ContrastRatio(QColor(0x11, 0x46, 0x11), QColor(0x30, 0x8C, 0xC6)), 2.99, 0.01);
}

// A selected row's ground under its text: darkened or lightened as far as the text needs, its
// hue kept; a ground that reads is kept.
TEST(UtilDraw, ReadableGroundsKeepTheirTextAtFourAndAHalf)
{
    const TContrastCase cases[] = {
        {0xFFFFFFFF, 0xFF308CC6}, // Fusion's white on its selection blue (3.7:1)
        {0xFFFFFFFF, 0xFFCCCCCC}, // white on light grey
        {0xFF000000, 0xFF303030}, // black on dark grey
        {0xFFFFFFFF, 0xFF1E3A5F}, // already readable: kept
        {0xFF000000, 0xFFFFFF00},
    };
    for (const TContrastCase &c : cases) {
        const QColor text = QColor::fromRgba(c.Color);
        const QColor ground = QColor::fromRgba(c.Background);
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(text.name(), ground.name()).toStdString());
        const QColor readable = ReadableGround(ground, text);
        EXPECT_GE(ContrastRatio(readable, text), 4.5);
        if (ContrastRatio(ground, text) >= 4.5)
            EXPECT_EQ(readable, ground);
        // A grey has no hue to compare, so such grounds are skipped. The tolerance of 2 degrees
        // covers the rounding to 8-bit channels.
        if (ground.hsvSaturation() > 0)
            EXPECT_NEAR(readable.hsvHue(), ground.hsvHue(), 2) << "the theme's colour stays";
    }
}

struct TPatternCase
{
    TPattern Pattern;
    QRgb Ground;
    bool Line; // whether a line passes through the pixel (3, 4)
};

TEST(UtilDraw, PatternBitmaps)
{
    const TPatternCase cases[] = {
        {ptCross, 0xFFFFFFFF, true},         {ptCrossDark, 0xFF000000, true},
        {ptBDiagonal, 0xFFFFFFFF, true},     {ptFDiagonalDark, 0xFF000000, true},
        {ptDiagonalCross, 0xFFFFFFFF, true}, {ptHorizontalDark, 0xFF000000, true},
        {ptVertical, 0xFFFFFFFF, true},      {ptEmpty, 0xFFFFFFFF, false},
        {ptFilled, 0xFF000000, false},       {ptNone, 0x00000000, false},
    };
    for (const TPatternCase &c : cases) {
        const QImage image = CreatePatternBitmap(c.Pattern);
        ASSERT_EQ(image.size(), QSize(8, 8));
        // Pixel (0, 2) is off the lines of each pattern listed, so it shows the ground: white,
        // black for the dark kinds, or fully transparent for ptNone.
        EXPECT_EQ(image.pixel(0, 2), c.Ground) << int(c.Pattern);
        EXPECT_EQ(image.pixel(3, 4) != c.Ground, c.Line) << int(c.Pattern);
    }
    // Both line patterns pass through (3, 4), so that pixel cannot tell their direction. At (4, 1)
    // the vertical one has a line and the horizontal one has none.
    EXPECT_EQ(CreatePatternBitmap(ptHorizontal).pixel(4, 1), 0xFFFFFFFFu);
    EXPECT_NE(CreatePatternBitmap(ptVertical).pixel(4, 1), 0xFFFFFFFFu);
}

TEST(UtilDraw, EmptyImageIsAGreyCross)
{
    // Starts with another size and a format without alpha to show that the image is replaced.
    // Format_RGB32 reads back as opaque, so the zero pixels below are possible only in a format
    // with alpha.
    QImage image(10, 3, QImage::Format_RGB32);
    DrawEmptyImage(image);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(32, 32), 0xFF808080u);
    // Both diagonals are sampled, (20, 20) on one and (44, 20) on the other. The point (4, 4) is
    // on a diagonal too but clear, so the arms end short of the corners.
    EXPECT_EQ(image.pixel(20, 20), 0xFF808080u);
    EXPECT_EQ(image.pixel(44, 20), 0xFF808080u);
    EXPECT_EQ(image.pixel(32, 8), 0u);
    EXPECT_EQ(image.pixel(4, 4), 0u);
    image.save(QDir(TestSupport::outputFolder()).filePath(u"empty-image.png"_s));
}

TEST(UtilDraw, PrepareTemplateBitmap)
{
    // One pixel for each rule: white, fully transparent, an even blue value and an odd one. White
    // turns white into transparent; Odd lowers an even blue by one, 0x30 to 0x2F. The transparent
    // pixel stays 0 even though its blue is even.
    const QRgb source[] = {0xFFFFFFFF, 0, 0xFF102030, 0xFF102031};
    struct TCase
    {
        bool White;
        bool Odd;
        QRgb Expected[4];
    };
    const TCase cases[] = {
        {true, true, {0, 0, 0xFF10202F, 0xFF102031}},
        {true, false, {0, 0, 0xFF102030, 0xFF102031}},
        {false, true, {0xFFFFFFFF, 0, 0xFF10202F, 0xFF102031}},
        {false, false, {0xFFFFFFFF, 0, 0xFF102030, 0xFF102031}},
    };
    for (const TCase &c : cases) {
        QImage image(4, 1, QImage::Format_ARGB32);
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, 0, source[x]);
        PrepareTemplateBitmap(image, c.White, c.Odd);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, 0), c.Expected[x]) << c.White << c.Odd << x;
    }
}

TEST(UtilDraw, CropBitmapBottom)
{
    QImage image(3, 5, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setPixel(1, 2, 0xFFFF0000);
    // A transparent pixel counts as blank just like a white one, so the last row with content is
    // row 2 and the height becomes 3. The width is not cropped.
    image.setPixel(2, 3, 0);
    CropBitmapBottom(image);
    EXPECT_EQ(image.size(), QSize(3, 3));

    // With no content at all the height goes down to 0, which callers have to expect.
    QImage white(4, 4, QImage::Format_ARGB32);
    white.fill(Qt::white);
    CropBitmapBottom(white);
    EXPECT_EQ(white.height(), 0);

    QImage full(2, 2, QImage::Format_ARGB32);
    full.fill(0xFF123456);
    CropBitmapBottom(full);
    EXPECT_EQ(full.size(), QSize(2, 2));
}

// One picture of every routine, for a person to look at.
TEST(UtilDraw, SampleSheet)
{
    QImage sheet(300, 220, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setBrush(QColor(0xFF4472C4));
    p.setPen(Qt::NoPen);
    DrawHeaderCell(p, QRectF(0, 0, 150, 24), u"Revenue"_s, QFont(), CellDrawingEnums::Leading,
                   soAsc, 0xFF000000);
    DrawHeaderCell(p, QRectF(150, 0, 150, 24), u"Cost"_s, QFont(), CellDrawingEnums::Trailing,
                   soDesc, 0xFF000000);
    const TArrow arrows[] = {arNone, arUp, arDown, arLeft, arRight};
    for (int i = 0; i < 5; ++i)
        DrawArrowShape(p, QRectF(10 + 40 * i, 30, 30, 20), arrows[i]);
    DrawCircleShape(p, QRectF(210, 30, 30, 20));
    DrawPercentBar(p, QRectF(0, 60, 150, 20), TVariant(-60.0));
    DrawPercentPointBar(p, QRectF(150, 60, 150, 20), TVariant(70.0));
    DrawPercentPositiveBar(p, QRectF(0, 90, 150, 20), TVariant(40.0));
    DrawPercentPositivePoint(p, QRectF(150, 90, 150, 20), TVariant(80.0));
    TIntGridSpark spark = Spark({3, -1, 4, 1, -5, 9, 2, 6});
    DrawSparkCell(spark, clSparkBars, p, QRectF(0, 120, 150, 40));
    DrawSparkCell(spark, clSparkLines, p, QRectF(150, 120, 150, 40));
    // Fifteen patterns, 18 pixels apart, end at x = 270 and so fit in the sheet.
    for (int i = 0; i < 15; ++i)
        p.drawImage(QPointF(10 + 18 * i, 170), CreatePatternBitmap(static_cast<TPattern>(i)));
    QImage empty;
    DrawEmptyImage(empty);
    p.drawImage(QRectF(10, 185, 32, 32), empty);
    // Painting must end before the image is saved. Only the saving is checked; the look of the
    // sheet is for the eye.
    p.end();
    EXPECT_TRUE(sheet.save(QDir(TestSupport::outputFolder()).filePath(u"cell-drawing.png"_s)));
}

} // namespace

namespace {

struct TGridLineCase
{
    const char *Name;
    QPointF From;
    QPointF To;
};

// Includes lines with no length, drawn backwards, between pixels or leaving the image, where the
// choice of pixels is easiest to get wrong.
const TGridLineCase GridLineCases[] = {
    {"row line", {0, 19}, {120, 19}},
    {"column line", {37, 0}, {37, 23}},
    {"reversed", {90, 5}, {10, 5}},
    {"one pixel long", {4, 4}, {5, 4}},
    {"a point", {6, 6}, {6, 6}},
    {"fractional row", {2.5, 9.5}, {40.25, 9.5}},
    {"fractional column", {12.75, 0}, {12.75, 20}},
    {"slanted", {0, 0}, {30, 12}},
    {"negative start", {-10, 3}, {20, 3}},
    {"past the image", {50, -5}, {50, 200}},
};

struct TPainterCase
{
    const char *Name;
    std::function<void(QPainter &)> Set;
};

// Painter states that change which pixels a line covers or how they blend. Each is combined with
// each line and two colours, 10 x 7 x 2 = 140 comparisons.
const TPainterCase GridLinePainters[] = {
    {"plain", [](QPainter &) {}},
    {"moved", [](QPainter &p) { p.translate(7, 3); }},
    {"moved by halves", [](QPainter &p) { p.translate(0.5, 1.5); }},
    {"scaled", [](QPainter &p) { p.scale(2, 2); }},
    {"antialiased", [](QPainter &p) { p.setRenderHint(QPainter::Antialiasing); }},
    {"clipped", [](QPainter &p) { p.setClipRect(QRect(3, 2, 25, 15)); }},
    {"half opaque", [](QPainter &p) { p.setOpacity(0.5); }},
};

} // namespace

TEST(UtilDraw, GridLineDrawsWhatAStrokedLineDraws)
{
    const QColor line(0xD0, 0xD0, 0xD0);
    for (const TGridLineCase &each : GridLineCases) {
        for (const TPainterCase &setup : GridLinePainters) {
            // The second colour is half transparent, so a pixel painted twice would come out
            // darker than in the stroked line.
            for (const QColor &color : {line, QColor(0x20, 0x40, 0x80, 0x80)}) {
                // This pen belongs to the caller: DrawGridLine gets its colour as an argument and
                // must leave the painter's pen as it was.
                const QPen textPen(Qt::darkBlue);
                const auto draw = [&](bool stroked) {
                    QImage image = Blank(140, 40);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    setup.Set(painter);
                    painter.setPen(textPen);
                    if (stroked) {
                        painter.setPen(color);
                        painter.drawLine(each.From, each.To);
                    } else {
                        DrawGridLine(painter, each.From, each.To, color);
                        EXPECT_EQ(painter.pen(), textPen) << each.Name;
                    }
                    return image;
                };
                EXPECT_TRUE(draw(true) == draw(false)) << each.Name << ", " << setup.Name;
            }
        }
    }
}
