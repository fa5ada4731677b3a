/*
 * Checks how TConnectionStream turns the bytes of a server reply into output lines, statistic
 * lines and a TCommandTable. Replies are put together from small encoding helpers as tagged
 * sections closed by "End", then read either through a stream's Write and Load or straight through
 * the static Read. The table-driven suites compare the two lists, the table's text form and the
 * error text, for malformed replies as well as good ones. Later tests cover the memory limit, the
 * reuse of a table's room between replies, the shortened output of refusals and the bound on
 * statistic lines. In these tests a failed read still leaves behind what was decoded before the
 * fault.
 */
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "ConnectionStream.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// Little helpers to write reply bytes by hand, element by element.
QByteArray I32(qint32 value)
{
    // The buffer has its four bytes before qToLittleEndian writes into it, so the result has the
    // same length and byte order on any host. I32(6) gives 06 00 00 00, and I32(-1) gives four FF
    // bytes, which the negative-length cases rely on.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray I64(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray F64(double value)
{
    // The double's bit pattern is copied into an integer so that its bytes can be ordered without
    // changing the value. 1.5 has the bits 3FF8000000000000 and is written as 00 00 00 00 00 00 F8
    // 3F. NaN and infinity pass through the same way.
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray B(quint8 value)
{
    return QByteArray(1, static_cast<char>(value));
}

// A string: byte count, then the UTF-8 bytes.
QByteArray S(const QByteArray &utf8)
{
    // The prefix counts bytes, not characters: "Grüße €" has seven characters but is announced as
    // 11, because ü and ß take two bytes each and € takes three. An empty text is just four zero
    // bytes.
    return I32(static_cast<qint32>(utf8.size())) + utf8;
}

// String literals land on this overload, which stops at the first NUL. A text with a NUL inside
// has to be passed as a QByteArray of explicit length, as the control-character case does.
QByteArray S(const char *utf8)
{
    return S(QByteArray(utf8));
}

// FiveTypes and the case tables build on this constant, so its definition has to stay above
// theirs: constants in one source file are initialized from top to bottom.
const QByteArray End = S("End");

// The table as text: the fields as Index:Name:type, then one line per record with each value's
// kind and text, then the current record.
QStringList Describe(const TCommandTable &table)
{
    // Both name arrays are indexed by the numeric value of an enum, so their order has to match
    // the enum's order. The kinds start with Unassigned and Null where the types start with None,
    // so the same number means different things in the two: 1 is Boolean as a type but Null as a
    // kind.
    static const char *const typeNames[] = {"None",  "Boolean", "Double",
                                            "Int64", "Integer", "String"};
    static const char *const kindNames[] = {"Unassigned", "Null",    "Boolean", "Double",
                                            "Int64",      "Integer", "String"};
    QStringList lines;
    QStringList fields;
    for (const TField &field : table.Fields())
        fields.append(QString::number(field.Index) + u':' + field.Name + u':' +
                      QLatin1String(typeNames[field.FieldType]));
    // A table without fields yields an empty first line rather than no line, which is why so many
    // expected tables begin with "".
    lines.append(fields.join(u'|'));
    for (int record = 0; record < table.RecordCount(); ++record) {
        QStringList values;
        for (int field = 0; field < table.FieldCount(); ++field) {
            const TVariant value = table.GetValue(record, field);
            QString text = QLatin1String(kindNames[static_cast<int>(value.Kind())]);
            // An empty value shows its kind alone, while an empty string still gets its
            // parentheses. "Unassigned" and "String()" therefore stay distinguishable, and a test
            // can tell a value that was never sent from one sent with length zero.
            if (!value.IsEmpty())
                text += u'(' + value.ToText() + u')';
            values.append(text);
        }
        lines.append(values.join(u'|'));
    }
    // Reading leaves the current record on the last record read, so two records give current=1 and
    // no records give current=-1.
    lines.append(QStringLiteral("current=") + QString::number(table.RecordIndex()));
    return lines;
}

QStringList Lines(std::initializer_list<const char *> givenLines)
{
    QStringList lines;
    for (const char *line : givenLines)
        lines.append(QString::fromUtf8(line));
    return lines;
}

// One reply with what Load should leave behind. Output, Statistic and Table are compared for
// failing replies too, so a case with Ok false states which part of the reply survives. Error is
// looked at just when Ok is false, and left at "" it would match whatever error text comes back.
struct TReplyCase
{
    const char *Name;
    QByteArray Body;
    bool Ok;
    QStringList Output;
    QStringList Statistic;
    QStringList Table;      // as Describe gives it
    const char *Error = ""; // a part of the error text
};

// Six fields are announced: the five known types plus "Currency", which the reader takes as type
// None. Such a field keeps its place in the table, but its values occupy no bytes in a record and
// stay Unassigned.
const QByteArray FiveTypes = S("Fields") + I32(6) + S("Flag") + S("Boolean") + S("Amount") +
                             S("Double") + S("Big") + S("Int64") + S("Count") + S("Integer") +
                             S("Item") + S("String") + S("Price") + S("Currency");

// Sections may come in varying order and may repeat. A second Fields section adds columns after
// the existing ones: in RepeatedFieldsAndRecords, B becomes index 1, the record read earlier shows
// Unassigned there, and the next record carries a value for both. Statistic lines are sorted over
// the whole list without regard to case, so "Server Milliseconds=12" comes after "b=1" although a
// capital S has the smaller code.
std::vector<TReplyCase> ReplyCases()
{
    // Two error texts separate the ways a reply can break off. A count, length or number without
    // enough bytes left "ends before" its end, while a string length that is negative or exceeds
    // the remaining bytes is an "invalid length": I32(10) followed by "abc" is the second kind.
    // Records are kept whole or not at all. In CutInsideRecordKeepsWholeRecords the third record
    // has its integer but 4 of the 8 bytes of its double, so two records remain.
    return {
        {"OnlyEnd", End, true, {}, {}, Lines({"", "current=-1"})},
        {"EmptyBody", QByteArray(), false, {}, {}, Lines({"", "current=-1"}), "ends before"},
        {"OutputLines",
         S("Output") + I32(2) + S("OK") + S("second line") + End,
         true,
         Lines({"OK", "second line"}),
         {},
         Lines({"", "current=-1"})},
        {"StatisticSorted",
         S("Statistic") + I32(3) + S("b=1") + S("A=2") + S("c=3") + End,
         true,
         {},
         Lines({"A=2", "b=1", "c=3"}),
         Lines({"", "current=-1"})},
        {"StatisticRepeatedSortsWholeList",
         S("Statistic") + I32(2) + S("Server Milliseconds=12") + S("b=1") + S("Output") + I32(1) +
             S("OK") + S("Statistic") + I32(1) + S("a=0") + End,
         true, Lines({"OK"}), Lines({"a=0", "b=1", "Server Milliseconds=12"}),
         Lines({"", "current=-1"})},
        {"AllFiveTypesAndUnknown",
         S("Output") + I32(1) + S("OK") + FiveTypes + S("Records") + I32(2) +
             // record 0
             B(1) + F64(1.5) + I64(Q_INT64_C(-9000000000)) + I32(-7) + S("A=Alpha") +
             // record 1 (a Boolean byte other than 0 or 1 is true)
             B(2) + F64(-0.25) + I64(0) + I32(2147483647) + S("") + End,
         true,
         Lines({"OK"}),
         {},
         Lines({"0:Flag:Boolean|1:Amount:Double|2:Big:Int64|3:Count:Integer|4:Item:String|"
                "5:Price:None",
                "Boolean(True)|Double(1.5)|Int64(-9000000000)|Integer(-7)|String(A=Alpha)|"
                "Unassigned",
                "Boolean(True)|Double(-0.25)|Int64(0)|Integer(2147483647)|String()|Unassigned",
                "current=1"})},
        {"BooleanZeroIsFalse",
         S("Fields") + I32(1) + S("B") + S("Boolean") + S("Records") + I32(1) + B(0) + End,
         true,
         {},
         {},
         Lines({"0:B:Boolean", "Boolean(False)", "current=0"})},
        {"Utf8Texts",
         S("Output") + I32(1) +
             S("Gr\xc3\xbc\xc3\x9f"
               "e \xe2\x82\xac") +
             S("Fields") + I32(1) +
             S("Stra\xc3\x9f"
               "e") +
             S("String") + S("Records") + I32(1) + S("\xe2\x82\xac 5") + End,
         true,
         Lines({"Grüße €"}),
         {},
         Lines({"0:Straße:String", "String(€ 5)", "current=0"})},
        {"BrokenUtf8IsReplaced",
         S("Output") + I32(1) +
             S("a\xff"
               "b") +
             End,
         true,
         Lines({"a\xef\xbf\xbd"
                "b"}),
         {},
         Lines({"", "current=-1"})},
        {"TypeNamesAreCaseSensitive",
         S("Fields") + I32(2) + S("X") + S("integer") + S("Y") + S("Integer") + S("Records") +
             I32(1) + I32(5) + End,
         true,
         {},
         {},
         Lines({"0:X:None|1:Y:Integer", "Unassigned|Integer(5)", "current=0"})},
        {"RecordsCountZero",
         S("Fields") + I32(1) + S("X") + S("Integer") + S("Records") + I32(0) + End,
         true,
         {},
         {},
         Lines({"0:X:Integer", "current=-1"})},
        {"NegativeCountsAnnounceNothing",
         S("Output") + I32(-5) + S("Statistic") + I32(-1) + S("Fields") + I32(-2) + S("Records") +
             I32(std::numeric_limits<qint32>::min()) + End,
         true,
         {},
         {},
         Lines({"", "current=-1"})},
        {"RecordsBeforeFieldsHaveNoValues",
         S("Records") + I32(2) + S("Fields") + I32(1) + S("X") + S("String") + End,
         true,
         {},
         {},
         Lines({"0:X:String", "Unassigned", "Unassigned", "current=1"})},
        {"RepeatedFieldsAndRecords",
         S("Fields") + I32(1) + S("A") + S("Integer") + S("Records") + I32(1) + I32(1) +
             S("Fields") + I32(1) + S("B") + S("String") + S("Records") + I32(1) + I32(2) + S("b") +
             S("Output") + I32(1) + S("OK") + End,
         true,
         Lines({"OK"}),
         {},
         Lines({"0:A:Integer|1:B:String", "Integer(1)|Unassigned", "Integer(2)|String(b)",
                "current=1"})},
        {"CutInsideRecordKeepsWholeRecords",
         S("Output") + I32(1) + S("OK") + S("Fields") + I32(2) + S("A") + S("Integer") + S("B") +
             S("Double") + S("Records") + I32(3) + I32(1) + F64(1.0) + I32(2) + F64(2.0) + I32(3) +
             QByteArray(4, '\0'),
         false,
         Lines({"OK"}),
         {},
         Lines({"0:A:Integer|1:B:Double", "Integer(1)|Double(1)", "Integer(2)|Double(2)",
                "current=1"}),
         "ends before"},
        {"CutInsideString",
         S("Fields") + I32(1) + S("A") + S("String") + S("Records") + I32(1) + I32(10) + "abc",
         false,
         {},
         {},
         Lines({"0:A:String", "current=-1"}),
         "invalid length"},
        {"CutInsideLength",
         S("Output") + I32(1) + QByteArray(3, '\x01'),
         false,
         {},
         {},
         Lines({"", "current=-1"}),
         "ends before"},
        {"CutInsideCount",
         S("Output") + QByteArray(2, '\0'),
         false,
         {},
         {},
         Lines({"", "current=-1"}),
         "ends before"},
        {"MissingEnd", S("Output") + I32(1) + S("OK") + S("Statistic") + I32(1) + S("x=1"), false,
         Lines({"OK"}), Lines({"x=1"}), Lines({"", "current=-1"}), "ends before"},
        {"UnknownTag",
         S("Output") + I32(1) + S("OK") + S("Extra") + I32(0) + End,
         false,
         Lines({"OK"}),
         {},
         Lines({"", "current=-1"}),
         "\"Extra\""},
        {"TagsAreCaseSensitive",
         S("Output") + I32(1) + S("OK") + S("end"),
         false,
         Lines({"OK"}),
         {},
         Lines({"", "current=-1"}),
         "\"end\""},
        {"NegativeStringLength",
         S("Output") + I32(2) + S("OK") + I32(-1) + End,
         false,
         Lines({"OK"}),
         {},
         Lines({"", "current=-1"}),
         "invalid length"},
        {"StringLongerThanReply",
         S("Output") + I32(1) + I32(100) + "OK" + End,
         false,
         {},
         {},
         Lines({"", "current=-1"}),
         "invalid length"},
        {"TagLengthHuge",
         I32(std::numeric_limits<qint32>::max()) + "Output",
         false,
         {},
         {},
         Lines({"", "current=-1"}),
         "invalid length"},
        {"HugeRecordCountFailsWhenBytesRunOut",
         S("Fields") + I32(1) + S("A") + S("Integer") + S("Records") +
             I32(std::numeric_limits<qint32>::max()) + I32(7) + I32(8),
         false,
         {},
         {},
         Lines({"0:A:Integer", "Integer(7)", "Integer(8)", "current=1"}),
         "ends before"},
        {"HugeOutputCountFailsWhenBytesRunOut",
         S("Output") + I32(std::numeric_limits<qint32>::max()) + S("OK"),
         false,
         Lines({"OK"}),
         {},
         Lines({"", "current=-1"}),
         "ends before"},
        {"HugeFieldCountFailsWhenBytesRunOut",
         S("Fields") + I32(std::numeric_limits<qint32>::max()) + S("A") + S("Double"),
         false,
         {},
         {},
         Lines({"0:A:Double", "current=-1"}),
         "ends before"},
    };
}

// GoogleTest finds this function through the argument's namespace and uses it to print a
// parameter. Without it, a failure would dump the raw bytes of the struct instead of the case's
// name.
void PrintTo(const TReplyCase &givenCase, std::ostream *stream)
{
    *stream << givenCase.Name;
}

// The parameterized tests are registered as Replies/ReplyReading, so the plain tests further down
// that use the suite name ReplyReading form a separate suite and do not run on this fixture.
class ReplyReading : public ::testing::TestWithParam<TReplyCase>
{
};

TEST_P(ReplyReading, GivesLinesAndTable)
{
    const TReplyCase &c = GetParam();
    TConnectionStream stream;
    stream.Write(c.Body);
    // The lists and the table start out with leftovers that no case expects, so a Load that
    // appended to them instead of replacing their contents would fail here, even for the reply
    // that holds nothing but "End".
    QStringList output{QStringLiteral("old output")};
    QStringList statistic{QStringLiteral("old statistic")};
    TCommandTable table;
    table.AddField(TField{0, QStringLiteral("Old"), ftInteger, {}});
    QString error;
    const bool ok = stream.Load(output, statistic, table, &error);
    EXPECT_EQ(ok, c.Ok) << error.toStdString();
    EXPECT_EQ(output, c.Output);
    EXPECT_EQ(statistic, c.Statistic);
    EXPECT_EQ(Describe(table), c.Table);
    if (c.Ok)
        EXPECT_TRUE(error.isEmpty());
    else
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Error))) << error.toStdString();
    // This holds for failing replies as well: the bytes of a broken reply must not remain in front
    // of the next one.
    EXPECT_EQ(stream.Size(), 0) << "Load empties the buffer";
}

