/*
 * Checks the helpers that turn filter operators, names and captions into display text, and those
 * that recognise a filter behind a QObject pointer. Most text checks are tables: each row of a
 * case struct feeds one parameterised test, which converts the UTF-16 literals to QString and
 * compares a single result. The recognition checks build TTestFilter objects under a local owner
 * and pass them, an object that is no filter and null to the same functions, looking at the return
 * value and at what is left in the output strings.
 */
#include "UtilFilter.h"
#include "ServicesDoubles.h"

#include <QLabel>
#include <QMetaEnum>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct TOperatorCase
{
    const char16_t *Key;
    const char16_t *Word;
};

class FilterOperatorWords : public testing::TestWithParam<TOperatorCase>
{
};

TEST_P(FilterOperatorWords, EnglishDisplayWord)
{
    EXPECT_EQ(FilterOperatorText(QString::fromUtf16(GetParam().Key)),
              QString::fromUtf16(GetParam().Word));
}

// Keys match without regard to case or outer blanks, so "  greaterequal " gives "Greater or
// equal". A display word is not a key: "Greater or equal" itself gives the word for none, as do an
// empty and an unknown key.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterOperatorWords,
    testing::Values(TOperatorCase{u"Contains", u"Contains"}, TOperatorCase{u"Ends", u"Ends with"},
                    TOperatorCase{u"Equal", u"Equal"}, TOperatorCase{u"Greater", u"Greater"},
                    TOperatorCase{u"GreaterEqual", u"Greater or equal"},
                    TOperatorCase{u"Less", u"Less"}, TOperatorCase{u"LessEqual", u"Less or equal"},
                    TOperatorCase{u"NotContains", u"Not contains"},
                    TOperatorCase{u"Starts", u"Starts with"}, TOperatorCase{u"Unequal", u"Unequal"},
                    TOperatorCase{u"  greaterequal ", u"Greater or equal"},
                    TOperatorCase{u"UNEQUAL", u"Unequal"}, TOperatorCase{u"Between", u"<None>"},
                    TOperatorCase{u"", u"<None>"}, TOperatorCase{u"Greater or equal", u"<None>"},
                    TOperatorCase{u"NotEqual", u"<None>"}));

struct TItemTextCase
{
    TFilterFormat Format;
    const char16_t *Name;
    const char16_t *Caption;
    const char16_t *Expected;
};

class FilterItemTexts : public testing::TestWithParam<TItemTextCase>
{
};

TEST_P(FilterItemTexts, Display)
{
    const TItemTextCase &c = GetParam();
    EXPECT_EQ(FilterItemText(c.Format, QString::fromUtf16(c.Name), QString::fromUtf16(c.Caption)),
              QString::fromUtf16(c.Expected));
}

// Name and caption are trimmed: " DE" and " Germany " become "Germany (DE)". In the combined
// formats the caption stands alone when one text begins with the other, ignoring case, as with
// "2024" and "2024 Total" or "Germany West" and "Germany". A blank caption leaves the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterItemTexts,
    testing::Values(TItemTextCase{ffNameCaption, u"2024", u"2024 Total", u"2024 Total"},
                    TItemTextCase{ffNameCaption, u"DE", u"Germany", u"DE (Germany)"},
                    TItemTextCase{ffCaptionName, u"DE", u"Germany", u"Germany (DE)"},
                    TItemTextCase{ffCaptionName, u"de", u"DEUTSCHLAND", u"DEUTSCHLAND"},
                    TItemTextCase{ffNameCaption, u"Germany West", u"Germany", u"Germany"},
                    TItemTextCase{ffName, u"DE", u"Germany", u"DE"},
                    TItemTextCase{ffCaption, u"DE", u"Germany", u"Germany"},
                    TItemTextCase{ffName, u" DE ", u"", u"DE"},
                    TItemTextCase{ffCaption, u"DE", u"", u"DE"},
                    TItemTextCase{ffNameCaption, u"DE", u"  ", u"DE"},
                    TItemTextCase{ffCaptionName, u" DE", u" Germany ", u"Germany (DE)"},
                    TItemTextCase{static_cast<TFilterFormat>(9), u"DE", u"Germany", u"DE"}));

TEST(FilterTexts, SelectFilterCaption)
{
    QStringList captions;
    for (int i = 1; i <= 10; ++i)
        captions.append(u"C"_s + QString::number(i));
    EXPECT_EQ(SelectFilterCaption(fcCaption1, captions), u"C1"_s);
    EXPECT_EQ(SelectFilterCaption(fcCaption5, captions), u"C5"_s);
    EXPECT_EQ(SelectFilterCaption(fcCaption10, captions), u"C10"_s);
    // An index outside 0 to 9 falls back to the first caption.
    EXPECT_EQ(SelectFilterCaption(10, captions), u"C1"_s);
    EXPECT_EQ(SelectFilterCaption(-1, captions), u"C1"_s);
    // Index 3 is a valid choice but lies beyond this one-entry list, so the result is empty and
    // not the first caption.
    EXPECT_EQ(SelectFilterCaption(3, {u"only"_s}), QString());
}

struct TJoinCase
{
    // Bit 0 selects the item, bit 1 Caption1, bit 2 Caption2 and bit 10 Caption10. 0b101 therefore
    // means the item and Caption2.
    quint16 Mask;
    const char16_t *Item;
    const char16_t *Caption1;
    const char16_t *Caption2;
    const char16_t *Caption10;
    const char16_t *Expected;
};

class JoinCaptions : public testing::TestWithParam<TJoinCase>
{
};

