#include "Command.h"
#include "Connection.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

#include <QObject>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;

namespace {

const QByteArray LogonId = "7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70";

// The main window as the bus sees it: it notes every kind it receives.
class KindLog : public QObject, public IMessengerReceiver
{
public:
    void SetMessenger(const TMessenger &messenger) override { kinds.append(messenger.Kind()); }
    QList<TMessengerKind> kinds;
};

class OneWindowWorkbench : public IMessengerWorkbench
{
public:
    explicit OneWindowWorkbench(QObject *window)
        : FWindow(window)
    {
    }
    QObject *MessengerMainWindow() const override { return FWindow; }
    QObjectList MessengerSidePanels() const override { return {}; }
    QObjectList MessengerVisibleFrames() const override { return {}; }

private:
    QObject *FWindow;
};

const QString Fixtures = QStringLiteral(R"(
rule CONNECT
  match USER=Sys
  output OK
  field Uid String
  field Domain String
  field Worksheet String
  field Sys Boolean
  field Admin Integer
  field Designer String
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70 | Sales | Overview | True | 0 | yes

rule CONNECT
  match USER=Partial
  output OK
  field Uid String
  field Sys Boolean
  field Designer Boolean
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70 | True | True

rule CONNECT
  match USER=Slow
  delay 1500
  output OK
  field Uid String
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70

rule CONNECT
  output Error: Wrong password.

rule DISCONNECT
  output OK

rule ALIVE
  match Uid=7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70
  output OK

rule ALIVE
  output Error: Not connected.
)");

class LogonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.loadFixtures(Fixtures))
            << server.fixtureErrors().join(u'\n').toStdString();
        connection.SetHost(server.host());
        connection.SetPort(server.port());
        connection.SetPassword(QStringLiteral("secret"));
        connection.SetWorksheet(QString());
        GlobalConnection = &connection;
        SetMessengerWorkbench(&workbench);
    }
    void TearDown() override
    {
        SetMessengerWorkbench(nullptr);
        GlobalConnection = nullptr;
    }

    QList<QByteArray> Bodies() const { return TestSupport::RequestBodies(server); }

    TestServer server;
    TConnection connection;
    KindLog window;
    OneWindowWorkbench workbench{&window};
    MessageRecorder messages;
};

TEST_F(LogonTest, SendsTheFourLinesAndTakesTheReply)
{
    ASSERT_TRUE(Logon(true));
    EXPECT_EQ(Bodies(),
              QList<QByteArray>{"CONNECT\r\nUSER=Sys\r\nPASSWORD=secret\r\nDATABASE=Demo\r\n"});
    EXPECT_EQ(connection.Uid().toUtf8(), LogonId);
    EXPECT_EQ(connection.Domain(), QStringLiteral("Sales"));
    EXPECT_EQ(connection.Worksheet(), QStringLiteral("Overview"));
    EXPECT_TRUE(connection.Sys());
    EXPECT_FALSE(connection.Admin());
    EXPECT_TRUE(connection.Designer());
    EXPECT_EQ(window.kinds, QList<TMessengerKind>{mkDatabaseLogon});
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LogonTest, WithoutBroadcastNothingIsAnnounced)
{
    ASSERT_TRUE(Logon(false));
    EXPECT_TRUE(window.kinds.isEmpty());
}

TEST_F(LogonTest, ValuesGoOutUnchanged)
{
    connection.SetPassword(QStringLiteral("a=b]c[d"));
    ASSERT_TRUE(Logon(false));
    EXPECT_EQ(server.lastRequest().body,
              QByteArray("CONNECT\r\nUSER=Sys\r\nPASSWORD=a=b]c[d\r\nDATABASE=Demo\r\n"));
}

TEST_F(LogonTest, ALineBreakInAValueIsRefusedAndNothingIsSent)
{
    for (const QString &bad : {QStringLiteral("pass\r\nDATABASE=Other"), QStringLiteral("a\nb")}) {
        connection.SetPassword(bad);
        EXPECT_FALSE(Logon(true));
    }
    connection.SetPassword(QString());
    connection.SetDatabase(QStringLiteral("Demo\rX"));
    EXPECT_FALSE(Logon(true));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(messages.messages().size(), 3);
    EXPECT_FALSE(connection.Active());
}