// The case name becomes part of the test name, so it has to be unique within the suite and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyReading, ::testing::ValuesIn(ReplyCases()),
                         [](const auto &info) { return std::string(info.param.Name); });

// The layout written out byte by byte, independent of the helpers above.
TEST(ReplyReading, RawBytes)
{
    // Since I32 and S are not used here, a mistake in them that happened to match the reader's own
    // would still show up in this test.
    const unsigned char raw[] = {6,   0, 0, 0, 'O', 'u', 't', 'p', 'u', 't', // tag
                                 1,   0, 0, 0,                               // one line
                                 2,   0, 0, 0, 'O', 'K',                     //
                                 6,   0, 0, 0, 'F', 'i', 'e', 'l', 'd', 's', // tag
                                 1,   0, 0, 0,                               // one field
                                 3,   0, 0, 0, 'U', 'i', 'd',                //
                                 6,   0, 0, 0, 'S', 't', 'r', 'i', 'n', 'g', //
                                 7,   0, 0, 0, 'R', 'e', 'c', 'o', 'r', 'd',
                                 's', 1, 0, 0, 0,        // one record
                                 2,   0, 0, 0, '4', '2', //
                                 3,   0, 0, 0, 'E', 'n', 'd'};
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    // The length is passed explicitly because the data is full of zero bytes, and a view made from
    // the pointer alone would end after the first 6.
    ASSERT_TRUE(TConnectionStream::Read(
        QByteArrayView(reinterpret_cast<const char *>(raw), sizeof raw), output, statistic, table));
    EXPECT_EQ(output, QStringList{QStringLiteral("OK")});
    // The field arrives as "Uid" and is asked for as "uid", so the lookup ignores case. No record
    // number is given: the value comes from the current record, which after reading is the single
    // record of the reply.
    EXPECT_EQ(table.FieldValue(QStringLiteral("uid")).ToText(), QStringLiteral("42"));
}

