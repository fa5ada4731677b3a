/*
 * Maps colour schemes and item colours to their stored keys and ARGB values through two constant
 * tables indexed by enumeration value. Writing a key and parsing it back use the same rows, so a
 * key that is written can be read again. Values outside an enumeration are caught before a table
 * is indexed. Applying a scheme combines the palette and the single-colour lookup on a chart
 * reached through an interface.
 */
#include "UtilColor.h"

#include "UtilValue.h"

#include <array>
#include <initializer_list>

namespace {

// One scheme: its stored key and its colours. The initializer_list only refers to its colours,
// which live as long as the static table in which the row is initialised; copying a row does not
// copy them.
struct TSchemaEntry
{
    const char16_t *Key;
    std::initializer_list<TAlphaColor> Colors;
};

// One row per scheme in enumeration order. The six schemes Monochromatic8..13 are the colours
// of Monochromatic1..6 reversed; Monochromatic7 is a shuffle of greys.
const std::array<TSchemaEntry, ColorSchemaCount> &Schemas()
{
    // The row number is the enumeration value, so a new scheme needs its row at the same position
    // and ColorSchemaCount raised. Too few rows would still compile: the rest would have null keys
    // and empty palettes, and SchemaColor would divide by zero on them.
    static const std::array<TSchemaEntry, ColorSchemaCount> schemas = {{
        {u"Browser",
         {0xFF4466A3, 0xFFF39C35, 0xFFF14C14, 0xFF4E97A8, 0xFF2B406B, 0xFF1D7B63, 0xFFB3080E,
          0xFFF2C05D, 0xFF5DB79E, 0xFF707070, 0xFFF3EA8D, 0xFFB4B4B4}},
        {u"Cold",
         {0xFF2B406B, 0xFF3B548C, 0xFF4466A3, 0xFF4E97A8, 0xFF5DB79E, 0xFF41A08A, 0xFF2B927D,
          0xFF1D7B63}},
        {u"Colorful1",
         {0xFF4472C4, 0xFFED7D31, 0xFFA5A5A5, 0xFFFFC000, 0xFF5B9BD5, 0xFF70AD47, 0xFF264478,
          0xFF9E480E, 0xFF636363, 0xFF997300, 0xFF255E91, 0xFF43682B, 0xFF698ED0, 0xFFF1975A,
          0xFFB7B7B7, 0xFFFFCD33, 0xFF7CAFDD, 0xFF8CC168, 0xFF335AA1, 0xFFD26012, 0xFF848484,
          0xFFCC9A00, 0xFF327DC2, 0xFF5A8A39, 0xFF8FAADC, 0xFFF4B183, 0xFFC9C9C9, 0xFFFFD966,
          0xFF9DC3E6, 0xFFA9D18E, 0xFF203864, 0xFF843C0C}},
        {u"Colorful2",
         {0xFF4472C4, 0xFFA5A5A5, 0xFF5B9BD5, 0xFF264478, 0xFF636363, 0xFF255E91, 0xFF698ED0,
          0xFFB7B7B7, 0xFF7CAFDD, 0xFF335AA1, 0xFF848484, 0xFF327DC2, 0xFF8FAADC, 0xFFC9C9C9,
          0xFF9DC3E6, 0xFF203864}},
        {u"Colorful3",
         {0xFFED7D31, 0xFFFFC000, 0xFF70AD47, 0xFF9E480E, 0xFF997300, 0xFF43682B, 0xFFF1975A,
          0xFFFFFF33, 0xFF8CC168, 0xFFD26012, 0xFFCC9A00, 0xFF5A8A39, 0xFFF4B183, 0xFFFFD666,
          0xFFA9D18E, 0xFF843C0C}},
        {u"Colorful4",
         {0xFF70AD47, 0xFF5B9BD5, 0xFFFFC000, 0xFF43682B, 0xFF255E91, 0xFF997300, 0xFF8CC168,
          0xFF7CAFDD, 0xFFFFCD33, 0xFF5A8A39, 0xFF327DC2, 0xFFCC9A00, 0xFFA9D18E, 0xFF9DC3E6,
          0xFFFFD966, 0xFF385723}},
        {u"Fall",
         {0xFF5DA5A1, 0xFFC45331, 0xFFE79609, 0xFFF6E84A, 0xFFB1A2A7, 0xFFC9A784, 0xFF8C7951,
          0xFFD8CDB7, 0xFF086553, 0xFFF7D87B, 0xFF016484}},
        {u"Modern",
         {0xFFFF9966, 0xFFFF6666, 0xFF99CCFF, 0xFF669966, 0xFFCCCC99, 0xFF9966CC, 0xFFCC6666,
          0xFFFFCC99, 0xFF9966FF, 0xFFCCCCCC, 0xFF66FFCC, 0xFF6699FF, 0xFF996699, 0xFFCCCCFF}},
        {u"Monochromatic1",
         {0xFF2F528F, 0xFF3960A7, 0xFF406DBB, 0xFF6D89CB, 0xFF9EADD8, 0xFFC0C9E4}},
        {u"Monochromatic2",
         {0xFFAE5A21, 0xFFCA6A28, 0xFFE2772E, 0xFFEF9164, 0xFFF3B29A, 0xFFF6CCBE}},
        {u"Monochromatic3",
         {0xFF787878, 0xFF8C8C8C, 0xFF9D9D9D, 0xFFB1B1B1, 0xFFC6C6C6, 0xFFD8D8D8}},
        {u"Monochromatic4",
         {0xFFBC8C00, 0xFFDAA400, 0xFFF3B700, 0xFFFFC859, 0xFFFFD695, 0xFFFFE2BC}},
        {u"Monochromatic5",
         {0xFF41719C, 0xFF4C84B6, 0xFF5694CB, 0xFF7AA9DA, 0xFFA4C0E3, 0xFFC4D5EB}},
        {u"Monochromatic6",
         {0xFF507E32, 0xFF5F933B, 0xFF6BA543, 0xFF88B76E, 0xFFACCA9E, 0xFFC9DBC1}},
        {u"Monochromatic7",
         {0xFF5F5F5F, 0xFFB3B3B3, 0xFF898989, 0xFF212121, 0xFFDADADA, 0xFFAAAAAA}},
        {u"Monochromatic8",
         {0xFFC0C9E4, 0xFF9EADD8, 0xFF6D89CB, 0xFF406DBB, 0xFF3960A7, 0xFF2F528F}},
        {u"Monochromatic9",
         {0xFFF6CCBE, 0xFFF3B29A, 0xFFEF9164, 0xFFE2772E, 0xFFCA6A28, 0xFFAE5A21}},
        {u"Monochromatic10",
         {0xFFD8D8D8, 0xFFC6C6C6, 0xFFB1B1B1, 0xFF9D9D9D, 0xFF8C8C8C, 0xFF787878}},
        {u"Monochromatic11",
         {0xFFFFE2BC, 0xFFFFD695, 0xFFFFC859, 0xFFF3B700, 0xFFDAA400, 0xFFBC8C00}},
        {u"Monochromatic12",
         {0xFFC4D5EB, 0xFFA4C0E3, 0xFF7AA9DA, 0xFF5694CB, 0xFF4C84B6, 0xFF41719C}},
        {u"Monochromatic13",
         {0xFFC9DBC1, 0xFFACCA9E, 0xFF88B76E, 0xFF6BA543, 0xFF5F933B, 0xFF507E32}},
        {u"Tiles",
         {0xFFA4C400, 0xFF60A917, 0xFF008A00, 0xFF00ABA9, 0xFF1BA1E2, 0xFF0050EF, 0xFF6A00FF,
          0xFFAA00FF, 0xFFF472D0, 0xFFD80073, 0xFFA20025, 0xFFE51400, 0xFFFA6800, 0xFFF0A30A,
          0xFFE3C800, 0xFF825A2C, 0xFF6D8764, 0xFF647687, 0xFF76608A, 0xFF87794E}},
    }};
    return schemas;
}

struct TItemColorEntry
{
    const char16_t *Key;
    TAlphaColor Value;
};

constexpr int ItemColorCount = 9;

// Row order must follow TMainColor, as the value serves as index.
constexpr std::array<TItemColorEntry, ItemColorCount> ItemColors = {{
    {u"Default", 0xFFDDA000},
    {u"Blue", 0xFF0078D4},
    {u"Green", 0xFF107C10},
    {u"Magenta", 0xFFB4009E},
    {u"Orange", 0xFFD83B01},
    {u"Purple", 0xFF5C2D91},
    {u"Red", 0xFFE81123},
    {u"Teal", 0xFF008272},
    {u"Yellow", 0xFFDDA000},
}};

bool IsSchema(TColorSchema schema)
{
    // The enumeration's underlying type is int, so a cast can give it any int, negative ones too.
    return schema >= 0 && schema < ColorSchemaCount;
}

} // namespace

