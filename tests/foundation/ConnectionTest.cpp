/*
 * Drives TConnection against a local TestServer over real sockets and checks what goes out on the
 * wire, what comes back into the caller's lists and table, and which message a failure shows. The
 * replies are scripted in Fixtures: the command on the first line of a request picks a rule, and
 * the rule decides the output, the encoding or the fault. A test sends commands, then compares its
 * own data with the requests the server recorded and the texts MessageRecorder collected. The
 * server has to be started before the connection is configured, because its port is known from
 * then on. Logon state carries over between the commands of one test: the Uid taken from a CONNECT
 * reply is appended to later commands that ask for it.
 */
#include "Connection.h"
#include "CommandTable.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;

namespace {

// Must equal the Uid value in the record of the USER=Sys rule below: the tests compare both the id
// taken from the logon reply and the Uid line of later requests with this constant.
const QString LogonId = QStringLiteral("7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70");

// CONNECT is answered by its USER line: Sys gets a record with a Uid, NoUid a record that lacks
// the field, NullUid a record whose Uid is empty, and the CONNECT rule without a match line
// refuses other users such as Nobody. The last eight rules, from SLOW on, each spoil the exchange
// in a different way and are the cases of ConnectionFault.
const QString Fixtures = QStringLiteral(R"(
rule CONNECT
  match USER=Sys
  output OK
  field Uid String
  field Domain String
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70 | Demo

rule CONNECT
  match USER=NoUid
  output OK
  field Domain String
  record Demo

rule CONNECT
  match USER=NullUid
  output OK
  field Uid Currency
  record ""

rule CONNECT
  output Error: Unknown user.

rule ALIVE
  output OK

rule LOWER
  output ok

rule REFUSED
  output Error: Table "Sales" not found.
  output Second line

rule EMPTY
  empty output

rule SHOW
  output OK
  statistic Records=2
  field Name String
  record Alpha
  record Beta

rule GZIP
  encoding gzip
  output OK
  statistic Packed=gzip

rule DEFLATE
  encoding deflate
  output OK
  statistic Packed=deflate

rule STATUS500
  status 500
  output OK

rule SLOW
  delay 2500
  output OK

rule CLOSE
  close

rule CUT
  output OK
  field Name String
  record Alpha
  cut 12

rule HANGUP
  output OK
  field Name String
  record Alpha
  hang-up 12

rule NOEND
  output OK
  no-end

rule UNKNOWNTAG
  output OK
  tag Extra

rule NEGATIVE
  output OK
  string-length -5

rule OVERSIZED
  output OK
  string-length 100000
)");

// A port on the loopback address where nothing listens.
quint16 ClosedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes bind pick a free port instead of a
    // fixed one that another program could be using.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the size of the buffer and writes back the size it used, so it has
    // to be a variable that is set beforehand.
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe); // bound but never listening: the port is closed again
    // By now getsockname has replaced the 0 with the port that was picked. It is in network byte
    // order and has to be turned round before SetPort can use it.
    return ntohs(address.sin_port);
}

// Gives each test its own plain HTTP server and a logged-off connection pointing at it. googletest
// builds a new object per test, so request counts start at zero and no logon leaks from one test
// into the next.
class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, which would
        // otherwise talk to a port nobody serves or to a server without rules.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        ASSERT_TRUE(server.loadFixtures(Fixtures, QStringLiteral("connection")))
            << server.fixtureErrors().join(u'\n').toStdString();
        connection.SetHost(server.host());
        connection.SetPort(server.port());
    }

    // Copies the lines into the member input first, because the connection works on the caller's
    // list while it adds the Uid line. Tests look at input afterwards to see that the list is back
    // to what they passed. needUid asks for that line, and message=false keeps a failure silent.
    bool Send(const QStringList &lines, bool needUid, bool message = true)
    {
        input = lines;
        return connection.Send(input, output, statistic, table, needUid, message);
    }

    // needUid is false because the logon id does not exist before this reply arrives. The user
    // name selects the CONNECT rule, so passing NoUid or Nobody is enough to provoke a failing
    // logon.
    bool LogOn(const QString &user = QStringLiteral("Sys"))
    {
        return Send({QStringLiteral("CONNECT"), QStringLiteral("USER=") + user,
                     QStringLiteral("PASSWORD="), QStringLiteral("DATABASE=Demo")},
                    false);
    }

    TestServer server;
    TConnection connection;
    MessageRecorder messages;
    QStringList input, output, statistic;
    TCommandTable table;
};