TEST(ReplyReading, SpecialDoubles)
{
    const QByteArray body = S("Fields") + I32(1) + S("D") + S("Double") + S("Records") + I32(3) +
                            F64(std::numeric_limits<double>::quiet_NaN()) +
                            F64(std::numeric_limits<double>::infinity()) + F64(1e300) + End;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(body, output, statistic, table));
    // NaN compares unequal even to itself, so it needs isnan. The value 1e300 can be compared
    // exactly, because its bits travel unchanged and not as decimal text.
    EXPECT_TRUE(std::isnan(table.GetValue(0, 0).AsDouble()));
    EXPECT_EQ(table.GetValue(1, 0).ToText(), QStringLiteral("INF"));
    EXPECT_EQ(table.GetValue(2, 0).AsDouble(), 1e300);
}

// Records that take no bytes (no fields, or only fields of unknown types) cannot be bounded by
// the reply's length; the reader stops them at a fixed limit instead of filling the memory.
TEST(ReplyReading, EmptyRecordsAreLimited)
{
    // Well inside the memory limit (three values of a million records), past the empty values'.
    const QByteArray body = S("Fields") + I32(3) + S("A") + S("Currency") + S("B") + S("Memo") +
                            S("C") + S("Blob") + S("Records") + I32(1'000'000) + End;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    EXPECT_FALSE(TConnectionStream::Read(body, output, statistic, table, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("empty values"))) << error.toStdString();
    // The bound is on values, not on records: 1 << 21 is 2,097,152, and with three fields to a
    // record that allows at most 699,050 records. The million announced would need 3,000,000
    // values.
    EXPECT_LE(table.RecordCount(), (1 << 21) / 3);
}

