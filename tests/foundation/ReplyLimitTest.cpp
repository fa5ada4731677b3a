#include "CommandTable.h"
#include "Connection.h"
#include "MessageRecorder.h"
#include "RawSocketServer.h"
#include "ReplyWriter.h"
#include "TestServer.h"
#include "WidgetTestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using TestSupport::MessageRecorder;
using TestSupport::RawSocketServer;
using TestSupport::RunChildTest;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1024 * 1024;
// The limit the tests give the reply buffer, so that none has to send half a gigabyte.
constexpr qint64 TestLimit = 8 * MiB;
// What the process may grow by beyond the limit: libcurl's and the sanitizer's own buffers.
constexpr qint64 Margin = 64 * MiB;

// A value of /proc/self/status, in bytes.
qint64 StatusBytes(const QByteArray &name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Starts a new measure of the process's peak resident memory.
void ResetPeakMemory()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QByteArray GzipOfZeros(qint64 size)
{
    return RawSocketServer::GzipOf({}, size, 0, {});
}

// A well-formed reply ("OK") of `count` records of one Boolean field, each one byte (false).
QByteArray GzipOfBooleans(qint32 count)
{
    const QByteArray head = ReplyWriter()
                                .output({u"OK"_s})
                                .fields({{u"Flag"_s, u"Boolean"_s}})
                                .tag(u"Records"_s)
                                .int32(count)
                                .bytes();
    return RawSocketServer::GzipOf(head, count, 0, ReplyWriter().end().bytes());
}

// The Boolean reply that inflates to exactly `size` bytes.
QByteArray GzipOfBooleansOfSize(qint64 size)
{
    const qint64 frame = ReplyWriter()
                             .output({u"OK"_s})
                             .fields({{u"Flag"_s, u"Boolean"_s}})
                             .tag(u"Records"_s)
                             .int32(0)
                             .end()
                             .bytes()
                             .size();
    return GzipOfBooleans(qint32(size - frame));
}

QByteArray Gzip(const QByteArray &bytes)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

// A sound reply ("OK") of exactly `size` bytes: a statistic line fills it up.
QByteArray ReplyOfSize(qint64 size)
{
    const auto reply = [](qsizetype padding) {
        return ReplyWriter()
            .output({u"OK"_s})
            .statistic({u"Padding="_s + QString(padding, u'x')})
            .end()
            .bytes();
    };
    const qsizetype base = reply(0).size();
    return reply(qsizetype(size) - base);
}

// Zero bytes until the client goes (a minute at most).
void StreamZeros(int socket, const std::function<QByteArray(const QByteArray &)> &frame)
{
    const QByteArray piece = frame(QByteArray(64 * 1024, '\0'));
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until && RawSocketServer::Write(socket, piece)) {
    }
}

QByteArray Plain(const QByteArray &bytes)
{
    return bytes;
}

