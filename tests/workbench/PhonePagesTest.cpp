/*
 * Exercises the phone's file browser, the registration of the start pages, and the fly-out panel
 * with its pages in the main window. AppLoadFileTest drives the browser page without a main
 * window, so its fixture points the program's globals at its own members and takes them back
 * afterwards. The two PhonePagesTest tests do no more than start a child process, and the
 * PhonePagesPhone tests do the work inside it; each group skips itself in the other process.
 * Results are mostly checked against the requests the test server recorded, built for comparison
 * by ShowFiles, so the number and order of requests count as well as their text.
 */
#include "AppLoadFile.h"
#include "AppSettings.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesktopEditPassword.h"
#include "DesktopInfo.h"
#include "IntFrame.h"
#include "IntPanel.h"
#include "MessageRecorder.h"
#include "Presenter.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartCommands.h"
#include "StartFormSupport.h"
#include "StartPages.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilWorksheet.h"
#include "WidgetTestSupport.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;
using TestSupport::PhoneChild;
using TestSupport::RequestBodies;
using TestSupport::RequestBody;

namespace {

// A root folder whose entries come in no order, folders and files alike, one of an unknown kind.
const QString MixedRoot = QStringLiteral(R"(
rule SHOW FILES
  match DIRECTORY=App
  output OK
  field Kind String
  field Name String
  field File String
  record Directory | Zeta | Zeta
  record File | alpha | alpha
  record Link | Beta | Beta
  record Directory | Mid | Mid

rule SHOW FILES
  match DIRECTORY=App\Broken
  output OK
  field Kind String
  field Name String
  record File | Lost

rule SHOW FILES
  match DIRECTORY=App\Failing
  output Error: Folder not found.
)");

// Keeps the row order, so comparing the result with a list also checks how the page sorted its
// entries.
QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Takes the first row whose whole text matches, and gives null when there is none.
QListWidgetItem *Item(const QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Builds the one request a folder listing should cause. For App\Reports the lines are SHOW FILES,
// DIRECTORY=App\Reports and SUBDIRECTORIES=False, followed by the user's id. The default id fits a
// connection set up by ConnectTo; after a real logon the id comes from the server's reply, so the
// window test passes its own.
QByteArray ShowFiles(const QString &folder, const QString &uid = TestSupport::TestUid)
{
    return RequestBody({QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=") + folder,
                        QStringLiteral("SUBDIRECTORIES=False")},
                       uid);
}

// The file browser on its own, over a tab control of open worksheets.
class AppLoadFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The worksheets opened later name the classes of their objects in plain text, so the
        // classes are registered before the first load.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server,
            {QStringLiteral("charts"), QStringLiteral("files"), QStringLiteral("worksheets"),
             QStringLiteral("records"), QStringLiteral("mapchart")}));
        TestSupport::ConnectTo(Connection, Server);
        // No main window exists here to provide the globals. They point at members of this
        // fixture, so TearDown has to reset them before the members are destroyed.
        GlobalConnection = &Connection;
        // A setting for the whole process: TearDown puts it back to true so that tests running
        // later in the same process find the desktop mode.
        DesktopMode = false;
        Tabs.resize(420, 700);
        GlobalDesignTabControl = &Tabs;
    }
    void TearDown() override
    {
        // A closed page is only marked for deletion. Its destructor runs here, while the tab
        // control and the connection are still reachable through the globals.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalDesignTabControl = nullptr;
        GlobalConnection = nullptr;
        DesktopMode = true;
    }

    TestServer Server;
    TConnection Connection;
    // Members are destroyed in reverse order, so the tabs with their worksheets go first, then the
    // connection, then the server it talks to.
    TDesignTabControl Tabs;
};

