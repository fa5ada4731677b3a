/*
 * Checks how single values and whole object blocks are written as text and read back. The first
 * tests feed one number, string or colour to its converter and compare the result with an exact
 * text. The later ones build a TTextObject tree or a text by hand and pass it through
 * WriteTextForm and ParseTextForm, often in a circle, so a change in the writer usually needs its
 * match in the reader. ParseTextForm reports failure through Complete and Error, and the tests
 * look at Objects for whatever was read up to that point.
 */
#include <gtest/gtest.h>

#include "TextForm.h"

#include <QColor>

#include <QRandomGenerator>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

// The value forms of the text form, character for character.

struct TFloatRow
{
    double Value;
    const char *Text;
};

// GoogleTest finds this overload through the type of its argument and uses it to show the row in
// failure messages. Without it the row would appear as raw bytes, so it must stay in the same
// namespace as TFloatRow.
void PrintTo(const TFloatRow &row, std::ostream *out)
{
    *out << row.Text;
}

class FloatForm : public ::testing::TestWithParam<TFloatRow>
{
};

TEST_P(FloatForm, WritesFixedNotationWithEighteenDecimals)
{
    EXPECT_EQ(FloatToTextForm(GetParam().Value), QLatin1String(GetParam().Text));
}

// One third stops at sixteen digits and is then filled with zeros up to the eighteen decimals.
// Rounding takes place at the last decimal: 6e-19 becomes ...001, while 1e-20 becomes zero.
// Negative zero loses its sign. A number of about 1.2e15 is still written in full, but -1.5e17 and
// 1e20 switch to an exponent without a plus sign. The literal 0.999999999999999999 is already the
// double 1.0. Tests are named by index because dots and minus signs are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(
    TextForm, FloatForm,
    ::testing::Values(
        TFloatRow{250, "250.000000000000000000"}, TFloatRow{0, "0.000000000000000000"},
        TFloatRow{-0.0, "0.000000000000000000"}, TFloatRow{1.5, "1.500000000000000000"},
        TFloatRow{-2.25, "-2.250000000000000000"}, TFloatRow{0.1, "0.100000000000000000"},
        TFloatRow{1.0 / 3.0, "0.333333333333333300"}, TFloatRow{2.0 / 3.0, "0.666666666666666600"},
        TFloatRow{123456.789, "123456.789000000000000000"},
        TFloatRow{1234567890123456.0, "1234567890123456.000000000000000000"},
        TFloatRow{0.000012345678901234567, "0.000012345678901235"},
        TFloatRow{1e-20, "0.000000000000000000"}, TFloatRow{6e-19, "0.000000000000000001"},
        TFloatRow{1e20, "1E20"}, TFloatRow{-1.5e17, "-1.5E17"},
        TFloatRow{0.999999999999999999, "1.000000000000000000"}),
    [](const ::testing::TestParamInfo<TFloatRow> &info) { return std::to_string(info.index); });

TEST(TextFormValues, FloatsOutOfRangeHaveNames)
{
    EXPECT_EQ(FloatToTextForm(std::numeric_limits<double>::quiet_NaN()), QLatin1String("NAN"));
    EXPECT_EQ(FloatToTextForm(std::numeric_limits<double>::infinity()), QLatin1String("INF"));
    EXPECT_EQ(FloatToTextForm(-std::numeric_limits<double>::infinity()), QLatin1String("-INF"));
}

struct TStringRow
{
    QString Value;
    QString Text;
};

void PrintTo(const TStringRow &row, std::ostream *out)
{
    // Works on a copy because the row is const. Real line breaks are shown as a backslash and an
    // n, so a wrapped expectation stays on one line of the test log.
    QString shown = row.Text;
    shown.replace(u'\n', QLatin1String("\\n"));
    *out << shown.toStdString();
}

class StringForm : public ::testing::TestWithParam<TStringRow>
{
};

TEST_P(StringForm, WritesQuotedRunsAndCharacterCodes)
{
    // The 1 is the nesting level of the property. Wrapped lines go one level deeper at two blanks
    // each, which gives the four blanks in the expected texts.
    EXPECT_EQ(StringToTextForm(GetParam().Value, 1), GetParam().Text);
}