TEST_P(JoinCaptions, Join)
{
    const TJoinCase &c = GetParam();
    // Ten empty entries; positions 0, 1 and 9 are filled from the case and the other seven stay
    // empty.
    QStringList captions(10);
    captions[0] = QString::fromUtf16(c.Caption1);
    captions[1] = QString::fromUtf16(c.Caption2);
    captions[9] = QString::fromUtf16(c.Caption10);
    EXPECT_EQ(JoinFilterCaptions(c.Mask, QString::fromUtf16(c.Item), captions),
              QString::fromUtf16(c.Expected));
}

// Empty parts bring no separator: mask 0xFFFF selects all the captions, yet gives "A, x, B, Ten",
// and its bits above 10 change nothing. Selected parts are trimmed, and a blank item counts as
// empty.
INSTANTIATE_TEST_SUITE_P(Cases, JoinCaptions,
                         testing::Values(TJoinCase{0b101, u"A", u"x", u"", u"", u"A"},
                                         TJoinCase{0b101, u"A", u"x", u"B", u"", u"A, B"},
                                         TJoinCase{0, u"A", u"x", u"B", u"z", u""},
                                         TJoinCase{0b11, u" A ", u" x ", u"B", u"", u"A, x"},
                                         TJoinCase{0b10000000000, u"A", u"x", u"B", u"Ten", u"Ten"},
                                         TJoinCase{0xFFFF, u"A", u"x", u"B", u"Ten",
                                                   u"A, x, B, Ten"},
                                         TJoinCase{0b1, u"  ", u"x", u"B", u"Ten", u""}));

// The enumerator names at both ends and the counts are pinned through the meta-object, so renaming
// or moving one of these fails here. Value 9 for fcCaption10 is also its position in the caption
// list that SelectFilterCaption reads.
TEST(FilterTexts, StoredIdentifiers)
{
    const QMetaEnum format = QMetaEnum::fromType<TFilterFormat>();
    ASSERT_EQ(format.keyCount(), 4);
    EXPECT_STREQ(format.key(0), "ffName");
    EXPECT_STREQ(format.key(3), "ffCaptionName");
    const QMetaEnum caption = QMetaEnum::fromType<TFilterCaption>();
    ASSERT_EQ(caption.keyCount(), 10);
    EXPECT_STREQ(caption.key(0), "fcCaption1");
    EXPECT_STREQ(caption.key(9), "fcCaption10");
    EXPECT_EQ(caption.value(9), 9);
}

TEST(FilterRecognition, FilterInfo)
{
    QObject owner;
    auto *filter = new TTestFilter(&owner, u"Region"_s, u"Country"_s, u"Country"_s);
    // Created without a dimension, which is why the dimension comes back empty below.
    auto *fieldFilter = new TTestFilter(&owner, u"Revenue"_s, u"Amount"_s);
    auto *label = new QObject(&owner);
    label->setObjectName(u"Label1"_s);

    EXPECT_TRUE(SupportsIntFilter(filter));
    EXPECT_FALSE(SupportsIntFilter(label));
    EXPECT_FALSE(SupportsIntFilter(nullptr));

    // Filled with leftovers, so that the calls have to overwrite them.
    QString name = u"x"_s, reference = u"y"_s, dimension = u"z"_s;
    EXPECT_TRUE(GetFilterInfo(filter, name, reference, dimension));
    EXPECT_EQ(name, u"Region"_s);
    EXPECT_EQ(reference, u"Country"_s);
    EXPECT_EQ(dimension, u"Country"_s);

    EXPECT_TRUE(GetFilterInfo(fieldFilter, name, reference, dimension));
    EXPECT_EQ(name, u"Revenue"_s);
    EXPECT_EQ(reference, u"Amount"_s);
    EXPECT_EQ(dimension, QString());

    // Name and reference still hold Revenue and Amount from the call above, so the failed call has
    // to clear them.
    EXPECT_FALSE(GetFilterInfo(label, name, reference, dimension));
    EXPECT_TRUE(name.isEmpty() && reference.isEmpty() && dimension.isEmpty());
    name = u"x"_s;
    EXPECT_FALSE(GetFilterInfo(nullptr, name, reference, dimension));
    EXPECT_TRUE(name.isEmpty());

    EXPECT_TRUE(GetFilterName(filter, name));
    EXPECT_EQ(name, u"Region"_s);
    EXPECT_TRUE(GetFilterReference(filter, reference));
    EXPECT_EQ(reference, u"Country"_s);
    EXPECT_TRUE(GetFilterNameReference(fieldFilter, name, reference));
    EXPECT_EQ(name + u'|' + reference, u"Revenue|Amount"_s);
    EXPECT_FALSE(GetFilterNameReference(label, name, reference));
    EXPECT_EQ(name + reference, QString());
}

TEST(FilterRecognition, FilterQueryAppendsOnlyForFilters)
{
    QObject owner;
    auto *filter = new TTestFilter(&owner, u"Region"_s, u"Country"_s);
    filter->QueryLines = {u"FILTER=[Country].[DE]"_s};
    QStringList lines = {u"CONSOLIDATE RECORDS"_s};
    EXPECT_TRUE(FilterQuery(filter, lines));
    EXPECT_EQ(lines, QStringList({u"CONSOLIDATE RECORDS"_s, u"FILTER=[Country].[DE]"_s}));
    QLabel label;
    // A failed call must leave the lines as they are, unlike GetFilterInfo, which clears its
    // outputs.
    EXPECT_FALSE(FilterQuery(&label, lines));
    EXPECT_FALSE(FilterQuery(nullptr, lines));
    EXPECT_EQ(lines.size(), 2);
}

} // namespace
