#include "Command.h"
#include "Connection.h"
#include "ConnectionStream.h"
#include "Fixtures.h"
#include "MessageBoxReader.h"
#include "RawSocketServer.h"
#include "ReplyWriter.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <gtest/gtest.h>

#include <functional>

using TestSupport::RawSocketServer;
using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

// A refusal: the output lines of the reply, as bytes (a server may send any).
ReplyWriter Refusal(const QList<QByteArray> &lines)
{
    ReplyWriter writer;
    writer.tag(u"Output"_s).int32(qint32(lines.size()));
    for (const QByteArray &line : lines)
        writer.stringBytes(line);
    return writer.end();
}

// One refusal the server answers every request with, and the message the user must read.
struct TLongRefusalCase
{
    const char *Name;
    // The reply, and how it goes out: packed with gzip.
    std::function<QByteArray()> Packed;
    QString Message;
};

std::function<QByteArray()> GzipOfReply(std::function<ReplyWriter()> reply)
{
    return [reply] { return encodeBody(reply().bytes(), ContentEncoding::Gzip); };
}

// A refusal of one line near the reply limit: "Error: " and 500 million characters.
QByteArray HalfAGigabyteLine()
{
    constexpr qint32 filling = 500'000'000;
    const QByteArray head =
        ReplyWriter().tag(u"Output"_s).int32(1).int32(filling + 7).raw("Error: ").bytes();
    // Packed once for both requests.
    static const QByteArray packed =
        RawSocketServer::GzipOf(head, filling, 'x', ReplyWriter().end().bytes());
    return packed;
}

std::vector<TLongRefusalCase> LongRefusalCases()
{
    std::vector<TLongRefusalCase> cases;
    for (const TestSupport::TRefusalText &text : TestSupport::LongRefusalTexts())
        cases.push_back({text.Name, GzipOfReply([lines = text.Lines] { return Refusal(lines()); }),
                         text.Message});
    const std::vector<TLongRefusalCase> more = {
        {"OneLineNearTheReplyLimit", HalfAGigabyteLine,
         u"Error: "_s + QString(143, u'x') + u"\u2026"_s},
        {"NulControlsAndInvalidUtf8", GzipOfReply([] {
             return Refusal({QByteArray("Error:\0\x07\x1b[2J\xff\xc3(\r\n", 17), "end"});
         }),
         u"Error:\uFFFD\uFFFD\uFFFD[2J\uFFFD\uFFFD(  "_s + CrLf + u"end"_s},
        // Markup is shown as the text it is, not as a heading and a picture larger than the screen.
        {"Markup", GzipOfReply([] {
             return Refusal({"<h1 style=\"font-size:300px\">Error</h1>"
                             "<img width=\"5000\" height=\"5000\" src=\"x.png\">"});
         }),
         u"<h1 style=\"font-size:300px\">Error</h1><img width=\"5000\" height=\"5000\" "
         u"src=\"x.png\">"_s},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

class LongRefusal : public ::testing::TestWithParam<TLongRefusalCase>
{
protected:
    void SetUp() override
    {
        const QByteArray packed = GetParam().Packed();
        ASSERT_TRUE(Server.Start(u"127.0.0.1"_s, [packed](int socket, const QByteArray &) {
            RawSocketServer::Write(
                socket, RawSocketServer::Headers("Content-Encoding: gzip\r\nConnection: close\r\n"
                                                 "Content-Length: " +
                                                 QByteArray::number(packed.size()) + "\r\n") +
                            packed);
        }));
        Connection.SetHost(u"127.0.0.1"_s);
        Connection.SetPort(Server.Port());
        GlobalConnection = &Connection;
    }
    void TearDown() override { GlobalConnection = nullptr; }

    RawSocketServer Server;
    TConnection Connection;
};

// The logon and a data request meet the refusal: each shows it in one box that fits the
// screen, a short one whole, a long one as its first lines, each cut to a readable length.
TEST_P(LongRefusal, ALogonShowsOneReadableMessage)
{
    TConnectionSettings settings = Connection.Settings();
    settings.User = u"Sys"_s;
    settings.Password = u"secret"_s;
    TestSupport::BoxReader reader(u"LongRefusalLogon"_s + QString::fromLatin1(GetParam().Name));
    EXPECT_FALSE(Logon(settings, false));
    EXPECT_FALSE(Connection.Active());
    EXPECT_TRUE(TestSupport::OneReadableBox(reader, GetParam().Message));
}

TEST_P(LongRefusal, ADataRequestShowsOneReadableMessage)
{
    Connection.SetUid(u"U1"_s);
    TestSupport::BoxReader reader(u"LongRefusalData"_s + QString::fromLatin1(GetParam().Name));
    TCommand command;
    EXPECT_FALSE(command.Run({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s}, true));
    EXPECT_TRUE(Connection.Active());
    EXPECT_TRUE(TestSupport::OneReadableBox(reader, GetParam().Message));
}

INSTANTIATE_TEST_SUITE_P(Refusals, LongRefusal, ::testing::ValuesIn(LongRefusalCases()),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
