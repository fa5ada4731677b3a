// The test server's reply writer against the client's reply reader: whatever the server writes,
// the client reads back unchanged, and every broken reply the server can send is refused.
#include "CommandTable.h"
#include "ConnectionStream.h"
#include "Fixtures.h"
#include "ReplyWriter.h"
#include "TestSupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Gathers what the client's reader hands back through its reference arguments, so a test can check
// the outcome and the content together. After a refusal the lists and the table may still hold
// what was read before the fault.
struct ReadReply
{
    bool ok = false;
    QString error;
    QStringList output;
    QStringList statistic;
    TCommandTable table;
};

ReadReply read(const QByteArray &body)
{
    ReadReply reply;
    reply.ok =
        TConnectionStream::Read(body, reply.output, reply.statistic, reply.table, &reply.error);
    return reply;
}

// Maps the writer's type to the one the client's table must show. A type name without a wire form,
// such as Currency, comes out as ftNone; the field still takes a column.
TFieldType expectedFieldType(WireType type)
{
    switch (type) {
    case WireType::Boolean:
        return ftBoolean;
    case WireType::Double:
        return ftDouble;
    case WireType::Int64:
        return ftInt64;
    case WireType::Integer:
        return ftInteger;
    case WireType::String:
        return ftString;
    case WireType::None:
        break;
    }
    return ftNone;
}

// The value the reader must give for a value written for a field of that type.
TVariant expectedValue(WireType type, const ReplyValue &value)
{
    // std::get throws when the value holds another alternative than the field's type calls for, so
    // a record built with a plain int for an Int64 field stops the test instead of comparing
    // wrongly.
    switch (type) {
    case WireType::Boolean:
        return std::get<bool>(value);
    case WireType::Double:
        return std::get<double>(value);
    case WireType::Int64:
        return std::get<qint64>(value);
    case WireType::Integer:
        return std::get<qint32>(value);
    case WireType::String:
        return std::get<QString>(value);
    case WireType::None:
        break;
    }
    // Records hold an empty QString in such a column as a placeholder; the reader has to return an
    // unassigned value there, not an empty text.
    return TVariant(); // unassigned
}

// Compares more strictly than == for doubles, since a round trip must keep the value's sign and
// its NaN.
bool sameValue(const TVariant &actual, const TVariant &expected)
{
    // NaN is unequal to itself, so two NaN values need a case of their own.
    if (actual.Kind() == TVariant::TKind::Double && expected.Kind() == TVariant::TKind::Double &&
        std::isnan(actual.AsDouble()) && std::isnan(expected.AsDouble()))
        return true;
    // -0.0 == 0.0 holds, so a lost sign would go unnoticed without the signbit check.
    if (actual.Kind() == TVariant::TKind::Double && expected.Kind() == TVariant::TKind::Double)
        return std::signbit(actual.AsDouble()) == std::signbit(expected.AsDouble()) &&
               actual == expected;
    return actual == expected;
}

// The column order matters: edgeRecords gives its values in this order, and the random test draws
// its fields from this list. A type added here needs a value in each edge record and, if it has a
// new wire type, a case in the switches.
const QList<ReplyField> everyType = {
    {QStringLiteral("Flag"), QStringLiteral("Boolean")},
    {QStringLiteral("Amount"), QStringLiteral("Double")},
    {QStringLiteral("Big"), QStringLiteral("Int64")},
    {QStringLiteral("Small"), QStringLiteral("Integer")},
    {QStringLiteral("Name"), QStringLiteral("String")},
    {QStringLiteral("Money"), QStringLiteral("Currency")},
};

// Values that break easily on the way: the extremes of both integer types, negative zero,
// infinity, NaN, the smallest denormal, 1 << 40, which does not fit in 32 bits, and 258, whose two
// low bytes differ and so reveal a wrong byte order. The texts cover null, non-ASCII letters, a
// character that takes two UTF-16 units, a bar with a line break, and 10000 characters. The last
// column is the placeholder for Currency.
const QList<ReplyRecord> edgeRecords = {
    {true, 1.5, qint64(-2), qint32(258), QStringLiteral("Gr\u00fc\u00dfe \u20ac"), QString()},
    {false, -0.0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint32>::min(), QString(),
     QString()},
    {true, std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max(),
     std::numeric_limits<qint32>::max(), QStringLiteral("a|b\r\nc"), QString()},
    {false, std::numeric_limits<double>::quiet_NaN(), qint64(0), qint32(0),
     QStringLiteral("\U0001F600"), QString()},
    {true, std::numeric_limits<double>::denorm_min(), qint64(1) << 40, qint32(-1),
     QString(10000, QLatin1Char('x')), QString()},
};