// What a reply announces is counted against the memory limit before anything of it is made: a
// reply whose lists or table would go past it is refused at once, whatever bytes follow.
struct TPastLimitCase
{
    const char *Name;
    QByteArray Body;
    // Records of an earlier section, read before the one past the limit.
    int RecordsBefore = 0;
};

void PrintTo(const TPastLimitCase &value, std::ostream *out)
{
    *out << value.Name;
}

// Each body here is shorter than OneMiB. What goes past the limit is the memory its contents would
// take, so a check of the reply's length alone would let these cases through.
class ReplyMemoryLimit : public ::testing::TestWithParam<TPastLimitCase>
{
};

constexpr qint64 OneMiB = 1024 * 1024;

// Builds a one-column table in which a record costs one byte in the reply but 16 bytes in memory.
// Against OneMiB, which is 1,048,576 bytes, 70,000 records need 1,120,000 and are refused, while
// 50,000 need 800,000 and fit.
QByteArray Booleans(qint32 count)
{
    return S("Fields") + I32(1) + S("Flag") + S("Boolean") + S("Records") + I32(count) +
           QByteArray(count, '\1') + End;
}

TEST_P(ReplyMemoryLimit, IsRefusedBeforeTheTableIsMade)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    // Starts as false so that the later check proves Read set it. The flag lets a caller tell a
    // reply that is too large from one that is malformed, since Read returns false for both.
    bool pastLimit = false;
    EXPECT_FALSE(TConnectionStream::Read(GetParam().Body, output, statistic, table, &error, OneMiB,
                                         &pastLimit));
    EXPECT_TRUE(pastLimit);
    EXPECT_EQ(error, QStringLiteral("The reply is larger than the limit."));
    // Nothing of the refused section may reach the table, though earlier sections stay. In the
    // widening case 40,000 records of one value take 640,000 bytes and fit, but a second column
    // brings them to 1,280,000, so the count stays at 40,000 and the one further record is not
    // added.
    EXPECT_EQ(table.RecordCount(), GetParam().RecordsBefore);
}