TEST_F(LogonTest, AStartWorksheetTypedByTheUserStays)
{
    connection.SetWorksheet(QStringLiteral("Mine"));
    ASSERT_TRUE(Logon(false));
    EXPECT_EQ(connection.Worksheet(), QStringLiteral("Mine"));
}

TEST_F(LogonTest, RightsChangeOnlyWhenAllThreeArePresent)
{
    connection.SetUser(QStringLiteral("Partial"));
    connection.SetAdmin(true);
    ASSERT_TRUE(Logon(false));
    EXPECT_FALSE(connection.Sys());
    EXPECT_TRUE(connection.Admin());
    EXPECT_FALSE(connection.Designer());
}

TEST_F(LogonTest, ARefusedLogonChangesNothingAndShowsTheOutput)
{
    connection.SetUser(QStringLiteral("Other"));
    connection.SetDomain(QStringLiteral("Old"));
    EXPECT_FALSE(Logon(true));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Wrong password.")});
    EXPECT_EQ(connection.Domain(), QStringLiteral("Old"));
    EXPECT_FALSE(connection.Active());
    EXPECT_TRUE(window.kinds.isEmpty());
    EXPECT_EQ(connection.Timeout(), 300);
}

TEST_F(LogonTest, TheLogonHasFifteenSecondsAndTheUserTimeoutComesBack)
{
    connection.SetUser(QStringLiteral("Slow"));
    connection.SetTimeout(1);
    ASSERT_TRUE(Logon(false)) << messages.lastMessage().toStdString();
    EXPECT_EQ(connection.Timeout(), 1);
    connection.SetUser(QStringLiteral("Other"));
    EXPECT_FALSE(Logon(false));
    EXPECT_EQ(connection.Timeout(), 1);
}

