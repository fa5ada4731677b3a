/*
 * Checks the divisors used to shorten large numbers and the small calculations between two table
 * values. DivisionCases ties each divisor to its key and factor, and further tests cover unknown
 * texts, out-of-range values and captions in several locales. The structs and fixtures sit in an
 * unnamed namespace, which keeps TParseCase and TCalcCase apart from the structs of the same names
 * in the sibling tests.
 */
#include "UtilDivision.h"

#include <QLocale>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;

struct TDivisionCase
{
    TDivision Division;
    const char *Key;
    double Factor;
};

// Each key is the factor in plain digits, except for the default, whose factor 1 leaves a value as
// it is.
const TDivisionCase DivisionCases[] = {
    {dvDefault, "Default", 1},       {dvThousand, "1000", 1000},
    {dvTenThousand, "10000", 10000}, {dvHundredThousand, "100000", 100000},
    {dvMillion, "1000000", 1000000}, {dvBillion, "1000000000", 1000000000},
};

class DivisionWords : public testing::TestWithParam<TDivisionCase>
{
};

TEST_P(DivisionWords, KeyBothWaysAndFactor)
{
    const TDivisionCase &c = GetParam();
    EXPECT_EQ(DivisionText(c.Division), QString::fromLatin1(c.Key));
    EXPECT_EQ(ParseDivision(QString::fromLatin1(c.Key)), c.Division);
    EXPECT_EQ(DivisionFactor(c.Division), c.Factor);
    // Three times the factor divided by the factor is exactly 3, so plain equality is enough.
    EXPECT_EQ(DivideValue(c.Factor * 3, c.Division), 3.0);
}

INSTANTIATE_TEST_SUITE_P(All, DivisionWords, testing::ValuesIn(DivisionCases));

TEST(Division, OrdinalsAndStoredIdentifiers)
{
    const QMetaEnum meta = QMetaEnum::fromType<TDivision>();
    const char *names[] = {"dvDefault",         "dvThousand", "dvTenThousand",
                           "dvHundredThousand", "dvMillion",  "dvBillion"};
    ASSERT_EQ(meta.keyCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(meta.key(i), names[i]);
        EXPECT_EQ(meta.value(i), i);
    }
}

struct TParseCase
{
    const char16_t *Text;
    TDivision Expected;
};

class DivisionParse : public testing::TestWithParam<TParseCase>
{
};

TEST_P(DivisionParse, UnknownTextsFallBackToDefault)
{
    EXPECT_EQ(ParseDivision(QString::fromUtf16(GetParam().Text)), GetParam().Expected);
}

// Matching is exact: a group separator, a leading blank or a lower-case first letter already gives
// dvDefault. Sort orders, by contrast, are trimmed and read in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DivisionParse,
    testing::Values(TParseCase{u"1000", dvThousand}, TParseCase{u"1,000", dvDefault},
                    TParseCase{u"default", dvDefault}, TParseCase{u" 1000", dvDefault},
                    TParseCase{u"", dvDefault}, TParseCase{u"Million", dvDefault},
                    TParseCase{u"1000000000", dvBillion}));

TEST(Division, OutOfRangeValuesActAsDefault)
{
    // A value outside the enum must divide by 1, so 42.5 comes back unchanged.
    const auto bad = static_cast<TDivision>(17);
    EXPECT_EQ(DivisionText(bad), u"Default"_s);
    EXPECT_EQ(DivideValue(42.5, bad), 42.5);
    QString key, caption;
    DivisionDisplayText(bad, key, caption);
    EXPECT_EQ(key, u"Default"_s);
    EXPECT_EQ(caption, u"Default"_s);
}

TEST(Division, DivideValue)
{
    EXPECT_EQ(DivideValue(2500000, dvMillion), 2.5);
    EXPECT_EQ(DivideValue(-1500, dvThousand), -1.5);
    EXPECT_EQ(DivideValue(7, dvDefault), 7.0);
}

TEST(Division, DisplayTextFollowsTheUsersLocale)
{
    // A default-constructed QLocale takes the current default, so this keeps the setting to
    // restore at the end. The default is shared by the whole process and would otherwise carry
    // over into later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString key, caption;
    // Both strings are filled by the call. The key stays in plain digits in every locale, and only
    // the caption is grouped.
    DivisionDisplayText(dvThousand, key, caption);
    EXPECT_EQ(key, u"1000"_s);
    EXPECT_EQ(caption, u"1,000"_s);
    DivisionDisplayText(dvBillion, key, caption);
    EXPECT_EQ(caption, u"1,000,000,000"_s);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DivisionDisplayText(dvMillion, key, caption);
    EXPECT_EQ(key, u"1000000"_s);
    EXPECT_EQ(caption, u"1.000.000"_s);

    // Qt's C locale leaves out group separators by default, yet the caption is still expected with
    // a comma.
    QLocale::setDefault(QLocale::c());
    DivisionDisplayText(dvTenThousand, key, caption);
    EXPECT_EQ(caption, u"10,000"_s);

    DivisionDisplayText(dvDefault, key, caption);
    EXPECT_EQ(key, u"Default"_s);
    EXPECT_EQ(caption, u"Default"_s);
    QLocale::setDefault(saved);
}

struct TCalcCase
{
    const char16_t *Kind;
    double A;
    double B;
    double Expected;
};

class TableCalc : public testing::TestWithParam<TCalcCase>
{
};

TEST_P(TableCalc, ExactResults)
{
    const TCalcCase &c = GetParam();
    const double result = TableCalcValue(QString::fromUtf16(c.Kind), c.A, c.B);
    // Looks for NaN and infinity first, so a division by zero that slips through is named in the
    // failure message.
    EXPECT_FALSE(std::isnan(result));
    EXPECT_FALSE(std::isinf(result));
    EXPECT_DOUBLE_EQ(result, c.Expected);
}

// A zero divisor gives 0, and so does an unknown kind. The deviation is measured from A: for 80
// and 100 it is (100 - 80) / 80 * 100 = 25, with the values swapped -20, and for A = 0 it is 0.
// Case and outer blanks of the kind are ignored, but a blank inside makes it unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCalc,
    testing::Values(TCalcCase{u"Addition", 2, 3, 5}, TCalcCase{u"Subtraction", 2, 3, -1},
                    TCalcCase{u"Multiplication", 2, 3, 6}, TCalcCase{u"Division", 3, 2, 1.5},
                    TCalcCase{u"Division", 3, 0, 0}, TCalcCase{u"Division", 0, 0, 0},
                    TCalcCase{u"Percent", 25, 200, 12.5}, TCalcCase{u"Percent", 25, 0, 0},
                    TCalcCase{u"PercentDeviation", 80, 100, 25},
                    TCalcCase{u"percentdeviation", 80, 100, 25},
                    TCalcCase{u"PercentDeviation", 100, 80, -20},
                    TCalcCase{u"PercentDeviation", 0, 100, 0},
                    TCalcCase{u"  addition ", 1.25, 1.5, 2.75}, TCalcCase{u"DIVISION", 1, 4, 0.25},
                    TCalcCase{u"Ratio", 1, 2, 0}, TCalcCase{u"", 1, 2, 0},
                    TCalcCase{u"Percent Deviation", 80, 100, 0}));

} // namespace
