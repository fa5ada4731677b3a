/*
 * Pins down the fixture language and the reply bytes it produces. Most tests hand a short text to
 * parse(), then look at the rules, at the errors with their line numbers, or at the body a reply
 * builds. A parsed rule holds its match lines and a list of replies, and each reply holds its
 * sections in order plus the faults to apply when it is sent. The parameterised suite covers
 * malformed texts, one per case, and the compression tests undo the encoding with zlib to compare
 * it with the plain body.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// fromHex skips characters that are not hex digits, so expected bytes can be grouped with spaces.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The name given here comes back in a rule's source and at the start of each error text, so tests
// that check those expect "test.fixture".
FixtureParseResult parse(const char *text)
{
    return parseFixtures(QString::fromUtf8(text), QStringLiteral("test.fixture"));
}

TEST(Fixtures, ReadsARuleWithEverySectionKind)
{
    const FixtureParseResult result = parse(R"(
# a comment
rule CONNECT
  match DATABASE=Demo
  output OK
  output second line
  statistic Server Milliseconds=3
  field Uid String
  field Sys Boolean
  field Amount Double
  field Count Int64
  field Small Integer
  field Money Currency
  record U1 | True | 12.5 | -7 | 42 |
  record "a | b" | false | nan | 0 | -1 |
)");
    ASSERT_TRUE(result.ok()) << result.errorTexts().join(u'\n').toStdString();
    ASSERT_EQ(result.rules.size(), 1);
    const FixtureRule &rule = result.rules.first();
    EXPECT_EQ(rule.command, QStringLiteral("CONNECT"));
    EXPECT_EQ(rule.matches, QStringList{QStringLiteral("DATABASE=Demo")});
    EXPECT_EQ(rule.source, QStringLiteral("test.fixture:3"));
    ASSERT_EQ(rule.replies.size(), 1);
    const FixtureReply &reply = rule.replies.first();
    // Neighbouring lines of one kind share a section: two output lines, one statistic, six fields
    // and two records make four items.
    ASSERT_EQ(reply.items.size(), 4);
    EXPECT_EQ(reply.items[0].lines,
              (QStringList{QStringLiteral("OK"), QStringLiteral("second line")}));
    EXPECT_EQ(reply.items[1].kind, ReplyItem::Kind::Statistic);
    EXPECT_EQ(reply.items[2].fields.size(), 6);
    EXPECT_EQ(reply.items[2].fields[5],
              (ReplyField{QStringLiteral("Money"), QStringLiteral("Currency")}));
    ASSERT_EQ(reply.items[3].records.size(), 2);
    const ReplyRecord &first = reply.items[3].records[0];
    EXPECT_EQ(std::get<QString>(first[0]), QStringLiteral("U1"));
    EXPECT_EQ(std::get<bool>(first[1]), true);
    EXPECT_EQ(std::get<double>(first[2]), 12.5);
    EXPECT_EQ(std::get<qint64>(first[3]), -7);
    EXPECT_EQ(std::get<qint32>(first[4]), 42);
    // A bar inside quotes belongs to the value and does not separate cells.
    EXPECT_EQ(std::get<QString>(reply.items[3].records[1][0]), QStringLiteral("a | b"));
}

TEST(Fixtures, WritesTheReplyInTheBinaryForm)
{
    const FixtureParseResult result = parse("rule ALIVE\noutput OK\nfield N Integer\nrecord 1\n");
    ASSERT_TRUE(result.ok());
    // Numbers take four bytes, low byte first, and each text follows its length. The output
    // section is thus its tag, the line count 1, the length 2 and the two bytes of OK. An Integer
    // value has no length before it.
    EXPECT_EQ(result.rules.first().replies.first().body().toHex(' '),
              hex("06000000 4f7574707574 01000000 02000000 4f4b"
                  " 06000000 4669656c6473 01000000 01000000 4e 07000000 496e7465676572"
                  " 07000000 5265636f726473 01000000 01000000"
                  " 03000000 456e64")
                  .toHex(' '));
}

TEST(Fixtures, TextsAreLiteralUnlessQuoted)
{
    const FixtureParseResult result = parse(R"(rule GET FILE
output App\Sales\Overview
output "  two\r\nlines \"quoted\" \\ "
output "
)");
    EXPECT_FALSE(result.ok()); // the last line has no closing quote
    const FixtureParseResult good = parse(R"(rule GET FILE
output App\Sales\Overview
output "  two\r\nlines \"quoted\" \\ "
)");
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.rules.first().command, QStringLiteral("GET FILE"));
    EXPECT_EQ(good.rules.first().replies.first().items.first().lines,
              (QStringList{QStringLiteral("App\\Sales\\Overview"),
                           QStringLiteral("  two\r\nlines \"quoted\" \\ ")}));
}

TEST(Fixtures, SplitAndEmptyMakeSeparateSections)
{
    // Without the split, a and b would be two lines of one section. The empty keyword adds a
    // section that has no content, which differs from leaving the section out.
    const FixtureParseResult result = parse(R"(rule X
output a
split
output b
empty records
empty output
statistic s
)");
    ASSERT_TRUE(result.ok()) << result.errorTexts().join(u'\n').toStdString();
    const QList<ReplyItem> &items = result.rules.first().replies.first().items;
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].lines, QStringList{QStringLiteral("a")});
    EXPECT_EQ(items[1].lines, QStringList{QStringLiteral("b")});
    EXPECT_EQ(items[2].kind, ReplyItem::Kind::Records);
    EXPECT_TRUE(items[2].records.isEmpty());
    EXPECT_EQ(items[3].kind, ReplyItem::Kind::Output);
    EXPECT_TRUE(items[3].lines.isEmpty());
    EXPECT_EQ(items[4].kind, ReplyItem::Kind::Statistic);
}

TEST(Fixtures, RepliesAnswerInOrderAndTheLastRepeats)
{
    const FixtureParseResult result = parse(R"(rule ALIVE
output first
reply
output second
)");
    ASSERT_TRUE(result.ok());
    const FixtureRule &rule = result.rules.first();
    ASSERT_EQ(rule.replies.size(), 2);
    EXPECT_EQ(rule.replyForCall(0).items.first().lines.first(), QStringLiteral("first"));
    EXPECT_EQ(rule.replyForCall(1).items.first().lines.first(), QStringLiteral("second"));
    // Calls count from 0. Two replies exist, so call 7 is past the end and gets the last one
    // again.
    EXPECT_EQ(rule.replyForCall(7).items.first().lines.first(), QStringLiteral("second"));
}

TEST(Fixtures, FieldsOfEachReplyStartAfresh)
{
    const FixtureParseResult result = parse(R"(rule X
field A Integer
record 1
reply
record 1
)");
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_EQ(result.errors.first().line, 5);
}

TEST(Fixtures, ReadsTheFaults)
{
    // Faults that shape the bytes (tag, string-length, bytes, no-end) are written where they stand
    // among the sections; the others are settings of the whole reply. Hex digits may be in either
    // case and spaced freely.
    const FixtureParseResult result = parse(R"(rule X
output OK
tag Extra
string-length -5
bytes 4F 4b00
no-end
status 500
encoding deflate
delay 2000
close
cut 10
hang-up 3
)");
    ASSERT_TRUE(result.ok()) << result.errorTexts().join(u'\n').toStdString();
    const FixtureReply &reply = result.rules.first().replies.first();
    EXPECT_FALSE(reply.writeEnd);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.encoding, ContentEncoding::Deflate);
    EXPECT_EQ(reply.delayMs, 2000);
    EXPECT_TRUE(reply.closeWithoutReply);
    EXPECT_EQ(reply.cutAfter, 10);
    EXPECT_EQ(reply.hangUpAfter, 3);
    // plainBody leaves out the deflate encoding and the cut at 10 that this reply also asks for,
    // so the written faults can be compared byte by byte. The length -5 appears as its 32-bit
    // two's complement, fbffffff, and no end tag follows.
    EXPECT_EQ(reply.plainBody().toHex(' '), hex("06000000 4f7574707574 01000000 02000000 4f4b"
                                                " 05000000 4578747261"
                                                " fbffffff"
                                                " 4f4b00")
                                                .toHex(' '));
}

// Unpacks a compressed body in a single call, or gives an empty array when the stream is damaged,
// incomplete or larger than the buffer. windowBits selects the wrapper zlib expects: 15 for a zlib
// header, 15 + 16 for gzip.
QByteArray inflate(const QByteArray &data, int windowBits)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return {};
    // Z_FINISH needs room for the whole result at once, so a test with a plain body above 4096
    // bytes must enlarge this buffer.
    QByteArray out(4096, Qt::Uninitialized);
    // The cast is needed where zlib declares its input pointer without const; zlib does not write
    // to the input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // The leading colons choose zlib's function over this helper of the same name.
    const int result = ::inflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

TEST(Fixtures, EncodesGzipAndDeflateThenCuts)
{
    FixtureReply reply;
    ReplyItem output;
    output.lines = {QStringLiteral("OK")};
    reply.items.append(output);
    const QByteArray plain = reply.plainBody();

    reply.encoding = ContentEncoding::Gzip;
    const QByteArray gzip = reply.body();
    EXPECT_EQ(gzip.left(2), hex("1f8b"));
    EXPECT_EQ(inflate(gzip, 15 + 16), plain);

    reply.encoding = ContentEncoding::Deflate;
    const QByteArray deflate = reply.body();
    EXPECT_EQ(quint8(deflate.at(0)) & 0x0f, 8); // zlib header, method deflate
    EXPECT_EQ(inflate(deflate, 15), plain);

    // The cut counts encoded bytes: the result is the first 5 bytes of the compressed body, not a
    // compressed 5-byte text. A cut beyond the end, as with 1000 below, leaves the body whole.
    reply.cutAfter = 5;
    EXPECT_EQ(reply.body(), deflate.left(5));
    reply.encoding = ContentEncoding::Identity;
    reply.cutAfter = 1000;
    EXPECT_EQ(reply.body(), plain);
}

TEST(Fixtures, MatchesCommandWordAndKeyLines)
{
    const FixtureParseResult result = parse(R"(rule ALIVE
match Uid=U1
rule CONNECT
match USER=*
rule *
)");
    ASSERT_TRUE(result.ok());
    const FixtureRule &alive = result.rules[0];
    const FixtureRule &connect = result.rules[1];
    const FixtureRule &any = result.rules[2];
    EXPECT_TRUE(alive.matchesRequest({QStringLiteral("ALIVE"), QStringLiteral("Uid=U1")}));
    EXPECT_FALSE(alive.matchesRequest({QStringLiteral("ALIVE"), QStringLiteral("Uid=U2")}));
    EXPECT_FALSE(alive.matchesRequest({QStringLiteral("alive"), QStringLiteral("Uid=U1")}));
    // The command word has to be the first line and is compared with its case; finding it further
    // down does not count.
    EXPECT_FALSE(alive.matchesRequest({QStringLiteral("Uid=U1"), QStringLiteral("ALIVE")}));
    // The star stands for any value, even an empty one, but the USER= line itself must be present.
    // As the command word, a star accepts a request without lines too.
    EXPECT_TRUE(connect.matchesRequest({QStringLiteral("CONNECT"), QStringLiteral("USER=")}));
    EXPECT_FALSE(connect.matchesRequest({QStringLiteral("CONNECT")}));
    EXPECT_TRUE(any.matchesRequest({QStringLiteral("ANYTHING")}));
    EXPECT_TRUE(any.matchesRequest({}));
}

// One malformed text and the first error it must give. Lines count from 1, and message is a part
// of the expected error text, so the wording around it may change. The name becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct BadFixture
{
    const char *name;
    const char *text;
    int line;
    const char *message;
};

// Google Test finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadFixture &c, std::ostream *os)
{
    *os << c.name;
}

class BadFixtures : public ::testing::TestWithParam<BadFixture>
{
};

TEST_P(BadFixtures, AreReportedWithTheirLineAndAddNoRule)
{
    const FixtureParseResult result = parse(GetParam().text);
    ASSERT_FALSE(result.ok());
    // One error discards the good rules as well: in SecondErrorAfterGoodRule, rule A is correct
    // and is still not returned.
    EXPECT_TRUE(result.rules.isEmpty());
    const FixtureError &error = result.errors.first();
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(GetParam().message)))
        << error.text().toStdString();
    EXPECT_TRUE(error.text().startsWith(QStringLiteral("test.fixture:%1: ").arg(GetParam().line)))
        << error.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadFixtures,
    ::testing::Values(
        BadFixture{"OutsideRule", "\noutput OK\n", 2, "outside a rule"},
        BadFixture{"UnknownKeyword", "rule X\n  outptu OK\n", 2, "unknown keyword \"outptu\""},
        BadFixture{"RuleWithoutWord", "rule\n", 1, "needs a command word"},
        BadFixture{"EmptyMatch", "rule X\nmatch\n", 2, "needs a body line"},
        BadFixture{"FieldWithoutType", "rule X\nfield Uid\n", 2, "needs a name and a type"},
        BadFixture{"TooFewValues", "rule X\nfield A String\nfield B String\nrecord a\n", 4,
                   "1 value(s), but 2 field(s)"},
        BadFixture{"TooManyValues", "rule X\nfield A String\nrecord a | b\n", 3,
                   "2 value(s), but 1 field(s)"},
        BadFixture{"RecordWithoutFields", "rule X\nrecord a\n", 2, "but 0 field(s)"},
        BadFixture{"BadBoolean", "rule X\nfield Sys Boolean\nrecord yes\n", 3,
                   "is not True or False"},
        BadFixture{"BadDouble", "rule X\nfield D Double\nrecord 1,5\n", 3, "is not a number"},
        BadFixture{"BadInt64", "rule X\nfield L Int64\nrecord 99999999999999999999\n", 3,
                   "not a 64-bit integer"},
        BadFixture{"IntegerOutOfRange", "rule X\nfield I Integer\nrecord 2147483648\n", 3,
                   "not a 32-bit integer"},
        BadFixture{"ValueForUnknownType", "rule X\nfield C Currency\nrecord 5\n", 3,
                   "leave it empty"},
        BadFixture{"UnterminatedQuote", "rule X\noutput \"abc\n", 2, "no closing quote"},
        BadFixture{"TextAfterQuote", "rule X\noutput \"abc\" d\n", 2, "after the closing quote"},
        BadFixture{"UnknownEscape", "rule X\noutput \"a\\qb\"\n", 2, "unknown escape \\q"},
        BadFixture{"QuotedCellThenText", "rule X\nfield A String\nrecord \"a\" b\n", 3,
                   "after the closing quote of value 1"},
        BadFixture{"BadStatus", "rule X\nstatus 99\n", 2, "from 100 to 599"},
        BadFixture{"BadDelay", "rule X\ndelay -1\n", 2, "is not a whole number"},
        BadFixture{"BadCut", "rule X\ncut ten\n", 2, "is not a whole number"},
        BadFixture{"BadStringLength", "rule X\nstring-length 4294967296\n", 2,
                   "is not a whole number"},
        BadFixture{"BadEncoding", "rule X\nencoding br\n", 2, "unknown encoding \"br\""},
        BadFixture{"BadHex", "rule X\nbytes 4G\n", 2, "not a hex digit"},
        BadFixture{"OddHex", "rule X\nbytes 4\n", 2, "odd number of hex digits"},
        BadFixture{"BadEmpty", "rule X\nempty table\n", 2, "needs output, statistic"},
        BadFixture{"SecondErrorAfterGoodRule", "rule A\noutput OK\nrule B\nfield X\n", 4,
                   "needs a name and a type"}),
    [](const ::testing::TestParamInfo<BadFixture> &info) { return std::string(info.param.name); });

TEST(Fixtures, ReportsEveryError)
{
    const FixtureParseResult result = parse("rule X\nbogus\nstatus 1\n\nrule Y\nfoo\n");
    ASSERT_EQ(result.errors.size(), 3);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 6);
}

TEST(Fixtures, EmptyTextAndCrLfLines)
{
    EXPECT_TRUE(parse("").ok());
    EXPECT_TRUE(parse("").rules.isEmpty());
    // Covers a carriage return, a leading tab and a trailing space at once; none of them may end
    // up in the command or the value.
    const FixtureParseResult result = parse("rule X\r\n\toutput OK \r\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.rules.first().replies.first().items.first().lines.first(),
              QStringLiteral("OK"));
}

TEST(Fixtures, RawReplyIsSentAsItIs)
{
    // The two bytes are the whole body: no section tag, count or end tag is put around them.
    const FixtureRule rule = FixtureRule::rawReply(QStringLiteral("X"), hex("0102"), 500);
    EXPECT_EQ(rule.replyForCall(0).body(), hex("0102"));
    EXPECT_EQ(rule.replyForCall(0).status, 500);
}

} // namespace