TEST(ConnectionDefaults, DesktopDefaults)
{
    TConnection connection;
    EXPECT_EQ(connection.Host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.Port(), 8700);
    EXPECT_FALSE(connection.Tls());
    EXPECT_EQ(connection.User(), QStringLiteral("Sys"));
    EXPECT_EQ(connection.Password(), QString());
    EXPECT_FALSE(connection.SavePassword());
    EXPECT_EQ(connection.Database(), QStringLiteral("Demo"));
    EXPECT_EQ(connection.Worksheet(), QStringLiteral("Start"));
    // This value is in seconds while the send and response timeouts below are in milliseconds, so
    // 300 here matches 300000 there. The connection timeout has its own value of 10000.
    EXPECT_EQ(connection.Timeout(), 300);
    EXPECT_EQ(connection.SendTimeout(), 300000);
    EXPECT_EQ(connection.ResponseTimeout(), 300000);
    EXPECT_EQ(connection.ConnectionTimeout(), 10000);
    EXPECT_EQ(connection.UserAgent(), QStringLiteral("App"));
    EXPECT_FALSE(connection.Sys());
    EXPECT_FALSE(connection.Admin());
    EXPECT_FALSE(connection.Designer());
    EXPECT_FALSE(connection.Phone());
    EXPECT_FALSE(connection.Active());
}

TEST(ConnectionDefaults, TimeoutSetsBothTimeouts)
{
    TConnection connection;
    // One setter feeds two values and converts the unit: 15 seconds become 15000 milliseconds for
    // sending and 15000 for the response, and reading the timeout back gives 15 again.
    connection.SetTimeout(15);
    EXPECT_EQ(connection.SendTimeout(), 15000);
    EXPECT_EQ(connection.ResponseTimeout(), 15000);
    EXPECT_EQ(connection.Timeout(), 15);
}

struct UrlCase
{
    const char *host;
    bool tls;
    int port;
    const char *url;
};

class ConnectionUrl : public ::testing::TestWithParam<UrlCase>
{
};

// An IPv6 address contains colons itself, so fe80::1 with port 443 would run together as
// fe80::1:443 without brackets. The cases also show that the TLS flag alone picks the scheme and
// that the port is written even when it is 443, the default for https.
TEST_P(ConnectionUrl, BracketsOnlyForIpv6Hosts)
{
    TConnection connection;
    connection.SetHost(QString::fromUtf8(GetParam().host));
    connection.SetTls(GetParam().tls);
    connection.SetPort(GetParam().port);
    EXPECT_EQ(connection.Url(), QString::fromUtf8(GetParam().url));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionUrl,
    ::testing::Values(UrlCase{"127.0.0.1", false, 8700, "http://127.0.0.1:8700/rpc"},
                      UrlCase{"::1", false, 8700, "http://[::1]:8700/rpc"},
                      UrlCase{"fe80::1", true, 443, "https://[fe80::1]:443/rpc"},
                      UrlCase{"server.example", true, 8700, "https://server.example:8700/rpc"}));

