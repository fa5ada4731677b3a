#include "UtilStartup.h"
#include "Connection.h"
#include "Language.h"
#include "LargePageProbe.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Points the per-user data location at a folder of the test's own.
class UtilStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }
    void TearDown() override
    {
        FreeGlobals();
        qputenv("XDG_DATA_HOME", saved);
    }

    QString AppPath() const
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("KorvelApp"));
    }

    QTemporaryDir dataHome;
    QByteArray saved;
};

TEST_F(UtilStartupTest, CreatesTheFoldersAndTheGlobals)
{
    DesignerClipboard = QStringList{QStringLiteral("old")};
    CreateGlobals();
    EXPECT_TRUE(QFileInfo(AppPath()).isDir());
    EXPECT_TRUE(QFileInfo(QDir(AppPath()).filePath(QStringLiteral("Settings"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(AppPath()).filePath(QStringLiteral("Worksheets"))).isDir());
    EXPECT_EQ(SettingsFileName, QDir(AppPath()).filePath(QStringLiteral("Settings.ini")));
    ASSERT_NE(GlobalConnection, nullptr);
    ASSERT_NE(GlobalLanguage, nullptr);
    EXPECT_EQ(GlobalLanguage->Id(), QStringLiteral("EN"));
    EXPECT_EQ(GlobalConnection->Host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(DesktopMode);
    EXPECT_EQ(DesignMode, DesktopMode);
    EXPECT_FALSE(DebugMode);
    EXPECT_TRUE(DesignerClipboard.isEmpty());
    EXPECT_EQ(AppFormatSettings.DecimalSeparator, u'.');
    FreeGlobals();
    EXPECT_EQ(GlobalConnection, nullptr);
    EXPECT_EQ(GlobalLanguage, nullptr);
}

TEST_F(UtilStartupTest, ASecondStartReadsTheSavedConnection)
{
    CreateGlobals();
    GlobalConnection->SetUser(QStringLiteral("Anna"));
    GlobalConnection->SaveRegistry();
    GlobalConnection->AddRecent();
    FreeGlobals();

    CreateGlobals();
    EXPECT_EQ(GlobalConnection->User(), QStringLiteral("Anna"));
    EXPECT_EQ(GlobalConnection->Recent().size(), 1);
}

TEST_F(UtilStartupTest, ShutDownSendsDisconnectWhenLoggedOn)
{
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule DISCONNECT\n  output OK\n")));
    CreateGlobals();
    GlobalConnection->SetHost(server.host());
    GlobalConnection->SetPort(server.port());
    FreeGlobals();
    EXPECT_EQ(server.requestCount(), 0);

    CreateGlobals();
    GlobalConnection->SetHost(server.host());
    GlobalConnection->SetPort(server.port());
    GlobalConnection->SetUid(QStringLiteral("U7"));
    FreeGlobals();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().body, QByteArray("DISCONNECT\r\nUid=U7\r\n"));
}

// Start-up's large pages end once the window has painted for the first time, not before.
TEST(StartRoomTest, GoesBackToSmallPagesAfterTheFirstPaint)
{
    if (!SystemHasLargePages())
        GTEST_SKIP() << "this system has no large pages";
    const TFreshMemory memory;
    ASSERT_TRUE(memory.IsValid());
    const TMemorySpan room = TakeLargePages(memory.LargePage(), 4 * MiB);
    ASSERT_NE(room.Begin, nullptr);
    QWidget window;
    window.resize(200, 100);
    EndLargePagesAfterFirstPaint(window, room);
    QCoreApplication::processEvents();
    EXPECT_NE(MappingFlags(room.Begin).find(" hg"), std::string::npos);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor(
        [&room] { return MappingFlags(room.Begin).find(" nh") != std::string::npos; }, 5000));
    EXPECT_EQ(MappingFlags(room.Begin).find(" hg"), std::string::npos);
    EXPECT_TRUE(window.findChildren<QObject *>().isEmpty()) << "the watch is gone";
}

} // namespace