// Compares the table cell by cell with what was written. The ASSERTs on the counts guard the at()
// calls below them, but they leave just this function; the calling test carries on after a
// failure.
void expectTable(const TCommandTable &table, const QList<ReplyField> &fields,
                 const QList<ReplyRecord> &records)
{
    ASSERT_EQ(table.FieldCount(), fields.size());
    for (int i = 0; i < table.FieldCount(); ++i) {
        EXPECT_EQ(table.Fields().at(i).Name, fields.at(i).name);
        EXPECT_EQ(table.Fields().at(i).FieldType, expectedFieldType(fields.at(i).wireType()))
            << fields.at(i).type.toStdString();
    }
    ASSERT_EQ(table.RecordCount(), records.size());
    for (int r = 0; r < table.RecordCount(); ++r) {
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TVariant expected = expectedValue(fields.at(f).wireType(), records.at(r).at(f));
            EXPECT_TRUE(sameValue(table.GetValue(r, f), expected))
                << "record " << r << " field " << f << ": read "
                << table.GetValue(r, f).ToText().toStdString() << ", written "
                << expected.ToText().toStdString();
        }
    }
    // Reading leaves the table on its last record, so a lookup by field name uses that one. For no
    // records the index is -1.
    EXPECT_EQ(table.RecordIndex(), records.size() - 1);
}

TEST(ReplyRoundTrip, EveryFieldTypeWithEdgeValues)
{
    ReplyWriter writer;
    // The writer emits sections in the order of the calls. The fields go before the records,
    // because the reader needs their types to know how many bytes each value takes, and end()
    // closes the reply.
    writer.output({QStringLiteral("OK")}).fields(everyType).records(edgeRecords).end();
    const ReadReply reply = read(writer.bytes());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.output, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(reply.statistic.isEmpty());
    expectTable(reply.table, everyType, edgeRecords);
    // Index has to match the column, also for the Currency field, which carries no value.
    for (int i = 0; i < reply.table.FieldCount(); ++i)
        EXPECT_EQ(reply.table.Fields().at(i).Index, i);
}

TEST(ReplyRoundTrip, OutputAndStatisticLines)
{
    ReplyWriter writer;
    // Sections of one kind may come more than once and in any mix. Output lines are joined in the
    // order written, the empty one included, while statistic lines come back sorted across both
    // sections: b=1, A=2 and c=3 are read as A=2, b=1, c=3.
    writer.statistic({QStringLiteral("b=1"), QStringLiteral("A=2")})
        .output({QStringLiteral("OK"), QString(), QStringLiteral("\u00e4 line")})
        .statistic({QStringLiteral("c=3")})
        .output({QStringLiteral("more")})
        .end();
    const ReadReply reply = read(writer.bytes());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.output, (QStringList{QStringLiteral("OK"), QString(),
                                         QStringLiteral("\u00e4 line"), QStringLiteral("more")}));
    EXPECT_EQ(reply.statistic,
              (QStringList{QStringLiteral("A=2"), QStringLiteral("b=1"), QStringLiteral("c=3")}));
    EXPECT_EQ(reply.table.FieldCount(), 0);
}

TEST(ReplyRoundTrip, RepeatedFieldsAndRecordsSections)
{
    const QList<ReplyField> first = {{QStringLiteral("A"), QStringLiteral("Integer")}};
    const QList<ReplyField> second = {{QStringLiteral("B"), QStringLiteral("String")},
                                      {QStringLiteral("C"), QStringLiteral("Double")}};
    ReplyWriter writer;
    // A second fields section adds columns to the first instead of replacing them. The later
    // records therefore carry three values, for A, B and C, although their own section names two
    // fields.
    writer.fields(first)
        .records({{qint32(1)}})
        .fields(second)
        .records({{qint32(2), QStringLiteral("x"), 2.5}, {qint32(3), QStringLiteral("y"), 3.5}})
        .end();
    const ReadReply reply = read(writer.bytes());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    ASSERT_EQ(reply.table.FieldCount(), 3);
    // A field's number is its place in the whole reply, so a lookup by name finds its column.
    EXPECT_EQ(reply.table.Fields().at(0).Index, 0);
    EXPECT_EQ(reply.table.Fields().at(1).Index, 1);
    EXPECT_EQ(reply.table.Fields().at(2).Index, 2);
    // Answered from the current record, which after reading is the last, so C gives 3.5 and not
    // 2.5.
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("C")), TVariant(3.5));
    ASSERT_EQ(reply.table.RecordCount(), 3);
    EXPECT_EQ(reply.table.GetValue(0, 0), TVariant(qint32(1)));
    EXPECT_TRUE(reply.table.GetValue(0, 1).IsEmpty()); // written before B existed
    EXPECT_EQ(reply.table.GetValue(2, 0), TVariant(qint32(3)));
    EXPECT_EQ(reply.table.GetValue(2, 1), TVariant(QStringLiteral("y")));
    EXPECT_EQ(reply.table.GetValue(2, 2), TVariant(3.5));
    EXPECT_EQ(reply.table.RecordIndex(), 2);
}