// Walks one page through its whole life: it starts in a subfolder, goes back to the root, steps
// into the folder again and opens a file, which closes the page.
TEST_F(AppLoadFileTest, StartsInTheFolderOfTheWorksheetAndOpensAFile)
{
    MessageRecorder messages;
    // The pointer turns null when the page is deleted, which is how the last check sees that
    // opening a file also got rid of the page.
    QPointer<TAppLoadFileForm> page = new TAppLoadFileForm;
    // The second argument names a file, not a folder. The page starts in the file's folder:
    // Reports\Regions gives the path Reports and a request for App\Reports.
    page->LoadFile(QStringLiteral("App"), QStringLiteral("Reports\\Regions"));
    page->ShowPage();
    EXPECT_EQ(RequestBodies(Server),
              QList<QByteArray>({ShowFiles(QStringLiteral("App\\Reports"))}));
    EXPECT_EQ(page->EditPath()->text(), QStringLiteral("Reports"));
    EXPECT_FALSE(page->EditPath()->isEnabled());
    EXPECT_EQ(Texts(page->ListFiles()), TestSupport::DemoReportNames());
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("ButtonFilesRoot"))->isVisible());

    page->ButtonOkClick();
    EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("Nothing selected.")}));

    // Back to the root, where a folder is stepped into by a tap.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonFilesBack")),
                      Qt::LeftButton);
    // The path had one part, so one step back reaches the root. The root's own name App goes into
    // the request but not into the path field, which is empty now.
    EXPECT_EQ(Server.lastRequest().body, ShowFiles(QStringLiteral("App")));
    EXPECT_EQ(page->EditPath()->text(), QString());
    EXPECT_EQ(Texts(page->ListFiles()),
              QStringList({QStringLiteral("Reports"), QStringLiteral("Start")}));
    TestSupport::saveScreenshot(page, QStringLiteral("AppLoadFileForm"));
    // OK on a folder does nothing.
    page->ListFiles()->setCurrentItem(Item(page->ListFiles(), QStringLiteral("Reports")));
    page->ButtonOkClick();
    // The page is still open and no tab was added, so OK neither opened the folder as a worksheet
    // nor stepped into it.
    EXPECT_FALSE(page.isNull());
    EXPECT_EQ(Tabs.TabCount(), 0);
    const QListWidgetItem *reports = Item(page->ListFiles(), QStringLiteral("Reports"));
    // List rows are not widgets of their own. The tap goes to the viewport, at the centre of the
    // row's rectangle, which is given in viewport coordinates.
    QTest::mouseClick(page->ListFiles()->viewport(), Qt::LeftButton, {},
                      page->ListFiles()->visualItemRect(reports).center());
    EXPECT_EQ(page->Path(), QStringList({QStringLiteral("Reports")}));
    EXPECT_EQ(Server.lastRequest().body, ShowFiles(QStringLiteral("App\\Reports")));

    page->ListFiles()->setCurrentItem(Item(page->ListFiles(), QStringLiteral("Regions")));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    // The list shows just Regions; the page puts the current path in front, so the worksheet opens
    // as Reports\Regions.
    EXPECT_EQ(Tabs.FocusedFile(), QStringLiteral("Reports\\Regions"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

// The server sends Zeta, alpha, Beta and Mid. The list shows alpha, Mid, Zeta: sorted without
// regard to case, folders and files mixed, and Beta left out because its kind Link is neither a
// folder nor a file.
TEST_F(AppLoadFileTest, ListsTheRootMixedByTextAndBackStaysThere)
{
    // The sample data answers "App" itself: the mixed root has a server of its own.
    TestServer mixed;
    ASSERT_TRUE(mixed.start());
    ASSERT_TRUE(mixed.loadFixtures(MixedRoot));
    // Points the fixture's connection at the second server, so the fixture's own server sees none
    // of the requests of this test.
    TestSupport::ConnectTo(Connection, mixed);
    auto *page = new TAppLoadFileForm;
    page->LoadFile(QStringLiteral("App"), QString());
    EXPECT_EQ(RequestBodies(mixed), QList<QByteArray>({ShowFiles(QStringLiteral("App"))}));
    EXPECT_EQ(Texts(page->ListFiles()), QStringList({QStringLiteral("alpha"), QStringLiteral("Mid"),
                                                     QStringLiteral("Zeta")}));
    // At the root there is no level left to go up. Back lists the same folder again, which shows
    // as a second, equal request.
    page->ButtonFilesBackClick();
    EXPECT_EQ(RequestBodies(mixed), QList<QByteArray>({ShowFiles(QStringLiteral("App")),
                                                       ShowFiles(QStringLiteral("App"))}));
    EXPECT_EQ(page->ListFiles()->count(), 3);
    page->ButtonCancelClick();
}

// Two kinds of bad answer are told apart. The reply for Broken is OK but lacks the File field,
// which leaves the list empty without a message. The reply for Failing is an error, which also
// leaves the list empty but is reported to the user.
TEST_F(AppLoadFileTest, ABadOrFailedListIsEmptyAndThePathStillShows)
{
    TestServer other;
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.loadFixtures(MixedRoot));
    TestSupport::ConnectTo(Connection, other);
    MessageRecorder messages;
    auto *page = new TAppLoadFileForm;
    page->LoadFile(QStringLiteral("App"), QStringLiteral("Broken\\Sheet"));
    EXPECT_EQ(page->ListFiles()->count(), 0);
    EXPECT_EQ(page->EditPath()->text(), QStringLiteral("Broken"));
    EXPECT_TRUE(messages.messages().isEmpty());

    // The same page is loaded a second time. The recorder was empty up to here, so the single
    // message counted below belongs to this failed listing.
    page->LoadFile(QStringLiteral("App"), QStringLiteral("Failing\\Sheet"));
    EXPECT_EQ(page->ListFiles()->count(), 0);
    EXPECT_EQ(page->EditPath()->text(), QStringLiteral("Failing"));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("Folder not found.")));
    page->ButtonCancelClick();
}