// The values differ from the defaults that DesktopDefaults checks, for example port 1 against 8700
// and timeout 7 against 300, so a setting left out of the copy shows up as a default in the
// target. A new setting needs a line in both halves of this test.
TEST(ConnectionAssign, CopiesSettingsButNotRightsOrRecent)
{
    TConnection source;
    source.SetUid(QStringLiteral("U1"));
    source.SetHost(QStringLiteral("h"));
    source.SetPort(1);
    source.SetTls(true);
    source.SetTimeout(7);
    source.SetUser(QStringLiteral("u"));
    source.SetPassword(QStringLiteral("p"));
    source.SetSavePassword(true);
    source.SetDatabase(QStringLiteral("d"));
    source.SetWorksheet(QStringLiteral("w"));
    source.SetPhone(true);
    source.SetDomain(QStringLiteral("dom"));
    source.SetSys(true);
    source.SetAdmin(true);
    source.SetDesigner(true);
    source.Recent().append(TConnectionSettings{});

    TConnection target;
    target.AssignConnection(source);
    EXPECT_EQ(target.Uid(), QStringLiteral("U1"));
    EXPECT_EQ(target.Host(), QStringLiteral("h"));
    EXPECT_EQ(target.Port(), 1);
    EXPECT_TRUE(target.Tls());
    EXPECT_EQ(target.Timeout(), 7);
    EXPECT_EQ(target.User(), QStringLiteral("u"));
    EXPECT_EQ(target.Password(), QStringLiteral("p"));
    EXPECT_TRUE(target.SavePassword());
    EXPECT_EQ(target.Database(), QStringLiteral("d"));
    EXPECT_EQ(target.Worksheet(), QStringLiteral("w"));
    EXPECT_TRUE(target.Phone());
    EXPECT_EQ(target.Domain(), QStringLiteral("dom"));
    // The three rights were set to true in the source, so false here proves that they stay behind.
    // The same goes for the recent list, which had one entry.
    EXPECT_FALSE(target.Sys());
    EXPECT_FALSE(target.Admin());
    EXPECT_FALSE(target.Designer());
    EXPECT_TRUE(target.Recent().isEmpty());
}

TEST_F(ConnectionTest, LogonTakesTheLogonIdAndSendsTheExactRequest)
{
    ASSERT_TRUE(LogOn());
    EXPECT_EQ(connection.Uid(), LogonId);
    EXPECT_TRUE(connection.Active());
    EXPECT_TRUE(messages.messages().isEmpty());

    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/rpc"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    EXPECT_EQ(request.header("Accept"), QByteArray("application/octet-stream"));
    EXPECT_EQ(request.header("User-Agent"), QByteArray("App"));
    // The session travels as a Uid line in the body, not as a cookie.
    EXPECT_FALSE(request.hasHeader("Cookie"));
    EXPECT_TRUE(request.header("Accept-Encoding").contains("gzip"));
    EXPECT_TRUE(request.header("Accept-Encoding").contains("deflate"));
    // An empty password still sends its line, and every line, the last one included, ends with CR
    // LF. There is no Uid line, as the logon does not ask for one.
    EXPECT_EQ(request.body, QByteArray("CONNECT\r\nUSER=Sys\r\nPASSWORD=\r\nDATABASE=Demo\r\n"));
}

TEST_F(ConnectionTest, UidLineIsAppendedToTheBodyAndGoneFromTheInput)
{
    ASSERT_TRUE(LogOn());
    ASSERT_TRUE(Send({QStringLiteral("ALIVE")}, true));
    // The Uid line comes after the caller's own lines and is built from the id that the logon
    // stored in the connection.
    EXPECT_EQ(server.lastRequest().body, QByteArray("ALIVE\r\nUid=") + LogonId.toUtf8() + "\r\n");
    EXPECT_EQ(input, QStringList{QStringLiteral("ALIVE")});
}

TEST_F(ConnectionTest, UidLineIsGoneFromTheInputAfterAFailureToo)
{
    ASSERT_TRUE(LogOn());
    EXPECT_FALSE(Send({QStringLiteral("REFUSED")}, true));
    EXPECT_EQ(input, QStringList{QStringLiteral("REFUSED")});
    // Sends the very list the failed call left behind. Had the Uid line stayed in it, this body
    // would carry two of them, which the comparison below would catch.
    EXPECT_FALSE(Send(input, true));
    EXPECT_EQ(server.lastRequest().body, QByteArray("REFUSED\r\nUid=") + LogonId.toUtf8() + "\r\n");

    // The second kind of failure: here no reply arrives at all, and the list must be restored on
    // that path as well.
    connection.SetPort(ClosedPort());
    EXPECT_FALSE(Send({QStringLiteral("ALIVE")}, true));
    EXPECT_EQ(input, QStringList{QStringLiteral("ALIVE")});
}