TEST_F(LogonTest, SettingsAreTakenOnlyWhenTheServerAccepts)
{
    const QString database = connection.Database();
    TConnectionSettings settings = connection.Settings();
    settings.User = QStringLiteral("Other"); // refused
    settings.Database = QStringLiteral("Elsewhere");
    settings.Timeout = 7;
    EXPECT_FALSE(Logon(settings, false));
    EXPECT_EQ(connection.User(), QStringLiteral("Sys"));
    EXPECT_EQ(connection.Database(), database);
    EXPECT_EQ(connection.Timeout(), 300);
    EXPECT_FALSE(connection.Active());

    // The server answers after 1.5 s: the logon has its own time-out, not the settings' second.
    settings.User = QStringLiteral("Slow");
    settings.Timeout = 1;
    ASSERT_TRUE(Logon(settings, false)) << messages.lastMessage().toStdString();
    EXPECT_EQ(Bodies().last(), QByteArray("CONNECT\r\nUSER=Slow\r\nPASSWORD=secret\r\n"
                                          "DATABASE=Elsewhere\r\n"));
    EXPECT_EQ(connection.User(), QStringLiteral("Slow"));
    EXPECT_EQ(connection.Database(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(connection.Timeout(), 1);
    EXPECT_EQ(connection.Uid().toUtf8(), LogonId);
}

TEST_F(LogonTest, ALogonWhileLoggedOnDisconnectsFirst)
{
    ASSERT_TRUE(Logon(true));
    ASSERT_TRUE(Logon(true));
    const QList<QByteArray> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies.at(1), "DISCONNECT\r\nUid=" + LogonId + "\r\n");
    EXPECT_TRUE(bodies.at(2).startsWith("CONNECT\r\n"));
    EXPECT_EQ(window.kinds,
              (QList<TMessengerKind>{mkDatabaseLogon, mkDatabaseLogoff, mkDatabaseLogon}));
}

TEST_F(LogonTest, DisconnectWhileLoggedOffSendsAndAnnouncesNothing)
{
    Disconnect(true);
    Logoff();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(window.kinds.isEmpty());
}

TEST_F(LogonTest, AFailedDisconnectStillEndsTheLogonSilently)
{
    ASSERT_TRUE(Logon(false));
    server.stop();
    Disconnect(false);
    EXPECT_FALSE(connection.Active());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(window.kinds.isEmpty());
}

TEST_F(LogonTest, CheckAlive)
{
    EXPECT_FALSE(CheckAlive());
    EXPECT_EQ(server.requestCount(), 0);
    ASSERT_TRUE(Logon(false));
    EXPECT_TRUE(CheckAlive());
    EXPECT_EQ(server.lastRequest().body, "ALIVE\r\nUid=" + LogonId + "\r\n");
    EXPECT_TRUE(connection.Active());

    connection.SetUid(QStringLiteral("LOST"));
    EXPECT_FALSE(CheckAlive());
    EXPECT_FALSE(connection.Active());
    EXPECT_EQ(window.kinds, QList<TMessengerKind>{mkDatabaseLogoff});
    EXPECT_TRUE(messages.messages().isEmpty());
}

// How the server meets "ALIVE", and whether the logon outlives it: only a refusal, or a server
// that cannot be reached, ends it. An answer that does not come back whole says nothing about
// the logon.
struct AliveCase
{
    const char *name;
    const char *answer; // the fixture lines answering "ALIVE"; null: the server is stopped
    qint64 replyLimit;  // 0: the channel's own limit
    bool stays;
};

TEST_F(LogonTest, OnlyARefusedOrUnreachableAliveEndsTheLogon)
{
    const qint64 ownLimit = connection.Stream().Limit();
    const AliveCase cases[] = {
        {"accepted", "output OK", 0, true},
        {"refused", "output Error: Not connected.", 0, false},
        {"past the time-out", "delay 3000\noutput OK", 0, true},
        {"past the reply limit", "output OK", 8, true},
        {"broken", "output OK\nno-end\ncut 6", 0, true},
        {"connection closed after the request", "close", 0, true},
        {"server gone", nullptr, 0, false},
    };
    for (const AliveCase &row : cases) {
        SCOPED_TRACE(row.name);
        if (!server.isRunning()) {
            TestServerOptions options;
            options.port = server.port();
            ASSERT_TRUE(server.start(options));
        }
        server.clearRules();
        ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule CONNECT\noutput OK\nfield Uid String\n"
                                                       "record ") +
                                        QString::fromLatin1(LogonId) +
                                        QStringLiteral("\nrule ALIVE\n") +
                                        QString::fromLatin1(row.answer ? row.answer : "")));
        connection.SetTimeout(1);
        ASSERT_TRUE(Logon(false));
        connection.Stream().SetLimit(row.replyLimit > 0 ? row.replyLimit : ownLimit);
        if (!row.answer)
            server.stop();
        window.kinds.clear();
        server.clearRequests();

        EXPECT_EQ(CheckAlive(), row.stays);
        EXPECT_EQ(connection.Active(), row.stays);
        EXPECT_EQ(window.kinds.isEmpty(), row.stays);
        if (row.answer)
            EXPECT_EQ(Bodies(), QList<QByteArray>{"ALIVE\r\nUid=" + LogonId + "\r\n"});
        // "ALIVE" never speaks to the user.
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.lastMessage().toStdString();
        connection.Stream().SetLimit(ownLimit);
    }
}

// Within one action, a server that could not be reached makes the action's later requests give
// up; the alive check still asks it, and when it answers the logon stands.
TEST_F(LogonTest, TheAliveCheckAsksAServerTheActionHadLost)
{
    ASSERT_TRUE(Logon(false));
    const quint16 port = server.port();
    const TUserAction action;
    server.stop();
    TCommand lost(true);
    EXPECT_FALSE(lost.Run(QStringLiteral("SHOW FILES"), true));
    EXPECT_EQ(messages.messages().size(), 1);

    TestServerOptions options;
    options.port = port;
    ASSERT_TRUE(server.start(options));
    server.clearRequests();
    EXPECT_TRUE(CheckAlive());
    EXPECT_EQ(Bodies(), QList<QByteArray>{"ALIVE\r\nUid=" + LogonId + "\r\n"});
    EXPECT_TRUE(connection.Active());
    EXPECT_TRUE(window.kinds.isEmpty());
    EXPECT_EQ(messages.messages().size(), 1);
}