// Needs neither a window nor a server: the menu states are worked out from hand-made facts and the
// current hooks, and the hooks are then called directly.
TEST(StartPagesTest, RegisteringEnablesTheCommandsAndOpensTheDialogs)
{
    // The hooks belong to the whole process. They are emptied first, so that the check before the
    // registration really sees none, and again at the end for the tests that follow.
    SetStartHooks({});
    TCommandFacts facts;
    facts.Connected = true;
    facts.ChangePassword = true;
    // Asks for the current hooks on each call, so the same question gives false before
    // RegisterStartPages and true after it. A name that is not in the menu counts as disabled.
    const auto enabled = [&facts](const QString &name) {
        for (const TMenuItemState &state : MainMenuStates(facts, StartHooks())) {
            if (state.Name == name)
                return state.Enabled;
        }
        return false;
    };
    EXPECT_FALSE(enabled(QStringLiteral("MenuMainHelpInfo")));
    RegisterStartPages();
    EXPECT_TRUE(enabled(QStringLiteral("MenuMainHelpInfo")));
    EXPECT_TRUE(enabled(QStringLiteral("MenuMainDatabaseEditPassword")));
    ASSERT_TRUE(StartHooks().AppSettings && StartHooks().AppLoadFile);

    bool infoShown = false;
    // The hook returns only after its dialog closes, so the code that closes the dialog is set up
    // before the call. The flag proves that the dialog really appeared and that the hook did not
    // simply return.
    TestSupport::WhenModal<TDesktopInfoForm>([&infoShown](TDesktopInfoForm *form) {
        infoShown = true;
        form->ButtonCloseClick();
    });
    StartHooks().Info();
    EXPECT_TRUE(infoShown);
    bool passwordShown = false;
    TestSupport::WhenModal<TDesktopEditPasswordForm>(
        [&passwordShown](TDesktopEditPasswordForm *form) {
            passwordShown = true;
            form->ButtonCancelClick();
        });
    StartHooks().EditPassword();
    EXPECT_TRUE(passwordShown);
    SetStartHooks({});
}