QString ColorSchemaText(TColorSchema schema)
{
    return QString::fromUtf16(Schemas()[IsSchema(schema) ? schema : csColorful1].Key);
}

TColorSchema ParseColorSchema(const QString &text)
{
    for (int i = 0; i < ColorSchemaCount; ++i) {
        // The comparison is exact: "Cold" gives csCold, while "cold" matches no row and ends in
        // csColorful1.
        if (text == QStringView(Schemas()[i].Key))
            return static_cast<TColorSchema>(i);
    }
    return csColorful1;
}

TColorSchema TemplateColorSchema(const QStringList &values, TColorSchema current)
{
    // current travels as its key and is parsed again, so one outside the enumeration comes back as
    // csColorful1. A line with an unknown key also gives csColorful1, not current.
    return ParseColorSchema(
        ReadStringValue(values, QStringLiteral("ColorSchema"), ColorSchemaText(current)));
}

QList<TAlphaColor> ColorSchemaPalette(TColorSchema schema)
{
    if (!IsSchema(schema))
        return {};
    const auto &colors = Schemas()[schema].Colors;
    return QList<TAlphaColor>(colors.begin(), colors.end());
}

TAlphaColor SchemaColor(TColorSchema schema, int n)
{
    if (!IsSchema(schema) || n < 0)
        return 0;
    const auto &colors = Schemas()[schema].Colors;
    // The palette repeats when n runs past its end: csCold has 8 colours, so n = 10 gives 10 % 8 =
    // 2, the third colour, 0xFF4466A3.
    return colors.begin()[n % static_cast<int>(colors.size())];
}

