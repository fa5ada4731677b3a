/*
 * Checks the chart colour schemes and the item colours: their names, their values and how a scheme
 * is applied to a chart. Palettes are compared with a stored list, names are taken both ways
 * between enum and text, and values outside the enums must end in a fixed fallback. For applying a
 * scheme, TChartStandIn takes the place of a chart and keeps a log, from which the tests read the
 * order and number of calls.
 */
#include "UtilColor.h"

#include "TestSupport.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Gives one line per scheme, the name and then each colour as eight padded hexadecimal digits, for
// instance "Browser FF4466A3" and so on.
QString PaletteText(TColorSchema schema)
{
    QString line = ColorSchemaText(schema);
    for (const TAlphaColor color : ColorSchemaPalette(schema))
        line += u' ' + QString::number(color, 16).toUpper().rightJustified(8, u'0');
    return line;
}

TEST(ColorSchema, EveryPaletteMatchesTheGoldenList)
{
    QString text;
    // Runs in enum order and ends each line with a break, the last one included. Moving a scheme
    // within the enum therefore changes the text as much as changing a colour does.
    for (int i = 0; i < ColorSchemaCount; ++i)
        text += PaletteText(static_cast<TColorSchema>(i)) + u'\n';
    EXPECT_EQ(text, TestSupport::readTextFile(
                        TestSupport::sourcePath(u"tests/services/golden/colorschemas.txt"_s)));
}

TEST(ColorSchema, KeysAndStoredIdentifiersRoundTrip)
{
    const QMetaEnum meta = QMetaEnum::fromType<TColorSchema>();
    // Must hold before the loop, which uses the same index for the scheme and for the entry in the
    // meta enum.
    ASSERT_EQ(meta.keyCount(), ColorSchemaCount);
    for (int i = 0; i < ColorSchemaCount; ++i) {
        const auto schema = static_cast<TColorSchema>(i);
        // The ordinals have to run from 0 without gaps, because other tests here cast a loop
        // counter straight to a scheme.
        EXPECT_EQ(meta.value(i), i);
        EXPECT_EQ(u"cs"_s + ColorSchemaText(schema), QLatin1StringView(meta.key(i)));
        EXPECT_EQ(ParseColorSchema(ColorSchemaText(schema)), schema);
    }
}

struct TParseCase
{
    QString Text;
    TColorSchema Expected;
};

// A text that differs in case or has a blank in front is not recognised and gives csColorful1, as
// does an empty one.
TEST(ColorSchema, ParseIsExactAndCaseSensitive)
{
    const TParseCase cases[] = {
        {u"Colorful2"_s, csColorful2}, {u"colorful2"_s, csColorful1},
        {u"COLD"_s, csColorful1},      {u" Cold"_s, csColorful1},
        {QString(), csColorful1},      {u"Tiles"_s, csTiles},
        {u"Browser"_s, csBrowser},     {u"Monochromatic13"_s, csMonochromatic13},
    };
    for (const TParseCase &c : cases)
        EXPECT_EQ(ParseColorSchema(c.Text), c.Expected) << c.Text.toStdString();
}

// The fallbacks differ. The text of an unknown scheme is that of Colorful1, but its colour is 0
// and its palette is empty. A negative index also gives 0 and does not wrap.
TEST(ColorSchema, OutOfRangeValues)
{
    EXPECT_EQ(ColorSchemaText(static_cast<TColorSchema>(22)), u"Colorful1"_s);
    EXPECT_EQ(ColorSchemaText(static_cast<TColorSchema>(-1)), u"Colorful1"_s);
    EXPECT_EQ(SchemaColor(static_cast<TColorSchema>(22), 0), 0u);
    EXPECT_EQ(SchemaColor(csBrowser, -1), 0u);
    EXPECT_TRUE(ColorSchemaPalette(static_cast<TColorSchema>(40)).isEmpty());
}

TEST(ColorSchema, SchemaColorWrapsAroundThePalette)
{
    EXPECT_EQ(SchemaColor(csBrowser, 12), SchemaColor(csBrowser, 0));
    EXPECT_EQ(SchemaColor(csBrowser, 11), 0xFFB4B4B4u);
    EXPECT_EQ(SchemaColor(csColorful1, 33), 0xFFED7D31u);
}