// The fly-out and the phone's pages in the main window, in a process of the phone layout.
class PhonePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server,
            {QStringLiteral("charts"), QStringLiteral("databasetree"), QStringLiteral("logon"),
             QStringLiteral("files"), QStringLiteral("worksheets"), QStringLiteral("records"),
             QStringLiteral("filters"), QStringLiteral("mapchart")}));
        // Has to happen before Start creates the window, because the window and the logon are
        // never told the server's address by the test.
        TestSupport::WriteServerSettings(Server);
    }
    // The order matters: the window goes first, then whatever waits for deletion, and only then
    // are the globals checked. Nothing here resets them, so the checks prove that the window's
    // destruction clears both the connection and the presenter.
    void TearDown() override
    {
        SetStartHooks({});
        delete Form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(GlobalConnection, nullptr);
        EXPECT_EQ(GlobalPresenter, nullptr);
        QFile::remove(SettingsFileName);
    }

    void Start(int width, int height)
    {
        Form = NewStartForm();
        // Stops the window's own logon timer, so that the one logon is the explicit call below,
        // made after the user and the worksheet are set.
        Form->TimerLogon()->stop();
        Form->showNormal();
        Form->resize(width, height);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        GlobalConnection->SetUser(QStringLiteral("Anna"));
        GlobalConnection->SetWorksheet(QStringLiteral("Start"));
        ASSERT_TRUE(Logon(true));
        QCoreApplication::processEvents();
    }

    QAction *A(const QString &name) const { return Form->Action(name); }
    TIntFrame *Frame() const { return Form->TabControl()->FocusedFrame(); }
    // Gives null when no presenter is set or when it is of another class, so the tests check it
    // before use.
    TPresenter *Presenter() const { return dynamic_cast<TPresenter *>(GlobalPresenter); }
    void Resize(int width, int height)
    {
        // Events are processed at once, so sizes and visibility can be checked right after the
        // call.
        Form->resize(width, height);
        QCoreApplication::processEvents();
    }

    TestServer Server;
    QPointer<TStartForm> Form;
};

// The child runs the tests whose names match the pattern. The skip keeps a child from starting
// children of its own.
TEST_F(PhonePagesTest, PhoneFlyout)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(QStringLiteral("PhonePagesPhone.MoreLifts*")));
}

TEST_F(PhonePagesTest, PhoneSettingsAndOpen)
{
    if (PhoneChild())
        GTEST_SKIP();
    EXPECT_TRUE(TestSupport::RunPhoneChild(QStringLiteral("PhonePagesPhone.SettingsAndOpen*")));
}

// Adds nothing to the fixture; the separate suite name is what the child's test pattern selects.
class PhonePagesPhone : public PhonePagesTest
{
};