TEST(ReplyRoundTrip, EmptySectionsAndEndOnly)
{
    ReplyWriter writer;
    // A section with a count of 0 is valid and must not disturb the one after it. The fields and
    // records calls leave a table without a current record.
    writer.output({}).statistic({}).fields({}).records({}).end();
    const ReadReply reply = read(writer.bytes());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(reply.output.isEmpty());
    EXPECT_EQ(reply.table.RecordCount(), 0);
    EXPECT_EQ(reply.table.RecordIndex(), -1);

    // The end tag alone is the shortest reply the reader accepts.
    const ReadReply endOnly = read(ReplyWriter().end().bytes());
    ASSERT_TRUE(endOnly.ok) << endOnly.error.toStdString();
    EXPECT_TRUE(endOnly.output.isEmpty());
    EXPECT_EQ(endOnly.table.FieldCount(), 0);
}

TEST(ReplyRoundTrip, RecordsWithoutFieldsTakeNoBytes)
{
    ReplyWriter writer;
    // Two records without fields are written as the count 2 and nothing more. If the reader took
    // bytes for them, it would lose its place and miss the output section that follows.
    writer.records({{}, {}}).output({QStringLiteral("OK")}).end();
    const ReadReply reply = read(writer.bytes());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.output, QStringList{QStringLiteral("OK")});
}

TEST(ReplyRoundTrip, RandomRepliesReadBackUnchanged)
{
    // A fixed seed repeats the same 200 replies on each run, so the round number in a failure
    // message is enough to find the case again.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 200; ++round) {
        QList<ReplyField> fields;
        // bounded() excludes its limit: 0 to 7 fields here and 0 to 5 records below, so replies
        // without fields or records are covered too. The same field can be drawn twice, which is
        // why the comparison goes by position and not by name.
        const int fieldCount = random.bounded(8);
        for (int f = 0; f < fieldCount; ++f)
            fields.append(everyType.at(random.bounded(int(everyType.size()))));
        QList<ReplyRecord> records;
        const int recordCount = random.bounded(6);
        for (int r = 0; r < recordCount; ++r) {
            ReplyRecord record;
            for (const ReplyField &field : fields) {
                switch (field.wireType()) {
                case WireType::Boolean:
                    record.append(random.bounded(2) == 1);
                    break;
                case WireType::Double:
                    // generateDouble() lies from 0 up to but not including 1, so values run from
                    // -500000 to just under 500000.
                    record.append(random.generateDouble() * 1e6 - 5e5);
                    break;
                case WireType::Int64:
                    record.append(qint64(random.generate64()));
                    break;
                case WireType::Integer:
                    record.append(qint32(random.generate()));
                    break;
                case WireType::String: {
                    QString text;
                    // Texts have 0 to 11 characters from U+0020 to U+201F. The range stays below
                    // the surrogates, so each unit is a complete character and cannot be changed
                    // by a conversion to and from UTF-8.
                    const int length = random.bounded(12);
                    for (int i = 0; i < length; ++i)
                        text.append(QChar(char16_t(0x20 + random.bounded(0x2000))));
                    record.append(text);
                    break;
                }
                case WireType::None:
                    // Keeps the record as long as the field list; the column has no value to
                    // write.
                    record.append(QString());
                    break;
                }
            }
            records.append(record);
        }
        QStringList output;
        for (int i = random.bounded(3); i > 0; --i)
            output.append(QString::number(random.generate()));
        ReplyWriter writer;
        writer.output(output).fields(fields).records(records).end();
        const ReadReply reply = read(writer.bytes());
        ASSERT_TRUE(reply.ok) << "round " << round << ": " << reply.error.toStdString();
        EXPECT_EQ(reply.output, output);
        expectTable(reply.table, fields, records);
    }
}

// Every fault the fixtures can write is refused by the reader, keeping what came before it.
struct BrokenReply
{
    // Becomes the end of the test's name, so it must be unique and hold letters and digits only.
    const char *name;
    // A fixture text with one rule. It starts with a sound output line OK, which the test expects
    // to survive the fault.
    const char *fixture;
};

