/*
 * Checks that TRegistryIni stores a window's place, size and maximized state under the window's
 * object name and puts them back. The fixture switches the desktop layout on, builds main windows
 * with one fixed name and fills stores in memory from literal text. One group of tests saves a
 * shown window and compares the text, another loads prepared text and compares the window's bounds
 * and state. Windows are shown first where the outer frame counts, because the frame is known only
 * once the window system has placed the window.
 */
#include <gtest/gtest.h>

#include "RegistryIni.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Window geometry is kept only in the desktop layout; each test picks its layout and the
// flag is put back afterwards.
class RegistryIniForm : public ::testing::Test
{
protected:
    // SetUp runs after the fixture's members are initialised, so FDesktopMode already holds the
    // earlier value when the flag is forced here.
    void SetUp() override { DesktopMode = true; }
    void TearDown() override { DesktopMode = FDesktopMode; }

    // The object name doubles as the section name, so the literal stores in the tests must use the
    // same name, in any case. The window stays hidden until Show is called.
    static std::unique_ptr<QMainWindow> NewForm(const QRect &bounds)
    {
        auto form = std::make_unique<QMainWindow>();
        form->setObjectName(u"DesktopItemsFilterForm"_s);
        form->setCentralWidget(new QLabel(u"Items filter"_s));
        form->setGeometry(bounds);
        return form;
    }

    static void Show(QWidget *form)
    {
        form->show();
        // ASSERT_TRUE returns from this helper only; the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    static std::unique_ptr<TRegistryIni> StoreOf(const QByteArray &bytes)
    {
        // The empty file name keeps the store in memory, so freeing it writes nothing to disk.
        auto ini = std::make_unique<TRegistryIni>(QString());
        ini->SetText(bytes);
        return ini;
    }

private:
    bool FDesktopMode = DesktopMode;
};

} // namespace

TEST_F(RegistryIniForm, SaveFormWritesPlaceSizeAndStateInOrder)
{
    // The expected corner is read from the shown frame instead of using 100 and 120, since a title
    // bar, borders or the window manager may shift it.
    const auto form = NewForm(QRect(100, 120, 400, 300));
    Show(form.get());
    TRegistryIni ini{QString()};
    ini.SaveForm(form.get());
    // Top and Left are the outer corner of the window, Height and Width its inner size.
    const QString expected = u"[DesktopItemsFilterForm]\nTop=%1\nLeft=%2\nHeight=300\nWidth=400\n"
                             u"Maximized=0\n\n"_s.arg(form->frameGeometry().top())
                                 .arg(form->frameGeometry().left());
    EXPECT_EQ(QString::fromUtf8(ini.Text()), expected);
}

TEST_F(RegistryIniForm, SavedWindowComesBackInPlace)
{
    const auto saved = NewForm(QRect(150, 90, 420, 310));
    Show(saved.get());
    TRegistryIni ini{QString()};
    ini.SaveForm(saved.get());

    // The second window starts with another place and size, so a load that did nothing would fail.
    // It is loaded while still hidden, yet its outer corner must match once the frame exists.
    const auto restored = NewForm(QRect(10, 10, 200, 150));
    ini.LoadForm(restored.get());
    Show(restored.get());
    EXPECT_EQ(restored->frameGeometry(), saved->frameGeometry());
    EXPECT_EQ(restored->size(), QSize(420, 310));
    EXPECT_FALSE(restored->isMaximized());
    TestSupport::saveScreenshot(restored.get(), u"RegistryIniRestoredForm"_s);
}

TEST_F(RegistryIniForm, MissingKeysKeepTheCurrentBounds)
{
    const auto form = NewForm(QRect(60, 70, 300, 200));
    // Each key falls back by itself: Width=333 is taken, the unreadable Height stays 200, and the
    // missing Top and Left stay 70 and 60.
    const auto ini = StoreOf("[desktopitemsfilterform]\nWidth=333\nHeight=abc\n");
    ini->LoadForm(form.get());
    EXPECT_EQ(form->geometry(), QRect(60, 70, 333, 200));
}

TEST_F(RegistryIniForm, SizesBelowOnePixelAreIgnored)
{
    const auto form = NewForm(QRect(60, 70, 300, 200));
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nHeight=0\nWidth=-40\n");
    ini->LoadForm(form.get());
    EXPECT_EQ(form->size(), QSize(300, 200));
}

TEST_F(RegistryIniForm, MaximizedWindowKeepsItsDesignedBoundsUnderneath)
{
    const QRect designed(50, 60, 300, 200);
    const auto form = NewForm(designed);
    // The stored bounds differ from the designed ones in every number, so applying them to the
    // maximized window would show at once.
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nTop=5\nLeft=5\nHeight=700\nWidth=700\n"
                             "Maximized=1\n");
    ini->LoadForm(form.get());
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(form->geometry(), designed);

    Show(form.get());
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->normalGeometry(), designed);
    form->showNormal();
    // Leaving the maximized state may take effect only after some window system events, hence the
    // polling compare.
    QTRY_COMPARE(form->geometry(), designed);
}

