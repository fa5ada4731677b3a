/*
 * Exercises a value type that holds nothing, null, a boolean, a number or a text, together with
 * the shared UTF-8 texts it can be built from. Conversion and addition are tables of cases run
 * through parameterized fixtures, where each case carries its input and the expected result. The
 * pool tests feed raw bytes, whole or broken, and mostly take Qt's own decoder as the reference
 * instead of results written by hand. Random inputs come from generators with fixed seeds, so a
 * failing round fails again on the next run.
 */
#include <gtest/gtest.h>

#include "UtilValue.h"
#include "UtilVariant.h"

#include <QStringDecoder>

#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <random>

namespace {

// QString::fromUtf8 drops a byte-order mark at the very start of its input. Tests about a leading
// mark therefore build the text from a UTF-16 literal; a mark further in, as in the x, mark, y
// case below, survives.
QString T(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(Variant, KindsAreKeptApart)
{
    EXPECT_TRUE(TVariant().IsUnassigned());
    EXPECT_TRUE(TVariant::Null().IsNull());
    // Both count as empty, yet they compare unequal, so code that treats them alike has to ask
    // IsEmpty and not compare with one of them.
    EXPECT_NE(TVariant(), TVariant::Null());
    EXPECT_TRUE(TVariant().IsEmpty());
    EXPECT_TRUE(TVariant::Null().IsEmpty());
    EXPECT_EQ(TVariant(true).Kind(), TVariant::TKind::Boolean);
    EXPECT_EQ(TVariant(1.0).Kind(), TVariant::TKind::Double);
    EXPECT_EQ(TVariant(qint64(1)).Kind(), TVariant::TKind::Int64);
    EXPECT_EQ(TVariant(qint32(1)).Kind(), TVariant::TKind::Integer);
    EXPECT_EQ(TVariant(T("1")).Kind(), TVariant::TKind::String);
    // Equality includes the kind: integer 1 is not double 1.0. Expected values in the tables below
    // must therefore have the exact kind as well as the right number.
    EXPECT_NE(TVariant(qint32(1)), TVariant(1.0));
    EXPECT_TRUE(TVariant(qint64(1)).IsNumeric());
    EXPECT_FALSE(TVariant(true).IsNumeric());
    EXPECT_FALSE(TVariant(T("1")).IsNumeric());
    // Only an upper bound; the last test of SharedText pins the exact size.
    EXPECT_EQ(sizeof(TVariant) <= 32, true);
}

TEST(Variant, PayloadAccessorsGiveDefaultsForOtherKinds)
{
    EXPECT_EQ(TVariant(T("x")).AsDouble(), 0.0);
    EXPECT_EQ(TVariant(2.5).AsInteger(), 0);
    EXPECT_EQ(TVariant(qint32(3)).AsInteger(), 3);
    EXPECT_EQ(TVariant(qint64(3)).AsInt64(), 3);
    EXPECT_TRUE(TVariant(1.0).Utf8View().isEmpty());
    EXPECT_EQ(QByteArrayView(TVariant(T("abc")).Utf8View()), "abc");
    EXPECT_TRUE(TVariant(true).AsBoolean());
}

struct TTextCase
{
    TVariant Value;
    const char *Text;
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter in
// its output, in place of a dump of the raw bytes.
void PrintTo(const TTextCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Text;
}

class VariantText : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(VariantText, ConvertsToText)
{
    EXPECT_EQ(GetParam().Value.ToText(), T(GetParam().Text));
}

// Doubles are shown rounded and not at full precision: 0.1 + 0.2 is stored as 0.30000000000000004
// and must read 0.3. Negative zero loses its sign, a whole number has no decimal point, and an
// exponent is written with a capital E and no plus sign. 0.0001 still stays plain while 1.5e-7
// takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantText,
    ::testing::Values(TTextCase{TVariant(), ""}, TTextCase{TVariant::Null(), ""},
                      TTextCase{TVariant(true), "True"}, TTextCase{TVariant(false), "False"},
                      TTextCase{TVariant(qint32(-42)), "-42"},
                      TTextCase{TVariant(qint64(9000000000)), "9000000000"},
                      TTextCase{TVariant(1.5), "1.5"}, TTextCase{TVariant(-0.25), "-0.25"},
                      TTextCase{TVariant(100.0), "100"}, TTextCase{TVariant(0.0), "0"},
                      TTextCase{TVariant(-0.0), "0"}, TTextCase{TVariant(0.1 + 0.2), "0.3"},
                      TTextCase{TVariant(1234567.125), "1234567.125"},
                      TTextCase{TVariant(1e20), "1E20"}, TTextCase{TVariant(1.5e-7), "1.5E-7"},
                      TTextCase{TVariant(0.0001), "0.0001"},
                      TTextCase{TVariant(std::numeric_limits<double>::quiet_NaN()), "NAN"},
                      TTextCase{TVariant(-std::numeric_limits<double>::infinity()), "-INF"},
                      TTextCase{TVariant(T("Grüße")), "Grüße"},
                      TTextCase{TVariant(T("x\ufeffy \U0001f600")), "x\xef\xbb\xbf"
                                                                    "y \xf0\x9f\x98\x80"}));

struct TDoubleCase
{
    TVariant Value;
    // Also holds for values that do not convert; the number expected is then 0.
    double Number;
    bool Converts;
};

void PrintTo(const TDoubleCase &givenCase, std::ostream *stream)
{
    PrintTo(givenCase.Value, stream);
}

class VariantDouble : public ::testing::TestWithParam<TDoubleCase>
{
};

TEST_P(VariantDouble, ConvertsToDouble)
{
    // Starts at a value that no case expects, so a failed conversion that leaves the variable
    // untouched is caught: TryToDouble must write 0 even when it returns false.
    double number = -1;
    EXPECT_EQ(GetParam().Value.TryToDouble(number), GetParam().Converts);
    EXPECT_DOUBLE_EQ(number, GetParam().Number);
    EXPECT_DOUBLE_EQ(GetParam().Value.ToDouble(), GetParam().Number);
    // The free function has to agree with the member for every case, including the failing ones.
    EXPECT_DOUBLE_EQ(VariantToDouble(GetParam().Value), GetParam().Number);
}

// A boolean counts as 1 or 0, and 1 shifted left by 40 gives 1099511627776, beyond 32 bits. The
// decimal separator is a point, so "1,5" fails as a whole and does not yield 1. The text with 70
// blanks before 1e3 is 73 characters long and must still give 1000. The Arabic-Indic digit three
// is not accepted as a digit.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantDouble,
    ::testing::Values(
        TDoubleCase{TVariant(), 0, false}, TDoubleCase{TVariant::Null(), 0, false},
        TDoubleCase{TVariant(true), 1, true}, TDoubleCase{TVariant(false), 0, true},
        TDoubleCase{TVariant(2.5), 2.5, true}, TDoubleCase{TVariant(qint32(-3)), -3, true},
        TDoubleCase{TVariant(qint64(1) << 40), 1099511627776.0, true},
        TDoubleCase{TVariant(T(" 1.25 ")), 1.25, true}, TDoubleCase{TVariant(T("-4")), -4, true},
        TDoubleCase{TVariant(T("1,5")), 0, false}, TDoubleCase{TVariant(T("abc")), 0, false},
        TDoubleCase{TVariant(T("")), 0, false},
        // Texts are kept as UTF-8: blanks beyond ASCII still surround a number, long texts
        // and texts that are not ASCII are read as the short ones.
        TDoubleCase{TVariant(T("\u00a02.5\u2003")), 2.5, true},
        TDoubleCase{TVariant(QString(70, u' ') + T("1e3")), 1000, true},
        TDoubleCase{TVariant(T("\u0663")), 0, false},
        TDoubleCase{TVariant(T("1.5\u00fc")), 0, false}));

struct TAddCase
{
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique and made of letters and digits without blanks.
    const char *Title;
    TVariant Left;
    TVariant Right;
    // Compared with its kind, so this also fixes which type an addition results in.
    TVariant Sum;
};

void PrintTo(const TAddCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Title;
}

class VariantAdd : public ::testing::TestWithParam<TAddCase>
{
};

TEST_P(VariantAdd, AddsNumbers)
{
    const TAddCase &c = GetParam();
    EXPECT_EQ(c.Left + c.Right, c.Sum);
    // The compound operator is run on a copy, because the parameter is const and both operators
    // must give the same result from the same operands.
    TVariant sum = c.Left;
    sum += c.Right;
    EXPECT_EQ(sum, c.Sum);
}

constexpr qint32 MaxInt = std::numeric_limits<qint32>::max();
constexpr qint64 MaxInt64 = std::numeric_limits<qint64>::max();

// Integers widen when they overflow: 2147483647 + 1 gives the Int64 2147483648. Int64 has no wider
// integer to go to, so 9223372036854775807 + 1 becomes a double, where both sides round to
// 9223372036854775808. Two texts are joined, but a text and a number are added as doubles, with an
// unreadable text counting as 0: "x" + 1 is 1.0, not integer 1. An empty operand leaves the other
// unchanged, and null wins over unassigned.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantAdd,
    ::testing::Values(TAddCase{"IntegerInteger", qint32(2), qint32(3), qint32(5)},
                      TAddCase{"IntegerOverflowWidens", MaxInt, qint32(1), qint64(MaxInt) + 1},
                      TAddCase{"IntegerDouble", qint32(0), 1.5, 1.5},
                      TAddCase{"DoubleDouble", 1.25, 2.5, 3.75},
                      TAddCase{"Int64Integer", qint64(5), qint32(1), qint64(6)},
                      TAddCase{"Int64OverflowBecomesDouble", MaxInt64, qint64(1),
                               double(MaxInt64) + 1.0},
                      TAddCase{"BooleanCountsOne", true, qint32(1), qint32(2)},
                      TAddCase{"UnassignedAddsNothing", TVariant(), 2.5, 2.5},
                      TAddCase{"AddsUnassignedNothing", qint32(4), TVariant(), qint32(4)},
                      TAddCase{"NullAddsNothing", TVariant::Null(), qint32(7), qint32(7)},
                      TAddCase{"AddsNullNothing", 1.5, TVariant::Null(), 1.5},
                      TAddCase{"NullAndUnassigned", TVariant(), TVariant::Null(), TVariant::Null()},
                      TAddCase{"UnassignedAndUnassigned", TVariant(), TVariant(), TVariant()},
                      TAddCase{"StringsJoin", T("ab"), T("cd"), T("abcd")},
                      TAddCase{"TextsBeyondAsciiJoin", T("Gr\u00fc"), T("\u00dfe \U0001f600"),
                               T("Gr\u00fc\u00dfe \U0001f600")},
                      TAddCase{"NumberTextAddsAsDouble", T("1.5"), qint32(1), 2.5},
                      TAddCase{"OtherTextCountsZero", T("x"), qint32(1), 1.0}),
    [](const auto &info) { return std::string(info.param.Title); });

