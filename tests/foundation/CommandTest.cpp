/*
 * Checks how TCommand turns input lines into a request, when it refuses to send one, and what it
 * makes of the reply. The first tests call AddClientTime and Success on plain data without a
 * connection. The CommandRun fixture then starts a TestServer with two rules, connects a
 * TConnection to it and publishes that through GlobalConnection, which the commands use. Its tests
 * compare the body that reached the server with the lines given, and read shown messages from a
 * MessageRecorder.
 */
#include "Command.h"
#include "Connection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;
using namespace Qt::StringLiterals;

namespace {

struct ClientTimeCase
{
    const char *name;
    QStringList statistic;
    QStringList expected;
};

class CommandClientTime : public ::testing::TestWithParam<ClientTimeCase>
{
};

TEST_P(CommandClientTime, GoesRightAfterTheServerTimeOrLast)
{
    QStringList statistic = GetParam().statistic;
    // Edits the list in place, so the test works on a copy of its parameter.
    TCommand::AddClientTime(statistic, 17);
    EXPECT_EQ(statistic, GetParam().expected);
}

// Has to carry the same 17 that the test passes to AddClientTime.
const QString Client = QStringLiteral("Client Milliseconds=17");

// The server line is found by its whole name without regard to case: "server milliseconds"
// matches, "Server Milliseconds Total" does not. The client line goes directly behind it, ahead of
// Z=2, and is appended where there is no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandClientTime,
    ::testing::Values(
        ClientTimeCase{
            "AfterServerTimeAtTheEnd",
            {QStringLiteral("Records=12"), QStringLiteral("Server Milliseconds=40")},
            {QStringLiteral("Records=12"), QStringLiteral("Server Milliseconds=40"), Client}},
        ClientTimeCase{"AfterServerTimeInTheMiddle",
                       {QStringLiteral("A=1"), QStringLiteral("server milliseconds=40"),
                        QStringLiteral("Z=2")},
                       {QStringLiteral("A=1"), QStringLiteral("server milliseconds=40"), Client,
                        QStringLiteral("Z=2")}},
        ClientTimeCase{"AppendedWithoutServerTime",
                       {QStringLiteral("Records=12")},
                       {QStringLiteral("Records=12"), Client}},
        ClientTimeCase{"AppendedToNothing", {}, {Client}},
        ClientTimeCase{"NameMustMatchWhole",
                       {QStringLiteral("Server Milliseconds Total=3")},
                       {QStringLiteral("Server Milliseconds Total=3"), Client}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandSuccess, EmptyOutputGetsItsLineOnce)
{
    TCommand command;
    EXPECT_FALSE(command.Success());
    EXPECT_EQ(command.Output(), QStringList{QStringLiteral("Output is empty.")});
    // Success writes a line into an empty output, so it is no pure query. The second call finds
    // that line and must neither add another nor take it for success.
    EXPECT_FALSE(command.Success());
    EXPECT_EQ(command.Output(), QStringList{QStringLiteral("Output is empty.")});
}

TEST(CommandSuccess, OnlyAnExactOkSucceeds)
{
    TCommand command;
    // The first line decides; further lines do not matter, but its case does.
    command.Output() = QStringList{QStringLiteral("OK"), QStringLiteral("more")};
    EXPECT_TRUE(command.Success());
    command.Output() = QStringList{QStringLiteral("ok")};
    EXPECT_FALSE(command.Success());
}

class CommandRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // SHOW replies with one record and ALIVE with statistics. A command such as UNKNOWN has no
        // rule, which the test for a failed run relies on.
        ASSERT_TRUE(server.loadFixtures(QStringLiteral(R"(
rule ALIVE
  output OK
  statistic Records=12
  statistic Server Milliseconds=40

rule SHOW
  output OK
  field Name String
  record Alpha
)")));
        TestSupport::ConnectTo(connection, server);
        GlobalConnection = &connection;
    }
    // The global points at a member of this fixture, so it must be reset before that member is
    // destroyed.
    void TearDown() override { GlobalConnection = nullptr; }

    // Members are destroyed in reverse order, so the connection goes before the server it talks
    // to.
    TestServer server;
    TConnection connection;
    MessageRecorder messages;
};

TEST_F(CommandRun, AddsTheClientTimeAfterTheServerTime)
{
    TCommand command;
    command.Input() = QStringList{QStringLiteral("ALIVE")};
    ASSERT_TRUE(command.Run());
    // Two lines come from the rule, the third is the client time.
    ASSERT_EQ(command.Statistic().size(), 3);
    EXPECT_EQ(command.Statistic().at(1), QStringLiteral("Server Milliseconds=40"));
    EXPECT_TRUE(command.Statistic().at(2).startsWith(QStringLiteral("Client Milliseconds=")));
    // The Uid line is added to what is sent and not to the command's own input, as the last check
    // shows.
    EXPECT_EQ(server.lastRequest().body, QByteArray("ALIVE\r\nUid=U1\r\n"));
    EXPECT_EQ(command.Input(), QStringList{QStringLiteral("ALIVE")});
}

TEST_F(CommandRun, RunWithATextReplacesTheEarlierInput)
{
    TCommand command;
    command.Input() = QStringList{QStringLiteral("OLD"), QStringLiteral("KEY=[1]")};
    // The earlier KEY line must not travel with the new request.
    ASSERT_TRUE(command.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\nUid=U1\r\n"));
    EXPECT_EQ(command.Table().RecordCount(), 1);
}

TEST_F(CommandRun, RunWithLinesTakesThemAsTheyAre)
{
    TCommand command;
    ASSERT_TRUE(command.Run(QStringList{QStringLiteral("SHOW"), QStringLiteral("A=[1]")}, true));
    EXPECT_EQ(command.Input(), (QStringList{QStringLiteral("SHOW"), QStringLiteral("A=[1]")}));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\nA=[1]\r\nUid=U1\r\n"));
}

// A line holding any line separator would reach the server as two lines, the second read as a
// keyword line of its own: the whole request stays unsent, whichever way the lines were given.
TEST_F(CommandRun, ALineWithALineSeparatorIsNeverSent)
{
    const QString separators[] = {u"\r\n"_s, u"\r"_s,     u"\n"_s,     u"\v"_s,
                                  u"\f"_s,   u"\u0085"_s, u"\u2028"_s, u"\u2029"_s};
    for (const QString &separator : separators) {
        // The separators are invisible in test output, so a failure names them by their UTF-8
        // bytes in hex.
        SCOPED_TRACE(separator.toUtf8().toHex().toStdString());
        const QStringList input{u"SHOW"_s,
                                u"FILTER=[Revenue"_s + separator + u"SUBTABLE=[Budget]]"_s};
        TCommand listed;
        EXPECT_FALSE(listed.Run(input, true));
        TCommand filled;
        filled.Input() = input;
        // A run without a message still leaves the reason in Output, and the input is kept as
        // given.
        EXPECT_FALSE(filled.Run(false));
        EXPECT_EQ(filled.Output(),
                  QStringList{u"The request was not sent: its line FILTER holds a line break."_s});
        EXPECT_EQ(filled.Input(), input);
        TCommand single;
        // The message calls this line SHOW, so the name ends at the separator and not at the later
        // "=".
        EXPECT_FALSE(single.Run(u"SHOW"_s + separator + u"X=1"_s, true));
    }
    EXPECT_EQ(server.requestCount(), 0);
    // Shown for each refused run with a message, never for the silent one.
    EXPECT_EQ(messages.messages().size(), 16);
    EXPECT_EQ(messages.messages().first(),
              u"The request was not sent: its line FILTER holds a line break."_s);
    EXPECT_EQ(messages.messages().at(1),
              u"The request was not sent: its line SHOW holds a line break."_s);
}

TEST_F(CommandRun, ATabStaysOnItsLine)
{
    TCommand command;
    ASSERT_TRUE(command.Run(QStringList{u"SHOW"_s, u"TEXT=a\tb"_s}, true));
    // A tab is passed through unchanged, since it does not end a line.
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\nTEXT=a\tb\r\nUid=U1\r\n"));
}

TEST_F(CommandRun, AFailedRunAddsNoClientTime)
{
    TCommand command;
    // The false argument keeps the failure out of the recorder, and no statistic line may appear
    // for a run that failed.
    EXPECT_FALSE(command.Run(QStringLiteral("UNKNOWN"), false));
    EXPECT_TRUE(command.Statistic().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(CommandRun, WithoutLogonIdTheRequestIsRefused)
{
    // An empty Uid stands for not being logged on.
    connection.SetUid(QString());
    TCommand command;
    EXPECT_FALSE(command.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Not connected.")});
    // Built with false, a command may run without a logon id, and its request then has no Uid
    // line.
    TCommand logon(false);
    EXPECT_TRUE(logon.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\n"));
}

} // namespace