// Pairs scheme 1 with 8, 2 with 9 and so on up to 6 with 13; number 7 has no partner. The sums
// work only while these enumerators follow one another.
TEST(ColorSchema, ReversedMonochromeSchemes)
{
    for (int i = 0; i < 6; ++i) {
        QList<TAlphaColor> reversed =
            ColorSchemaPalette(static_cast<TColorSchema>(csMonochromatic1 + i));
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(ColorSchemaPalette(static_cast<TColorSchema>(csMonochromatic8 + i)), reversed);
    }
}

// A chart as the colouring sees it: records what it was told, in order.
class TChartStandIn : public IColorSchemaChart
{
public:
    // Every series starts as opaque black, so a series the colouring has skipped can be
    // recognised.
    explicit TChartStandIn(int seriesCount)
        : FSeries(seriesCount, 0xFF000000)
    {
    }
    void BeginUpdate() override { FLog << u"begin"_s; }
    void EndUpdate() override { FLog << u"end"_s; }
    void SetPalette(const QList<TAlphaColor> &colors) override
    {
        FPalette = colors;
        FLog << u"palette"_s;
    }
    int SeriesCount() const override { return static_cast<int>(FSeries.size()); }
    TAlphaColor SeriesColor(int index) const override { return FSeries.at(index); }
    void SetSeriesColor(int index, TAlphaColor color) override
    {
        FSeries[index] = color;
        FLog << u"series %1"_s.arg(index);
    }
    // Public, so a test can set a colour directly without leaving an entry in the log.
    QList<TAlphaColor> FSeries;
    QList<TAlphaColor> FPalette;
    QStringList FLog;
};

TEST(ColorSchema, ApplyColoursPaletteAndSeriesInOneUpdate)
{
    TChartStandIn chart(13);
    chart.FSeries[3] = SchemaColor(csBrowser, 3); // already right: left alone
    ApplyColorSchema(chart, csBrowser);
    EXPECT_EQ(chart.FPalette, ColorSchemaPalette(csBrowser));
    EXPECT_EQ(chart.FSeries[12], chart.FSeries[0]);
    EXPECT_EQ(chart.FSeries[0], 0xFF4466A3u);
    EXPECT_EQ(chart.FLog.first(), u"begin"_s);
    EXPECT_EQ(chart.FLog.last(), u"end"_s);
    EXPECT_FALSE(chart.FLog.contains(u"series 3"_s));
    // Begin and end, one palette call, and 12 of the 13 series, as series 3 already had its
    // colour.
    EXPECT_EQ(chart.FLog.size(), 2 + 1 + 12);
}

TEST(ColorSchema, ApplyAnUnknownSchemeKeepsThePaletteAndClearsSeries)
{
    TChartStandIn chart(2);
    ApplyColorSchema(chart, static_cast<TColorSchema>(30));
    // FPalette is empty from the start and still is after the call, while both series are set to
    // 0, the colour of an unknown scheme.
    EXPECT_TRUE(chart.FPalette.isEmpty());
    // The parentheses are needed because the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(chart.FSeries, (QList<TAlphaColor>{0, 0}));
}

struct TItemColorCase
{
    TMainColor Color;
    const char16_t *Key;
    TAlphaColor Value;
};

// Default and Yellow share one value, so a colour value alone does not tell which key it came
// from. Out-of-range numbers and a key in the wrong case end at the default.
TEST(ItemColor, KeysValuesAndDefaults)
{
    const TItemColorCase cases[] = {
        {mcDefault, u"Default", 0xFFDDA000}, {mcBlue, u"Blue", 0xFF0078D4},
        {mcGreen, u"Green", 0xFF107C10},     {mcMagenta, u"Magenta", 0xFFB4009E},
        {mcOrange, u"Orange", 0xFFD83B01},   {mcPurple, u"Purple", 0xFF5C2D91},
        {mcRed, u"Red", 0xFFE81123},         {mcTeal, u"Teal", 0xFF008272},
        {mcYellow, u"Yellow", 0xFFDDA000},
    };
    for (const TItemColorCase &c : cases) {
        const QString key = QString::fromUtf16(c.Key);
        EXPECT_EQ(ItemColorText(c.Color), key);
        EXPECT_EQ(ParseItemColor(key), c.Color);
        EXPECT_EQ(ItemColorValue(c.Color), c.Value) << key.toStdString();
    }
    EXPECT_EQ(ItemColorValue(mcDefault), ItemColorValue(mcYellow));
    EXPECT_EQ(ItemColorText(static_cast<TMainColor>(9)), u"Default"_s);
    EXPECT_EQ(ItemColorValue(static_cast<TMainColor>(-3)), 0xFFDDA000u);
    EXPECT_EQ(ParseItemColor(u"blue"_s), mcDefault);
}

} // namespace
