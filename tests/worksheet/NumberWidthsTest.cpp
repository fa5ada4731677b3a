/*
 * Checks that handing TNumberWidths a whole list of numbers gives the same column width and count
 * as formatting each number and adding its text. NumbersCases pairs masks with values whose
 * rounding, sign, brackets or trimmed decimals can make a number other than the largest the
 * widest. Each pair becomes one parameterised test, run in two fonts with fresh objects. The
 * random values come from a fixed seed, so a failing case fails again with the same numbers.
 */
#include "NumberWidths.h"

#include "UtilFormat.h"

#include <QFont>
#include <QWidget>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A column of numbers through one mask.
struct TNumbersCase
{
    const char *Name;
    const char *Mask;
    std::vector<double> Values;
};

// Numbers of every sign and size the server sends, with a random mix of them.
std::vector<double> MixedNumbers()
{
    std::vector<double> values;
    quint32 seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The low bits of such a generator repeat after few steps, so the shift drops
        // eight of them.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 100000;
    };
    for (int index = 0; index < 3000; ++index) {
        const double digits = static_cast<double>(next()) / 100;
        // Digits run from 0 to 999.99 and the scale from 0.01 to 1000000: a draw of 12345 and then
        // 4 gives 123.45 * 100 = 12345.
        const double scale = std::pow(10.0, static_cast<double>(next() % 9) - 2);
        values.push_back((next() % 3 == 0 ? -1 : 1) * digits * scale);
    }
    return values;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TNumbersCase;
// failures then show the case's name.
void PrintTo(const TNumbersCase &numbers, std::ostream *stream)
{
    *stream << numbers.Name;
}

const double Infinity = std::numeric_limits<double>::infinity();

QList<TNumbersCase> NumbersCases()
{
    // Carrying matters because it adds a digit: 9.996 through "0.00" becomes 10.00, while 9.6
    // stays at 9.60.
    return {
        {"fixed decimals", "#,##0.00", {1234.5, -98765.432, 0.004, 11111, 8}},
        {"no decimals, carried", "#,##0", {999.5, -1, 0, 42, 7}},
        {"largest carried by rounding", "0.00", {9.996, 5, 1, -2, 3}},
        {"largest near but not carried", "0.00", {9.6, 5, 1, 2, 3}},
        {"negative largest carried", "#,##0", {-999.5, 5, 12, -3}},
        {"a carried smaller number", "0.0", {99.96, 123.4, 5}},
        {"percent", "0.0 %", {-100, 44.44, 1.05, 0, -0.04, 99.96}},
        {"brackets and a zero sign", "#,##0.00;(#,##0.00);-", {-4321.1, 0, 1, -0.001, 7.77}},
        {"currency, trimmed decimals", "$ #,##0.##", {19.9, 1111.111, -5, 0.5, 100}},
        {"trimmed decimals, short largest", "#,##0.##", {1000, 99.99, 3, 2.5}},
        {"general form", "", {3.14159265358979, -2e-7, 12, 0.1, 123456}},
        {"exponent beside fewer digits", "", {1e21, 123456789012345678.0, 7}},
        {"more digits, no room for decimals", "", {123456789012345.0, 12345678901234.5, 3}},
        {"huge sizes", "#,##0", {1e300, -1e306, 5, 9.7e306}},
        {"not finite", "#,##0.00", {std::nan(""), Infinity, -Infinity, 3}},
        {"only below one", "0.000", {0.5, -0.25, 0.999, 0}},
        {"mixed, fixed decimals", "#,##0.00", MixedNumbers()},
        {"mixed, general form", "", MixedNumbers()},
        {"mixed, trimmed decimals", "#,##0.###", MixedNumbers()},
        {"mixed, brackets", "#,##0.0;(#,##0.0)", MixedNumbers()},
    };
}

class NumberWidthsTest : public testing::TestWithParam<TNumbersCase>
{
};

// Writing only the numbers that may be the widest gives the room that writing and measuring every
// number's text gives, in a plain and a bold font.
TEST_P(NumberWidthsTest, AddingTheNumbersEqualsAddingEachText)
{
    const TNumbersCase &numbers = GetParam();
    const TNumberMask mask(QString::fromLatin1(numbers.Mask));
    QWidget device;
    QFont bold = device.font();
    bold.setBold(true);
    for (const QFont &font : {device.font(), bold}) {
        TNumberWidths added(&device);
        TNumberWidths each(&device);
        added.Restart(1);
        each.Restart(1);
        added.AddNumbers(0, numbers.Values, mask, added.FontIndex(font));
        // A font index is asked from the object it is used with, never shared between the two.
        const int eachFont = each.FontIndex(font);
        for (const double value : numbers.Values)
            each.Add(0, mask.Format(value), eachFont);
        EXPECT_EQ(added.ColumnWidth(0), each.ColumnWidth(0)) << "bold: " << font.bold();
        EXPECT_EQ(added.Count(), each.Count());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberWidthsTest, testing::ValuesIn(NumbersCases()),
                         [](const testing::TestParamInfo<TNumbersCase> &info) {
                             QString name = QString::fromLatin1(info.param.Name);
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "no decimals, carried" becomes
                             // no_decimals_carried. Other punctuation in a new case needs handling
                             // too.
                             name.replace(u' ', u'_').remove(u',');
                             return name.toStdString();
                         });

} // namespace