void ApplyColorSchema(IColorSchemaChart &chart, TColorSchema schema)
{
    chart.BeginUpdate();
    // For a scheme outside the enumeration the palette stays as it is, but SchemaColor gives 0 for
    // each series below.
    if (IsSchema(schema))
        chart.SetPalette(ColorSchemaPalette(schema));
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const TAlphaColor color = SchemaColor(schema, i);
        // A series that already has its colour gets no set call.
        if (chart.SeriesColor(i) != color)
            chart.SetSeriesColor(i, color);
    }
    chart.EndUpdate();
}

QString ItemColorText(TMainColor color)
{
    const bool known = color >= 0 && color < ItemColorCount;
    return QString::fromUtf16(ItemColors[known ? color : mcDefault].Key);
}

TMainColor ParseItemColor(const QString &text)
{
    for (int i = 0; i < ItemColorCount; ++i) {
        if (text == QStringView(ItemColors[i].Key))
            return static_cast<TMainColor>(i);
    }
    return mcDefault;
}

TAlphaColor ItemColorValue(TMainColor color)
{
    // The range leaves out mcDefault (0) and mcYellow (8): mcYellow lies above mcTeal (7) and
    // takes row 0, whose 0xFFDDA000 equals the value in its own row.
    if (color >= mcBlue && color <= mcTeal)
        return ItemColors[color].Value;
    return ItemColors[mcDefault].Value;
}