// The bodies made of zero bytes are runs of empty strings. A field needs two of them, name and
// type, hence 8 bytes for each field, while an output or statistic line needs one, hence 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyMemoryLimit,
    ::testing::Values(
        // 16 bytes for each one-byte value.
        TPastLimitCase{"BooleansOfSixteenTimesTheirBytes", Booleans(70'000)},
        TPastLimitCase{"RecordsOfNoFields",
                       S("Records") + I32(std::numeric_limits<qint32>::max()) + End},
        TPastLimitCase{"FieldsOfEmptyNames",
                       S("Fields") + I32(10'000) + QByteArray(8 * 10'000, '\0') + End},
        TPastLimitCase{"EmptyOutputLines",
                       S("Output") + I32(50'000) + QByteArray(4 * 50'000, '\0') + End},
        TPastLimitCase{"EmptyStatisticLines",
                       S("Statistic") + I32(50'000) + QByteArray(4 * 50'000, '\0') + End},
        // A record that follows the widening fields has room for both.
        TPastLimitCase{"FieldsAfterRecordsWidenThem",
                       S("Fields") + I32(1) + S("F") + S("Integer") + S("Records") + I32(40'000) +
                           QByteArray(4 * 40'000, '\0') + S("Fields") + I32(1) + S("G") +
                           S("Currency") + S("Records") + I32(1) + I32(7) + End,
                       40'000}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ReplyReading, ATableWithinTheMemoryLimitIsRead)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    // Starts as true, the opposite of the refusal test, so that the check below proves a
    // successful Read clears the flag. The error argument is nullptr here, which Read accepts.
    bool pastLimit = true;
    ASSERT_TRUE(TConnectionStream::Read(Booleans(50'000), output, statistic, table, nullptr, OneMiB,
                                        &pastLimit));
    EXPECT_FALSE(pastLimit);
    EXPECT_EQ(table.RecordCount(), 50'000);
    EXPECT_TRUE(table.GetValue(49'999, 0).AsBoolean());
}

TEST(ReplyReading, FewEmptyRecordsAreFine)
{
    // Without a Fields section a record has no bytes at all, yet it counts as a record and moves
    // the current one. Small numbers of such records are valid; just the excess is refused.
    const QByteArray body = S("Records") + I32(3) + End;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(body, output, statistic, table));
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecordIndex(), 2);
}

TEST(ReplyReading, BufferCollectsWrites)
{
    TConnectionStream stream;
    const QByteArray body = S("Output") + I32(1) + S("OK") + End;
    // The split falls inside the first tag: its length takes four bytes, so the first write ends
    // after the "O" of "Output". Pieces may arrive cut at any byte, and they have to be joined
    // before they are decoded.
    stream.Write(body.first(5));
    stream.Write(body.sliced(5));
    EXPECT_EQ(stream.Data(), body);
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    EXPECT_TRUE(stream.Load(output, statistic, table));
    EXPECT_EQ(output, QStringList{QStringLiteral("OK")});
    stream.Write(body);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
}

// The buffer keeps at most its limit, and never makes room for more.
TEST(ReplyReading, BufferKeepsNoMoreThanItsLimit)
{
    TConnectionStream stream;
    // Six and four bytes fill the limit exactly, which is still allowed; the eleventh byte is
    // turned away and sets Overflowed without disturbing the ten already held.
    stream.SetLimit(10);
    EXPECT_TRUE(stream.Write("123456"));
    EXPECT_TRUE(stream.Write("7890"));
    EXPECT_FALSE(stream.Overflowed());
    EXPECT_FALSE(stream.Write("x"));
    EXPECT_TRUE(stream.Overflowed());
    EXPECT_EQ(stream.Data(), QByteArray("1234567890"));
    EXPECT_LE(stream.Data().capacity(), 10);
    // Clear resets the overflow mark but not the limit, as the next write shows. Its 11 bytes are
    // refused as a whole: the size stays 0 rather than the first ten bytes being kept.
    stream.Clear();
    EXPECT_FALSE(stream.Overflowed());
    EXPECT_FALSE(stream.Write(QByteArray(11, 'x')));
    EXPECT_EQ(stream.Size(), 0);
}

// A reply of string values long and many enough to fill several text blocks.
QByteArray TextReply(const QByteArray &prefix, int count)
{
    // The record number is part of each text and is also the second column, so a test can tell
    // which record and which reply a text came from. With the prefix "first ", record 4321 holds
    // "first 4321" followed by 40 times x, 50 bytes in total.
    QByteArray body = S("Fields") + I32(2) + S("Name") + S("String") + S("Number") + S("Integer") +
                      S("Records") + I32(count);
    for (int i = 0; i < count; ++i)
        body += S(prefix + QByteArray::number(i) + QByteArray(40, 'x')) + I32(i);
    return body + End;
}

// The table keeps its room for the next reply; texts taken out of it stay whole whatever
// the table reads next.
TEST(ReplyReading, TextsTakenOutOutliveTheNextReply)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(TextReply("first ", 5000), output, statistic, table));
    // Three ways of taking texts out are held across the later reads: a single value, a whole
    // record and a copy of the table. Each has to go on showing the first reply while the table
    // itself moves on to the third.
    const TVariant kept = table.GetValue(4321, 0);
    TVariantArray record;
    ASSERT_TRUE(table.RecordValue(17, record));
    const TCommandTable copy = table;
    ASSERT_TRUE(TConnectionStream::Read(TextReply("second ", 5000), output, statistic, table));
    ASSERT_TRUE(TConnectionStream::Read(TextReply("third ", 5000), output, statistic, table));
    EXPECT_EQ(kept.ToText(), QStringLiteral("first 4321") + QString(40, u'x'));
    EXPECT_EQ(record.at(0).ToText(), QStringLiteral("first 17") + QString(40, u'x'));
    EXPECT_EQ(copy.GetValue(99, 0).ToText(), QStringLiteral("first 99") + QString(40, u'x'));
    EXPECT_EQ(table.GetValue(99, 0).ToText(), QStringLiteral("third 99") + QString(40, u'x'));
    EXPECT_EQ(table.RecordCount(), 5000);
}

TEST(ReplyReading, ATableReadsTheNextReplyIntoTheRoomOfTheLast)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(TextReply("a", 3000), output, statistic, table));
    // Value gives a reference into the table, where GetValue would give a value of its own that
    // might keep the old text in use. The addresses are noted for comparison alone: after the next
    // Read the bytes behind them belong to the new reply.
    const char *firstText = table.Value(0, 0).Utf8View().data();
    const TVariant *firstSlot = &table.Value(0, 0);
    ASSERT_TRUE(TConnectionStream::Read(TextReply("b", 3000), output, statistic, table));
    EXPECT_EQ(table.Value(0, 0).Utf8View().data(), firstText);
    EXPECT_EQ(&table.Value(0, 0), firstSlot);
    EXPECT_EQ(table.Value(0, 0).ToText(), QStringLiteral("b0") + QString(40, u'x'));
}

// A large reply's texts fill text blocks that grow to large room, and its records one large
// array; the next reply goes into the same room, and texts taken out stay whole.
TEST(ReplyReading, ALargeReplyIsReadIntoLargeRoomAndItsRoomReused)
{
    constexpr int Count = 160000; // about 9 MB of texts
    // Has to produce the same text as TextReply does for a record. The stated return type makes
    // the result a QByteArray of its own even in builds where Qt's + yields a lazy expression that
    // refers to its temporaries.
    const auto text = [](const char *prefix, int record) -> QByteArray {
        return prefix + QByteArray::number(record) + QByteArray(40, 'x');
    };
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(TextReply("a", Count), output, statistic, table));
    const char *firstText = table.Value(0, 0).Utf8View().data();
    // The last text can be expected at its old address because the prefixes "a" and "b" are
    // equally long, so each text of the second reply needs as many bytes as its counterpart. A
    // longer prefix would shift the texts, and this comparison would no longer hold.
    const char *lastText = table.Value(Count - 1, 0).Utf8View().data();
    const TVariant *firstSlot = &table.Value(0, 0);
    ASSERT_TRUE(TConnectionStream::Read(TextReply("b", Count), output, statistic, table));
    EXPECT_EQ(table.Value(0, 0).Utf8View().data(), firstText);
    EXPECT_EQ(table.Value(Count - 1, 0).Utf8View().data(), lastText);
    EXPECT_EQ(&table.Value(0, 0), firstSlot);
    // These values are taken after the address checks, so during those nothing outside the table
    // held on to its texts. From here on they do, and reading the third reply must leave both of
    // them intact.
    const TVariant kept = table.GetValue(Count / 2, 0);
    const TVariant last = table.GetValue(Count - 1, 0);
    ASSERT_TRUE(TConnectionStream::Read(TextReply("c", Count), output, statistic, table));
    ASSERT_EQ(table.RecordCount(), Count);
    // Walks through the complete table, since a text written over by a neighbour could sit at any
    // record. The ASSERT form stops at the first mismatch instead of reporting up to 160,000 of
    // them.
    for (int record = 0; record < Count; ++record) {
        ASSERT_EQ(table.Value(record, 0).Utf8View(), text("c", record)) << record;
        ASSERT_EQ(table.Value(record, 1).AsInteger(), record) << record;
    }
    EXPECT_EQ(kept.Utf8View(), text("b", Count / 2));
    EXPECT_EQ(last.Utf8View(), text("b", Count - 1));
}

// A text is the last thing in a reply that ends where its buffer ends, with "End" after it or cut
// off after it: reading never touches a byte beyond the reply.
TEST(ReplyReading, TextsAtTheEndOfTheReplyAreReadWithinIt)
{
    const QByteArray fields = S("Fields") + I32(1) + S("Text") + S("String");
    for (int length = 0; length < 200; ++length) {
        // The endings vary how the text finishes. For length 5, "" removes the last byte and
        // leaves "aaaa", the umlaut gives "aaaa" plus a two-byte character, and \xff gives five
        // bytes of which the last is invalid UTF-8. At length 0 there is no byte to replace, so
        // the three endings give the same empty text.
        for (const char *const last : {"", "\xc3\xbc", "\xff"}) {
            QByteArray text(length, 'a');
            if (length > 0)
                text.replace(length - 1, 1, last);
            for (const bool ended : {true, false}) {
                const QByteArray body =
                    fields + S("Records") + I32(1) + S(text) + (ended ? End : QByteArray());
                // A QByteArray keeps a terminating zero after its data, so reading one byte too
                // far would go unnoticed. This array has exactly the size of the reply, which lets
                // a memory checker report such a read.
                const auto buffer = std::make_unique<char[]>(size_t(body.size()));
                std::memcpy(buffer.get(), body.constData(), size_t(body.size()));
                QStringList output;
                QStringList statistic;
                TCommandTable table;
                EXPECT_EQ(TConnectionStream::Read(QByteArrayView(buffer.get(), body.size()), output,
                                                  statistic, table),
                          ended);
                // The record is complete even when "End" is missing, so it is in the table
                // although Read returned false.
                ASSERT_EQ(table.RecordCount(), 1) << length;
                EXPECT_EQ(table.Value(0, 0).ToText(), QString::fromUtf8(text)) << length;
            }
        }
    }
}

// Values from elsewhere put into a table that read a reply are released one by one.
TEST(ReplyReading, ValuesSetAfterReadingAreReleasedWithTheRest)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(TextReply("a", 3000), output, statistic, table));
    // Three kinds of text now share the table: those placed by Read, one made from a QString, and
    // one copied from another record of the same table. Removing ten of the 3000 records leaves
    // records 5 to 7 in place, and the next Read then has to let go of the whole mixture.
    table.SetValue(5, 0, TVariant(QStringLiteral("set")));
    table.SetValue(6, 0, table.GetValue(7, 0));
    table.RemoveLastRecords(10);
    EXPECT_EQ(table.GetValue(5, 0).ToText(), QStringLiteral("set"));
    EXPECT_EQ(table.GetValue(6, 0).ToText(), QStringLiteral("a7") + QString(40, u'x'));
    ASSERT_TRUE(TConnectionStream::Read(TextReply("b", 3000), output, statistic, table));
    EXPECT_EQ(table.GetValue(5, 0).ToText(), QStringLiteral("b5") + QString(40, u'x'));
    TCommandTable moved = std::move(table);
    EXPECT_EQ(moved.GetValue(6, 0).ToText(), QStringLiteral("b6") + QString(40, u'x'));
}

} // namespace