// An apostrophe is written as code 39 and not doubled inside the quotes. Codes are decimal UTF-16
// values, so the euro sign U+20AC becomes #8364, while \x7F stays inside the quotes. In the last
// row 63 letters and the first tab fill the 64 places of the first line, and the second tab and
// the c move to the next.
INSTANTIATE_TEST_SUITE_P(
    TextForm, StringForm,
    ::testing::Values(
        TStringRow{QString(), QStringLiteral("''")},
        TStringRow{QStringLiteral("Umsatz"), QStringLiteral("'Umsatz'")},
        TStringRow{QStringLiteral("Umsatz\tPlan"), QStringLiteral("'Umsatz'#9'Plan'")},
        TStringRow{QStringLiteral("it's"), QStringLiteral("'it'#39's'")},
        TStringRow{QStringLiteral("'"), QStringLiteral("#39")},
        TStringRow{QStringLiteral("Gr\u00FC\u00DFe"), QStringLiteral("'Gr'#252#223'e'")},
        TStringRow{QStringLiteral("a\r\nb"), QStringLiteral("'a'#13#10'b'")},
        TStringRow{QStringLiteral("\u20AC 5"), QStringLiteral("#8364' 5'")},
        TStringRow{QStringLiteral("~\x7F"), QStringLiteral("'~\x7F'")},
        // exactly 64 characters: one line
        TStringRow{QString(64, u'a'), u'\'' + QString(64, u'a') + u'\''},
        // 65 characters: a new line, 64, " +", the rest, lines one level deeper
        TStringRow{QString(65, u'a'),
                   QStringLiteral("\n    '") + QString(64, u'a') + QStringLiteral("' +\n    'a'")},
        // codes count as one character each towards the 64
        TStringRow{QString(63, u'b') + QStringLiteral("\t\tc"),
                   QStringLiteral("\n    '") + QString(63, u'b') +
                       QStringLiteral("'#9 +\n    #9'c'")}),
    [](const ::testing::TestParamInfo<TStringRow> &info) { return std::to_string(info.index); });

// The number is laid out as alpha, red, green, blue. Where two keywords share a colour one of them
// is fixed for writing: Aqua and not Cyan, Fuchsia and not Magenta, Gray and not Grey. A colour
// without a name gets an x and eight digits, padded with zeros. White with alpha 80 has no name
// either, since the alpha byte counts in the comparison.
TEST(TextFormValues, ColoursByNameOrHexadecimal)
{
    EXPECT_EQ(ColorToTextForm(0xFFFFFFFF), QLatin1String("claWhite"));
    EXPECT_EQ(ColorToTextForm(0xFFF0F8FF), QLatin1String("claAliceblue"));
    EXPECT_EQ(ColorToTextForm(0xFF2F4F4F), QLatin1String("claDarkslategray"));
    EXPECT_EQ(ColorToTextForm(0xFF00FFFF), QLatin1String("claAqua"));
    EXPECT_EQ(ColorToTextForm(0xFFFF00FF), QLatin1String("claFuchsia"));
    EXPECT_EQ(ColorToTextForm(0xFF808080), QLatin1String("claGray"));
    EXPECT_EQ(ColorToTextForm(0xFF000000), QLatin1String("claBlack"));
    EXPECT_EQ(ColorToTextForm(0), QLatin1String("claNull"));
    EXPECT_EQ(ColorToTextForm(0xFFDDA000), QLatin1String("xFFDDA000"));
    EXPECT_EQ(ColorToTextForm(0x80FFFFFF), QLatin1String("x80FFFFFF"));
    EXPECT_EQ(ColorToTextForm(0x00000001), QLatin1String("x00000001"));
}

TEST(TextFormValues, EveryColourKeywordReadsBackAndNamesAreCanonical)
{
    QStringList keywords = QColor::colorNames();
    // This keyword has alpha zero and the value 0, which is written as claNull and so has no name
    // built from the keyword.
    keywords.removeAll(QStringLiteral("transparent"));
    // Pins the number of keywords, so a changed list in Qt shows up here and the loop cannot pass
    // by running over an empty list.
    ASSERT_EQ(keywords.size(), 147);
    for (const QString &keyword : std::as_const(keywords)) {
        const quint32 color = QColor::fromString(keyword).rgba();
        const QString written = ColorToTextForm(color);
        ASSERT_TRUE(written.startsWith(QLatin1String("cla"))) << keyword.toStdString();
        // The written name may differ from the keyword, as cyan comes out as claAqua, but it has
        // to lead back to the same number. An empty result compares unequal to any number, so an
        // unknown name fails here too.
        EXPECT_EQ(TextFormToColor(written), color) << keyword.toStdString();
        // Builds the name from the keyword itself, for instance aliceblue to claAliceblue. This
        // way the second spelling of a shared colour is read as well, although the writer never
        // produces it.
        const QString name = QLatin1String("cla") + keyword.left(1).toUpper() + keyword.mid(1);
        EXPECT_EQ(TextFormToColor(name), color) << keyword.toStdString();
    }
    EXPECT_EQ(TextFormToColor(QStringLiteral("claCyan")), 0xFF00FFFFu);
    EXPECT_EQ(TextFormToColor(QStringLiteral("claGrey")), 0xFF808080u);
    EXPECT_EQ(TextFormToColor(QStringLiteral("claNull")), 0u);
    EXPECT_EQ(TextFormToColor(QStringLiteral("xFFDDA000")), 0xFFDDA000u);
    // Unknown names and malformed numbers give an empty optional and not colour 0, which is a
    // valid value of its own. The last text has ten digits and does not fit into 32 bits.
    EXPECT_FALSE(TextFormToColor(QStringLiteral("claNoSuchColour")).has_value());
    EXPECT_FALSE(TextFormToColor(QStringLiteral("xGG")).has_value());
    EXPECT_FALSE(TextFormToColor(QStringLiteral("x1FFDDA0000")).has_value());
}