TEST_F(ConnectionTest, BodyIsUtf8WithoutSignatureAndEveryLineEndsWithCrLf)
{
    ASSERT_TRUE(Send({QStringLiteral("ALIVE"), QStringLiteral("NAME=[Übersicht €]")}, false));
    // The literal is split after \x9C because a hex escape takes in as many hex digits as follow,
    // and the b and e of "bersicht" are hex digits. C3 9C is Ü and E2 82 AC is € in UTF-8. The
    // body starts directly with ALIVE, so there is no byte order mark.
    EXPECT_EQ(server.lastRequest().body, QByteArray("ALIVE\r\nNAME=[\xC3\x9C"
                                                    "bersicht \xE2\x82\xAC]\r\n"));
}

TEST_F(ConnectionTest, EmptyCommandFailsBeforeAnyNetworkAccess)
{
    // Old content is put in on purpose: both lists must be emptied even when the call gives up
    // before sending, so that a caller cannot take the previous reply for a new one.
    output = {QStringLiteral("old")};
    statistic = {QStringLiteral("old")};
    EXPECT_FALSE(Send({}, false));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Empty command.")});
    EXPECT_TRUE(output.isEmpty());
    EXPECT_TRUE(statistic.isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ConnectionTest, NeedingTheLogonIdWhileLoggedOffFails)
{
    // No LogOn came before, so there is no Uid to append. The call fails locally, and the count of
    // zero shows that the server was not asked.
    EXPECT_FALSE(Send({QStringLiteral("ALIVE")}, true));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Not connected.")});
    EXPECT_EQ(server.requestCount(), 0);
}

// Covers three points of failure with message=false: the empty command, the missing logon id and a
// refusal that comes from the server.
TEST_F(ConnectionTest, FailuresAreSilentWithoutMessage)
{
    EXPECT_FALSE(Send({}, false, false));
    EXPECT_FALSE(Send({QStringLiteral("ALIVE")}, true, false));
    EXPECT_FALSE(Send({QStringLiteral("REFUSED")}, false, false));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ConnectionTest, UnableToConnect)
{
    connection.SetPort(ClosedPort());
    EXPECT_FALSE(Send({QStringLiteral("ALIVE")}, false));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(
        messages.lastMessage().startsWith(QStringLiteral("Unable to connect to server.\r\n\r\n")))
        << messages.lastMessage().toStdString();
    // The fixed text has 28 characters and the two line breaks add 4, so more than 32 means that
    // some detail about the failure follows the blank line.
    EXPECT_GT(messages.lastMessage().size(), 32);
}

TEST_F(ConnectionTest, UnableToConnectOnLogonAsksToCheckTheParameters)
{
    connection.SetPort(ClosedPort());
    // The command is not CONNECT itself: a lower-case word that merely begins with it also gets
    // the longer text about the connection parameters.
    EXPECT_FALSE(Send({QStringLiteral("connecting")}, false));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().startsWith(
        QStringLiteral("Unable to connect to server. Please check connection parameters.\r\n\r\n")))
        << messages.lastMessage().toStdString();
    EXPECT_FALSE(connection.Active());
}

TEST_F(ConnectionTest, UnableToConnectIsTranslated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    // The table is a local variable, so the global pointer has to be cleared before this test
    // ends. That happens ahead of the ASSERT below, which can leave the function early and would
    // otherwise leave the pointer dangling for later tests.
    GlobalLanguage = &language;
    connection.SetPort(ClosedPort());
    EXPECT_FALSE(Send({QStringLiteral("CONNECT")}, false));
    const QString expected = Ln(QStringLiteral("Unable to connect to server.")) + u' ' +
                             Ln(QStringLiteral("Please check connection parameters.")) +
                             QStringLiteral("\r\n\r\n");
    GlobalLanguage = nullptr;
    // Makes sure that expected really is a translation. If Ln returned the English text on both
    // sides, the comparison below would pass without proving anything.
    EXPECT_NE(expected.left(10), QStringLiteral("Unable to "));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().startsWith(expected))
        << messages.lastMessage().toStdString();
}

TEST_F(ConnectionTest, ARefusedRequestShowsTheServersOutput)
{
    EXPECT_FALSE(Send({QStringLiteral("REFUSED")}, false));
    EXPECT_EQ(messages.messages(),
              QStringList{QStringLiteral("Error: Table \"Sales\" not found.\r\nSecond line")});
    // The lines of a refusal stay available to the caller, separately, while the message joins
    // them with CR LF.
    EXPECT_EQ(output.size(), 2);
}

