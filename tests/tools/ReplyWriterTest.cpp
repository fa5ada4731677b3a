// The reply writer against byte arrays written out by hand from the reply layout, so that the
// writer and the client's reader cannot share a mistake unnoticed.
#include "ReplyWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Characters that are not hex digits are skipped without an error, so a typing mistake in an
// expected text shows up only as a byte mismatch in the case that uses it.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text)); // blanks between the bytes are skipped
}

// One row of the layout table. The name becomes part of the test's name, so it has to be unique
// and made of letters and digits that googletest accepts.
struct LayoutCase
{
    const char *name;
    // Gets a writer that has written nothing yet. It may also write a preparation and clear it
    // again, since just the bytes left at the end are compared.
    std::function<void(ReplyWriter &)> write;
    const char *expected;
};

// googletest finds this overload through the namespace of LayoutCase. Without it, the parameter of
// a failed case would be printed as a dump of the struct's raw bytes.
void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReplyLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(ReplyLayout, WritesTheBytesOfTheLayout)
{
    // A new writer for each case, because a writer remembers the fields it has written and would
    // carry them over into a later records section.
    ReplyWriter writer;
    GetParam().write(writer);
    // Both sides become hex text with a blank between the bytes, so a failure shows readable bytes
    // to compare.
    EXPECT_EQ(writer.bytes().toHex(' ').toStdString(),
              hex(GetParam().expected).toHex(' ').toStdString());
}

// Lives at namespace scope, so the lambdas below can use it without a capture.
const ReplyField uidField{QStringLiteral("Uid"), QStringLiteral("String")};