TEST(TextFormValues, BlocksNestByTwoBlanksWithEveryValueForm)
{
    TTextObject frame;
    frame.Name = QStringLiteral("IntFrame");
    frame.ClassName = QStringLiteral("TIntFrame");
    TTextObject table;
    table.Name = QStringLiteral("Table");
    table.ClassName = QStringLiteral("TIntTable");
    table.Properties.push_back(
        {QStringLiteral("Align"), TTextValue::FromIdentifier(QStringLiteral("Client"))});
    table.Properties.push_back(
        {QStringLiteral("Anchors"),
         TTextValue::FromSet({QStringLiteral("akLeft"), QStringLiteral("akTop")})});
    // An empty set still has its brackets, so the property is not dropped from the text.
    table.Properties.push_back({QStringLiteral("Empty"), TTextValue::FromSet({})});
    table.Properties.push_back({QStringLiteral("Size.Width"), TTextValue::FromFloat(250)});
    table.Properties.push_back(
        {QStringLiteral("Lines.Strings"),
         TTextValue::FromStrings({QStringLiteral("a"), QStringLiteral("b")})});
    TTextValue columns = TTextValue::EmptyCollection();
    columns.CollectionItems.push_back(
        {{QStringLiteral("FieldName"), TTextValue::FromString(QStringLiteral("Sales"))}});
    // An item without properties is written as item and end with nothing between them, which keeps
    // the number of items when the text is read back.
    columns.CollectionItems.push_back({});
    table.Properties.push_back({QStringLiteral("Columns"), columns});
    table.Properties.push_back({QStringLiteral("Groups"), TTextValue::EmptyCollection()});
    table.Properties.push_back(
        {QStringLiteral("Small"), TTextValue::FromBytes(QByteArray::fromHex("00FF10"))});
    // A line holds 32 bytes, that is 64 digits. The 33rd byte forces the broken form, where the
    // data starts below the opening brace and the closing brace follows the last byte. The three
    // bytes of Small stay on the property's line.
    table.Properties.push_back(
        {QStringLiteral("Big"), TTextValue::FromBytes(QByteArray(33, '\x01'))});
    table.Properties.push_back({QStringLiteral("Count"), TTextValue::FromInteger(-7)});
    // The table is added last, when all its properties are in place. Its block is expected after
    // the frame's header and one level deeper.
    frame.Children.push_back(table);

    // Closing brackets sit directly behind the last element: 'b') for strings, end> for
    // collections and 01} for bytes.
    const QString expected =
        QStringLiteral("object IntFrame: TIntFrame\n"
                       "  object Table: TIntTable\n"
                       "    Align = Client\n"
                       "    Anchors = [akLeft, akTop]\n"
                       "    Empty = []\n"
                       "    Size.Width = 250.000000000000000000\n"
                       "    Lines.Strings = (\n"
                       "      'a'\n"
                       "      'b')\n"
                       "    Columns = <\n"
                       "      item\n"
                       "        FieldName = 'Sales'\n"
                       "      end\n"
                       "      item\n"
                       "      end>\n"
                       "    Groups = <>\n"
                       "    Small = {00FF10}\n"
                       "    Big = {\n"
                       "      0101010101010101010101010101010101010101010101010101010101010101\n"
                       "      01}\n"
                       "    Count = -7\n"
                       "  end\n"
                       "end\n");
    EXPECT_EQ(WriteTextForm({frame}), expected);

    const TTextParse parse = ParseTextForm(expected);
    ASSERT_TRUE(parse.Complete) << parse.Error.toStdString();
    ASSERT_EQ(parse.Objects.size(), 1u);
    // Writing the parsed tree again covers every value kind at once: whatever the reader lost or
    // changed would show as a difference in the text.
    EXPECT_EQ(WriteTextForm(parse.Objects), expected);
}