QByteArray Chunk(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// One reply of the raw server and what the client must make of it: read (a reply of exactly the
// limit) or one message, whose second part is `reason` ("%1": the server's address) or, when
// `reason` is empty, whatever libcurl says. The bytes to send are made before the exchange, so
// that the measure of the client's memory does not count them.
struct TRawCase
{
    const char *Name;
    std::function<QByteArray()> Prepare;
    std::function<void(int socket, const QByteArray &prepared)> Answer;
    bool Reads;
    QString Reason;
    int Timeout = 300;
    // The reply buffer's limit; the program's own unless a case says otherwise.
    qint64 Limit = TestLimit;
    // Run in a child process, which a reply that is not stopped in time would end.
    bool Child = false;
};

const QString TooLarge = u"The reply of server %1 is larger than 8 MB; it was not read."_s;
const QString TooLargeForTheProgram =
    u"The reply of server %1 is larger than 512 MB; it was not read."_s;

QByteArray Nothing()
{
    return {};
}

// One record of a String field, then a Boolean field, then `count` records of both (an empty
// text and a byte each).
ReplyWriter WidenedRecords(int count)
{
    ReplyWriter writer;
    writer.output({u"OK"_s})
        .fields({{u"Name"_s, u"String"_s}})
        .records({{u"first"_s}})
        .fields({{u"Flag"_s, u"Boolean"_s}})
        .tag(u"Records"_s)
        .int32(count);
    for (int record = 0; record < count; ++record)
        writer.stringLength(0).byte(1);
    return writer.end();
}

// The reply that `write` makes, packed with gzip when the case runs.
std::function<QByteArray()> Packed(std::function<ReplyWriter()> write)
{
    return [write] { return Gzip(write().bytes()); };
}

// `count` records, each of `fields` String fields whose values announce a length of zero.
ReplyWriter EmptyStrings(int fields, int count)
{
    QList<ReplyField> names;
    for (int field = 0; field < fields; ++field)
        names.append({u"S"_s + QString::number(field), u"String"_s});
    ReplyWriter writer;
    writer.output({u"OK"_s}).fields(names).tag(u"Records"_s).int32(count);
    for (qint64 value = 0; value < qint64(fields) * count; ++value)
        writer.stringLength(0);
    return writer.end();
}

// A sound reply ("OK") of `count` empty statistic lines: its head, the lines, and its end.
QByteArray StatisticHead(qint32 count)
{
    return ReplyWriter().output({u"OK"_s}).tag(u"Statistic"_s).int32(count).bytes();
}

QByteArray EmptyStatisticLines(qint32 count)
{
    return StatisticHead(count) + QByteArray(4 * qsizetype(count), '\0') +
           ReplyWriter().end().bytes();
}

QByteArray GzipOfEmptyStatisticLines(qint32 count)
{
    return RawSocketServer::GzipOf(StatisticHead(count), 4 * qint64(count), 0,
                                   ReplyWriter().end().bytes());
}

// The whole reply as it is, announced by its length.
void SendPlain(int socket, const QByteArray &body)
{
    RawSocketServer::Write(
        socket,
        RawSocketServer::Headers("Content-Length: " + QByteArray::number(body.size()) + "\r\n") +
            body);
    RawSocketServer::WaitForClose(socket);
}

std::vector<TRawCase> RawCases()
{
    return {
        {"PlainPastTheLimit", Nothing,
         [](int socket, const QByteArray &) {
             RawSocketServer::Write(
                 socket, RawSocketServer::Headers(
                             "Content-Length: " + QByteArray::number(4 * TestLimit) + "\r\n"));
             StreamZeros(socket, Plain);
         },
         false, TooLarge},
        {"PlainWithoutEnd", Nothing,
         [](int socket, const QByteArray &) {
             RawSocketServer::Write(socket, RawSocketServer::Headers("Connection: close\r\n"));
             StreamZeros(socket, Plain);
         },
         false, TooLarge},
        {"ChunksWithoutEnd", Nothing,
         [](int socket, const QByteArray &) {
             RawSocketServer::Write(socket,
                                    RawSocketServer::Headers("Transfer-Encoding: chunked\r\n"));
             StreamZeros(socket, Chunk);
         },
         false, TooLarge},
        {"GzipInflatingToHalfAGigabyte", [] { return GzipOfZeros(512 * MiB); },
         RawSocketServer::WriteGzipReply, false, TooLarge},
        {"GzipInflatingToExactlyTheLimit", [] { return Gzip(ReplyOfSize(TestLimit)); },
         RawSocketServer::WriteGzipReply, true, QString()},
        {"GzipInflatingToOneBytePastTheLimit", [] { return Gzip(ReplyOfSize(TestLimit + 1)); },
         RawSocketServer::WriteGzipReply, false, TooLarge},
        {"EncodingSwitchesHalfway",
         []() -> QByteArray {
             const QByteArray packed = Gzip(ReplyOfSize(MiB));
             return packed.left(packed.size() / 2) + ReplyWriter().output({u"OK"_s}).end().bytes();
         },
         RawSocketServer::WriteGzipReply, false, QString()},
        {"ChunkOfTwoToTheSixtyThree", Nothing,
         [](int socket, const QByteArray &) {
             RawSocketServer::Write(socket,
                                    RawSocketServer::Headers("Transfer-Encoding: chunked\r\n") +
                                        "8000000000000000\r\n" + QByteArray(4096, 'x'));
             RawSocketServer::WaitForClose(socket);
         },
         false, QString()},
        {"HeadersThenSilence", Nothing,
         [](int socket, const QByteArray &) {
             RawSocketServer::Write(socket, RawSocketServer::Headers("Content-Length: 100\r\n"));
             RawSocketServer::WaitForClose(socket);
         },
         false, QString(), 1},
        // Bytes well under the limit that announce a table far past it.
        {"GzipOf120MillionBooleans", [] { return GzipOfBooleans(120'000'000); },
         RawSocketServer::WriteGzipReply, false, TooLargeForTheProgram, 300,
         TConnectionStream::DefaultLimit, true},
        {"GzipOf480MillionBooleans", [] { return GzipOfBooleans(480'000'000); },
         RawSocketServer::WriteGzipReply, false, TooLargeForTheProgram, 300,
         TConnectionStream::DefaultLimit, true},
        {"GzipOfBooleansInflatingToExactlyTheLimit", [] { return GzipOfBooleansOfSize(TestLimit); },
         RawSocketServer::WriteGzipReply, false, TooLarge},
        {"RecordsOfNoFieldsToTwoToTheThirtyOne", Packed([] {
             return ReplyWriter()
                 .output({u"OK"_s})
                 .tag(u"Records"_s)
                 .int32(std::numeric_limits<qint32>::max())
                 .end();
         }),
         RawSocketServer::WriteGzipReply, false, TooLarge},
        {"OneRecordOfTwoToTheThirtyOneFields", Packed([] {
             return ReplyWriter()
                 .output({u"OK"_s})
                 .tag(u"Fields"_s)
                 .int32(std::numeric_limits<qint32>::max())
                 .string(u"Flag"_s)
                 .string(u"Boolean"_s)
                 .tag(u"Records"_s)
                 .int32(1)
                 .byte(1)
                 .end();
         }),
         RawSocketServer::WriteGzipReply, false, TooLarge},
        {"TenThousandEmptyStringsPerRecord", Packed([] { return EmptyStrings(10'000, 100); }),
         RawSocketServer::WriteGzipReply, false, TooLarge},
        // Statistic lines are sorted whole: as many as the bound are read, millions of them are
        // refused as a reply past the limit, however few their bytes, plain or packed.
        {"StatisticLinesOfTheBoundPlain",
         [] { return EmptyStatisticLines(qint32(TConnectionStream::StatisticLineLimit)); },
         SendPlain, true, QString()},
        {"StatisticLinesOfTheBoundGzip",
         [] { return GzipOfEmptyStatisticLines(qint32(TConnectionStream::StatisticLineLimit)); },
         RawSocketServer::WriteGzipReply, true, QString()},
        {"NineMillionStatisticLinesPlain", [] { return EmptyStatisticLines(9'000'000); }, SendPlain,
         false, TooLargeForTheProgram, 300, TConnectionStream::DefaultLimit},
        {"NineMillionStatisticLinesGzip", [] { return GzipOfEmptyStatisticLines(9'000'000); },
         RawSocketServer::WriteGzipReply, false, TooLargeForTheProgram, 300,
         TConnectionStream::DefaultLimit},
        {"HundredMillionEmptyStatisticLinesGzip",
         [] { return GzipOfEmptyStatisticLines(100'000'000); }, RawSocketServer::WriteGzipReply,
         false, TooLargeForTheProgram, 300, TConnectionStream::DefaultLimit},
        // The first records fit; fields that come after them widen every record of a second,
        // larger section, which only the reading itself finds past the limit.
        {"FieldsAfterRecordsWidenPastTheLimit", Packed([] { return WidenedRecords(1'000'000); }),
         RawSocketServer::WriteGzipReply, false, TooLarge},
    };
}

class ReplyLimit : public ::testing::TestWithParam<TRawCase>
{
};

// Whatever the server sends, the client keeps at most the limit: the exchange fails with one
// message, no table is left half read, and the process grows by less than the limit and a margin.
TEST_P(ReplyLimit, AReplyPastTheLimitOrBrokenFailsWithOneMessageAndBoundedMemory)
{
    const QString child = u"--reply-limit-child"_s;
    if (GetParam().Child && !QCoreApplication::arguments().contains(child)) {
        EXPECT_TRUE(
            RunChildTest(u"Replies/ReplyLimit.*/"_s + QString::fromLatin1(GetParam().Name), child));
        return;
    }
    const QByteArray prepared = GetParam().Prepare();
    RawSocketServer server;
    ASSERT_TRUE(server.Start(u"127.0.0.1"_s, [&prepared](int socket, const QByteArray &) {
        GetParam().Answer(socket, prepared);
    }));
    TConnection connection;
    connection.SetHost(u"127.0.0.1"_s);
    connection.SetPort(server.Port());
    connection.SetTimeout(GetParam().Timeout);
    connection.Stream().SetLimit(GetParam().Limit);
    MessageRecorder messages;
    QStringList output, statistic;
    TCommandTable table;

    const qint64 before = StatusBytes("VmRSS");
    ResetPeakMemory();
    const bool sent =
        connection.Send({u"SHOW"_s, u"TABLE=Sales"_s}, output, statistic, table, false, true);
    const qint64 grown = StatusBytes("VmHWM") - before;

    EXPECT_LT(grown, GetParam().Limit + Margin) << grown / MiB << " MB";
    if (GetParam().Reads) {
        EXPECT_TRUE(sent);
        EXPECT_EQ(output, QStringList{u"OK"_s});
        EXPECT_TRUE(messages.messages().isEmpty());
        return;
    }
    EXPECT_FALSE(sent);
    ASSERT_EQ(messages.messages().size(), 1);
    const QString message = messages.messages().first();
    const QString lead = u"Unable to connect to server.\r\n\r\n"_s;
    EXPECT_TRUE(message.startsWith(lead)) << message.toStdString();
    EXPECT_GT(message.size(), lead.size()) << message.toStdString();
    if (!GetParam().Reason.isEmpty()) {
        EXPECT_EQ(message,
                  lead + GetParam().Reason.arg(u"127.0.0.1:"_s + QString::number(server.Port())));
    }
    EXPECT_TRUE(output.isEmpty());
    EXPECT_TRUE(statistic.isEmpty());
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyLimit, ::testing::ValuesIn(RawCases()),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(ReplyLimitDefault, IsHalfAGigabyte)
{
    TConnection connection;
    EXPECT_EQ(connection.Stream().Limit(), 512 * MiB);
}

// A large real result table, plain and packed, still reads under the limit in force.
class LargeReply : public ::testing::TestWithParam<ContentEncoding>
{
};

TEST_P(LargeReply, FiveMegabytesRead)
{
    ReplyWriter writer;
    writer.output({u"OK"_s}).fields({{u"Name"_s, u"String"_s}, {u"Revenue"_s, u"Double"_s}});
    QList<ReplyRecord> records;
    const QString name(90, u'n');
    for (int i = 0; i < 50000; ++i)
        records.append({name + QString::number(i), double(i)});
    writer.records(records).end();
    ASSERT_GT(writer.bytes().size(), 5 * 1000 * 1000);

    TestServer server;
    ASSERT_TRUE(server.start());
    FixtureRule rule = FixtureRule::rawReply(u"BIG"_s, writer.bytes());
    rule.replies.first().encoding = GetParam();
    server.addRule(rule);
    TConnection connection;
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    MessageRecorder messages;
    QStringList output, statistic;
    TCommandTable table;
    ASSERT_TRUE(connection.Send({u"BIG"_s}, output, statistic, table, false, true));
    EXPECT_TRUE(messages.messages().isEmpty());
    ASSERT_EQ(table.RecordCount(), 50000);
    EXPECT_EQ(table.GetValue(49999, 0).ToText(), name + u"49999"_s);
}

INSTANTIATE_TEST_SUITE_P(Encodings, LargeReply,
                         ::testing::Values(ContentEncoding::Identity, ContentEncoding::Gzip));

} // namespace