TEST_F(RegistryIniForm, NormalStateUndoesAMaximizedWindow)
{
    const auto form = NewForm(QRect(50, 60, 300, 200));
    form->setWindowState(Qt::WindowMaximized);
    // With the state back to normal the stored size counts again, so the width becomes 320.
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nMaximized=0\nWidth=320\n");
    ini->LoadForm(form.get());
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(form->width(), 320);
}

TEST_F(RegistryIniForm, MaximizedDefaultsToTheCurrentState)
{
    const auto form = NewForm(QRect(50, 60, 300, 200));
    form->setWindowState(Qt::WindowMaximized);
    // Without a Maximized key the window stays maximized, and a maximized window does not take
    // stored bounds: the width remains 300, not 320.
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nWidth=320\n");
    ini->LoadForm(form.get());
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(form->width(), 300);
}

TEST_F(RegistryIniForm, WindowFarOutsideIsPulledBackOntoTheScreen)
{
    const auto form = NewForm(QRect(50, 60, 300, 200));
    Show(form.get());
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nTop=40\nLeft=100000\nHeight=200\n"
                             "Width=300\n");
    ini->LoadForm(form.get());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The move of a shown window may arrive late, so the test polls before it compares the right
    // edges, where the window must end up touching the screen's border.
    QTRY_VERIFY(screen.contains(form->frameGeometry()));
    EXPECT_EQ(form->frameGeometry().right(), screen.right());
    EXPECT_EQ(form->size(), QSize(300, 200));
}

// A window not shown yet has no frame, so only its inner bounds can be kept on the screen.
TEST_F(RegistryIniForm, HiddenWindowFarOutsideIsPulledBackOntoTheScreen)
{
    const auto form = NewForm(QRect(50, 60, 300, 200));
    // Both directions are out of range here, one above the screen and one to its right.
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nTop=-5000\nLeft=100000\nHeight=200\n"
                             "Width=300\n");
    ini->LoadForm(form.get());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form->geometry())) << form->x() << "," << form->y();
    EXPECT_EQ(form->size(), QSize(300, 200));
}

TEST_F(RegistryIniForm, PhoneLayoutNeitherReadsNorWrites)
{
    // Overrides the value from SetUp; TearDown still restores the one saved at construction.
    DesktopMode = false;
    const QRect designed(50, 60, 300, 200);
    const auto form = NewForm(designed);
    const auto ini = StoreOf("[DesktopItemsFilterForm]\nTop=1\nLeft=2\nHeight=3\nWidth=4\n"
                             "Maximized=1\n");
    ini->LoadForm(form.get());
    EXPECT_EQ(form->geometry(), designed);
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMaximized));

    TRegistryIni empty{QString()};
    empty.SaveForm(form.get());
    // Not even an empty section header may appear.
    EXPECT_EQ(empty.Text(), QByteArray());
}

TEST_F(RegistryIniForm, WindowWithoutNameIsLeftAlone)
{
    const QRect designed(50, 60, 300, 200);
    const auto form = NewForm(designed);
    form->setObjectName(QString());
    // The section with an empty name holds usable bounds, which proves that an unnamed window is
    // skipped rather than looked up under that name.
    const auto ini = StoreOf("[]\nTop=1\nLeft=2\nHeight=3\nWidth=4\n");
    ini->LoadForm(form.get());
    EXPECT_EQ(form->geometry(), designed);
    TRegistryIni empty{QString()};
    empty.SaveForm(form.get());
    empty.SaveForm(nullptr);
    empty.LoadForm(nullptr);
    EXPECT_EQ(empty.Text(), QByteArray());
}

TEST_F(RegistryIniForm, SettingsFileKeepsFormBesideOtherSections)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Settings.ini"_s);
    const auto form = NewForm(QRect(100, 120, 400, 300));
    Show(form.get());
    const QPoint corner = form->frameGeometry().topLeft();
    {
        // The block ends the store's life, and freeing it is what writes the file read below.
        TRegistryIni ini(path);
        ini.WriteString(u"Connection"_s, u"Host"_s, u"127.0.0.1"_s);
        ini.SaveForm(form.get());
    }
    const QString expected = u"[Connection]\nHost=127.0.0.1\n\n[DesktopItemsFilterForm]\nTop=%1\n"
                             u"Left=%2\nHeight=300\nWidth=400\nMaximized=0\n\n"_s.arg(corner.y())
                                 .arg(corner.x());
    EXPECT_EQ(TestSupport::readTextFile(path), expected);

    // Moves the window away from the saved bounds so that the load has something to bring back.
    form->setGeometry(10, 10, 200, 100);
    {
        TRegistryIni ini(path);
        ini.LoadForm(form.get());
    }
    QTRY_COMPARE(form->size(), QSize(400, 300));
    QTRY_COMPARE(form->frameGeometry().topLeft(), corner);
    // The second store only read, so freeing it must leave the text as it was.
    EXPECT_EQ(TestSupport::readTextFile(path), expected);
}