// A list is kept whole and in order when a value among its strings is of another kind, however
// many strings come first.
TEST(TextFormValues, AListWithAValueOfAnotherKindAmongItsStringsIsKeptInOrder)
{
    // The odd value comes first, in the middle and at the end, so the reader meets it before,
    // between and after plain strings.
    for (const QString &values :
         {QStringLiteral("    1\n    'a')"), QStringLiteral("    'a'\n    'b'\n    1\n    'c')"),
          QStringLiteral("    'a'\n    [akLeft]\n    2.500000000000000000)")}) {
        // The input already has the writer's own indentation and number format, so it can serve as
        // the expected output too.
        const QString text = QStringLiteral("object IntFrame: TIntFrame\n"
                                            "  Lines.Strings = (\n") +
                             values + QStringLiteral("\nend\n");
        const TTextParse parse = ParseTextForm(text);
        ASSERT_TRUE(parse.Complete) << parse.Error.toStdString();
        EXPECT_EQ(WriteTextForm(parse.Objects).toStdString(), text.toStdString());
    }
}

TEST(TextFormValues, ReaderTakesOtherSpellingsOfTheSameValues)
{
    // Keywords may be in any case, and the last end needs no line break. The caption joins three
    // pieces: a doubled apostrophe gives one, the plus sign continues on the next line, and #$41
    // is hexadecimal for A, which makes it'sAb. Items and child objects may carry an index in
    // brackets, and bytes may be split by blanks and line breaks.
    const QString text = QStringLiteral("OBJECT Frame : TIntFrame\n"
                                        "  Caption = 'it''s' + \n"
                                        "     #$41'b'\n"
                                        "  Hex = $FF\n"
                                        "  Single = 1.5s\n"
                                        "  Exp = 1.5E3\n"
                                        "  Ref = Other.Table1\n"
                                        "  Coll = <item [0] A = 1 end>\n"
                                        "  Bin = {0a0B\n 0c}\n"
                                        "  inline Sub: TIntTable [2]\n"
                                        "  END\n"
                                        "End");
    const TTextParse parse = ParseTextForm(text);
    ASSERT_TRUE(parse.Complete) << parse.Error.toStdString();
    const TTextObject &frame = parse.Objects.at(0);
    EXPECT_EQ(frame.Name, QLatin1String("Frame"));
    EXPECT_EQ(frame.Properties.at(0).Value.Text, QLatin1String("it'sAb"));
    EXPECT_EQ(frame.Properties.at(1).Value.Integer, 255);
    EXPECT_EQ(frame.Properties.at(2).Value.Float, 1.5);
    // The suffix letter is kept beside the number, so 1.5s does not turn into a plain 1.5.
    EXPECT_EQ(frame.Properties.at(2).Value.FloatSuffix, u's');
    EXPECT_EQ(frame.Properties.at(3).Value.Float, 1500);
    EXPECT_EQ(frame.Properties.at(4).Value.Text, QLatin1String("Other.Table1"));
    EXPECT_EQ(frame.Properties.at(5).Value.CollectionItems.size(), 1u);
    EXPECT_EQ(frame.Properties.at(6).Value.Bytes, QByteArray::fromHex("0A0B0C"));
    EXPECT_EQ(frame.Children.at(0).ClassName, QLatin1String("TIntTable"));
}

