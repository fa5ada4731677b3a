/*
 * Checks what happens at the program's start and end: folders and globals, the saved connection,
 * the disconnect request, large memory pages, the event loop and the port from the command line.
 * Tests built on the fixture run CreateGlobals against a temporary data folder, and FreeGlobals
 * must come before the environment is put back. The others look at the state of the process
 * itself, through environment variables, its system call count and the flags of its memory
 * mappings, and skip where the system does not offer what they measure.
 */
#include "UtilStartup.h"
#include "Connection.h"
#include "Language.h"
#include "LargePageProbe.h"
#include "TestServer.h"
#include "UtilGlobals.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Points the per-user data location at a folder of the test's own.
class UtilStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so CreateGlobals is not
        // reached without the temporary folder.
        ASSERT_TRUE(dataHome.isValid());
        // An unset variable reads as empty here and is put back as empty, which Qt treats like
        // unset when it looks for the data folder.
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }
    void TearDown() override
    {
        // Runs while the variable still points at the temporary folder. Some tests have already
        // called FreeGlobals themselves, so it must also cope with globals that are gone.
        FreeGlobals();
        qputenv("XDG_DATA_HOME", saved);
    }

    // Asks Qt anew on each call, because the answer depends on the XDG_DATA_HOME that SetUp has
    // just changed.
    QString AppPath() const
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("KorvelApp"));
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own folder, and the
    // destructor deletes it.
    QTemporaryDir dataHome;
    QByteArray saved;
};

TEST_F(UtilStartupTest, CreatesTheFoldersAndTheGlobals)
{
    // Left over on purpose: CreateGlobals has to empty the clipboard, as checked below.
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
    // The connection object is dropped before the second start, so the user name and the recent
    // entry have to come back from what was stored.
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
    // No Uid was set in this round, so freeing the globals must not contact the server. The zero
    // below also makes the later count of one belong to the second round alone.
    FreeGlobals();
    EXPECT_EQ(server.requestCount(), 0);

    // Host and port are set again because FreeGlobals dropped the connection that held them and
    // nothing was saved.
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
    // Handling events with the window still hidden must not end the large pages; only a paint may.
    QCoreApplication::processEvents();
    // In the kernel's mapping flags "hg" marks memory advised to use large pages and "nh" memory
    // advised against them. The leading blank makes the match start at a flag.
    EXPECT_NE(MappingFlags(room.Begin).find(" hg"), std::string::npos);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The switch comes some time after the paint, so the test keeps the event loop running for up
    // to five seconds until the flag appears.
    EXPECT_TRUE(QTest::qWaitFor(
        [&room] { return MappingFlags(room.Begin).find(" nh") != std::string::npos; }, 5000));
    EXPECT_EQ(MappingFlags(room.Begin).find(" hg"), std::string::npos);
    // A plain QWidget starts without children, so an empty list shows that nothing attached for
    // the watch remains.
    EXPECT_TRUE(window.findChildren<QObject *>().isEmpty()) << "the watch is gone";
}

// The write system calls the process has made so far; none where the system does not count them.
std::optional<qint64> WriteCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (!line.startsWith("syscw:"))
            continue;
        bool ok = false;
        // Skips the six characters of "syscw:", so "syscw: 42" leaves " 42", which is trimmed and
        // read as 42.
        const qint64 calls = line.mid(6).trimmed().toLongLong(&ok);
        if (ok)
            return calls;
    }
    return std::nullopt;
}

// The program's event loop (the tests' main sets the process up as the program's does) wakes
// once for a burst of posted events, not with a system call per event.
TEST(EventLoopTest, ABurstOfPostedEventsWakesTheLoopOnce)
{
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"));
    const std::optional<qint64> before = WriteCalls();
    if (!before)
        GTEST_SKIP() << "this system does not count system calls";
    QObject receiver;
    // Far above the limit of 10 checked below: one write per event would add at least 300, while a
    // few unrelated writes still pass.
    constexpr int Posted = 300;
    // postEvent takes ownership of the event, so nothing is deleted here.
    for (int i = 0; i < Posted; ++i)
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // Read before the events are delivered, so that the difference covers the posting alone.
    const std::optional<qint64> after = WriteCalls();
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_TRUE(after);
    EXPECT_LT(*after - *before, 10) << Posted << " events posted";
}

// A choice of event loop the user's environment made stands; otherwise the program picks Qt's.
TEST(EventLoopTest, AChoiceInTheEnvironmentStands)
{
    // Kept apart from the value, since qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    const bool wasSet = qEnvironmentVariableIsSet("QT_NO_GLIB");
    const QByteArray saved = qgetenv("QT_NO_GLIB");
    // Being set is what counts, not the value: an empty text and "0" stay as they are, and only
    // the unset variable becomes "1".
    const struct
    {
        std::optional<QByteArray> Before;
        QByteArray After;
    } cases[] = {{std::nullopt, "1"}, {QByteArray(""), ""}, {QByteArray("0"), "0"}};
    for (const auto &c : cases) {
        if (c.Before)
            qputenv("QT_NO_GLIB", *c.Before);
        else
            qunsetenv("QT_NO_GLIB");
        UseQtEventLoop();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_NO_GLIB"));
        // The temporary array from value_or lives until the end of the full statement, so its
        // constData is still valid when it is streamed.
        EXPECT_EQ(qgetenv("QT_NO_GLIB"), c.After) << c.Before.value_or("(not set)").constData();
    }
    if (wasSet)
        qputenv("QT_NO_GLIB", saved);
    else
        qunsetenv("QT_NO_GLIB");
}

} // namespace

namespace {

struct PortCase
{
    QStringList arguments;
    qint32 port;
};

} // namespace

// A start script that chose its own server's port hands it over on the command line.
TEST_F(UtilStartupTest, TheCommandLinesPortIsWhatTheLogonOffers)
{
    // Both spellings are read, "--port 8712" and "--port=9000". Zero means no usable port: no
    // option, no value after it, no number, or one beyond 65535 such as 70000.
    const PortCase cases[] = {
        {{QStringLiteral("korvel")}, 0},
        {{QStringLiteral("korvel"), QStringLiteral("--port"), QStringLiteral("8712")}, 8712},
        {{QStringLiteral("korvel"), QStringLiteral("--port=9000"), QStringLiteral("--phone")},
         9000},
        {{QStringLiteral("korvel"), QStringLiteral("--port")}, 0},
        {{QStringLiteral("korvel"), QStringLiteral("--port=70000")}, 0},
        {{QStringLiteral("korvel"), QStringLiteral("--port=x")}, 0}};
    for (const PortCase &each : cases)
        EXPECT_EQ(CommandLinePort(each.arguments), each.port)
            << each.arguments.join(u' ').toStdString();

    CreateGlobals();
    // Without a port on the command line the setting must keep this value; a 0 from
    // CommandLinePort must not overwrite it.
    const qint32 saved = GlobalConnection->Settings().Port;
    ApplyCommandLinePort({QStringLiteral("korvel")});
    EXPECT_EQ(GlobalConnection->Settings().Port, saved);
    ApplyCommandLinePort(
        {QStringLiteral("korvel"), QStringLiteral("--port"), QStringLiteral("8712")});
    EXPECT_EQ(GlobalConnection->Settings().Port, 8712);
}