// A view or a sort reads many values' texts one after the other through one buffer.
TEST(Variant, TextViewWritesIntoTheBuffersRoom)
{
    QString buffer;
    buffer.reserve(64);
    // Remembers where the reserved storage lies. The longest text written before the address is
    // compared again has 8 UTF-16 units, so 64 is ample and a changed address means that the
    // storage was replaced.
    const QChar *room = buffer.constData();
    EXPECT_EQ(TVariant(T("Gr\u00fc\u00dfe \U0001f600")).TextView(buffer),
              T("Gr\u00fc\u00dfe \U0001f600"));
    EXPECT_EQ(TVariant(QStringView(u"\ufeffa")).TextView(buffer), QStringView(u"\ufeffa"));
    EXPECT_EQ(TVariant(T("")).TextView(buffer), QStringView());
    // Checked before the number is turned into text, so only the text cases are held to keeping
    // the buffer's storage.
    EXPECT_EQ(buffer.constData(), room);
    EXPECT_EQ(TVariant(2.5).TextView(buffer), u"2.5");
    EXPECT_EQ(TVariant::Null().TextView(buffer), QStringView());
}

TEST(Variant, ArraysCopyCheaply)
{
    TVariantArray values{TVariant(T("shared text")), TVariant(1.0), TVariant::Null()};
    const TVariantArray copy = values;
    // Replacing an element in one array after the copy must not show in the other, whatever the
    // two share until then.
    values[0] = TVariant(qint32(2));
    EXPECT_EQ(copy[0], TVariant(T("shared text")));
    EXPECT_EQ(values[0], TVariant(qint32(2)));
}

} // namespace

