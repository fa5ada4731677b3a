/*
 * Checks the conversions between text and values: booleans, integers, floating-point numbers,
 * dates, times, Base64 and GUIDs, along with helpers for lists, named values and clamped integers.
 * Most suites feed a table of case structs through one parameterised body, with PrintTo overloads
 * that label a failing row. Where a function reports failure, the tests also pin what happens to
 * its output argument. Number and format tests change the process-wide locale and must restore it,
 * because later tests run in the same process.
 */
#include "UtilValue.h"
#include "UtilGlobals.h"
#include "UtilVariant.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

struct BoolCase
{
    QString text;
    bool expected;
};

// Quotes the text so that blanks around it show in a failure message.
void PrintTo(const BoolCase &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class TextToBoolTest : public ::testing::TestWithParam<BoolCase>
{
};

TEST_P(TextToBoolTest, ReadsGenerously)
{
    EXPECT_EQ(TextToBool(GetParam().text), GetParam().expected);
}

// Blanks and control characters around the word are dropped and case is ignored, so "\tOn\r\n" is
// true. The rest must match a whole word: "TRUE1", "yess" and "O N" are false, and so is "-1",
// although it is not zero.
INSTANTIATE_TEST_SUITE_P(Cases, TextToBoolTest,
                         ::testing::Values(BoolCase{u"True"_s, true}, BoolCase{u"TRUE"_s, true},
                                           BoolCase{u"t"_s, true}, BoolCase{u"  yes  "_s, true},
                                           BoolCase{u"Y"_s, true}, BoolCase{u"on"_s, true},
                                           BoolCase{u"1"_s, true}, BoolCase{u"\tOn\r\n"_s, true},
                                           BoolCase{u"TRUE1"_s, false}, BoolCase{u"no"_s, false},
                                           BoolCase{u"0"_s, false}, BoolCase{u""_s, false},
                                           BoolCase{u"False"_s, false}, BoolCase{u"yess"_s, false},
                                           BoolCase{u"-1"_s, false}, BoolCase{u"O N"_s, false}));

TEST(BoolToText, WritesTrueAndFalse)
{
    EXPECT_EQ(BoolToText(true), u"True"_s);
    EXPECT_EQ(BoolToText(false), u"False"_s);
    // What BoolToText writes must be read back as the same value.
    EXPECT_TRUE(TextToBool(BoolToText(true)));
    EXPECT_FALSE(TextToBool(BoolToText(false)));
}

// The position counts from 1: "b" is found in "abc" at 2.
struct TextAtPosCase
{
    QString sub;
    QString text;
    qsizetype position;
    bool expected;
};

void PrintTo(const TextAtPosCase &c, std::ostream *os)
{
    *os << c.sub.toStdString() << " in " << c.text.toStdString() << " at " << c.position;
}

class TextAtPosTest : public ::testing::TestWithParam<TextAtPosCase>
{
};

TEST_P(TextAtPosTest, ComparesWithoutCase)
{
    const TextAtPosCase &c = GetParam();
    EXPECT_EQ(TextAtPos(c.sub, c.text, c.position), c.expected);
}

// A position before the text, 0 or -5, gives false, as does one past its end, such as 4 in "abc".
// A text shorter than the sub, "CONN" against "CONNECT", is no match either. An empty sub matches
// even in an empty text at 1.
INSTANTIATE_TEST_SUITE_P(Cases, TextAtPosTest,
                         ::testing::Values(TextAtPosCase{u"CONNECT"_s, u"connect"_s, 1, true},
                                           TextAtPosCase{u"CONNECT"_s, u"CONN"_s, 1, false},
                                           TextAtPosCase{u"b"_s, u"abc"_s, 2, true},
                                           TextAtPosCase{u"c"_s, u"abc"_s, 3, true},
                                           TextAtPosCase{u"c"_s, u"abc"_s, 4, false},
                                           TextAtPosCase{u"a"_s, u"abc"_s, 0, false},
                                           TextAtPosCase{u"a"_s, u"abc"_s, -5, false},
                                           TextAtPosCase{u""_s, u""_s, 1, true}));

struct IntegerCase
{
    QString text;
    bool expected;
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class IsIntegerTextTest : public ::testing::TestWithParam<IntegerCase>
{
};

TEST_P(IsIntegerTextTest, Accepts32BitIntegers)
{
    EXPECT_EQ(IsIntegerText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsIntegerTextTest,
    ::testing::Values(IntegerCase{u"0"_s, true}, IntegerCase{u"-12"_s, true},
                      IntegerCase{u"+7"_s, true}, IntegerCase{u"2147483647"_s, true},
                      IntegerCase{u"-2147483648"_s, true}, IntegerCase{u"2147483648"_s, false},
                      IntegerCase{u"99999999999999999999999"_s, false}, IntegerCase{u""_s, false},
                      IntegerCase{u"-"_s, false}, IntegerCase{u"1.5"_s, false},
                      IntegerCase{u" 1"_s, false}, IntegerCase{u"1a"_s, false},
                      IntegerCase{u"\u0661"_s, false}));

TEST(CharInSet, HoldsOnlyTheFirst256Characters)
{
    TCharSet set;
    set.set('a');
    set.set(255);
    EXPECT_TRUE(CharInSet(u'a', set));
    EXPECT_FALSE(CharInSet(u'b', set));
    EXPECT_TRUE(CharInSet(QChar(255), set));
    // The low byte of this character is that of 'a', which is in the set. Cutting the character to
    // eight bits before the lookup would wrongly find it.
    EXPECT_FALSE(CharInSet(QChar(256 + 'a'), set));
    // Its low byte is 255, also in the set, so this guards the same cut at the upper end.
    EXPECT_FALSE(CharInSet(QChar(0xffff), set));
}

TEST(ContainsAnyText, SearchesLinesWithoutCase)
{
    const QStringList lines{u"SELECT Amount"_s, u"FILTER=[Region]"_s};
    EXPECT_TRUE(ContainsAnyText(u"region"_s, lines));
    EXPECT_TRUE(ContainsAnyText(u"amount"_s, lines));
    EXPECT_FALSE(ContainsAnyText(u"Country"_s, lines));
    // An empty search text finds nothing here, although QString itself counts an empty string as
    // contained in any text.
    EXPECT_FALSE(ContainsAnyText(QString(), lines));
    EXPECT_FALSE(ContainsAnyText(u"x"_s, {}));
}

TEST(AssignStrings, ReplacesTheDestination)
{
    // The old entry must be gone afterwards; appending would leave three entries.
    QStringList destination{u"old"_s};
    AssignStrings(destination, {u"a"_s, u"b"_s});
    EXPECT_EQ(destination, (QStringList{u"a"_s, u"b"_s}));
}

// The flags trim and skipEmpty work in that order: with both set, the blank piece in "a; ;b" is
// trimmed to nothing and then skipped.
struct SplitTextCase
{
    const char *name;
    QString text;
    QString separator;
    bool trim;
    bool skipEmpty;
    QStringList expected;
};

void PrintTo(const SplitTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitTextTest : public ::testing::TestWithParam<SplitTextCase>
{
};

TEST_P(SplitTextTest, CutsAtTheSeparator)
{
    const SplitTextCase &c = GetParam();
    // The rows for empty text and empty separator expect an empty list, so the list must be
    // cleared even when there is nothing to cut.
    QStringList list{u"stale"_s};
    SplitText(c.text, list, c.separator, c.trim, c.skipEmpty);
    EXPECT_EQ(list, c.expected);
}

// A separator at the end opens no further piece: "a;b;" gives two and ";" gives one empty piece.
// At the start it does, so ";a" begins with an empty piece. The separator may be a word and is
// matched without regard to case, so "AND" also cuts at "and". An empty separator gives an empty
// list, not the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    ::testing::Values(
        SplitTextCase{"ending_in_separator", u"a;b;"_s, u";"_s, false, false, {u"a"_s, u"b"_s}},
        SplitTextCase{"starting_with_separator", u";a"_s, u";"_s, false, false, {u""_s, u"a"_s}},
        SplitTextCase{"skip_empty", u"a;;b"_s, u";"_s, false, true, {u"a"_s, u"b"_s}},
        SplitTextCase{"keep_empty", u"a;;b"_s, u";"_s, false, false, {u"a"_s, u""_s, u"b"_s}},
        SplitTextCase{"word_any_case",
                      u"x>1 and y<2 AND z"_s,
                      u"AND"_s,
                      true,
                      false,
                      {u"x>1"_s, u"y<2"_s, u"z"_s}},
        SplitTextCase{"trim", u" a ; b "_s, u";"_s, true, false, {u"a"_s, u"b"_s}},
        SplitTextCase{"trim_then_skip", u"a; ;b"_s, u";"_s, true, true, {u"a"_s, u"b"_s}},
        SplitTextCase{"no_separator", u"abc"_s, u";"_s, false, false, {u"abc"_s}},
        SplitTextCase{"empty_text", u""_s, u";"_s, false, false, {}},
        SplitTextCase{"empty_separator", u"a;b"_s, u""_s, false, false, {}},
        SplitTextCase{"only_separator", u";"_s, u";"_s, false, false, {u""_s}},
        SplitTextCase{"only_separator_skip", u";"_s, u";"_s, false, true, {}}));

TEST(SplitTabs, KeepsEmptyPiecesUntrimmed)
{
    QStringList list;
    SplitTabs(u" a \t\tb"_s, list);
    // The blanks around "a" stay, and the two tabs in a row leave an empty piece between them.
    EXPECT_EQ(list, (QStringList{u" a "_s, u""_s, u"b"_s}));
}

struct Base64Case
{
    QString text;
    QString encoded;
};

void PrintTo(const Base64Case &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class Base64Test : public ::testing::TestWithParam<Base64Case>
{
};

// Checks both directions, so a row must hold text that survives encoding and decoding unchanged.
TEST_P(Base64Test, EncodesUtf8)
{
    EXPECT_EQ(EncodeBase64Text(GetParam().text), GetParam().encoded);
    EXPECT_EQ(DecodeBase64Text(GetParam().encoded), GetParam().text);
}

// The text is encoded as UTF-8 bytes, not as characters: "Passwört" has eight characters but nine
// bytes, which fill twelve Base64 characters without padding. "€" alone is three bytes and gives
// four characters, while the single byte of "a" needs two "=" signs.
INSTANTIATE_TEST_SUITE_P(Cases, Base64Test,
                         ::testing::Values(Base64Case{u""_s, u""_s},
                                           Base64Case{u"secret"_s, u"c2VjcmV0"_s},
                                           Base64Case{u"Passwört"_s, u"UGFzc3fDtnJ0"_s},
                                           Base64Case{u"a"_s, u"YQ=="_s},
                                           Base64Case{u"€"_s, u"4oKs"_s}));

TEST(Base64, LongTextStaysOnOneLine)
{
    // One hundred bytes give 136 Base64 characters, well past the 76 at which MIME encoders break
    // lines.
    const QString text(100, u'x');
    const QString encoded = EncodeBase64Text(text);
    EXPECT_FALSE(encoded.contains(u'\n'));
    EXPECT_EQ(DecodeBase64Text(encoded), text);
}

TEST(Base64, DecodesLineBreaksAndRejectsGarbage)
{
    // A line break within the encoded text is skipped, not treated as an error.
    EXPECT_EQ(DecodeBase64Text(u"c2Vj\r\ncmV0"_s), u"secret"_s);
    // Invalid input gives an empty string, not the part that could be decoded.
    EXPECT_EQ(DecodeBase64Text(u"not base64!"_s), QString());
    EXPECT_EQ(DecodeBase64Text(u"äöü"_s), QString());
    EXPECT_EQ(DecodeBase64Text(u"   "_s), QString());
}

TEST(Guid, StringHasRegistryForm)
{
    const QString guid = NewGuidString();
    // 32 hex digits, four hyphens and two braces.
    ASSERT_EQ(guid.size(), 38);
    EXPECT_EQ(guid.front(), u'{');
    EXPECT_EQ(guid.back(), u'}');
    // The opening brace shifts the hyphens by one: after eight digits the first stands at index 9,
    // and groups of four digits put the others at 14, 19 and 24.
    for (qsizetype i : {9, 14, 19, 24})
        EXPECT_EQ(guid.at(i), u'-') << i;
    EXPECT_EQ(guid, guid.toUpper());
    // Two calls in a row must not give the same GUID.
    EXPECT_NE(NewGuidString(), guid);
}

TEST(Guid, NameIs32HexDigits)
{
    const QString name = NewGuidName();
    ASSERT_EQ(name.size(), 32);
    EXPECT_FALSE(name.contains(u'-'));
    // Tests the ranges directly, so lower-case hex digits fail too.
    for (const QChar c : name)
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << int(c.unicode());
    EXPECT_NE(NewGuidName(), name);
}

// The two results are separate: isDateText is about the form of the text alone, date about whether
// such a day exists.
struct DateCase
{
    const char *name;
    QString text;
    bool isDateText;
    QDate date; // invalid: TextToDate gives false
};

void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateTextTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateTextTest, ReadsYearMonthDay)
{
    const DateCase &c = GetParam();
    EXPECT_EQ(IsDateText(c.text), c.isDateText);
    // A valid date that no row uses, so a write to the output argument on failure would be
    // noticed.
    const QDate untouched(1999, 9, 9);
    QDate date = untouched;
    EXPECT_EQ(TextToDate(c.text, date), c.date.isValid());
    EXPECT_EQ(date, c.date.isValid() ? c.date : untouched);
    // Only valid rows go back to text, and the result must be the original text, leading zeros
    // included.
    if (c.date.isValid())
        EXPECT_EQ(DateToText(c.date), c.text);
}

// "2023-02-29" and "2024-13-01" have the right form but name no day, so IsDateText is true and
// TextToDate false. Year 0 is refused as well, as QDate has none. The form itself is strict: no
// blanks, no missing zeros, and ASCII digits only. In the arabic_digits row the escape takes
// exactly four hex digits, so "024-01-30" follows it as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTextTest,
    ::testing::Values(DateCase{"plain", u"2024-01-30"_s, true, QDate(2024, 1, 30)},
                      DateCase{"leap_day", u"2024-02-29"_s, true, QDate(2024, 2, 29)},
                      DateCase{"no_leap_day", u"2023-02-29"_s, true, QDate()},
                      DateCase{"month_13", u"2024-13-01"_s, true, QDate()},
                      DateCase{"day_0", u"2024-01-00"_s, true, QDate()},
                      DateCase{"year_0", u"0000-01-01"_s, true, QDate()},
                      DateCase{"slashes", u"2024/01/30"_s, false, QDate()},
                      DateCase{"short", u"2024-1-30"_s, false, QDate()},
                      DateCase{"blanks", u" 2024-01-30"_s, false, QDate()},
                      DateCase{"letters", u"2024-0a-30"_s, false, QDate()},
                      DateCase{"arabic_digits", u"\u0662024-01-30"_s, false, QDate()},
                      DateCase{"empty", u""_s, false, QDate()}));

struct TimeCase
{
    const char *name;
    QString text;
    QTime time; // invalid: TextToTime gives false
};

void PrintTo(const TimeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TimeTextTest : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(TimeTextTest, ReadsHoursToMilliseconds)
{
    const TimeCase &c = GetParam();
    QTime time;
    EXPECT_EQ(TextToTime(c.text, time), c.time.isValid());
    // For refused texts only the return value is checked; what they leave in the output argument
    // is not fixed here.
    if (c.time.isValid())
        EXPECT_EQ(time, c.time);
}

// Milliseconds follow a colon, not a point, and may be left out: "23:59:59" is read,
// "13:05:09.042" is not. Hours need two digits and end at 23.
INSTANTIATE_TEST_SUITE_P(Cases, TimeTextTest,
                         ::testing::Values(TimeCase{"full", u"13:05:09:042"_s, QTime(13, 5, 9, 42)},
                                           TimeCase{"seconds", u"23:59:59"_s, QTime(23, 59, 59)},
                                           TimeCase{"hour_24", u"24:00:00:000"_s, QTime()},
                                           TimeCase{"dot_millis", u"13:05:09.042"_s, QTime()},
                                           TimeCase{"short", u"1:05:09"_s, QTime()},
                                           TimeCase{"empty", u""_s, QTime()}));

TEST(TimeToText, WritesHoursToMilliseconds)
{
    // Fields are padded with zeros, the milliseconds to three digits: 5 becomes 005.
    EXPECT_EQ(TimeToText(QTime(7, 8, 9, 5)), u"07:08:09:005"_s);
    EXPECT_EQ(DateTimeToText(QDateTime(QDate(2024, 3, 1), QTime(12, 0))),
              u"2024-03-01 12:00:00:000"_s);
}

// A line is a date name, optionally followed by an equals sign and a caption, as in
// "2024-01-30=Jan 30".
struct RangeCase
{
    const char *name;
    QStringList lines;
    bool result;
    QString text;
};

void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateRangeTextTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(DateRangeTextTest, JoinsConsecutiveDays)
{
    const RangeCase &c = GetParam();
    // Stands in for the caller's choice of how a day is shown: the caption if the line has one,
    // otherwise the name. That is why over_new_year, which has no captions, shows the dates
    // themselves.
    const TDateDisplay captionFirst = [](const QString &name, const QString &caption) {
        return caption.isEmpty() ? name : caption;
    };
    // Rows that return false expect an empty text, so the function must clear it even when it
    // finds no range.
    QString text = u"stale"_s;
    EXPECT_EQ(DateRangeText(c.lines, captionFirst, text), c.result);
    EXPECT_EQ(text, c.text);
}

// A range takes at least three lines, each exactly one day after the line before. January 30,
// January 31 and February 1 pass, as the step is counted in calendar days across the month's end.
// Two lines, a gap, a repeated day, a falling order or a line that is no date give false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateRangeTextTest,
    ::testing::Values(
        RangeCase{"three_days",
                  {u"2024-01-30=Jan 30"_s, u"2024-01-31=Jan 31"_s, u"2024-02-01=Feb 1"_s},
                  true,
                  u"Jan 30 .. Feb 1"_s},
        RangeCase{"over_new_year",
                  {u"2023-12-31"_s, u"2024-01-01"_s, u"2024-01-02"_s, u"2024-01-03"_s},
                  true,
                  u"2023-12-31 .. 2024-01-03"_s},
        RangeCase{"two_lines", {u"2024-01-30=Jan 30"_s, u"2024-01-31=Jan 31"_s}, false, u""_s},
        RangeCase{"gap_of_two_days",
                  {u"2024-01-30=Jan 30"_s, u"2024-02-01=Feb 1"_s, u"2024-02-02=Feb 2"_s},
                  false,
                  u""_s},
        RangeCase{"not_a_date",
                  {u"2024-01-30=Jan 30"_s, u"Total=Total"_s, u"2024-02-01=Feb 1"_s},
                  false,
                  u""_s},
        RangeCase{"backwards", {u"2024-01-03"_s, u"2024-01-02"_s, u"2024-01-01"_s}, false, u""_s},
        RangeCase{
            "same_day_twice", {u"2024-01-01"_s, u"2024-01-01"_s, u"2024-01-02"_s}, false, u""_s},
        RangeCase{"empty", {}, false, u""_s}));

TEST(DateCalcToText, WritesTheKeywords)
{
    EXPECT_EQ(DateCalcToText(dcNone), u"None"_s);
    EXPECT_EQ(DateCalcToText(dcYear), u"Year"_s);
    EXPECT_EQ(DateCalcToText(dcYearToDate), u"YearToDate"_s);
    EXPECT_EQ(DateCalcToText(dcRolling), u"Rolling"_s);
    EXPECT_EQ(DateCalcToText(dcOffsetYear), u"OffsetYear"_s);
    EXPECT_EQ(DateCalcToText(dcOffsetYearToDate), u"OffsetYearToDate"_s);
    // Values outside the enumeration, above or below, fall back to "None".
    EXPECT_EQ(DateCalcToText(static_cast<TDateCalc>(42)), u"None"_s);
    EXPECT_EQ(DateCalcToText(static_cast<TDateCalc>(-1)), u"None"_s);
}

TEST(ReadValue, LooksUpNamesWithoutCase)
{
    // Holds the awkward entries: a name with an empty value, a value with an equals sign in it,
    // and the same name twice in different case.
    const QStringList list{u"Color="_s, u"ShowTotals=yes"_s, u"Title=Sales=2024"_s,
                           u"title=second"_s};
    EXPECT_EQ(ReadStringValue(list, u"Missing"_s, u"default"_s), u"default"_s);
    // A name that is present with an empty value counts as found, so the default is not used.
    EXPECT_EQ(ReadStringValue(list, u"Color"_s, u"default"_s), QString());
    // The first match wins over "title=second", and the value runs from the first equals sign to
    // the end.
    EXPECT_EQ(ReadStringValue(list, u"TITLE"_s, QString()), u"Sales=2024"_s);
    EXPECT_TRUE(ReadBoolValue(list, u"showtotals"_s, false));
    // The same rule for booleans: the empty value reads as false and overrides the default of
    // true.
    EXPECT_FALSE(ReadBoolValue(list, u"Color"_s, true));
    EXPECT_TRUE(ReadBoolValue(list, u"Missing"_s, true));
    EXPECT_FALSE(ReadBoolValue({}, u"Missing"_s, false));
}

struct NumberCase
{
    const char *name;
    double value;
    QString text;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

// Runs every case under a German locale, where the user's decimal separator is ",".
class FixedNumberTest : public ::testing::TestWithParam<NumberCase>
{
protected:
    void SetUp() override
    {
        FPrevious = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // With a null pointer setlocale only reports the current locale. The string it returns may
        // be overwritten by the next call, so it is copied into a std::string.
        FPreviousC = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing on the machine; Qt's is enough
    }
    void TearDown() override
    {
        // Both locales apply to the whole process; left German, they would carry over into the
        // tests that run next.
        QLocale::setDefault(FPrevious);
        std::setlocale(LC_ALL, FPreviousC.c_str());
    }

private:
    QLocale FPrevious;
    std::string FPreviousC;
};

TEST_P(FixedNumberTest, UsesThePointWhateverTheLocale)
{
    const NumberCase &c = GetParam();
    // Makes sure the German locale is in force; with a point as the separator the test would prove
    // nothing.
    ASSERT_EQ(QLocale().decimalPoint(), u","_s);
    EXPECT_EQ(FloatToText(c.value), c.text);
    // No row has the value -1, so a parser that returns true without storing its result is caught.
    double value = -1;
    ASSERT_TRUE(TryTextToFloat(c.text, value));
    EXPECT_EQ(value, c.value);
}

// Whole numbers stay plain, so a million is "1000000". Very large and very small ones switch to an
// exponent with a capital E, no plus sign and no padding: "1E20", "1.5E-7".
INSTANTIATE_TEST_SUITE_P(Cases, FixedNumberTest,
                         ::testing::Values(NumberCase{"fraction", 1234.5, u"1234.5"_s},
                                           NumberCase{"integer", 1000000, u"1000000"_s},
                                           NumberCase{"negative", -0.25, u"-0.25"_s},
                                           NumberCase{"zero", 0, u"0"_s},
                                           NumberCase{"tenth", 0.1, u"0.1"_s},
                                           NumberCase{"large", 1e20, u"1E20"_s},
                                           NumberCase{"small", 1.5e-7, u"1.5E-7"_s}));

struct BadNumberCase
{
    QString text;
};

void PrintTo(const BadNumberCase &c, std::ostream *os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class BadNumberTest : public ::testing::TestWithParam<BadNumberCase>
{
};

TEST_P(BadNumberTest, FallsBack)
{
    // Must still be 7 after the failure: TryTextToFloat may write its output only when it
    // succeeds.
    double value = 7;
    EXPECT_FALSE(TryTextToFloat(GetParam().text, value));
    EXPECT_EQ(value, 7);
    // Without a second argument the fallback is 0; with one it is that value.
    EXPECT_EQ(TextToFloat(GetParam().text), 0.0);
    EXPECT_EQ(TextToFloat(GetParam().text, 3.5), 3.5);
}

// A comma is refused both as decimal separator and as grouping, so "1,234.5" is not read as
// 1234.5. The words "nan" and "inf" are no numbers here, "1e999" is too large for a double, and
// "1.5x" shows that the whole text must be a number.
INSTANTIATE_TEST_SUITE_P(Cases, BadNumberTest,
                         ::testing::Values(BadNumberCase{u""_s}, BadNumberCase{u"abc"_s},
                                           BadNumberCase{u"1,5"_s}, BadNumberCase{u"1.234,5"_s},
                                           BadNumberCase{u"1,234.5"_s}, BadNumberCase{u"nan"_s},
                                           BadNumberCase{u"inf"_s}, BadNumberCase{u"1e999"_s},
                                           BadNumberCase{u"1.5x"_s}));

TEST(FixedNumbers, FifteenSignificantDigits)
{
    // The sum is slightly more than 0.3 in binary; seventeen digits would show it as
    // 0.30000000000000004, fifteen round it away.
    EXPECT_EQ(FloatToText(0.1 + 0.2), u"0.3"_s);
    // Cut to fifteen digits, this text no longer reads back as the same double, unlike the values
    // in FixedNumberTest.
    EXPECT_EQ(FloatToText(1.0 / 3.0), u"0.333333333333333"_s);
    EXPECT_EQ(FloatToText(123456789012345.0), u"123456789012345"_s);
}

struct VariantCase
{
    const char *name;
    TVariant value;
    double expected;
};

void PrintTo(const VariantCase &c, std::ostream *os)
{
    *os << c.name;
}

class VariantToDoubleTest : public ::testing::TestWithParam<VariantCase>
{
};

TEST_P(VariantToDoubleTest, GivesZeroForNoNumber)
{
    EXPECT_EQ(VariantToDouble(GetParam().value), GetParam().expected);
}

// An unassigned and a null value both give 0, and so does text that is no number. The int64 row is
// two to the power of 40, too large for 32 bits but exact in a double, so a detour through a
// 32-bit integer would show. Number text may have blanks around it.
INSTANTIATE_TEST_SUITE_P(Cases, VariantToDoubleTest,
                         ::testing::Values(VariantCase{"unassigned", TVariant(), 0.0},
                                           VariantCase{"null", TVariant::Null(), 0.0},
                                           VariantCase{"double", TVariant(2.5), 2.5},
                                           VariantCase{"integer", TVariant(qint32(-4)), -4.0},
                                           VariantCase{"int64", TVariant(qint64(1) << 40),
                                                       1099511627776.0},
                                           VariantCase{"number_text", TVariant(u" 12.5 "_s), 12.5},
                                           VariantCase{"other_text", TVariant(u"abc"_s), 0.0}));

TEST(FixedNumbers, ReadsBlanksAroundTheNumber)
{
    // Blanks around the number are allowed here, while the integer check IsIntegerText refuses
    // them.
    EXPECT_EQ(TextToFloat(u" 12.75 "_s), 12.75);
    EXPECT_EQ(TextToFloat(u"-3"_s), -3);
    EXPECT_EQ(TextToFloat(u"2E3"_s), 2000);
}

TEST(AppFormatSettings, KeepsThePointAndFixedDateFormats)
{
    // A default-constructed QLocale holds the default of this moment, so it can be put back at the
    // end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The settings take their separators from the default locale when this is called, so the call
    // must follow each change of locale.
    InitAppFormatSettings();
    EXPECT_EQ(AppFormatSettings.DecimalSeparator, u'.');
    // The German grouping character is the point, which would read as a decimal point.
    EXPECT_NE(AppFormatSettings.ThousandSeparator, u'.');
    EXPECT_EQ(AppFormatSettings.ShortDateFormat, u"YYYY-MM-DD"_s);
    EXPECT_EQ(AppFormatSettings.LongDateFormat, u"YYYY-MM-DD"_s);
    EXPECT_EQ(AppFormatSettings.ShortTimeFormat, u"HH:NN:SS:ZZZ"_s);
    EXPECT_EQ(AppFormatSettings.LongTimeFormat, u"HH:NN:SS:ZZZ"_s);
    EXPECT_EQ(DateToText(QDate(2024, 5, 7)), u"2024-05-07"_s);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    InitAppFormatSettings();
    // Shows that the grouping character does follow the locale, while the decimal separator stays
    // fixed.
    EXPECT_EQ(AppFormatSettings.ThousandSeparator, u',');
    QLocale::setDefault(previous);
    // AppFormatSettings is global, so it is built again from the restored locale; otherwise later
    // tests would see the American values.
    InitAppFormatSettings();
}

// Stored numbers that become pixel sizes, counts or indexes: rounded, and never beyond the
// range whatever the text held (the sum of two stored widths of 4e18 once reached int).
TEST(SaneInt, KeepsStoredNumbersInRange)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Finite values beyond the
    // limit are held at 10000000 with their sign, even the largest double. Infinity and NaN give
    // 0, not the limit. The clamp has to come before the conversion, because C++ leaves the
    // conversion of a double that does not fit an int undefined.
    const struct
    {
        double Value;
        int Expected;
    } rows[] = {
        {0, 0},
        {120, 120},
        {-3, -3},
        {2.5, 3},
        {-2.5, -3},
        {99.4, 99},
        {SaneLimit, 10000000},
        {8e18, 10000000},
        {-8e18, -10000000},
        {std::numeric_limits<double>::max(), 10000000},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SaneInt(row.Value), row.Expected) << row.Value;
}

} // namespace