namespace {

// The output of a refused reply, as its message shows it.
struct TRefusalCase
{
    const char *Name;
    QByteArray Body;
    QStringList Output;
};

void PrintTo(const TRefusalCase &value, std::ostream *out)
{
    *out << value.Name;
}

// Puts the lines into one Output section. The first line decides how the section is read: after
// "OK" the lines are kept as sent, while the other first lines used in these tests make the reply
// a refusal, whose output is shortened for display.
QByteArray OutputOf(const QList<QByteArray> &lines)
{
    QByteArray body = S("Output") + I32(qint32(lines.size()));
    for (const QByteArray &line : lines)
        body += S(line);
    return body + End;
}

QList<QByteArray> Numbered(int count)
{
    QList<QByteArray> lines;
    for (int line = 1; line <= count; ++line)
        lines.append("Error line " + QByteArray::number(line));
    return lines;
}

// The decoded counterpart of Numbered; the wording of the two has to stay the same, or the
// comparisons of whole refusals fail.
QStringList NumberedText(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines.append(QStringLiteral("Error line ") + QString::number(line));
    return lines;
}

// The ellipsis is added after the 150 units that are kept, so a cut line is one unit longer than
// the longest uncut one.
const QString Cut = QStringLiteral("\u2026");
const QString Replaced = QString(QChar::ReplacementCharacter);

// A refusal shows at most eight lines, counted across its Output sections: 5 and 6 lines make 11,
// so eight are shown and the closing line says 3. Line length is measured after decoding, not in
// bytes: "Error: " takes 7 of the 150 units and leaves room for 143 x, and 150 umlauts stay
// although they were sent as 300 bytes.
std::vector<TRefusalCase> RefusalCases()
{
    // This character takes two UTF-16 units. After the "a", 74 of them reach unit 149, and a 75th
    // would be split by the cut at 150, so the line ends one unit early.
    const QString emoji = QStringLiteral("\U0001F600");
    // Tab, carriage return, line feed and the Unicode line and paragraph separators each become
    // one space, which is why "\r\n" leaves two. Other control characters become the replacement
    // character, as does each of the three invalid bytes in InvalidUtf8. The length 26 is passed
    // explicitly because that text contains a NUL.
    return {
        {"ShortRefusalWhole",
         OutputOf({"Error: Wrong password.", "Second line"}),
         {QStringLiteral("Error: Wrong password."), QStringLiteral("Second line")}},
        {"EightLinesWhole", OutputOf(Numbered(8)), NumberedText(8)},
        {"NineLinesCounted", OutputOf(Numbered(9)),
         NumberedText(8) + QStringList{QStringLiteral("Lines not shown: 1")}},
        {"LinesOfEverySectionCounted",
         S("Output") + I32(5) + S("Error") + S("a") + S("b") + S("c") + S("d") + S("Output") +
             I32(6) + S("e") + S("f") + S("g") + S("h") + S("i") + S("j") + End,
         {QStringLiteral("Error"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
          QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"),
          QStringLiteral("Lines not shown: 3")}},
        {"AnEmptySectionDecidesNothing",
         S("Output") + I32(0) + S("Output") + I32(1) + S(QByteArray(151, 'e')) + End,
         {QString(150, u'e') + Cut}},
        {"LineOfExactlyTheLength", OutputOf({QByteArray(150, 'x')}), {QString(150, u'x')}},
        {"LongLineCut",
         OutputOf({"Error: " + QByteArray(1'000'000, 'x')}),
         {QStringLiteral("Error: ") + QString(143, u'x') + Cut}},
        {"LongLineOfUmlautsCut",
         OutputOf({QString(1000, u'ü').toUtf8()}),
         {QString(150, u'ü') + Cut}},
        {"NoHalfCharacterAtTheCut",
         OutputOf({"a" + emoji.repeated(200).toUtf8()}),
         {QStringLiteral("a") + emoji.repeated(74) + Cut}},
        {"ControlCharactersAndBreaks",
         OutputOf({QByteArray("Error:\0nul\x01\x1b[31m\tred\r\nnext", 26)}),
         {QStringLiteral("Error:") + Replaced + QStringLiteral("nul") + Replaced + Replaced +
          QStringLiteral("[31m red  next")}},
        {"InvalidUtf8",
         OutputOf({"Error: \xff\xfe\xc3 end"}),
         {QStringLiteral("Error: ") + Replaced + Replaced + Replaced + QStringLiteral(" end")}},
        {"LineSeparators",
         OutputOf({QStringLiteral("a\u2028b\u2029c").toUtf8()}),
         {QStringLiteral("a b c")}},
    };
}

class RefusalReading : public ::testing::TestWithParam<TRefusalCase>
{
};

TEST_P(RefusalReading, KeepsTheOutputAsItsMessageShowsIt)
{
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    QString error;
    // A refusal is still a well-formed reply, so Read returns true for it; false is kept for
    // replies that are malformed or past a limit.
    ASSERT_TRUE(TConnectionStream::Read(GetParam().Body, output, statistic, table, &error))
        << error.toStdString();
    EXPECT_EQ(output, GetParam().Output);
}

INSTANTIATE_TEST_SUITE_P(Replies, RefusalReading, ::testing::ValuesIn(RefusalCases()),
                         [](const auto &info) { return std::string(info.param.Name); });

// The output of an accepted reply is read whole, however long and many its lines.
TEST(RefusalReading, AnAcceptedReplyKeepsEveryLineWhole)
{
    // Each of the shortening rules would apply here if the first line were not "OK": 1000
    // characters against 150, a tab that would turn into a space, and 23 lines against eight.
    QList<QByteArray> lines{"OK", QByteArray(1000, 'x'), QByteArray("a\tb", 3)};
    lines += Numbered(20);
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(OutputOf(lines), output, statistic, table));
    ASSERT_EQ(output.size(), 23);
    EXPECT_EQ(output.at(1), QString(1000, u'x'));
    EXPECT_EQ(output.at(2), QStringLiteral("a\tb"));
    EXPECT_EQ(output.last(), QStringLiteral("Error line 20"));
}

// Statistic lines are sorted whole, so a reply may hold a bounded number of them; more, in one
// section or several, count as a reply past the limit.
TEST(StatisticLines, UpToTheBoundAreReadAndSorted)
{
    constexpr qint32 bound = qint32(TConnectionStream::StatisticLineLimit);
    QByteArray body = S("Statistic") + I32(bound);
    // The lines are sent in descending order, so the list comes out right just when it has been
    // sorted.
    for (qint32 line = bound; line > 0; --line)
        body += S("Line " + QByteArray::number(line));
    body += End;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
    ASSERT_TRUE(TConnectionStream::Read(body, output, statistic, table));
    ASSERT_EQ(statistic.size(), bound);
    EXPECT_EQ(statistic.first(), QStringLiteral("Line 1"));
    EXPECT_EQ(statistic.at(1), QStringLiteral("Line 10"));
    EXPECT_EQ(statistic.last(), QStringLiteral("Line 9999"));
}

TEST(StatisticLines, PastTheBoundAreRefusedAsPastTheLimit)
{
    constexpr qint32 bound = qint32(TConnectionStream::StatisticLineLimit);
    // One such section stays within the bound, but two announce at least one line more than it,
    // whether the bound is even or odd. The pair therefore fails just when lines are counted
    // across sections.
    const QByteArray half =
        S("Statistic") + I32(bound / 2 + 1) + QByteArray(4 * (bound / 2 + 1), 0);
    const QList<QByteArray> bodies{
        S("Statistic") + I32(bound + 1) + QByteArray(4 * (bound + 1), 0) + End, half + half + End,
        S("Output") + I32(1) + S("OK") + S("Statistic") + I32(100'000'000) + End};
    // The last body announces 100,000,000 lines and then ends at once. Getting the limit message,
    // and not the one for a reply that ends too early, shows that the announced count is checked
    // before the lines are read.
    for (const QByteArray &body : bodies) {
        QStringList output;
        QStringList statistic;
        TCommandTable table;
        QString error;
        bool pastLimit = false;
        EXPECT_FALSE(TConnectionStream::Read(body, output, statistic, table, &error,
                                             TConnectionStream::DefaultLimit, &pastLimit));
        EXPECT_TRUE(pastLimit);
        EXPECT_EQ(error, QStringLiteral("The reply is larger than the limit."));
    }
}

// A reply that announces too many statistic lines stops while it arrives, with the reply-limit
// message, before its lines have come.
TEST(StatisticLines, TooManyAnnouncedStopTheReplyAsItArrives)
{
    TConnectionStream stream;
    stream.SetServer(QStringLiteral("127.0.0.1:8700"));
    // The zero bytes amount to 65,536 / 4 = 16,384 empty lines, a small part of those announced.
    // Load is not called: Write itself has to follow the sections as they come in and return
    // false.
    const QByteArray head = S("Output") + I32(1) + S("OK") + S("Statistic") + I32(100'000'000) +
                            QByteArray(64 * 1024, 0);
    EXPECT_FALSE(stream.Write(head));
    EXPECT_TRUE(stream.Overflowed());
}

} // namespace