TEST_F(ConnectionTest, OkInLowerCaseIsAFailure)
{
    // The success word is compared with case: "ok" counts as a refusal, and the reply itself
    // becomes the message.
    EXPECT_FALSE(Send({QStringLiteral("LOWER")}, false));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("ok")});
}

TEST_F(ConnectionTest, AnEmptyOutputHasItsOwnText)
{
    EXPECT_FALSE(Send({QStringLiteral("EMPTY")}, false));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: No \"OK\"")});
}

TEST_F(ConnectionTest, AReplyIsReadIntoOutputStatisticAndTable)
{
    ASSERT_TRUE(Send({QStringLiteral("SHOW")}, false));
    EXPECT_EQ(output, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(statistic, QStringList{QStringLiteral("Records=2")});
    ASSERT_EQ(table.RecordCount(), 2);
    // Row and column count from 0, so (1, 0) is the Name field of the second record.
    EXPECT_EQ(table.GetValue(1, 0).ToText(), QStringLiteral("Beta"));
}

TEST_F(ConnectionTest, CompressedRepliesAreInflated)
{
    ASSERT_TRUE(Send({QStringLiteral("GZIP")}, false));
    EXPECT_EQ(statistic, QStringList{QStringLiteral("Packed=gzip")});
    ASSERT_TRUE(Send({QStringLiteral("DEFLATE")}, false));
    EXPECT_EQ(statistic, QStringList{QStringLiteral("Packed=deflate")});
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ConnectionTest, TheHttpStatusIsNotExamined)
{
    // Success depends on the OK in the reply body: status 500 with a good body still succeeds.
    EXPECT_TRUE(Send({QStringLiteral("STATUS500")}, false));
}

// The server answers OK in both cases, yet a logon needs a usable Uid: NoUid has no such field and
// NullUid has one with an empty value. Either way one message appears and the connection stays
// logged off.
TEST_F(ConnectionTest, ALogonReplyWithoutLogonIdIsAFailure)
{
    for (const QString &user : {QStringLiteral("NoUid"), QStringLiteral("NullUid")}) {
        messages.clear();
        EXPECT_FALSE(LogOn(user)) << user.toStdString();
        EXPECT_EQ(messages.messages().size(), 1) << user.toStdString();
        EXPECT_TRUE(connection.Uid().isEmpty());
        EXPECT_FALSE(connection.Active());
    }
}

TEST_F(ConnectionTest, ARefusedLogonTakesNothing)
{
    EXPECT_FALSE(LogOn(QStringLiteral("Nobody")));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Unknown user.")});
    EXPECT_FALSE(connection.Active());
}

// Names a rule in Fixtures. The same text becomes the test name, so it may hold letters, digits
// and underscores but no other signs.
struct FaultCase
{
    const char *command;
};

// ConnectionTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ConnectionFault : public ConnectionTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(ConnectionFault, FailsWithOneMessageAndTheNextRequestWorks)
{
    // Lowers the response timeout to 1000 ms, so that the SLOW rule with its delay of 2500 runs
    // into it instead of being waited for.
    connection.SetTimeout(1);
    EXPECT_FALSE(Send({QString::fromUtf8(GetParam().command)}, false));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().startsWith(QStringLiteral("Unable to connect to server.")))
        << messages.lastMessage().toStdString();
    messages.clear();
    // A broken exchange must leave nothing behind: the same connection object has to read a
    // complete reply right afterwards, without bytes of the failed one mixed in.
    EXPECT_TRUE(Send({QStringLiteral("SHOW")}, false));
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_TRUE(messages.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, ConnectionFault,
                         ::testing::Values(FaultCase{"SLOW"}, FaultCase{"CLOSE"}, FaultCase{"CUT"},
                                           FaultCase{"HANGUP"}, FaultCase{"NOEND"},
                                           FaultCase{"UNKNOWNTAG"}, FaultCase{"NEGATIVE"},
                                           FaultCase{"OVERSIZED"}),
                         [](const auto &info) { return std::string(info.param.command); });

// One connection per logon: the handle is kept with its connection from one exchange to the
// next, over HTTP and over HTTPS.
class ConnectionKeptAlive : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        TestServerOptions options;
        options.tls = GetParam();
        ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
        ASSERT_TRUE(server.loadFixtures(Fixtures))
            << server.fixtureErrors().join(u'\n').toStdString();
        connection.SetHost(server.host());
        connection.SetPort(server.port());
        connection.SetTls(GetParam());
        // Registers the server's key beforehand, so that the HTTPS runs test the reuse of
        // connections and not the question about an unknown key.
        if (GetParam())
            TestSupport::AcceptServerKey(server);
    }
    // Deletes the settings file so that a key accepted in one test does not count as known in the
    // next. An empty name means there is no file to delete.
    void TearDown() override
    {
        if (!SettingsFileName.isEmpty())
            QFile::remove(SettingsFileName);
    }

    bool Send(const QString &command)
    {
        QStringList input{command};
        return connection.Send(input, output, statistic, table, false, true);
    }

    TestServer server;
    TConnection connection;
    MessageRecorder messages;
    QStringList output, statistic;
    TCommandTable table;
};