namespace {

// Texts of every length around the decoder's block sizes, plain or with a non-ASCII letter at
// either end, with readable garbage after them or not.
TEST(SharedTextPool, DecodesEveryLength)
{
    // 80 lengths, three variants and two buffers make 480 texts, all from one pool.
    TSharedTextPool pool;
    std::vector<TSharedText> texts;
    std::vector<QString> expected;
    for (int length = 0; length < 80; ++length) {
        for (int variant = 0; variant < 3; ++variant) {
            QByteArray utf8(length, 'a');
            // The letters run through the alphabet, so a byte that is lost, doubled or moved
            // changes the result; a run of equal letters would hide it.
            for (int i = 0; i < length; ++i)
                utf8[i] = char('a' + i % 26);
            // One byte is replaced by the two of a u with umlaut, so the text grows to length + 1
            // bytes. Length 0 has no letter to replace and stays empty in all variants.
            if (variant == 1 && length > 0)
                utf8.replace(0, 1, "\xc3\xbc");
            if (variant == 2 && length > 0)
                utf8.replace(utf8.size() - 1, 1, "\xc3\xbc");
            for (bool ahead : {false, true}) {
                // Bytes after the text that are not ASCII must not make it look like UTF-8.
                const QByteArray buffer = utf8 + QByteArray(ahead ? 40 : 0, '\xff');
                // The view covers the text alone, while the second argument counts the readable
                // bytes from the same start, text included: a text of 10 bytes with 40 behind it
                // passes 10 and 50.
                texts.push_back(
                    pool.FromUtf8(QByteArrayView(buffer.constData(), utf8.size()), buffer.size()));
                expected.push_back(QString::fromUtf8(utf8));
            }
        }
    }
    // Compared only after all texts have been added, so a later text that overwrites an earlier
    // one is noticed.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].ToString(), expected[i]) << i;
}

TEST(SharedTextPool, TextsOutliveThePool)
{
    // Declared outside the inner block, so the pool is destroyed while the texts are still in use.
    std::vector<TSharedText> texts;
    {
        TSharedTextPool pool;
        for (int i = 0; i < 20000; ++i)
            texts.push_back(pool.FromUtf8(QByteArray::number(i)));
        texts.push_back(pool.FromUtf8(QByteArray(100000, 'x'))); // a block of its own
    }
    // This copy has to keep its text alive alone: the next line erases all 20001 elements but the
    // first and the last, among them the one it was copied from.
    const TSharedText copy = texts[12345];
    texts.erase(texts.begin() + 1, texts.end() - 1);
    EXPECT_EQ(copy.ToString(), u"12345");
    EXPECT_EQ(texts.front().ToString(), u"0");
    EXPECT_EQ(texts.back().Bytes().size(), 100000);
}

TEST(SharedTextPool, InvalidUtf8IsReplaced)
{
    TSharedTextPool pool;
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(pool.FromUtf8("a\xff"
                            "b")
                  .ToString(),
              u"a\ufffdb");
    // A lead byte whose second byte is missing gives one replacement character and is not dropped.
    EXPECT_EQ(pool.FromUtf8("\xc3").ToString(), u"\ufffd");
    EXPECT_TRUE(pool.FromUtf8("").View().isEmpty());
}

// Whatever the bytes, the pool decodes them as Qt does (keeping a leading byte-order mark).
TEST(SharedTextPool, DecodesAsQtDoes)
{
    // Covers valid sequences of two, three and four bytes, and the ways to break them: overlong
    // forms (c0 80), a surrogate (ed a0 80), a value above U+10FFFF (f4 90 80 80), cut-off
    // sequences and stray bytes. A sample must not contain a zero byte, since it is turned into a
    // QByteArray by its terminator.
    const char *const samples[] = {"plain",
                                   "Gr\xc3\xbc\xc3\x9f"
                                   "e",
                                   "\xe2\x82\xac 5",
                                   "\xf0\x9f\x98\x80 smile",
                                   "\xc0\x80",
                                   "\xed\xa0\x80",
                                   "\xe0\x80\x80",
                                   "\xc3",
                                   "\xe2\x82",
                                   "a\xff"
                                   "b\xfe",
                                   "\x80\x80",
                                   "\xef\xbb\xbf"
                                   "bom",
                                   "\xf4\x90\x80\x80",
                                   "\xc2\xa0\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd"};
    TSharedTextPool pool;
    for (const char *sample : samples) {
        const QByteArray bytes(sample);
        // Stateless makes a sequence cut off at the end an error at once, where a decoder with
        // state would wait for more input. ConvertInitialBom keeps the leading mark that Qt would
        // otherwise swallow.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const QString expected = decoder.decode(bytes);
        // The second call offers 40 readable bytes behind the sample. A cut-off sequence such as
        // e2 82 must still end with the sample and give the same text.
        const QByteArray padded = bytes + QByteArray(40, 'x');
        EXPECT_EQ(pool.FromUtf8(bytes).ToString(), expected) << sample;
        EXPECT_EQ(pool.FromUtf8(QByteArrayView(padded.constData(), bytes.size()), padded.size())
                      .ToString(),
                  expected)
            << sample;
    }
}

QString DecodedByQt(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // decode returns a proxy that refers to the decoder, so it has to become a QString here,
    // before the decoder goes out of scope.
    return decoder.decode(bytes);
}

// Bytes of every length up to a few of the copy's runs, pieced together from ASCII, valid
// sequences of every width and stray bytes, and cut anywhere.
QByteArray MixedBytes(std::mt19937 &random, int length)
{
    static const char *const pieces[] = {"a",
                                         "Z",
                                         " ",
                                         "\xc3\xbc",
                                         "\xe2\x82\xac",
                                         "\xf0\x9f\x98\x80",
                                         "\xef\xbb\xbf",
                                         "\xed\xa0\x80",
                                         "\xc0\xaf",
                                         "\xff",
                                         "\x80"};
    QByteArray bytes;
    while (bytes.size() < length) {
        // Only 11 of the 40 possible picks name a piece; the other 29 append an x. That gives
        // longer ASCII runs with something else now and then, where equal odds would break up
        // nearly every run.
        const auto pick = random() % 40;
        bytes.append(pick < std::size(pieces) ? pieces[pick] : "x");
    }
    // The last piece may overshoot the length by up to three bytes. Cutting it gives the exact
    // length and often leaves an incomplete sequence at the end.
    bytes.truncate(length);
    return bytes;
}

// The bytes through the pool, with that many readable bytes after them (not ASCII, so they must
// not count as part of the text), in buffers that end right where they say: the text keeps valid
// UTF-8 that decodes as Qt decodes the bytes, and the copy reads no byte beyond the ones it may.
void ExpectKeptAsQtDecodes(TSharedTextPool &pool, const QByteArray &bytes,
                           std::initializer_list<qsizetype> afters)
{
    const QString expected = DecodedByQt(bytes);
    for (const qsizetype after : afters) {
        const qsizetype readable = bytes.size() + after;
        // Allocated at exactly the readable size, so a memory checker such as AddressSanitizer
        // reports a read past it. A QByteArray would hide the first such read behind its
        // terminating zero.
        const auto buffer = std::make_unique<char[]>(size_t(readable));
        std::memcpy(buffer.get(), bytes.constData(), size_t(bytes.size()));
        // The byte fe occurs nowhere in valid UTF-8, so taking in even one of these changes the
        // text.
        std::memset(buffer.get() + bytes.size(), '\xfe', size_t(after));
        const TSharedText text =
            pool.FromUtf8(QByteArrayView(buffer.get(), bytes.size()), readable);
        // A fatal assertion leaves only this function, which is why the callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop their loops too.
        ASSERT_EQ(text.ToString(), expected) << bytes.toHex().constData() << " +" << after;
        // The stored bytes are the repaired ones: a stray ff is kept as ef bf bd.
        ASSERT_EQ(text.Bytes(), expected.toUtf8()) << bytes.toHex().constData();
    }
}

TEST(SharedTextPool, KeepsValidUtf8OfAnyBytes)
{
    std::mt19937 random(17);
    TSharedTextPool pool;
    for (int round = 0; round < 4000; ++round) {
        // Lengths run from 0 to 299 and start over, so each is tried at least 13 times with
        // different bytes.
        const QByteArray bytes = MixedBytes(random, round % 300);
        ASSERT_NO_FATAL_FAILURE(ExpectKeptAsQtDecodes(pool, bytes, {0, 20, 40, 200}));
        const QString expected = DecodedByQt(bytes);
        ASSERT_EQ(TSharedText::FromUtf8(bytes).ToString(), expected);
        // A text made from bytes and one made from their decoded UTF-16 must be equal,
        // replacements included.
        ASSERT_EQ(TSharedText::FromUtf8(bytes), TSharedText(expected));
    }
}

// Short texts of ASCII and two-byte sequences are checked without a pass over their bytes;
// every way such a text can be broken is still found: a lead cut off at the end or followed by
// anything but a following byte, a following byte without a lead, an overlong lead, two leads,
// and leads of longer sequences.
TEST(SharedTextPool, ChecksShortTextsOfTwoByteSequences)
{
    // The first four pieces are the valid ones and must stay in front, since valid rounds pick
    // from indexes 0 to 3 only. c2 80 and df bf are the lowest and highest two-byte sequences,
    // U+0080 and U+07FF.
    static const char *const pieces[] = {"a",        "\xc3\xbc", "\xc2\x80", "\xdf\xbf", "\xc3",
                                         "\xbc",     "\x80",     "\xbf",     "\xc0\xaf", "\xc1\xbf",
                                         "\xe2\x82", "\xc3\xc3", "\xff",     "\x7f"};
    std::mt19937 random(29);
    TSharedTextPool pool;
    for (int round = 0; round < 6000; ++round) {
        const int length = 1 + round % 70;
        QByteArray bytes;
        // Mostly valid texts, so that the broken piece is often the only one.
        const bool broken = round % 2 == 0;
        while (bytes.size() < length) {
            const auto pick = random() % (broken ? std::size(pieces) : 4);
            bytes.append(pieces[pick]);
        }
        // Also hits rounds built from valid pieces: round 3 is odd and divisible by three, so a
        // sequence cut at the end is the only fault it can have.
        if (round % 3 == 0)
            bytes.truncate(length); // may cut a sequence short
        ASSERT_NO_FATAL_FAILURE(ExpectKeptAsQtDecodes(pool, bytes, {64, 200}));
    }
}

// Broken input and its replacement are the same text, as they were when texts were decoded.
TEST(SharedTextPool, EqualTextsAreEqualBytes)
{
    TSharedTextPool pool;
    const TVariant broken(pool.FromUtf8("a\xff"));
    EXPECT_EQ(broken, TVariant(T("a\ufffd")));
    // The replacement is made when the text is taken in, so the view already shows ef bf bd and
    // comparing needs no decoding.
    EXPECT_EQ(broken.Utf8View(), QUtf8StringView("a\xef\xbf\xbd"));
    EXPECT_EQ(TVariant(pool.FromUtf8("\xc3\xbc")), TVariant(T("\u00fc")));
    EXPECT_NE(TVariant(pool.FromUtf8("u")), TVariant(T("\u00fc")));
    // A byte-order mark at the start is a character of the text like any other.
    EXPECT_EQ(TVariant(QStringView(u"\ufeffa")).ToText(), QStringView(u"\ufeffa"));
}

TEST(SharedText, CopiesShareAndCompareByText)
{
    const TSharedText text(u"Alpha");
    TSharedText copy = text;
    // The same address shows that copying a text does not duplicate its bytes.
    EXPECT_EQ(copy.Bytes().data(), text.Bytes().data());
    // Assigning to the copy must detach it alone; the original still reads Alpha afterwards.
    copy = TSharedText(u"Beta");
    EXPECT_EQ(text.ToString(), u"Alpha");
    EXPECT_FALSE(copy == text);
    EXPECT_TRUE(TSharedText(u"Alpha") == text);
    TSharedText moved = std::move(copy);
    EXPECT_EQ(moved.ToString(), u"Beta");
    // Fails as soon as a wider payload or another member makes the variant grow.
    EXPECT_EQ(sizeof(TVariant), 16u);
}

} // namespace
