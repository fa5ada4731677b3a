/*
 * Runs the text splitters of UtilParse over tables of cases. A suite here is a case struct, a
 * PrintTo overload, a fixture bound to the struct, one TEST_P body and its table, so new behaviour
 * is pinned by adding a row. Tests with output arguments fill them with "stale" first, which
 * exposes a function that appends to them or leaves them as they were. Commas, dots and brackets
 * matter to the list splitters, the first equals sign to the key and value functions, and tabs
 * alone to SplitThree.
 */
#include "UtilParse.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row for SplitList: result is the expected return value, items the expected list. Rows with
// result false expect an empty list.
struct ListCase
{
    const char *name;
    QString text;
    bool result;
    TStringArray items;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ListCase. Failure messages then show the row's name in place of a dump of the struct.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitListTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(SplitListTest, SplitsOutsideBrackets)
{
    const ListCase &c = GetParam();
    // The rows that return false expect an empty list, so this entry also proves that the list is
    // cleared on failure.
    TStringArray items{QStringLiteral("stale")};
    EXPECT_EQ(SplitList(c.text, items), c.result);
    EXPECT_EQ(items, c.items);
}

// A comma separates only outside brackets, and an item loses just its first and last bracket:
// "[Month].[Jan]" becomes "Month].[Jan". Empty pieces are kept, so "a," gives two items, but a
// text made up of blanks, control characters, dots and brackets returns false. An unclosed bracket
// protects the commas after it, and "[a,b" stays one item with its bracket.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitListTest,
    ::testing::Values(
        ListCase{"bracketed_and_plain",
                 QStringLiteral("[Year], [Month], Quarter"),
                 true,
                 {u"Year"_s, u"Month"_s, u"Quarter"_s}},
        ListCase{"comma_in_brackets", QStringLiteral("[A,B], C"), true, {u"A,B"_s, u"C"_s}},
        ListCase{"empty_middle", QStringLiteral("a,,b"), true, {u"a"_s, u""_s, u"b"_s}},
        ListCase{"trailing_comma", QStringLiteral("a,"), true, {u"a"_s, u""_s}},
        ListCase{"outer_pair_only", QStringLiteral("[Month].[Jan]"), true, {u"Month].[Jan"_s}},
        ListCase{"blank", QStringLiteral("   "), false, {}},
        ListCase{"empty", QString(), false, {}},
        ListCase{"brackets_only", QStringLiteral("[ ]"), false, {}},
        ListCase{"dots_and_brackets_only", QStringLiteral("[.].[]"), false, {}},
        ListCase{"tabs_and_controls_only", QStringLiteral("\t\r\n"), false, {}},
        ListCase{"single", QStringLiteral("Alpha"), true, {u"Alpha"_s}},
        ListCase{
            "trimmed_inside_brackets", QStringLiteral("[  a  ] ,\tb\t"), true, {u"a"_s, u"b"_s}},
        ListCase{"unclosed_bracket_keeps_commas", QStringLiteral("[a,b"), true, {u"[a,b"_s}},
        ListCase{"close_outside_is_plain", QStringLiteral("a],b"), true, {u"a]"_s, u"b"_s}},
        ListCase{"open_inside_is_plain", QStringLiteral("[a[b,c],d"), true, {u"a[b,c"_s, u"d"_s}},
        ListCase{"leading_comma", QStringLiteral(",a"), true, {u""_s, u"a"_s}},
        ListCase{"non_ascii", QStringLiteral("[Größe], Ärger"), true, {u"Größe"_s, u"Ärger"_s}}));

// The outer level of rows holds the items between commas, the inner level the parts between dots.
struct DottedCase
{
    const char *name;
    QString text;
    TParseArray rows;
};

void PrintTo(const DottedCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitDottedListTest : public ::testing::TestWithParam<DottedCase>
{
};

TEST_P(SplitDottedListTest, SplitsItemsAndParts)
{
    const DottedCase &c = GetParam();
    EXPECT_EQ(SplitDottedList(c.text), c.rows);
    // The second overload fills an argument. It must replace this stale row and agree with the
    // overload that returns its result.
    TParseArray rows{{u"stale"_s}};
    SplitDottedList(c.text, rows);
    EXPECT_EQ(rows, c.rows);
}

// Empty items and empty parts are treated differently: "x, [ ], y" drops the middle item and gives
// two rows, while "a." keeps an empty second part. Brackets shield dots as well as commas, so
// "[A.B].[C]" has two parts, not three.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitDottedListTest,
    ::testing::Values(
        DottedCase{"two_pairs",
                   QStringLiteral("[Year].[2024], [Month].[Jan]"),
                   {{u"Year"_s, u"2024"_s}, {u"Month"_s, u"Jan"_s}}},
        DottedCase{"dot_in_brackets", QStringLiteral("[A.B].[C]"), {{u"A.B"_s, u"C"_s}}},
        DottedCase{"empty_item_skipped", QStringLiteral("x, [ ], y"), {{u"x"_s}, {u"y"_s}}},
        DottedCase{"empty", QString(), {}}, DottedCase{"blank", QStringLiteral("  "), {}},
        DottedCase{"comma_in_brackets", QStringLiteral("[a,b].[c]"), {{u"a,b"_s, u"c"_s}}},
        DottedCase{"three_parts", QStringLiteral("[D].[T].[S]"), {{u"D"_s, u"T"_s, u"S"_s}}},
        DottedCase{"plain_dotted", QStringLiteral("a.b , c"), {{u"a"_s, u"b"_s}, {u"c"_s}}},
        DottedCase{"trailing_dot", QStringLiteral("a."), {{u"a"_s, u""_s}}}));