TEST_P(ConnectionKeptAlive, TwentyOneCommandsTravelOverOneConnection)
{
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(Send(QStringLiteral("SHOW"))) << messages.lastMessage().toStdString();
    // Both counts are needed: 21 requests prove that each command arrived, and one connection
    // proves that the handle was reused.
    EXPECT_EQ(server.requestCount(), 21);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_P(ConnectionKeptAlive, AConnectionTheServerClosedWhileIdleIsReplaced)
{
    ASSERT_TRUE(Send(QStringLiteral("SHOW")));
    // The test server closes a connection that stays idle for a second.
    QThread::msleep(1500);
    EXPECT_TRUE(Send(QStringLiteral("SHOW"))) << messages.lastMessage().toStdString();
    EXPECT_EQ(table.RecordCount(), 2);
    // The second command opened a new connection but reached the server once, so the replacement
    // is not visible to the caller as a failure or a repeat.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.connectionCount(), 2);
}

// The counterpart to the idle case: once the server has read a command, it may have carried it
// out, and sending it again could do the work twice. The loss is therefore reported, and the
// caller decides.
TEST_P(ConnectionKeptAlive, ACommandIsNotSentAgainWhenTheConnectionClosesAfterIt)
{
    ASSERT_TRUE(Send(QStringLiteral("SHOW")));
    // The server reads the command on the kept connection, then closes it without a reply.
    EXPECT_FALSE(Send(QStringLiteral("CLOSE")));
    int closes = 0;
    // Counts the requests whose whole body is the line CLOSE. A silent repeat would make this 2.
    for (const RecordedRequest &request : server.requests())
        closes += request.bodyLines() == QStringList{QStringLiteral("CLOSE")} ? 1 : 0;
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().startsWith(QStringLiteral("Unable to connect to server.")))
        << messages.lastMessage().toStdString();
    messages.clear();
    EXPECT_TRUE(Send(QStringLiteral("SHOW"))) << messages.lastMessage().toStdString();
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_P(ConnectionKeptAlive, AnotherPortGetsItsOwnConnection)
{
    TestServerOptions options;
    options.tls = GetParam();
    TestServer other;
    ASSERT_TRUE(other.start(options)) << other.errorString().toStdString();
    ASSERT_TRUE(other.loadFixtures(Fixtures));
    if (GetParam())
        TestSupport::AcceptServerKey(other);
    ASSERT_TRUE(Send(QStringLiteral("SHOW")));
    connection.SetPort(other.port());
    ASSERT_TRUE(Send(QStringLiteral("SHOW"))) << messages.lastMessage().toStdString();
    ASSERT_TRUE(Send(QStringLiteral("SHOW")));
    connection.SetPort(server.port());
    ASSERT_TRUE(Send(QStringLiteral("SHOW"))) << messages.lastMessage().toStdString();
    // The other server gets two commands over one connection. The first server also gets two, but
    // over two connections: going back to its port opens a new one, so a change of port gives up
    // the connection kept so far.
    EXPECT_EQ(other.requestCount(), 2);
    EXPECT_EQ(other.connectionCount(), 1);
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.connectionCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ConnectionKeptAlive, ::testing::Bool(), [](const auto &info) {
    return info.param ? std::string("Https") : std::string("Http");
});

TEST(ConnectionIpv6, ARealRequestToTheIpv6Loopback)
{
    TestServer server;
    // The plain true asks for the IPv6 loopback. Machines without one skip the test instead of
    // failing it.
    if (!server.start(true))
        GTEST_SKIP() << "no IPv6 loopback here: " << server.errorString().toStdString();
    ASSERT_TRUE(server.loadFixtures(Fixtures));
    TConnection connection;
    connection.SetHost(QStringLiteral("::1"));
    connection.SetPort(server.port());
    EXPECT_EQ(connection.Url(), QStringLiteral("http://[::1]:%1/rpc").arg(server.port()));
    MessageRecorder messages;
    QStringList input{QStringLiteral("SHOW")}, output, statistic;
    TCommandTable table;
    EXPECT_TRUE(connection.Send(input, output, statistic, table, false, true))
        << messages.lastMessage().toStdString();
    EXPECT_EQ(server.requestCount(), 1);
}

class ConnectionTls : public ::testing::TestWithParam<TlsProtocol>
{
};

TEST_P(ConnectionTls, AServerWithAKeptKeyAnswersOverEachVersion)
{
    TestServerOptions options;
    options.tls = true;
    // Equal lower and upper limits leave the handshake one version to agree on, so each parameter
    // really tests its own version. The recorded tlsVersion confirms it below.
    options.tlsMin = GetParam();
    options.tlsMax = GetParam();
    TestServer server;
    ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
    ASSERT_TRUE(server.loadFixtures(Fixtures));
    TestSupport::AcceptServerKey(server);
    TConnection connection;
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    connection.SetTls(true);
    MessageRecorder messages;
    QStringList input{QStringLiteral("SHOW")}, output, statistic;
    TCommandTable table;
    EXPECT_TRUE(connection.Send(input, output, statistic, table, false, true))
        << messages.lastMessage().toStdString();
    EXPECT_EQ(table.RecordCount(), 2);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().tlsVersion, GetParam() == TlsProtocol::Tls12
                                                   ? QStringLiteral("TLSv1.2")
                                                   : QStringLiteral("TLSv1.3"));
    QFile::remove(SettingsFileName);
}