// Within one action, a request that went unanswered makes the action's later requests to that
// server give up; the alive check still asks the server. When it answers, the action's later
// requests go out again; when it is silent too, they stay given up, without a second message.
TEST_F(LogonTest, TheAliveCheckAsksAServerThatLeftARequestUnanswered)
{
    for (const bool aliveAnswers : {true, false}) {
        SCOPED_TRACE(aliveAnswers);
        server.clearRules();
        ASSERT_TRUE(server.loadFixtures(
            QStringLiteral("rule CONNECT\noutput OK\nfield Uid String\nrecord ") +
            QString::fromLatin1(LogonId) +
            QStringLiteral("\nrule SHOW FILES\ndelay 3000\noutput OK\n"
                           "rule SHOW TABLES\noutput OK\nrule ALIVE\n") +
            (aliveAnswers ? QStringLiteral("output OK")
                          : QStringLiteral("delay 3000\noutput OK"))));
        connection.SetTimeout(1);
        ASSERT_TRUE(Logon(false));
        messages.clear();
        const TUserAction action;
        TCommand held(true);
        EXPECT_FALSE(held.Run(QStringLiteral("SHOW FILES"), true));
        EXPECT_EQ(messages.messages().size(), 1);

        server.clearRequests();
        EXPECT_TRUE(CheckAlive());
        EXPECT_TRUE(connection.Active());
        TCommand next(true);
        EXPECT_EQ(next.Run(QStringLiteral("SHOW TABLES"), true), aliveAnswers);
        const QList<QByteArray> expected =
            aliveAnswers ? QList<QByteArray>{"ALIVE\r\nUid=" + LogonId + "\r\n",
                                             "SHOW TABLES\r\nUid=" + LogonId + "\r\n"}
                         : QList<QByteArray>{"ALIVE\r\nUid=" + LogonId + "\r\n"};
        EXPECT_EQ(Bodies(), expected);
        EXPECT_EQ(messages.messages().size(), 1);
    }
}

struct CaptionCase
{
    const char *host;
    int port;
    bool isLong;
    const char *expected;
};

class ConnectionCaptionTest : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(ConnectionCaptionTest, ShortAndLongForms)
{
    EXPECT_EQ(ConnectionCaption(QStringLiteral("Sys"), QStringLiteral("Demo"),
                                QString::fromUtf8(GetParam().host), GetParam().port,
                                GetParam().isLong),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionCaptionTest,
    ::testing::Values(CaptionCase{"::1", 8700, false, "Sys@Demo, [::1]:8700"},
                      CaptionCase{"::1", 8700, true, "User: Sys, Database: Demo, Host: [::1]:8700"},
                      CaptionCase{"127.0.0.1", 8700, false, "Sys@Demo, 127.0.0.1:8700"},
                      CaptionCase{"srv", 443, true, "User: Sys, Database: Demo, Host: srv:443"}));

TEST(ConnectionCaptionGerman, LongFormIsTranslated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    GlobalLanguage = &language;
    const QString caption = ConnectionCaption(QStringLiteral("Sys"), QStringLiteral("Demo"),
                                              QStringLiteral("::1"), 8700, true);
    const QString expected = Ln(QStringLiteral("User")) + QStringLiteral(": Sys, ") +
                             Ln(QStringLiteral("Database")) + QStringLiteral(": Demo, ") +
                             Ln(QStringLiteral("Host")) + QStringLiteral(": [::1]:8700");
    GlobalLanguage = nullptr;
    EXPECT_EQ(caption, expected);
    EXPECT_FALSE(caption.startsWith(QStringLiteral("User:")));
}

} // namespace