TEST(TextFormValues, DamagedTextsKeepWhatCameBefore)
{
    const QString whole = QStringLiteral("object A: TIntFrame\n"
                                         "  Caption = 'x'\n"
                                         "  object B: TIntTable\n"
                                         "    Caption = 'yy'\n"
                                         "    Lines.Strings = (\n"
                                         "      'l')\n"
                                         "  end\n"
                                         "end\n");
    // Tries every prefix from the empty text up to the one ending in "en". The next longer one
    // would lack just the final line break and still count as complete.
    for (qsizetype cut = 0; cut < whole.size() - 1;
         ++cut) { // the last cut only drops the line break
        const TTextParse parse = ParseTextForm(whole.left(cut));
        EXPECT_FALSE(parse.Complete) << cut;
        EXPECT_FALSE(parse.Error.isEmpty()) << cut;
    }
    // Cuts in the middle of B, before either object has its end. Both objects and the caption
    // already read must still be in the tree.
    const TTextParse parse = ParseTextForm(whole.left(whole.indexOf(QLatin1String("Lines"))));
    ASSERT_EQ(parse.Objects.size(), 1u);
    ASSERT_EQ(parse.Objects.at(0).Children.size(), 1u);
    EXPECT_EQ(parse.Objects.at(0).Children.at(0).Properties.at(0).Value.Text, QLatin1String("yy"));
    EXPECT_TRUE(ParseTextForm(whole).Complete);

    // Among these are a character code that is too large, a byte block with an odd number of
    // digits and a number beyond the range of a double. None of them may be accepted with a
    // replacement value.
    for (const QString &bad :
         {QStringLiteral("garbage"), QStringLiteral("object"),
          QStringLiteral("object A: B\n x = ?"), QStringLiteral("object A: B\n x = #99999999 end"),
          QStringLiteral("object A: B x = {1} end"), QStringLiteral("object A: B x = 1e999 end"),
          QString(300, u'(')}) {
        EXPECT_FALSE(ParseTextForm(bad).Complete) << bad.toStdString();
    }
    // A thousand nested objects without a single end: the reader has to return with Complete false
    // and not run out of stack.
    QString deep;
    for (int i = 0; i < 1000; ++i)
        deep += QStringLiteral("object A: B\n");
    EXPECT_FALSE(ParseTextForm(deep).Complete);
}

// Every number reads to the very double the general conversion gives, bit for bit: the written
// form of worksheet numbers, short and long ones, exponents, signs and zeros.
TEST(TextFormValues, NumbersReadToTheDoubleOfTheGeneralConversion)
{
    // Many entries sit at limits of the double format. 1e22 is the largest power of ten a double
    // holds exactly, 9007199254740993 is 2^53 + 1 and falls between two doubles, and the largest
    // double and the smallest positive one are here too. Others have 15 or 16 digits.
    QStringList numbers{QStringLiteral("250.000000000000000000"),
                        QStringLiteral("100.5"),
                        QStringLiteral("0.1"),
                        QStringLiteral("-0.0"),
                        QStringLiteral("0.000"),
                        QStringLiteral("+3.25"),
                        QStringLiteral("1.5E3"),
                        QStringLiteral("1.5e-3"),
                        QStringLiteral("7e22"),
                        QStringLiteral("7e23"),
                        QStringLiteral("1e-22"),
                        QStringLiteral("1e-23"),
                        QStringLiteral("123456789012345.0"),
                        QStringLiteral("1234567890123456.0"),
                        QStringLiteral("0.123456789012345"),
                        QStringLiteral("0.1234567890123456"),
                        QStringLiteral("0.000000000000000000000001"),
                        QStringLiteral("9007199254740993.0"),
                        QStringLiteral("1.7976931348623157e308"),
                        QStringLiteral("4.9e-324"),
                        QStringLiteral("00012.50"),
                        QStringLiteral("1e+0")};
    // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    QRandomGenerator random(17);
    for (int i = 0; i < 2000; ++i) {
        // The first factor lies from -0.5 up to but not including 0.5, the exponent from -8 to 11,
        // as the upper bound is excluded. Magnitudes therefore stay at or below 5e10, and the
        // longest text, from %.18f, needs 32 of the 64 bytes.
        const double value =
            (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 12));
        const char *formats[] = {"%.18f", "%.17g", "%.6f", "%g", "%.3e"};
        char text[64];
        std::snprintf(text, sizeof text, formats[i % 5], value);
        numbers.append(QString::fromLatin1(text));
    }
    for (const QString &number : std::as_const(numbers)) {
        SCOPED_TRACE(number.toStdString());
        const TTextParse parse = ParseTextForm(QStringLiteral("object A: B\n  Value = ") + number +
                                               QStringLiteral("\nend\n"));
        ASSERT_TRUE(parse.Complete) << parse.Error.toStdString();
        const TTextValue &read = parse.Objects.at(0).Properties.at(0).Value;
        bool ok = false;
        const double expected = number.toDouble(&ok);
        ASSERT_TRUE(ok);
        // Some formats leave no decimal point: 123456.7 printed with %g is 123457, which is read
        // as an integer. Then the value is compared instead of the bits.
        if (read.Kind == TTextValue::TKind::Integer) {
            EXPECT_EQ(static_cast<double>(read.Integer), expected);
            continue;
        }
        ASSERT_EQ(read.Kind, TTextValue::TKind::Float);
        // Comparing bytes tells -0.0 from 0.0, which compare equal as numbers.
        EXPECT_EQ(std::memcmp(&read.Float, &expected, sizeof expected), 0)
            << read.Float << " vs " << expected;
    }
}
