#include "Connection.h"
#include "IntFrame.h"
#include "IntTable.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A worksheet of four record tables, each asking the server for its own data.
QString FourTables()
{
    QString text = u"object Frame_1: TIntFrame\n"_s;
    for (int index = 1; index <= 4; ++index) {
        text += u"  object Table"_s + QString::number(index) + u": TIntTable\n"_s +
                u"    Table = 'Sales'\n"_s + u"    object Column"_s + QString::number(index) +
                u": TIntTableColumn\n"_s + u"      Field = 'Region'\n"_s + u"    end\n"_s +
                u"  end\n"_s;
    }
    return text + u"end\n"_s;
}

const QString Answer = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  record North
)"_s;

class OneMessagePerActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        InitFolders();
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(1000, 700);
        GlobalConnection = &Connection;
    }
    void TearDown() override { GlobalConnection = nullptr; }

    void StartServer(const TestServerOptions &options = {})
    {
        ASSERT_TRUE(Server.start(options)) << Server.errorString().toStdString();
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetTls(options.tls);
        Connection.SetDatabase(u"Demo"_s);
        ASSERT_TRUE(TextToComponent(&Frame, FourTables()));
    }

    TIntTable *Table(int index)
    {
        return qobject_cast<TIntTable *>(
            FindOwnedComponent(&Frame, u"Table"_s + QString::number(index)));
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
};

// With the server gone, one Refresh of the worksheet tells the user once, and its other objects
// make no second attempt; the next Refresh is a new action and may tell it again.
TEST_F(OneMessagePerActionTest, AServerThatIsGoneIsReportedOncePerRefresh)
{
    StartServer();
    ASSERT_TRUE(Server.loadFixtures(Answer));
    Frame.Refresh();
    ASSERT_TRUE(Table(4)->Active());
    Server.stop();

    TestSupport::MessageRecorder messages;
    Frame.Refresh();
    ASSERT_EQ(messages.messages().size(), 1)
        << messages.messages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(messages.lastMessage().startsWith(u"Unable to connect to server."_s));
    for (int index = 1; index <= 4; ++index)
        EXPECT_FALSE(Table(index)->Active()) << index;

    Frame.Refresh();
    EXPECT_EQ(messages.messages().size(), 2);
}

// An error that the server answers to every object of the action is shown once, though every
// object asked.
TEST_F(OneMessagePerActionTest, TheSameServerErrorForEveryObjectIsShownOnce)
{
    StartServer();
    ASSERT_TRUE(Server.loadFixtures(uR"(
rule CONSOLIDATE RECORDS
  output "Error: Table 'Sales' is locked."
)"_s));
    TestSupport::MessageRecorder messages;
    Frame.Refresh();
    EXPECT_EQ(messages.messages(), QStringList{u"Error: Table 'Sales' is locked."_s});
    EXPECT_EQ(Server.requestCount(), 4);
}

// A server whose key is not the one kept is refused once for the whole Refresh, and no
// request reaches it.
TEST_F(OneMessagePerActionTest, AChangedServerKeyIsReportedOncePerRefresh)
{
    TestServerOptions options;
    options.tls = true;
    StartServer(options);
    ASSERT_TRUE(Server.loadFixtures(Answer));
    TestSupport::AcceptServerKey(Server, QByteArray(32, 'k'));

    TestSupport::MessageRecorder messages;
    Frame.Refresh();
    EXPECT_EQ(messages.messages().size(), 1)
        << messages.messages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(Server.requestCount(), 0);
}

} // namespace