// Lengths and counts take four bytes, lowest byte first, and a text's length counts its UTF-8
// bytes, not its characters. The Utf8String case has 8 characters but the length 0b, 11 bytes: two
// each for the u and s with their special forms, three for the euro sign and one for each of the
// other four.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReplyLayout,
    ::testing::Values(
        LayoutCase{"EmptyString", [](ReplyWriter &w) { w.string(QString()); }, "00000000"},
        LayoutCase{"AsciiString", [](ReplyWriter &w) { w.string(QStringLiteral("OK")); },
                   "02000000 4f4b"},
        LayoutCase{"Utf8String",
                   [](ReplyWriter &w) { w.string(QStringLiteral("Gr\u00fc\u00dfe \u20ac")); },
                   "0b000000 4772 c3bc c39f 65 20 e282ac"},
        LayoutCase{"EndOnly", [](ReplyWriter &w) { w.end(); }, "03000000 456e64"},
        LayoutCase{"OutputSection",
                   [](ReplyWriter &w) {
                       // A section is its tag, the count of its entries and the entries. The empty
                       // second line still counts and takes four zero bytes as its length; leaving
                       // it out would shift what follows.
                       w.output({QStringLiteral("OK"), QStringLiteral("")});
                   },
                   "06000000 4f7574707574  02000000  02000000 4f4b  00000000"},
        LayoutCase{"EmptyOutputSection", [](ReplyWriter &w) { w.output({}); },
                   "06000000 4f7574707574  00000000"},
        LayoutCase{"StatisticSection", [](ReplyWriter &w) { w.statistic({QStringLiteral("b=1")}); },
                   "09000000 537461746973746963  01000000  03000000 623d31"},
        LayoutCase{"FieldsSection",
                   [](ReplyWriter &w) {
                       // Each field is two texts, its name and then its type. The type travels as
                       // a word, not as a WireType number.
                       w.fields({uidField, {QStringLiteral("N"), QStringLiteral("Integer")}});
                   },
                   "06000000 4669656c6473  02000000"
                   "  03000000 556964  06000000 537472696e67"
                   "  01000000 4e  07000000 496e7465676572"},
        LayoutCase{"BooleanValues",
                   [](ReplyWriter &w) {
                       // A boolean takes a single byte. The call returns the writer, which is what
                       // lets the calls be chained here.
                       w.value(WireType::Boolean, true).value(WireType::Boolean, false);
                   },
                   "01 00"},
        LayoutCase{"DoubleValue", [](ReplyWriter &w) { w.value(WireType::Double, 1.5); },
                   "000000000000f83f"},
        LayoutCase{"NegativeDoubleValue", [](ReplyWriter &w) { w.value(WireType::Double, -2.25); },
                   "00000000000002c0"},
        LayoutCase{"Int64Value", [](ReplyWriter &w) { w.value(WireType::Int64, qint64(-2)); },
                   "feffffffffffffff"},
        LayoutCase{"LargeInt64Value",
                   [](ReplyWriter &w) { w.value(WireType::Int64, qint64(0x0102030405060708)); },
                   "0807060504030201"},
        LayoutCase{"IntegerValue", [](ReplyWriter &w) { w.value(WireType::Integer, qint32(258)); },
                   "02010000"},
        LayoutCase{"NegativeIntegerValue",
                   [](ReplyWriter &w) { w.value(WireType::Integer, qint32(-1)); }, "ffffffff"},
        LayoutCase{"StringValue",
                   [](ReplyWriter &w) { w.value(WireType::String, QStringLiteral("Demo")); },
                   "04000000 44656d6f"},
        LayoutCase{"UnknownTypeTakesNoBytes",
                   [](ReplyWriter &w) { w.value(WireType::None, QStringLiteral("ignored")); }, ""},
        LayoutCase{"FieldsOfEveryType",
                   [](ReplyWriter &w) {
                       // The header repeats type names as given, so Currency appears in it and in
                       // the count of six although it maps to WireType::None.
                       w.fields({{QStringLiteral("B"), QStringLiteral("Boolean")},
                                 {QStringLiteral("D"), QStringLiteral("Double")},
                                 {QStringLiteral("L"), QStringLiteral("Int64")},
                                 {QStringLiteral("I"), QStringLiteral("Integer")},
                                 {QStringLiteral("S"), QStringLiteral("String")},
                                 {QStringLiteral("C"), QStringLiteral("Currency")}});
                   },
                   "06000000 4669656c6473 06000000"
                   " 01000000 42 07000000 426f6f6c65616e"
                   " 01000000 44 06000000 446f75626c65"
                   " 01000000 4c 05000000 496e743634"
                   " 01000000 49 07000000 496e7465676572"
                   " 01000000 53 06000000 537472696e67"
                   " 01000000 43 08000000 43757272656e6379"},
        LayoutCase{"RecordsSection",
                   [](ReplyWriter &w) {
                       // The records section takes the type of each column from these fields, so
                       // they must be written first.
                       w.fields({{QStringLiteral("B"), QStringLiteral("Boolean")},
                                 {QStringLiteral("D"), QStringLiteral("Double")},
                                 {QStringLiteral("L"), QStringLiteral("Int64")},
                                 {QStringLiteral("I"), QStringLiteral("Integer")},
                                 {QStringLiteral("S"), QStringLiteral("String")},
                                 {QStringLiteral("C"), QStringLiteral("Currency")}});
                       // Marks where the header ends, to cut it off from the bytes compared.
                       const qsizetype header = w.bytes().size();
                       // The sixth column has an unknown type and takes no bytes. The first record
                       // therefore ends after the text A, at 1 + 8 + 8 + 4 + 5 = 26 bytes, and the
                       // second, with an empty text, has 25.
                       w.records(
                           {{true, 1.5, qint64(-2), qint32(258), QStringLiteral("A"), QString()},
                            {false, 0.0, qint64(0), qint32(0), QString(), QString()}});
                       // This array holds the bytes itself, so they survive the clear that
                       // follows.
                       const QByteArray records = w.bytes().sliced(header);
                       w.clear();
                       w.raw(records);
                   },
                   "07000000 5265636f726473  02000000"
                   "  01 000000000000f83f feffffffffffffff 02010000 01000000 41"
                   "  00 0000000000000000 0000000000000000 00000000 00000000"},
        LayoutCase{"EmptyRecordsSection", [](ReplyWriter &w) { w.records({}); },
                   "07000000 5265636f726473 00000000"},
        LayoutCase{"UnknownTag", [](ReplyWriter &w) { w.tag(QStringLiteral("Extra")); },
                   "05000000 4578747261"},
        LayoutCase{"NegativeStringLength", [](ReplyWriter &w) { w.stringLength(-5); }, "fbffffff"},
        LayoutCase{"OversizedStringLength",
                   [](ReplyWriter &w) { w.stringLength(0x7fffffff).raw("ab"); }, "ffffff7f 6162"},
        LayoutCase{"WholeLogonReply",
                   [](ReplyWriter &w) {
                       // The order matters for the reader and for the writer: records are encoded
                       // by the fields before them. The End tag closes the reply and has no count
                       // after it.
                       w.output({QStringLiteral("OK")})
                           .fields({uidField, {QStringLiteral("Sys"), QStringLiteral("Boolean")}})
                           .records({{QStringLiteral("U1"), true}})
                           .end();
                   },
                   "06000000 4f7574707574 01000000 02000000 4f4b"
                   " 06000000 4669656c6473 02000000"
                   "   03000000 556964 06000000 537472696e67"
                   "   03000000 537973 07000000 426f6f6c65616e"
                   " 07000000 5265636f726473 01000000 02000000 5531 01"
                   " 03000000 456e64"}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(ReplyWriter, RecordsUseTheFieldsOfEveryEarlierFieldsSection)
{
    ReplyWriter writer;
    writer.fields({{QStringLiteral("A"), QStringLiteral("Integer")}});
    writer.fields({{QStringLiteral("B"), QStringLiteral("Boolean")}});
    // Stops here if the second section replaced the first, as the record below needs both fields.
    ASSERT_EQ(writer.currentFields().size(), 2);
    const qsizetype start = writer.bytes().size();
    // The value 7 is written as an Integer by the first section's field and true as a Boolean by
    // the second's, giving 07000000 01.
    writer.records({{qint32(7), true}});
    EXPECT_EQ(writer.bytes().sliced(start).toHex(' '),
              hex("07000000 5265636f726473 01000000 07000000 01").toHex(' '));
}

TEST(ReplyWriter, MissingValuesAreZeroAndSurplusValuesAreDropped)
{
    ReplyWriter writer;
    writer.fields({{QStringLiteral("I"), QStringLiteral("Integer")},
                   {QStringLiteral("S"), QStringLiteral("String")}});
    const qsizetype start = writer.bytes().size();
    // A record carries no length of its own, so it must hold exactly one value per field or the
    // reader would lose its place. The first record lacks its text and gets the length 0; the
    // second has a third value, which leaves no trace in the bytes.
    writer.records({{qint32(1)}, {qint32(2), QStringLiteral("x"), QStringLiteral("surplus")}});
    EXPECT_EQ(writer.bytes().sliced(start).toHex(' '), hex("07000000 5265636f726473 02000000"
                                                           " 01000000 00000000"
                                                           " 02000000 01000000 78")
                                                           .toHex(' '));
}

TEST(ReplyWriter, ConvertsValuesToTheWireTypeOfTheirField)
{
    ReplyWriter writer;
    // 2.9 is cut to 2, not rounded to 3. The number 3 becomes the double 3.0, 42 becomes a text of
    // two digits, and the text "true" becomes the byte 01.
    writer
        .value(WireType::Integer, qint64(5000000000)) // clamped to the 32-bit range
        .value(WireType::Int64, 2.9)
        .value(WireType::Double, qint32(3))
        .value(WireType::String, qint64(42))
        .value(WireType::Boolean, QStringLiteral("true"));
    EXPECT_EQ(writer.bytes().toHex(' '), hex("ffffff7f"
                                             " 0200000000000000"
                                             " 0000000000000840"
                                             " 02000000 3432"
                                             " 01")
                                             .toHex(' '));
}

TEST(ReplyWriter, DoubleKeepsEveryBit)
{
    // Chosen for bits that are easily lost: a fraction without an exact binary form, a negative
    // zero, an infinity, the smallest denormal, which has just its lowest bit set, and a value
    // near the upper limit.
    const double values[] = {0.1, -0.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::denorm_min(), 1e308};
    for (const double value : values) {
        ReplyWriter writer;
        writer.float64(value);
        // Must hold before the loop below reads the indexes 7 to 0.
        ASSERT_EQ(writer.bytes().size(), 8);
        double back = 0;
        quint64 bits = 0;
        // Starts at the last byte, the most significant one, and shifts it up, so the result does
        // not depend on the byte order of the machine. The cast to quint8 keeps bytes of 0x80 and
        // above from being extended as negative numbers.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | quint8(writer.bytes().at(i));
        std::memcpy(&back, &bits, sizeof back);
        // Needed beside the comparison of values, because -0.0 == 0.0 is true.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        EXPECT_EQ(back, value);
    }
}

TEST(ReplyWriter, WireTypeNamesAreCaseSensitive)
{
    EXPECT_EQ(wireTypeOf(QStringLiteral("Boolean")), WireType::Boolean);
    EXPECT_EQ(wireTypeOf(QStringLiteral("Double")), WireType::Double);
    EXPECT_EQ(wireTypeOf(QStringLiteral("Int64")), WireType::Int64);
    EXPECT_EQ(wireTypeOf(QStringLiteral("Integer")), WireType::Integer);
    EXPECT_EQ(wireTypeOf(QStringLiteral("String")), WireType::String);
    // An unknown name yields None, and a value of None writes no bytes. A field declared as
    // "string" would thus still stand in the header but be absent from the records.
    EXPECT_EQ(wireTypeOf(QStringLiteral("string")), WireType::None);
    EXPECT_EQ(wireTypeOf(QStringLiteral("Currency")), WireType::None);
}

} // namespace