// The fields value and valueOrText differ only for a text without an equals sign: "Alpha" has an
// empty value but gives "Alpha" as valueOrText. "Color=" has a sign, so both are empty.
struct KeyValueCase
{
    const char *name;
    QString text;
    QString key;
    QString value;
    QString valueOrText;
};

void PrintTo(const KeyValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyValueTest : public ::testing::TestWithParam<KeyValueCase>
{
};

TEST_P(KeyValueTest, SplitsAtFirstEquals)
{
    const KeyValueCase &c = GetParam();
    QString key = QStringLiteral("stale");
    QString value = QStringLiteral("stale");
    SplitKeyValue(c.text, key, value);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
    // The single-result functions must agree with SplitKeyValue on the same text.
    EXPECT_EQ(KeyOf(c.text), c.key);
    EXPECT_EQ(ValueOf(c.text), c.value);
    EXPECT_EQ(ValueOrText(c.text), c.valueOrText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueTest,
    ::testing::Values(KeyValueCase{"pair", u"A=Alpha"_s, u"A"_s, u"Alpha"_s, u"Alpha"_s},
                      KeyValueCase{"no_equals", u"Alpha"_s, u"Alpha"_s, u""_s, u"Alpha"_s},
                      KeyValueCase{"two_equals", u"A=B=C"_s, u"A"_s, u"B=C"_s, u"B=C"_s},
                      KeyValueCase{"empty_value", u"Color="_s, u"Color"_s, u""_s, u""_s},
                      KeyValueCase{"empty_key", u"=x"_s, u""_s, u"x"_s, u"x"_s},
                      KeyValueCase{"empty", u""_s, u""_s, u""_s, u""_s},
                      KeyValueCase{"bracketed", u"FILE=[App\\Sales]"_s, u"FILE"_s,
                                   u"[App\\Sales]"_s, u"[App\\Sales]"_s}));

// Has no name field, since the text itself labels the row; PrintTo puts it in quotes to make outer
// blanks visible.
struct StripCase
{
    QString text;
    QString expected;
};

void PrintTo(const StripCase &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class StripBracketsTest : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(StripBracketsTest, RemovesOnePair)
{
    EXPECT_EQ(StripBrackets(GetParam().text), GetParam().expected);
}

// Blanks go both outside and inside the pair, so " [ a ] " gives "a". Only one pair is removed,
// and only a complete one: a lone "[" must not count as its own closing bracket.
INSTANTIATE_TEST_SUITE_P(Cases, StripBracketsTest,
                         ::testing::Values(StripCase{u" [ a ] "_s, u"a"_s},
                                           StripCase{u"[[a]]"_s, u"[a]"_s},
                                           StripCase{u"[a"_s, u"[a"_s}, StripCase{u"a]"_s, u"a]"_s},
                                           StripCase{u"[]"_s, u""_s}, StripCase{u"["_s, u"["_s},
                                           StripCase{u"]"_s, u"]"_s}, StripCase{u""_s, u""_s}));

TEST(TrimText, RemovesBlanksAndControlCharacters)
{
    // A hex escape takes in as many hex digits as follow it, so a letter from a to f or a digit
    // written right after \x1f would change the character.
    EXPECT_EQ(TrimText(QStringLiteral("\t\r\n a b \x01\x1f")), QStringLiteral("a b"));
    // QString compares a null and an empty string as equal, so these checks do not tell the two
    // apart.
    EXPECT_EQ(TrimText(QStringLiteral("   ")), QString());
    EXPECT_EQ(TrimText(QString()), QString());
    // A no-break space is not below the space and stays.
    EXPECT_EQ(TrimText(QStringLiteral("\u00a0x")), QStringLiteral("\u00a0x"));
}

// When result is false, the three parts are expected to be empty, not left at their old text.
struct ThreeCase
{
    const char *name;
    QString text;
    bool result;
    QString first, second, third;
};

void PrintTo(const ThreeCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitThreeTest : public ::testing::TestWithParam<ThreeCase>
{
};

TEST_P(SplitThreeTest, NeedsExactlyThreeParts)
{
    const ThreeCase &c = GetParam();
    QString a = u"stale"_s, b = u"stale"_s, d = u"stale"_s;
    EXPECT_EQ(SplitThree(c.text, a, b, d), c.result);
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.second);
    EXPECT_EQ(d, c.third);
}

// Two tabs alone are enough for true, with three empty parts. Brackets give no protection here:
// "[a\tb]\tc" is cut inside the pair into "[a", "b]" and "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitThreeTest,
    ::testing::Values(
        ThreeCase{"three", u"Amount\tGreater\t10"_s, true, u"Amount"_s, u"Greater"_s, u"10"_s},
        ThreeCase{"empty_parts", u"\t\t"_s, true, u""_s, u""_s, u""_s},
        ThreeCase{"two", u"a\tb"_s, false, u""_s, u""_s, u""_s},
        ThreeCase{"four", u"a\tb\tc\td"_s, false, u""_s, u""_s, u""_s},
        ThreeCase{"no_brackets_awareness", u"[a\tb]\tc"_s, true, u"[a"_s, u"b]"_s, u"c"_s},
        ThreeCase{"empty", u""_s, false, u""_s, u""_s, u""_s}));

} // namespace