TEST_P(ConnectionTls, TheServersKeyIsReadAndAskedAboutOverEachVersion)
{
    TestServerOptions options;
    options.tls = true;
    options.tlsMin = GetParam();
    options.tlsMax = GetParam();
    TestServer server;
    ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
    ASSERT_TRUE(server.loadFixtures(Fixtures));
    // Runs before SettingsFileName is used. Removing the file then makes sure that no key is on
    // record, since a known key would suppress the question this test waits for.
    InitFolders();
    QFile::remove(SettingsFileName);
    TConnection connection;
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    connection.SetTls(true);
    // Answers the question with Yes, which lets the command go on.
    MessageRecorder messages(QMessageBox::Yes);
    QStringList input{QStringLiteral("SHOW")}, output, statistic;
    TCommandTable table;
    EXPECT_TRUE(connection.Send(input, output, statistic, table, false, true))
        << messages.lastMessage().toStdString();
    ASSERT_EQ(messages.questions().size(), 1);
    // The question must show the fingerprint of the server's own key, as upper-case hex bytes
    // separated by colons, so that a user can compare it with the real one.
    EXPECT_TRUE(messages.questions().first().contains(
        QString::fromLatin1(server.publicKeySha256().toHex(':').toUpper())));
    // Reading the key and asking about it cost no extra request: the command arrives once, after
    // the answer.
    EXPECT_EQ(server.requestCount(), 1);
    QFile::remove(SettingsFileName);
}

INSTANTIATE_TEST_SUITE_P(Versions, ConnectionTls,
                         ::testing::Values(TlsProtocol::Tls12, TlsProtocol::Tls13),
                         [](const auto &info) {
                             return info.param == TlsProtocol::Tls12 ? std::string("Tls12")
                                                                     : std::string("Tls13");
                         });

} // namespace
