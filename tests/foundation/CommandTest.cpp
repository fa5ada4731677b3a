#include "Command.h"
#include "Connection.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;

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
    TCommand::AddClientTime(statistic, 17);
    EXPECT_EQ(statistic, GetParam().expected);
}

const QString Client = QStringLiteral("Client Milliseconds=17");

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
    EXPECT_FALSE(command.Success());
    EXPECT_EQ(command.Output(), QStringList{QStringLiteral("Output is empty.")});
}

TEST(CommandSuccess, OnlyAnExactOkSucceeds)
{
    TCommand command;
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
    void TearDown() override { GlobalConnection = nullptr; }

    TestServer server;
    TConnection connection;
    MessageRecorder messages;
};

TEST_F(CommandRun, AddsTheClientTimeAfterTheServerTime)
{
    TCommand command;
    command.Input() = QStringList{QStringLiteral("ALIVE")};
    ASSERT_TRUE(command.Run());
    ASSERT_EQ(command.Statistic().size(), 3);
    EXPECT_EQ(command.Statistic().at(1), QStringLiteral("Server Milliseconds=40"));
    EXPECT_TRUE(command.Statistic().at(2).startsWith(QStringLiteral("Client Milliseconds=")));
    EXPECT_EQ(server.lastRequest().body, QByteArray("ALIVE\r\nUid=U1\r\n"));
    EXPECT_EQ(command.Input(), QStringList{QStringLiteral("ALIVE")});
}

TEST_F(CommandRun, RunWithATextReplacesTheEarlierInput)
{
    TCommand command;
    command.Input() = QStringList{QStringLiteral("OLD"), QStringLiteral("KEY=[1]")};
    ASSERT_TRUE(command.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\nUid=U1\r\n"));
    EXPECT_EQ(command.Table().RecordCount(), 1);
}

TEST_F(CommandRun, RunWithLinesTakesTheirText)
{
    TCommand command;
    ASSERT_TRUE(
        command.Run(QStringList{QStringLiteral("SHOW\nA=[1]"), QStringLiteral("B=[2]")}, true));
    EXPECT_EQ(command.Input(), (QStringList{QStringLiteral("SHOW"), QStringLiteral("A=[1]"),
                                            QStringLiteral("B=[2]")}));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\nA=[1]\r\nB=[2]\r\nUid=U1\r\n"));
}

TEST_F(CommandRun, AFailedRunAddsNoClientTime)
{
    TCommand command;
    EXPECT_FALSE(command.Run(QStringLiteral("UNKNOWN"), false));
    EXPECT_TRUE(command.Statistic().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(CommandRun, WithoutLogonIdTheRequestIsRefused)
{
    connection.SetUid(QString());
    TCommand command;
    EXPECT_FALSE(command.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Error: Not connected.")});
    TCommand logon(false);
    EXPECT_TRUE(logon.Run(QStringLiteral("SHOW"), true));
    EXPECT_EQ(server.lastRequest().body, QByteArray("SHOW\r\n"));
}

} // namespace
