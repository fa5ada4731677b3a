/*
 * Runs the number formatter over a table of masks, values and expected texts, then over a few
 * cases that do not fit the table. One parameterised body feeds the rows to FormatNumberFixed,
 * whose results use a comma between groups and a point before the decimals. The locale test calls
 * FormatNumber instead and hands it a QLocale whose separators must show up in the result.
 */
#include "UtilFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Qt::StringLiterals;

// A row holds bare pointers and owns no text, so it must be given strings that outlive it, as the
// literals in the table do.
struct TFormatCase
{
    const char16_t *Mask;
    double Value;
    TFormatRounding Rounding;
    const char16_t *Expected;
};

// GoogleTest finds this overload through the namespace of TFormatCase when it prints a parameter.
// The rounding is not printed, so the two rows with mask 0 and value 0.5 look alike in a failure.
void PrintTo(const TFormatCase &givenCase, std::ostream *stream)
{
    *stream << QString::fromUtf16(givenCase.Mask).toStdString() << " / " << givenCase.Value;
}

class FormatFixed : public testing::TestWithParam<TFormatCase>
{
};

TEST_P(FormatFixed, WritesTheMask)
{
    const TFormatCase &c = GetParam();
    EXPECT_EQ(FormatNumberFixed(QString::fromUtf16(c.Mask), c.Value, c.Rounding),
              QString::fromUtf16(c.Expected));
}

constexpr TFormatRounding Away = frHalfAwayFromZero;
constexpr TFormatRounding Even = frHalfEven;

INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFixed,
    testing::Values(
        // the masks the worksheet objects and editors offer
        TFormatCase{u"#,##0", 1234567.891, Away, u"1,234,568"},
        TFormatCase{u"#,##0", 999.5, Away, u"1,000"},
        TFormatCase{u"#,##0", -1234.4, Away, u"-1,234"}, TFormatCase{u"#,##0", 0, Away, u"0"},
        TFormatCase{u"#,##0", 0.4, Away, u"0"}, TFormatCase{u"#,##0", -0.4, Away, u"0"},
        TFormatCase{u"#,##0", 123, Away, u"123"},
        TFormatCase{u"#,##0.0", 1234.56, Away, u"1,234.6"},
        TFormatCase{u"#,##0.00", 0.005, Away, u"0.01"},
        TFormatCase{u"#,##0.00", 2.675, Away, u"2.68"},
        TFormatCase{u"#,##0.0000", 3.14159265, Away, u"3.1416"},
        TFormatCase{u"#,##0 %", 45.5, Away, u"46 %"},
        TFormatCase{u"#,##0.0 %", 12.345, Away, u"12.3 %"},
        TFormatCase{u"#,##0.0 %", 1234.25, Away, u"1,234.3 %"},
        TFormatCase{u"#,##0.00 %", -7.005, Away, u"-7.01 %"},
        TFormatCase{u"#,##0.####", 1234.5, Away, u"1,234.5"},
        TFormatCase{u"#,##0.####", 1234, Away, u"1,234"},
        TFormatCase{u"#,##0.####", 0.123456, Away, u"0.1235"},
        TFormatCase{u"0.0", 2.25, Away, u"2.3"}, TFormatCase{u"0.0", -2.25, Away, u"-2.3"},
        TFormatCase{u"0", 7, Away, u"7"}, TFormatCase{u"00000", 7, Away, u"00007"},
        TFormatCase{u"00000", 123456, Away, u"123456"},
        // halves to the even neighbour where a caller asks for it
        TFormatCase{u"0", 0.5, Even, u"0"}, TFormatCase{u"0", 1.5, Even, u"2"},
        TFormatCase{u"0", 2.5, Even, u"2"}, TFormatCase{u"0.0", 2.25, Even, u"2.2"},
        TFormatCase{u"0.0", 2.35, Even, u"2.4"}, TFormatCase{u"0.0", 2.251, Even, u"2.3"},
        TFormatCase{u"0", 0.5, Away, u"1"}, TFormatCase{u"0", -2.5, Away, u"-3"},
        // carries through every digit
        TFormatCase{u"#,##0.00", 999999.999, Away, u"1,000,000.00"},
        // optional digits
        TFormatCase{u"#.##", 0.5, Away, u".5"}, TFormatCase{u"#", 0, Away, u""},
        TFormatCase{u"0.0#", 1.5, Away, u"1.5"}, TFormatCase{u"0.0#", 1.567, Away, u"1.57"},
        // sections: positive; negative; zero
        TFormatCase{u"#,##0;(#,##0);\"none\"", -1234, Away, u"(1,234)"},
        TFormatCase{u"#,##0;(#,##0);\"none\"", 0, Away, u"none"},
        TFormatCase{u"#,##0;(#,##0);\"none\"", 0.2, Away, u"none"},
        TFormatCase{u"#,##0;;\"none\"", -5, Away, u"-5"},
        TFormatCase{u"0.00;", -1.5, Away, u"-1.50"},
        // quoted and plain literals
        TFormatCase{u"'EUR' #,##0", 1500, Away, u"EUR 1,500"},
        TFormatCase{u"#,##0 \"pcs;\"", 3, Away, u"3 pcs;"}, TFormatCase{u"abc", 12, Away, u"abc"},
        TFormatCase{u"abc", -12, Away, u"-abc"},
        // the general form for an empty mask
        TFormatCase{u"", 1234.5, Away, u"1234.5"}, TFormatCase{u"", -0.1, Away, u"-0.1"},
        TFormatCase{u"", 1e20, Away, u"1e+20"},
        // large and tiny values
        TFormatCase{u"#,##0", 1e15, Away, u"1,000,000,000,000,000"},
        TFormatCase{u"0.00", 1e-10, Away, u"0.00"}));

// These values have no digits to lay out, so a fixed text replaces the whole mask, and only
// negative infinity carries a sign.
TEST(Format, NotANumberAndInfinity)
{
    EXPECT_EQ(FormatNumberFixed(u"#,##0"_s, std::numeric_limits<double>::quiet_NaN()), u"NAN"_s);
    EXPECT_EQ(FormatNumberFixed(u"#,##0"_s, std::numeric_limits<double>::infinity()), u"INF"_s);
    EXPECT_EQ(FormatNumberFixed(u"#,##0"_s, -std::numeric_limits<double>::infinity()), u"-INF"_s);
}

TEST(Format, TakesTheSeparatorsOfTheLocale)
{
    // The mask keeps its comma and point whatever the locale is; only the output changes. 1234.25
    // rounds to 1234.3 and comes out as 1.234,3 in German.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatNumber(u"#,##0.0 %"_s, 1234.25, frHalfAwayFromZero, german), u"1.234,3 %"_s);
    EXPECT_EQ(FormatNumber(u"#,##0"_s, -1234567, frHalfAwayFromZero, german), u"-1.234.567"_s);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatNumber(u"#,##0.00"_s, 1234.5, frHalfAwayFromZero, english), u"1,234.50"_s);
}

TEST(Format, UnterminatedQuoteRunsToTheEnd)
{
    EXPECT_EQ(FormatNumberFixed(u"0 \"kg"_s, 5), u"5 kg"_s);
}

} // namespace
