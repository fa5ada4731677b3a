/*
 * Checks how InitFolders sets up the application's folders, and which values the global variables
 * have at program start. InitFolders takes the data location from the environment, fills four
 * global path strings and creates the folders, so the fixture redirects XDG_DATA_HOME first and
 * puts both the variable and the strings back afterwards. The remaining tests read process-wide
 * state directly and need no folder.
 */
#include "UtilGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Points the generic data location at a fresh temporary folder for one test.
class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FData.isValid());
        // An unset variable reads as an empty array and is later restored as set but empty, which
        // QStandardPaths treats like unset.
        FPrevious = qgetenv("XDG_DATA_HOME");
        // TearDown reads this list by position, so the order here and the indexes there must
        // change together.
        FFolders = {AppFolder, SettingsFolder, WorksheetsFolder, SettingsFileName};
        qputenv("XDG_DATA_HOME", FData.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", FPrevious);
        AppFolder = FFolders.at(0);
        SettingsFolder = FFolders.at(1);
        WorksheetsFolder = FFolders.at(2);
        SettingsFileName = FFolders.at(3);
    }

    QString dataPath(const QString &relative) const
    {
        return QDir(FData.path()).filePath(relative);
    }

private:
    // Deletes the folder with its contents when the fixture goes. GoogleTest builds a new fixture
    // for each test, so no test sees the files of another.
    QTemporaryDir FData;
    QByteArray FPrevious;
    QStringList FFolders;
};

TEST_F(FoldersTest, BuildsTheFoldersBelowTheDataLocation)
{
    // Stops the test before InitFolders can write anything if the redirection did not take effect.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
              QDir(dataPath(QString())).absolutePath());
    InitFolders();
    EXPECT_EQ(AppFolder, dataPath(u"KorvelApp"_s));
    EXPECT_EQ(SettingsFolder, dataPath(u"KorvelApp/Settings"_s));
    EXPECT_EQ(WorksheetsFolder, dataPath(u"KorvelApp/Worksheets"_s));
    EXPECT_EQ(SettingsFileName, dataPath(u"KorvelApp/Settings.ini"_s));
    EXPECT_TRUE(QFileInfo(AppFolder).isDir());
    EXPECT_TRUE(QFileInfo(SettingsFolder).isDir());
    EXPECT_TRUE(QFileInfo(WorksheetsFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(SettingsFileName)); // the settings store writes it
}

TEST_F(FoldersTest, SecondStartLeavesTheFoldersAlone)
{
    InitFolders();
    QFile view(QDir(SettingsFolder).filePath(u"My view"_s));
    ASSERT_TRUE(view.open(QIODevice::WriteOnly));
    view.write("kept");
    view.close();
    QFile settings(SettingsFileName);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Connection]\n");
    settings.close();

    InitFolders();
    EXPECT_TRUE(QFileInfo(SettingsFolder).isDir());
    EXPECT_TRUE(QFileInfo(WorksheetsFolder).isDir());
    QFile again(view.fileName());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("kept"));
    // The header line is 12 characters plus one line feed, 13 bytes in all; another size would
    // mean the second start rewrote the file.
    EXPECT_EQ(QFileInfo(SettingsFileName).size(), 13);
}

TEST_F(FoldersTest, MissingDataLocationIsMade)
{
    // Neither "not" nor "not/yet" exists, so the whole chain of parent folders has to be created,
    // not just the last level.
    const QString nested = dataPath(u"not/yet"_s);
    qputenv("XDG_DATA_HOME", nested.toUtf8());
    InitFolders();
    EXPECT_TRUE(QFileInfo(QDir(nested).filePath(u"KorvelApp/Worksheets"_s)).isDir());
}

// The globals are shared by the whole process, so a test that runs earlier and sets one of them
// must reset it, or these checks fail.
TEST(Globals, StartValues)
{
    EXPECT_EQ(GlobalConnection, nullptr);
    EXPECT_EQ(GlobalLanguage, nullptr);
    EXPECT_EQ(GlobalPresenter, nullptr);
    EXPECT_EQ(GlobalDesignSelection, nullptr);
    EXPECT_FALSE(DebugMode);
    EXPECT_TRUE(DialogResultText.isEmpty());
    EXPECT_TRUE(DialogResultText2.isEmpty());
    EXPECT_TRUE(DesignerClipboard.isEmpty());
    EXPECT_TRUE(VisualClipboard.isEmpty());
    EXPECT_TRUE(TemplateValues.isEmpty());
    EXPECT_TRUE(DebugPropertyNotes.isEmpty());
    EXPECT_TRUE(DebugPropertyHints.isEmpty());
    EXPECT_EQ(AppFormatSettings.DecimalSeparator, u'.');
}

TEST(Globals, LinuxTakesTheDesktopLayout)
{
    // The test executable is started without "--phone".
    EXPECT_TRUE(PlatformDesktopMode());
}

TEST(Globals, MainWindowHostRegistration)
{
    struct Host : IMainWindowHost
    {
        QWidget *HostWindow() const override { return nullptr; }
        QPixmap MenuImage(int) const override { return {}; }
    } host;
    EXPECT_EQ(MainWindowHost(), nullptr);
    SetMainWindowHost(&host);
    EXPECT_EQ(MainWindowHost(), &host);
    // The host is a local object and the registration keeps its bare address, so it must be
    // withdrawn before the test returns.
    SetMainWindowHost(nullptr);
    EXPECT_EQ(MainWindowHost(), nullptr);
}

} // namespace