TEST_F(PhonePagesPhone, MoreLiftsThePanelOverTheDarkenedWindowAndATapPutsItBack)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhonePagesTest";
    Start(420, 760);
    ASSERT_NE(Frame(), nullptr);
    TIntPanel *panel = Frame()->Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Presenter(), nullptr);
    EXPECT_FALSE(Presenter()->isVisible());
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(A(QStringLiteral("ButtonPanel"))->isVisible());
    // Width and alignment are noted before the panel is lifted, because the fly-out sizes it
    // differently and has to restore both on closing.
    const double width = panel->Size()->Width();
    const TControl::TAlignLayout align = panel->Align();

    A(QStringLiteral("ButtonPanel"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(GlobalPresenter->Active());
    EXPECT_TRUE(Presenter()->isVisible());
    EXPECT_EQ(Presenter()->geometry(), Form->rect());
    EXPECT_TRUE(panel->isVisible());
    // The lifted panel remains a child of its worksheet; only its place and size change. That is
    // why its filters can still find their worksheet.
    EXPECT_EQ(panel->parentWidget(), Frame());
    EXPECT_EQ(panel->mapTo(Form, QPoint(0, 0)), QPoint(0, TPresenter::ToolBarHeight));
    // The fly-out takes 70 percent of the window: 294 of 420 pixels here, and 532 of 760 after the
    // turn to landscape. Its height is the window's less the tool bar.
    EXPECT_EQ(panel->width(), qRound(0.7 * Form->width()));
    EXPECT_EQ(panel->height(), Form->height() - TPresenter::ToolBarHeight);
    // Its filters still belong to their worksheet.
    QObject *filter = panel->findChild<QObject *>(QStringLiteral("FilterRegion"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(WorksheetOf(filter), Frame());
    TestSupport::saveScreenshot(Form, QStringLiteral("PresenterFlyout"));

    // A second Open keeps the first panel; the tool bar does nothing meanwhile.
    TIntPanel other(Frame());
    GlobalPresenter->Open(&other);
    EXPECT_EQ(Presenter()->Panel(), panel);
    A(QStringLiteral("ButtonSettings"))->trigger();
    EXPECT_EQ(Form->findChild<TAppSettingsForm *>(), nullptr);

    // Turning the phone refits overlay and panel.
    Resize(760, 420);
    EXPECT_TRUE(GlobalPresenter->Active());
    EXPECT_EQ(Presenter()->geometry(), Form->rect());
    EXPECT_EQ(panel->width(), qRound(0.7 * 760));
    EXPECT_EQ(panel->height(), 420 - TPresenter::ToolBarHeight);
    TestSupport::saveScreenshot(Form, QStringLiteral("PresenterFlyoutLandscape"));

    // A tap on the overlay puts the panel back; in landscape the worksheet shows it.
    QTest::mouseClick(Presenter(), Qt::LeftButton, {}, QPoint(Form->width() - 10, 100));
    EXPECT_FALSE(GlobalPresenter->Active());
    EXPECT_FALSE(Presenter()->isVisible());
    EXPECT_EQ(panel->parentWidget(), Frame());
    EXPECT_EQ(panel->Align(), align);
    EXPECT_DOUBLE_EQ(panel->Size()->Width(), width);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    // Whether the panel shows in place depends on the width: at 760 it does, at 420 it is hidden
    // again and needs the button.
    Resize(420, 760);
    EXPECT_FALSE(panel->isVisible());

    // Opening a worksheet closes an open fly-out.
    A(QStringLiteral("ButtonPanel"))->trigger();
    ASSERT_TRUE(GlobalPresenter->Active());
    Form->TabControl()->Load(QStringLiteral("Start"), false);
    EXPECT_FALSE(GlobalPresenter->Active());

    // Closing the program with the fly-out open frees the panel once, with its worksheet.
    A(QStringLiteral("ButtonPanel"))->trigger();
    // The test ends with the fly-out open on purpose. TearDown then deletes the window in this
    // state, which is the case described above.
    ASSERT_TRUE(GlobalPresenter->Active());
}

TEST_F(PhonePagesPhone, SettingsAndOpenButtonsShowTheirPages)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in a child started by PhonePagesTest";
    Start(420, 760);
    // The demo's user belongs to a domain: no password row.
    A(QStringLiteral("ButtonSettings"))->trigger();
    // Watches the page without owning it; the pointer turns null once the deferred deletion after
    // OK has run.
    QPointer<TAppSettingsForm> settings = Form->findChild<TAppSettingsForm *>();
    ASSERT_FALSE(settings.isNull());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->EditPassword(), nullptr);
    settings->ButtonOkClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull());

    // Drops the requests of the logon and the start worksheet, so the list compared below holds
    // only what the file browser asks for.
    Server.clearRequests();
    ASSERT_TRUE(A(QStringLiteral("ButtonOpen"))->isEnabled());
    A(QStringLiteral("ButtonOpen"))->trigger();
    QPointer<TAppLoadFileForm> files = Form->findChild<TAppLoadFileForm *>();
    ASSERT_FALSE(files.isNull());
    // The open worksheet is Start, which has no folder part, so the browser begins at the root
    // App.
    EXPECT_EQ(RequestBodies(Server),
              QList<QByteArray>({ShowFiles(QStringLiteral("App"), GlobalConnection->Uid())}));
    EXPECT_EQ(files->geometry(), Form->rect());
    TestSupport::saveScreenshot(Form, QStringLiteral("AppLoadFileFormPhone"));
    files->ButtonCancelClick();
}

} // namespace