void PrintTo(const BrokenReply &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenReplies : public ::testing::TestWithParam<BrokenReply>
{
};

TEST_P(BrokenReplies, AreRefusedByTheReader)
{
    const FixtureParseResult fixtures =
        parseFixtures(QString::fromUtf8(GetParam().fixture), QStringLiteral("broken"));
    ASSERT_TRUE(fixtures.ok()) << fixtures.errorTexts().join(u'\n').toStdString();
    // body() and not plainBody(), since the cut cases take effect only there.
    const ReadReply reply = read(fixtures.rules.first().replies.first().body());
    EXPECT_FALSE(reply.ok);
    EXPECT_FALSE(reply.error.isEmpty());
    // value(0) gives an empty string for an empty list, so a reader that loses the first section
    // fails the check instead of stopping the program.
    EXPECT_EQ(reply.output.value(0), QStringLiteral("OK"));
}

// The output section takes 20 bytes: 4 + 6 for its tag, 4 for the count and 4 + 2 for OK. A cut at
// 24 thus leaves the end tag's length without its text. In the other cut case the fields add 28
// bytes and the Records tag 11, so 59 ends just before the record count. OversizedCount announces
// 2147483647 lines with nothing but the end tag behind them. Changing a text in these two cut
// fixtures means working out the number again.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenReplies,
    ::testing::Values(
        BrokenReply{"NoEnd", "rule X\noutput OK\nno-end\n"},
        BrokenReply{"UnknownTag", "rule X\noutput OK\ntag Extra\n"},
        BrokenReply{"LowerCaseTag", "rule X\noutput OK\ntag end\n"},
        BrokenReply{"NegativeStringLength",
                    "rule X\noutput OK\ntag Output\nbytes 01000000\nstring-length -5\n"},
        BrokenReply{"OversizedStringLength", "rule X\noutput OK\ntag Output\nbytes 01000000\n"
                                             "string-length 2147483647\nbytes 4142\n"},
        BrokenReply{"OversizedCount", "rule X\noutput OK\ntag Output\nbytes ffffff7f\n"},
        BrokenReply{"CutInsideARecord", "rule X\noutput OK\nfield A Int64\nrecord 1\ncut 59\n"},
        BrokenReply{"CutInsideTheEndTag", "rule X\noutput OK\ncut 24\n"}),
    [](const ::testing::TestParamInfo<BrokenReply> &info) { return std::string(info.param.name); });

TEST(ReplyRoundTrip, EveryCutOfAReplyIsRefused)
{
    ReplyWriter writer;
    // Two records are enough to have each field type cut at each of its bytes; the 10000-character
    // text of the last edge record would add thousands of reads.
    writer.output({QStringLiteral("OK")}).fields(everyType).records(edgeRecords.mid(0, 2)).end();
    const QByteArray whole = writer.bytes();
    ASSERT_TRUE(read(whole).ok);
    // Starts with an empty body and stops one byte short of the whole. Each prefix lacks at least
    // the last byte of the end tag, so none may pass as complete.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(read(whole.left(size)).ok) << "cut after " << size << " bytes";
}

TEST(ReplyRoundTrip, SampleLogonReply)
{
    const QString text = TestSupport::readTextFile(
        TestSupport::sourcePath(QStringLiteral("tools/sample-data/logon.fixture")));
    const FixtureParseResult fixtures = parseFixtures(text, QStringLiteral("logon.fixture"));
    ASSERT_TRUE(fixtures.ok()) << fixtures.errorTexts().join(u'\n').toStdString();
    // Points into the list held by fixtures, which stays unchanged until the test ends. If the
    // file had several CONNECT rules, the last would be used.
    const FixtureRule *connect = nullptr;
    for (const FixtureRule &rule : fixtures.rules) {
        if (rule.command == QLatin1String("CONNECT"))
            connect = &rule;
    }
    ASSERT_NE(connect, nullptr);
    const ReadReply reply = read(connect->replies.first().body());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.output, QStringList{QStringLiteral("OK")});
    // Compared as text, so this check leaves the field's type open; the TVariant comparisons below
    // use typed values.
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Uid")).ToText(),
              QStringLiteral("7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70"));
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Domain")), TVariant(QStringLiteral("Demo")));
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Worksheet")),
              TVariant(QStringLiteral("Start")));
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Sys")), TVariant(true));
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Admin")), TVariant(true));
    EXPECT_EQ(reply.table.FieldValue(QStringLiteral("Designer")), TVariant(true));
}

} // namespace
