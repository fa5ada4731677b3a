#include "UtilStartup.h"
#include "Connection.h"
#include "Language.h"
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

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mman.h>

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

constexpr size_t MiB = 1024 * 1024;

// A mapping of fresh memory that starts on a whole large page.
class TFreshMemory
{
public:
    TFreshMemory()
    {
        void *mapping =
            mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED)
            FMapping = static_cast<char *>(mapping);
    }
    ~TFreshMemory()
    {
        if (FMapping)
            munmap(FMapping, Bytes);
    }
    TFreshMemory(const TFreshMemory &) = delete;
    TFreshMemory &operator=(const TFreshMemory &) = delete;

    // The first whole large page of the mapping.
    char *LargePage() const
    {
        const auto first = reinterpret_cast<std::uintptr_t>(FMapping);
        return reinterpret_cast<char *>((first + 2 * MiB - 1) & ~std::uintptr_t(2 * MiB - 1));
    }
    bool IsValid() const { return FMapping != nullptr; }

private:
    static constexpr size_t Bytes = 12 * MiB;
    char *FMapping = nullptr;
};

// The flags the system keeps for the mapping that holds the address ("hg": large pages asked).
std::string MappingFlags(const char *address)
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = wanted >= begin && wanted < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

bool SystemHasLargePages()
{
    const TFreshMemory memory;
    return memory.IsValid() && madvise(memory.LargePage(), 2 * MiB, MADV_HUGEPAGE) == 0;
}

struct TLargePageCase
{
    const char *Name;
    size_t Offset; // where the room starts after a whole large page
    size_t Bytes;
    size_t Begin; // the part asked for, from that large page; Begin == End: none
    size_t End;
};

TEST(TakeLargePagesTest, AsksOnlyForTheWholeLargePagesInsideTheRoom)
{
    if (!SystemHasLargePages())
        GTEST_SKIP() << "this system has no large pages";
    const TLargePageCase cases[] = {
        {"aligned room", 0, 4 * MiB, 0, 4 * MiB},
        {"room starts one byte late", 1, 4 * MiB, 2 * MiB, 4 * MiB},
        {"room ends one byte short", 0, 4 * MiB - 1, 0, 2 * MiB},
        {"room across one whole page", 2 * MiB - 1, 2 * MiB + 1, 2 * MiB, 4 * MiB},
        {"room of small pages", 4096, 2 * MiB, 0, 0},
        {"room shorter than a large page", 0, 2 * MiB - 1, 0, 0},
        {"empty room", 0, 0, 0, 0},
    };
    for (const TLargePageCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TFreshMemory memory;
        ASSERT_TRUE(memory.IsValid());
        char *const base = memory.LargePage();
        const TMemorySpan span = TakeLargePages(base + c.Offset, c.Bytes);
        if (c.Begin == c.End) {
            EXPECT_EQ(span.Begin, nullptr);
            EXPECT_EQ(span.End, nullptr);
            EXPECT_EQ(MappingFlags(base + c.Offset).find(" hg"), std::string::npos);
            continue;
        }
        EXPECT_EQ(span.Begin, base + c.Begin);
        EXPECT_EQ(span.End, base + c.End);
        // The system took the advice for exactly that part.
        EXPECT_NE(MappingFlags(span.Begin).find(" hg"), std::string::npos);
        EXPECT_NE(MappingFlags(span.End - 1).find(" hg"), std::string::npos);
        EXPECT_EQ(MappingFlags(span.End).find(" hg"), std::string::npos);
        if (span.Begin != base)
            EXPECT_EQ(MappingFlags(span.Begin - 1).find(" hg"), std::string::npos);
    }
}

TEST(TakeLargePagesTest, NoRoomAsksForNothing)
{
    const TMemorySpan span = TakeLargePages(nullptr, 4 * MiB);
    EXPECT_EQ(span.Begin, nullptr);
    EXPECT_EQ(span.End, nullptr);
}

// Start-up's large pages end once the window has painted for the first time, not before.
TEST(TakeLargePagesTest, TheStartRoomGoesBackToSmallPagesAfterTheFirstPaint)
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
