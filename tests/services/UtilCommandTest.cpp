/*
 * Pins the words used for field kinds, calculations and sort orders: enum identifiers with their
 * ordinals, display texts, keywords and the parsing of sort orders. Most checks are tables of rows
 * fed to a parameterized test, so a new enumerator needs a new row as well as a new name in the
 * identifier lists. The rows also hold numbers outside the enums, which must give a fixed fallback
 * word.
 */
#include "UtilCommand.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Takes the names in ordinal order and needs an enum registered with Qt's meta-object system. It
// returns void because ASSERT_EQ leaves the function with a plain return; the calling test then
// goes on with its next list.
template<class E>
void ExpectIdentifiers(const std::vector<const char *> &names)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    // Comes first so that the loop cannot read past the shorter of the two lists, and so that an
    // added enumerator is noticed.
    ASSERT_EQ(meta.keyCount(), int(names.size()));
    for (int i = 0; i < int(names.size()); ++i) {
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(meta.key(i), names[i]);
        EXPECT_EQ(meta.value(i), i);
        bool ok = false;
        // An unknown key returns -1, and ok is checked as well to show that the lookup itself
        // succeeded.
        EXPECT_EQ(meta.keyToValue(names[i], &ok), i);
        EXPECT_TRUE(ok);
    }
}

TEST(CommandVocabulary, StoredIdentifiersAndOrdinals)
{
    ExpectIdentifiers<TFieldKind>(
        {"fkNone", "fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"});
    ExpectIdentifiers<TFieldCalc>(
        {"fcAverage", "fcCount", "fcCountItems", "fcMax", "fcMin", "fcSum"});
    ExpectIdentifiers<TSortOrder>({"soNone", "soAsc", "soDesc"});
}

struct TKindCase
{
    TFieldKind Kind;
    const char16_t *Text;
};

class FieldKindTexts : public testing::TestWithParam<TKindCase>
{
};

TEST_P(FieldKindTexts, DisplayText)
{
    EXPECT_EQ(FieldKindText(GetParam().Kind), QString::fromUtf16(GetParam().Text));
}

// The last two rows lie just below and just above the valid ordinals 0 to 5 and share the text of
// fkNone.
INSTANTIATE_TEST_SUITE_P(All, FieldKindTexts,
                         testing::Values(TKindCase{fkNone, u"Unknown"},
                                         TKindCase{fkDimension, u"Dimension"},
                                         TKindCase{fkDouble, u"Number"},
                                         TKindCase{fkString, u"Text"},
                                         TKindCase{fkCalcDouble, u"Calculated Number"},
                                         TKindCase{fkCalcString, u"Calculated Text"},
                                         TKindCase{static_cast<TFieldKind>(-1), u"Unknown"},
                                         TKindCase{static_cast<TFieldKind>(6), u"Unknown"}));

struct TCalcCase
{
    TFieldCalc Calc;
    const char16_t *Keyword;
    const char16_t *GroupKeyword;
};

class FieldCalcWords : public testing::TestWithParam<TCalcCase>
{
};

TEST_P(FieldCalcWords, Keywords)
{
    EXPECT_EQ(FieldCalcKeyword(GetParam().Calc), QString::fromUtf16(GetParam().Keyword));
    EXPECT_EQ(FieldCalcGroupKeyword(GetParam().Calc), QString::fromUtf16(GetParam().GroupKeyword));
}

// Out-of-range values fall back to SUM, which is the last enumerator and not the one with ordinal
// 0. In each row the group keyword is the plain keyword with GROUP in front.
INSTANTIATE_TEST_SUITE_P(
    All, FieldCalcWords,
    testing::Values(TCalcCase{fcAverage, u"AVERAGE", u"GROUPAVERAGE"},
                    TCalcCase{fcCount, u"COUNT", u"GROUPCOUNT"},
                    TCalcCase{fcCountItems, u"COUNTITEMS", u"GROUPCOUNTITEMS"},
                    TCalcCase{fcMax, u"MAX", u"GROUPMAX"}, TCalcCase{fcMin, u"MIN", u"GROUPMIN"},
                    TCalcCase{fcSum, u"SUM", u"GROUPSUM"},
                    TCalcCase{static_cast<TFieldCalc>(6), u"SUM", u"GROUPSUM"},
                    TCalcCase{static_cast<TFieldCalc>(-3), u"SUM", u"GROUPSUM"}));

struct TSortCase
{
    TSortOrder Order;
    const char16_t *Text;
};

class SortOrderWords : public testing::TestWithParam<TSortCase>
{
};

// Only the exact spelling the writer produces is checked here, in both directions.
TEST_P(SortOrderWords, BothWays)
{
    const QString text = QString::fromUtf16(GetParam().Text);
    EXPECT_EQ(SortOrderText(GetParam().Order), text);
    EXPECT_EQ(ParseSortOrder(text), GetParam().Order);
}

INSTANTIATE_TEST_SUITE_P(All, SortOrderWords,
                         testing::Values(TSortCase{soNone, u"None"}, TSortCase{soAsc, u"Asc"},
                                         TSortCase{soDesc, u"Desc"}));

// Kept out of the table above because these values do not survive the way back: their text None is
// read as soNone.
TEST(CommandVocabulary, SortOrderTextOutOfRange)
{
    EXPECT_EQ(SortOrderText(static_cast<TSortOrder>(3)), u"None"_s);
    EXPECT_EQ(SortOrderText(static_cast<TSortOrder>(-1)), u"None"_s);
}

struct TParseSortCase
{
    const char16_t *Text;
    TSortOrder Expected;
};

class ParseSortOrderCases : public testing::TestWithParam<TParseSortCase>
{
};

TEST_P(ParseSortOrderCases, FallsBackToNone)
{
    EXPECT_EQ(ParseSortOrder(QString::fromUtf16(GetParam().Text)), GetParam().Expected);
}

// Blanks, tabs and line breaks around the word are ignored, and so is case. The word must match as
// a whole, so Descending gives soNone, as do an ordinal and the enum identifier soDesc.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSortOrderCases,
    testing::Values(TParseSortCase{u" desc ", soDesc}, TParseSortCase{u"DESC", soDesc},
                    TParseSortCase{u"asc", soAsc}, TParseSortCase{u"\tAsc\n", soAsc},
                    TParseSortCase{u"none", soNone}, TParseSortCase{u"Descending", soNone},
                    TParseSortCase{u"Ascending", soNone}, TParseSortCase{u"", soNone},
                    TParseSortCase{u"1", soNone}, TParseSortCase{u"soDesc", soNone}));

// An empty list of kinds means no restriction, so it accepts every kind tried here, fkNone
// included. With a filled list the kind has to be in it.
TEST(CommandVocabulary, InFieldKinds)
{
    EXPECT_TRUE(InFieldKinds(fkString, {}));
    EXPECT_FALSE(InFieldKinds(fkString, {fkDimension}));
    EXPECT_TRUE(InFieldKinds(fkString, {fkDimension, fkString}));
    EXPECT_TRUE(InFieldKinds(fkNone, {}));
    EXPECT_FALSE(InFieldKinds(fkNone, {fkDouble, fkCalcDouble}));
}

} // namespace
