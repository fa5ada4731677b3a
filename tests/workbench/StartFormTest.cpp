/*
 * Drives the program's main window through start-up, logon, design mode, logoff and shut-down
 * against a test server that answers from fixtures and records the requests. SetUp starts that
 * server and writes settings pointing to it, and the window made afterwards connects with them. A
 * desktop test hands WhenModal a handler before the logon dialog can open, then shows the window
 * or calls the logon menu method, and checks widgets, globals, settings and recorded requests.
 * Design mode, the language and the connection are process-wide, so tests leave them reset. Phone
 * tests run in a child process, where the desktop tests skip themselves.
 */
#include "AppLogon.h"
#include "ChartClasses.h"
#include "Connection.h"
#include "DesignMode.h"
#include "DesktopLogon.h"
#include "IntFrame.h"
#include "IntLabel.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "Start.h"
#include "StartFormSupport.h"
#include "StartPanels.h"
#include "StartStatus.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "WidgetTestSupport.h"
#include "WorkDatabase.h"
#include "WorkInspector.h"
#include "WorkObjects.h"
#include "WorksheetClasses.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using TestSupport::PhoneChild;
using TestSupport::WhenModal;

// Settings section that holds the window's geometry, panel sizes and language. Tests write it
// before the window is made and read it back after a change or a close.
const QString StartSection = QStringLiteral("StartForm");

// A server whose logon names no start worksheet: the desktop switches into design mode.
const QString NoStartWorksheet = QStringLiteral(R"(
rule CONNECT
  match PASSWORD=secret
  output OK
  field Uid String
  field Domain String
  field Worksheet String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record 11111111-2222-3333-4444-555555555555 | | | False | False | True

rule CONNECT
  output Error: Wrong password.

rule DISCONNECT
  output OK

rule ALIVE
  output OK
)");

// Sends real key events, so the edit's own key handling runs, which setText would bypass. The
// clear comes first because text already in the field would otherwise stay in front of the typed
// text.
void Type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Shared set-up for the window tests. A test arms its dialog handler first and makes the window
// second. The helpers that use ASSERT only return from themselves on failure, so a caller that
// depends on them has to check HasFatalFailure or wait for a result of its own.
class StartFormTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes gtest skip the test body but still run TearDown, which copes
    // with a window that was not made.
    void SetUp() override
    {
        // The server has to run before the settings are written below, because its port is one of
        // the things the window's connection takes from them.
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        // A logon opens the start worksheet: the demo's worksheets answer it, and the program's
        // entry has registered the worksheet classes.
        RegisterWorksheetClasses();
        RegisterChartClasses();
        // The files panel lists the worksheet files for users with the designer right.
        ASSERT_TRUE(TestSupport::LoadSampleFixtures(
            Server,
            {QStringLiteral("charts"), QStringLiteral("databasetree"), QStringLiteral("worksheets"),
             QStringLiteral("records"), QStringLiteral("files")}));
        // Comes last, yet before a test makes its window: the start-up test expects the new
        // connection to have this server's port already.
        TestSupport::WriteServerSettings(Server);
    }
    void TearDown() override
    {
        // Form is null here when the test made no window or when closing it has deleted it
        // already. Deleting null does nothing.
        delete Form;
        // Objects released with deleteLater normally wait for an event loop, and none runs here.
        // Sending the deferred deletes by hand destroys them before the next check and before the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Holds for each test, also for those that end logged on: the connection must go with the
        // window and not leak into the next test.
        EXPECT_EQ(GlobalConnection, nullptr);
        // The settings file is shared by the tests through one name. Removing it keeps saved
        // geometry, language and recent logons from reaching the next test.
        QFile::remove(SettingsFileName);
    }

    // Leaves the logon timer running. Waiting for the window processes events, so the dialog may
    // open before this method returns; a desktop test therefore arms its handler before calling
    // it.
    void Start()
    {
        Form = NewStartForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    }

    // Shows the window without the logon its timer would start.
    void StartLoggedOff(bool maximized = false)
    {
        // Stopping the timer directly after the window is made is early enough, since no events
        // are processed in between and the timer cannot fire without them.
        Form = NewStartForm();
        Form->TimerLogon()->stop();
        if (maximized)
            Form->showMaximized();
        else
            Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    }

    // Lets the logon timer open the desktop dialog and confirms it with the password.
    void LogonThroughTimer(const QString &password)
    {
        // The password is captured by value because the handler runs after this method has
        // returned. An open modal dialog holds up the code that opened it, so the typing and the
        // click have to come from a handler set beforehand.
        WhenModal<TDesktopLogonForm>([password](TDesktopLogonForm *dialog) {
            Type(dialog->Controls().EditPassword, password);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                              Qt::LeftButton);
        });
    }

    // The pointer is tested first because the connection is null until a window is made and again
    // after the window is gone.
    static bool Connected() { return GlobalConnection && GlobalConnection->Active(); }

    // Readies the logon dialog for the designer of a server that names no start worksheet, with
    // none in the settings either: the logon turns design mode on.
    bool ArmDesignerLogon()
    {
        // These rules join the ones from SetUp, which still answer the database tree and file
        // requests. The password "secret" gets a record with an empty Worksheet and Designer set
        // to True; the wrong-password rule answers other logons.
        if (!Server.loadFixtures(NoStartWorksheet))
            return false;
        TRegistryIni(SettingsFileName)
            .WriteString(QStringLiteral("Connection"), QStringLiteral("Worksheet"), QString());
        LogonThroughTimer(QStringLiteral("secret"));
        return true;
    }

    // Shows the window and logs on through the timer's dialog, as the designer of a server that
    // names no start worksheet.
    bool StartLoggedOn()
    {
        // Unlike ArmDesignerLogon, this leaves the worksheet setting as SetUp wrote it. Use the
        // other helper when a test depends on design mode being switched on by the logon.
        if (!Server.loadFixtures(NoStartWorksheet))
            return false;
        // Has to precede Start, whose wait for the window can already let the timer open the
        // dialog.
        LogonThroughTimer(QStringLiteral("secret"));
        Start();
        // The wait processes events while it polls, which is what lets the timer fire and the
        // handler confirm the dialog. It gives false when no connection is active after five
        // seconds.
        return QTest::qWaitFor([] { return Connected(); }, 5000);
    }

    // Destroyed after TearDown has run, so the server is still there while the window is being
    // deleted.
    TestServer Server;
    // A QPointer turns null by itself when the window is deleted. The shut-down test relies on
    // this to see that closing destroys the window, and TearDown relies on it to avoid a second
    // delete.
    QPointer<TStartForm> Form;
};

// Checks the window in two states: built but hidden, with the timer armed, and then shown while
// logged off. Nothing processes events in the first part, so the single-shot timer is still active
// when it is examined.
TEST_F(StartFormTest, DesktopStartUpArmsTheLogonTimer)
{
    if (PhoneChild())
        GTEST_SKIP();
    Form = NewStartForm();
    EXPECT_EQ(Form->objectName(), QStringLiteral("StartForm"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Korvel"));
    ASSERT_NE(GlobalConnection, nullptr);
    ASSERT_NE(GlobalLanguage, nullptr);
    EXPECT_TRUE(DesktopMode);
    EXPECT_FALSE(DesignMode);
    EXPECT_EQ(GlobalConnection->Port(), Server.port());
    EXPECT_TRUE(Form->TimerLogon()->isActive());
    EXPECT_TRUE(Form->TimerLogon()->isSingleShot());
    EXPECT_EQ(Form->TimerLogon()->interval(), 250);
    EXPECT_EQ(BackColor, 0xFFE1E1E1u);
    EXPECT_EQ(MainWindowHost(), Form.data());
    EXPECT_FALSE(Form->MenuImage(0).isNull());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainMac"))->isVisible());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainHelpTest"))->isVisible());
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainLanguageEN"))->isChecked());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainDatabaseLogoff"))->isEnabled());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainFileNew"))->isVisible());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuDatabaseExpand"))->isEnabled());
    EXPECT_TRUE(Form->LabelStatus()->text().isEmpty());
    // Not shown yet: the timer must not open anything while the window is hidden.
    Form->TimerLogon()->stop();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_FALSE(Form->TabControl()->isVisible());
    EXPECT_FALSE(Form->PanelLeft()->isVisible());
    EXPECT_FALSE(Form->PanelRight()->isVisible());
    EXPECT_TRUE(Form->statusBar()->isVisible());
    // Before the first logon no tool bar shows: the icon bar is not made yet, and the phone's
    // tool bar is never made on the desktop.
    EXPECT_EQ(Form->ToolBarIcons(), nullptr);
    EXPECT_EQ(Form->findChild<QToolBar *>(QStringLiteral("ToolBar")), nullptr);
    EXPECT_EQ(Form->ToolBarFile(), nullptr);
    for (const QToolBar *bar : Form->findChildren<QToolBar *>())
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    EXPECT_EQ(Form->Action(QStringLiteral("ButtonPanel")), nullptr);
    // What the tab control asks of the phone's buttons does nothing here.
    Form->ShowPanelButtons(true, true);
    // These calls have no result to compare. The test only needs them to return on a desktop
    // window, which lacks the phone's tool bar.
    Form->FormVirtualKeyboardShown();
    Form->FormVirtualKeyboardHidden();
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormDesktopLoggedOff"));
}

// Writes the settings before the window exists, because the window takes them over while it is
// being made. It is not shown here, so the sizes checked are the restored ones, before a window
// manager can change them.
TEST_F(StartFormTest, RestoresGeometryPanelSizesAndLanguage)
{
    if (PhoneChild())
        GTEST_SKIP();
    {
        // The inner block ends this settings object before the window reads the same file.
        TRegistryIni ini(SettingsFileName);
        ini.WriteBool(StartSection, QStringLiteral("Maximized"), false);
        ini.WriteInteger(StartSection, QStringLiteral("Left"), 20);
        ini.WriteInteger(StartSection, QStringLiteral("Top"), 30);
        ini.WriteInteger(StartSection, QStringLiteral("Width"), 700);
        ini.WriteInteger(StartSection, QStringLiteral("Height"), 500);
        ini.WriteFloat(StartSection, QStringLiteral("LeftWidth"), 180);
        // The half pixel shows that panel widths are stored and returned as fractions: a detour
        // through an integer would give 210.
        ini.WriteFloat(StartSection, QStringLiteral("RightWidth"), 210.5);
        ini.WriteFloat(StartSection, QStringLiteral("FilesHeight"), 150);
        ini.WriteFloat(StartSection, QStringLiteral("ObjectsHeight"), 160);
        ini.WriteString(StartSection, QStringLiteral("Language"), QStringLiteral("DE"));
    }
    Form = NewStartForm();
    Form->TimerLogon()->stop();
    EXPECT_FALSE(Form->isMaximized());
    EXPECT_EQ(Form->size(), QSize(700, 500));
    EXPECT_EQ(Form->LeftWidth(), 180);
    EXPECT_EQ(Form->RightWidth(), 210.5);
    EXPECT_EQ(Form->FilesHeight(), 150);
    EXPECT_EQ(Form->ObjectsHeight(), 160);
    EXPECT_EQ(GlobalLanguage->Id(), QStringLiteral("DE"));
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainLanguageDE"))->isChecked());
    EXPECT_EQ(Form->Action(QStringLiteral("MenuMainFile"))->text(),
              GlobalLanguage->LnStr(QStringLiteral("File"), false));
    EXPECT_EQ(Form->Action(QStringLiteral("MenuMainLanguageDE"))->text(),
              QStringLiteral("Deutsch"));
    EXPECT_EQ(Form->ButtonLogon()->text(), QStringLiteral("An Datenbank anmelden"));
    EXPECT_EQ(Form->findChild<QLabel *>(QStringLiteral("LabelDatabase"))->text(),
              QStringLiteral("Datenbank"));
}

TEST_F(StartFormTest, DefaultLanguageFollowsAGermanSystem)
{
    if (PhoneChild())
        GTEST_SKIP();
    // Language and country both count: German in Germany gives DE, while German in Austria falls
    // back to EN just as English does. No window is needed for this.
    EXPECT_EQ(DefaultLanguageId(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("DE"));
    EXPECT_EQ(DefaultLanguageId(QLocale(QLocale::German, QLocale::Austria)), QStringLiteral("EN"));
    EXPECT_EQ(DefaultLanguageId(QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("EN"));
}

TEST_F(StartFormTest, TimerOpensTheLogonDialogInGermanAndTheDefaultConnectionLogsOn)
{
    if (PhoneChild())
        GTEST_SKIP();
    // Adds the demo's logon answers, which accept the empty password sent below and name the start
    // worksheet.
    ASSERT_TRUE(Server.loadFixtureFile(
        TestSupport::sourcePath(QStringLiteral("tools/sample-data/logon.fixture"))));
    TRegistryIni(SettingsFileName)
        .WriteString(StartSection, QStringLiteral("Language"), QStringLiteral("DE"));
    // Filled by the handler while the dialog is open and compared only after the logon. The
    // reference stays valid because the dialog opens and closes within this test.
    QString title;
    WhenModal<TDesktopLogonForm>([&title](TDesktopLogonForm *dialog) {
        title = dialog->windowTitle();
        TestSupport::saveScreenshot(dialog, QStringLiteral("StartFormLogonDialogGerman"));
        // Nothing is typed before OK, so the user, password and database in the CONNECT request
        // below are the values the dialog came up with.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                          Qt::LeftButton);
    });
    Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return Connected(); }, 5000));
    EXPECT_EQ(title, GlobalLanguage->LnStr(QStringLiteral("Logon"), false));
    const QList<RecordedRequest> requests = Server.requests();
    // Stays at -1 when no CONNECT was recorded, which the assertion after the loop catches. With
    // several, the last one counts.
    qsizetype logon = -1;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        // value(0) gives an empty string for a request without body lines, where at(0) would be
        // out of range.
        if (requests.at(i).bodyLines().value(0) == QStringLiteral("CONNECT"))
            logon = i;
    }
    ASSERT_GE(logon, 0);
    // Room for the logon, the worksheet file, at least one record request and the files listing.
    // With the logon at index 0, four requests at indexes 0 to 3 are the least that will do.
    ASSERT_GE(requests.size(), logon + 4);
    EXPECT_EQ(requests.at(logon).bodyLines(),
              QStringList({QStringLiteral("CONNECT"), QStringLiteral("USER=Sys"),
                           QStringLiteral("PASSWORD="), QStringLiteral("DATABASE=Demo")}));
    // The server's start worksheet opens in a tab right after the logon, and its record table
    // asks for its rows.
    EXPECT_EQ(requests.at(logon + 1).bodyLines().mid(0, 2),
              QStringList({QStringLiteral("GET FILE"), QStringLiteral("FILE=[App\\Start]")}));
    // The record request may stand anywhere after the worksheet file, since other requests can
    // come before it. So the loop looks for one match instead of testing a fixed index.
    bool records = false;
    for (qsizetype i = logon + 2; i < requests.size(); ++i) {
        records = records || requests.at(i).bodyLines().mid(0, 2) ==
                                 QStringList({QStringLiteral("CONSOLIDATE RECORDS"),
                                              QStringLiteral("TABLE=[Sales]")});
    }
    EXPECT_TRUE(records);
    // Then the files panel lists the root folder (the user has the designer right).
    EXPECT_EQ(requests.last().bodyLines().mid(0, 3),
              QStringList({QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=App"),
                           QStringLiteral("SUBDIRECTORIES=False")}));
    ASSERT_NE(Form->TabControl()->FocusedFrame(), nullptr);
    EXPECT_EQ(Form->TabControl()->FocusedFile(), QStringLiteral("Start"));
    // This Start belongs to the worksheet's frame and tells that it was opened as the start
    // worksheet; it is not the fixture's method of that name.
    EXPECT_TRUE(Form->TabControl()->FocusedFrame()->Start());
    // Lets pending layout and show events run, so that the visibility read below is the final one.
    QCoreApplication::processEvents();
    // Every label shows, but those on a tab page that is not shown.
    for (const QWidget *control : Form->TabControl()->FocusedFrame()->findChildren<TIntLabel *>())
        EXPECT_EQ(control->isVisible(), IsOnShownTab(control))
            << control->objectName().toStdString();
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormStartWorksheet"));
    EXPECT_EQ(Form->LabelStatus()->text(),
              QStringLiteral("Benutzer: Sys, Datenbank: Demo, Host: 127.0.0.1:") +
                  QString::number(Server.port()));
    EXPECT_FALSE(Form->ButtonLogon()->isVisible());
    EXPECT_TRUE(Form->TabControl()->isVisible());
    EXPECT_TRUE(Form->ToolBarIcons()->isVisible());
    // The server names a start worksheet: design mode stays off.
    EXPECT_FALSE(DesignMode);
    EXPECT_FALSE(Form->PanelLeft()->isVisible());
    const TRegistryIni ini(SettingsFileName);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Connection")));
    // A successful logon is remembered as the first recent entry. The refused logon further down
    // checks that this section is then missing.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Recent0"), QStringLiteral("User"), {}),
              QStringLiteral("Sys"));
}

TEST_F(StartFormTest, LogonWithoutStartWorksheetOpensTheDesigner)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(ArmDesignerLogon());
    Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return Connected(); }, 5000));
    EXPECT_TRUE(DesignMode);
    EXPECT_TRUE(Form->PanelLeft()->isVisible());
    EXPECT_TRUE(Form->PanelRight()->isVisible());
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainFileNew"))->isVisible());
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainViewDesigner"))->isVisible());
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuDatabaseExpand"))->isEnabled());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainDatabaseEditPassword"))->isEnabled());
    const auto *icon = Form->findChild<QToolButton *>(QStringLiteral("IconDesigner"));
    EXPECT_TRUE(icon->isVisible());
    // The icons sit in slots 25 pixels wide, counted from 0, so slot 14 starts at 350.
    EXPECT_EQ(icon->x(), 14 * 25);
    // The panel keeps its width of 244, narrowed in a window too narrow to leave the worksheet
    // half of it.
    EXPECT_EQ(Form->LeftWidth(), 244);
    EXPECT_LE(Form->PanelLeft()->width(), 244);
    EXPECT_GE(Form->PanelLeft()->width(), PanelMinimum);
    // A panel narrower than 244 passes only if the worksheet area has at least half the window. In
    // a window 800 wide, that area would need 400 pixels or more.
    EXPECT_TRUE(Form->PanelLeft()->width() == 244 ||
                Form->findChild<QWidget *>(QStringLiteral("PanelWorksheets"))->width() >=
                    Form->width() / 2);
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormDesktopDesigner"));

    // Logoff returns to the logged-off state.
    Form->MenuMainDatabaseLogoffClick();
    // The logoff has finished when the call returns, so its request and the window's new state are
    // checked without waiting.
    EXPECT_EQ(Server.lastRequest().bodyLines().value(0), QStringLiteral("DISCONNECT"));
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(Form->LabelStatus()->text().isEmpty());
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_FALSE(Form->TabControl()->isVisible());
    // Logoff also ends the design mode that the logon switched on, so nothing has to be reset for
    // the next test.
    EXPECT_FALSE(DesignMode);
    EXPECT_FALSE(Form->PanelLeft()->isVisible());
    EXPECT_FALSE(Form->ToolBarIcons()->isVisible());
}

// The icon bar is made when the first logon shows it, in the place it always had: right under
// the main menu, with one button for each of its menu items. Logoff hides it, a new logon shows
// the same bar again.
TEST_F(StartFormTest, TheFirstLogonMakesTheIconBarAndLaterLogonsReuseIt)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(StartLoggedOn());
    QCoreApplication::processEvents();
    // A QPointer, so that a bar deleted at logoff would read as null in the later comparisons
    // instead of leaving a dangling address.
    const QPointer<QToolBar> icons = Form->ToolBarIcons();
    ASSERT_FALSE(icons.isNull());
    EXPECT_TRUE(icons->isVisible());
    // The search covers the whole window, so a second tool bar anywhere in it would fail here.
    EXPECT_EQ(Form->findChildren<QToolBar *>(), QList<QToolBar *>({icons.data()}));
    EXPECT_EQ(Form->toolBarArea(icons), Qt::TopToolBarArea);
    // QRect's bottom() is the last row inside the rectangle, hence the 1. A menu bar 22 pixels
    // high at the top ends at row 21, and the icon bar starts at row 22.
    EXPECT_EQ(icons->geometry().top(), Form->menuBar()->geometry().bottom() + 1);
    const QList<QToolButton *> buttons =
        icons->findChildren<QToolButton *>(QString(), Qt::FindChildrenRecursively);
    EXPECT_EQ(std::count_if(buttons.cbegin(), buttons.cend(),
                            [](const QToolButton *button) {
                                // The name is tested because a QToolBar has a QToolButton of its
                                // own, for items that do not fit, which must not be counted.
                                return button->objectName().startsWith(u"Icon");
                            }),
              15);
    const auto *logon = icons->findChild<QToolButton *>(QStringLiteral("IconLogon"));
    ASSERT_NE(logon, nullptr);
    // Slot 9 of 25 pixels each, which is 225.
    EXPECT_EQ(logon->x(), 9 * 25);
    EXPECT_EQ(logon->toolTip(), Form->Action(QStringLiteral("MenuMainDatabaseLogon"))->text());
    EXPECT_FALSE(logon->icon().isNull());

    Form->MenuMainDatabaseLogoffClick();
    EXPECT_FALSE(Connected());
    EXPECT_EQ(Form->ToolBarIcons(), icons.data());
    EXPECT_FALSE(icons->isVisible());

    WhenModal<TDesktopLogonForm>([](TDesktopLogonForm *dialog) {
        Type(dialog->Controls().EditPassword, QStringLiteral("secret"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                          Qt::LeftButton);
    });
    // Opens the dialog directly, without the timer, and returns once the handler has closed it.
    // That is why the connection can be asserted on the next line without a wait.
    Form->MenuMainDatabaseLogonClick();
    ASSERT_TRUE(Connected());
    EXPECT_EQ(Form->ToolBarIcons(), icons.data());
    EXPECT_TRUE(icons->isVisible());
}

// The side panels' trees are made at the first logon, ahead of the logon message that fills
// them: the server is asked in the same order, and the panels design mode shows are filled. No
// tree, and no inspector, exists before.
TEST_F(StartFormTest, TheFirstLogonMakesThePanelTreesWhichFillInTheirOrder)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(ArmDesignerLogon());
    // Made here and not through Start, so that the missing trees can be checked before showing the
    // window processes events and lets the timer fire.
    Form = NewStartForm();
    EXPECT_EQ(Form->WorkDatabase(), nullptr);
    EXPECT_EQ(Form->WorkFiles(), nullptr);
    EXPECT_EQ(Form->WorkObjects(), nullptr);
    EXPECT_EQ(WorkInspector(), nullptr);
    EXPECT_TRUE(Form->MessengerSidePanels().isEmpty());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    ASSERT_TRUE(QTest::qWaitFor([] { return Connected(); }, 5000));
    QCoreApplication::processEvents();

    QStringList asked;
    for (const RecordedRequest &request : Server.requests())
        asked.append(request.bodyLines().value(0));
    // Compares the complete sequence of requests by their first lines, so an additional, missing
    // or swapped request fails. The tree and file requests can only fill panels that exist by
    // then, which is why the trees have to be made earlier in the logon.
    EXPECT_EQ(asked.join(u',').toStdString(), "CONNECT,ALIVE,SHOW DATABASE TREE,SHOW FILES");
    ASSERT_TRUE(DesignMode);
    const QList<QTreeWidget *> trees = {Form->WorkDatabase(), Form->WorkFiles(),
                                        Form->WorkObjects(), WorkInspector()};
    for (const QTreeWidget *tree : trees) {
        // Ends the test on a missing tree, as the next line would use the null pointer.
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isVisible()) << tree->objectName().toStdString();
    }
    // The list keeps this order and holds the three trees only: the inspector is not part of it.
    EXPECT_EQ(Form->MessengerSidePanels(),
              QObjectList({Form->WorkDatabase(), Form->WorkFiles(), Form->WorkObjects()}));
    EXPECT_GT(Form->WorkDatabase()->topLevelItemCount(), 0);
    EXPECT_GT(Form->WorkFiles()->topLevelItemCount(), 0);
    EXPECT_EQ(Form->WorkObjects()->topLevelItemCount(), 4);
    EXPECT_EQ(Form->WorkDatabase()->parentWidget()->objectName(),
              QStringLiteral("PanelDatabaseBody"));
    EXPECT_EQ(WorkInspector()->parentWidget()->objectName(), QStringLiteral("PanelInspectorBody"));
    // Compares addresses: the tree made late must be tied to the label that was built with the
    // window, not to a copy.
    EXPECT_EQ(Form->WorkFiles()->LabelPath(),
              Form->findChild<QLabel *>(QStringLiteral("LabelFilesPath")));
    EXPECT_EQ(Form->WorkDatabase()->MenuBar(),
              Form->findChild<QMenuBar *>(QStringLiteral("MenuBarDatabase")));
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuDatabaseExpand"))->isEnabled());
    // The files panel's menu items reach it.
    Form->WorkFiles()->PushPath(QStringLiteral("Reports"));
    ASSERT_EQ(Form->WorkFiles()->Path(), QStringList({QStringLiteral("Reports")}));
    Form->Action(QStringLiteral("MenuFilesBack"))->trigger();
    EXPECT_TRUE(Form->WorkFiles()->Path().isEmpty());

    // A logoff empties the trees and keeps them; the next logon fills the same ones.
    const QPointer<QTreeWidget> database = Form->WorkDatabase();
    Form->MenuMainDatabaseLogoffClick();
    EXPECT_EQ(Form->WorkDatabase(), database.data());
    EXPECT_EQ(database->topLevelItemCount(), 0);
}

// Design mode switched on while logged off shows the panels with empty trees, the inspector
// in its place and nothing inspected.
TEST_F(StartFormTest, DesignModeBeforeALogonShowsEmptyPanelTrees)
{
    if (PhoneChild())
        GTEST_SKIP();
    StartLoggedOff();
    // A failed assertion inside StartLoggedOff leaves only that method. Without this line the test
    // would go on with a window that was not shown.
    ASSERT_FALSE(HasFatalFailure());
    SetDesignMode(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form->PanelLeft()->isVisible());
    ASSERT_NE(Form->WorkDatabase(), nullptr);
    ASSERT_NE(WorkInspector(), nullptr);
    EXPECT_TRUE(Form->WorkDatabase()->isVisible());
    EXPECT_EQ(Form->WorkDatabase()->topLevelItemCount(), 0);
    EXPECT_EQ(Form->WorkObjects()->topLevelItemCount(), 0);
    EXPECT_EQ(WorkInspector()->InspectedObject(), nullptr);
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuInspectorPath"))->text().isEmpty());
    EXPECT_FALSE(Form->Action(QStringLiteral("PopupInspectorCaption"))->isVisible());
    // Switching the mode while logged off must make the trees without asking the server for their
    // contents.
    EXPECT_TRUE(Server.requests().isEmpty());
    // Design mode is a global that outlives the window. The start-up test, for one, expects to
    // find it off.
    SetDesignMode(false);
}

// However long the user's name, the status line shows what fits of it and the window keeps
// its size and its least size.
TEST_F(StartFormTest, ALongUserNameLeavesTheWindowItsSize)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(Server.loadFixtures(NoStartWorksheet));
    const auto logonAs = [this](const QString &user) {
        WhenModal<TDesktopLogonForm>([user](TDesktopLogonForm *dialog) {
            // The name goes in with setText because only its length matters here, and 400 separate
            // key events would add nothing.
            dialog->Controls().EditUser->setText(user);
            Type(dialog->Controls().EditPassword, QStringLiteral("secret"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                              Qt::LeftButton);
        });
    };
    logonAs(QStringLiteral("Sys"));
    Form = NewStartForm();
    Form->showNormal();
    // A fixed normal size keeps a maximized start out of the comparison: the window must have room
    // to grow if a long text were to push it.
    Form->resize(921, 682);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    ASSERT_TRUE(QTest::qWaitFor([] { return Connected(); }, 5000));
    QCoreApplication::processEvents();
    // Measured after a logon with a short name, when the icon bar and panels already exist. The
    // second logon then differs only in the name, so a change in size can come only from the
    // status line.
    const QSize size = Form->size();
    const QSize minimum = Form->minimumSizeHint();
    const QSize least = Form->minimumSize();

    Form->MenuMainDatabaseLogoffClick();
    ASSERT_FALSE(Connected());
    const QString user = QString(400, u'u');
    logonAs(user);
    Form->MenuMainDatabaseLogonClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return Connected(); }, 5000));
    QCoreApplication::processEvents();
    // The cast gives access to FullText, which holds the whole line, whereas text() is what is
    // shown after cutting. It depends on the window making its status label as a TStatusLabel.
    auto *status = static_cast<TStatusLabel *>(Form->LabelStatus());
    EXPECT_TRUE(status->FullText().contains(user));
    EXPECT_EQ(status->toolTip(), status->FullText());
    // 0x2026 is the ellipsis character, here the mark that the shown text was cut.
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << "cut at its end";
    EXPECT_LE(status->width(), Form->width());
    EXPECT_EQ(Form->size(), size);
    EXPECT_EQ(Form->minimumSizeHint(), minimum);
    EXPECT_EQ(Form->minimumSize(), least);
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormLongUserName"));
    SetDesignMode(false);
}

// Design mode shows and hides the side panels; however often it is switched, the files and
// objects panels come back where they were.
TEST_F(StartFormTest, SwitchingDesignModeLeavesThePanelsInPlace)
{
    if (PhoneChild())
        GTEST_SKIP();
    StartLoggedOff();
    ASSERT_FALSE(HasFatalFailure());
    const auto panel = [this](const char16_t *name) {
        return Form->findChild<QWidget *>(QString::fromUtf16(name));
    };
    const auto places = [&] {
        QList<QRect> result;
        for (const char16_t *name :
             {u"PanelFiles", u"PanelObjects", u"PanelDatabase", u"PanelInspector"}) {
            const QWidget *each = panel(name);
            // Positions are taken relative to the window. A panel's own position is relative to
            // its parent and would not change if the parent moved.
            result.append(QRect(each->mapTo(Form, QPoint(0, 0)), each->size()));
        }
        return result;
    };
    SetDesignMode(true);
    QCoreApplication::processEvents();
    const QList<QRect> first = places();
    // The kept heights are floating point while a widget has whole pixels, so the fraction is
    // dropped before comparing.
    EXPECT_EQ(first.at(0).height(), int(Form->FilesHeight()));
    EXPECT_EQ(first.at(1).height(), int(Form->ObjectsHeight()));
    for (int i = 0; i < 6; ++i) {
        SetDesignMode(false);
        QCoreApplication::processEvents();
        SetDesignMode(true);
        QCoreApplication::processEvents();
        // Each round is compared with the first layout, not with the one before, so a shift of a
        // single pixel per switch cannot slip through by adding up slowly.
        EXPECT_EQ(places(), first) << "after switch " << i + 1;
    }
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormDesignPanels"));
    SetDesignMode(false);
}

// In a window of 760 pixels design mode leaves the worksheet at least half the width: the side
// panels narrow first, alike, and get their own widths back in a wider window.
TEST_F(StartFormTest, DesignModeAt760LeavesTheWorksheetHalfTheWindow)
{
    if (PhoneChild())
        GTEST_SKIP();
    StartLoggedOff();
    ASSERT_FALSE(HasFatalFailure());
    const auto width = [this](const char16_t *name) {
        return Form->findChild<QWidget *>(QString::fromUtf16(name))->width();
    };
    // LeftWidth and RightWidth are the widths the user chose, and the panels' own width() is what
    // they get at the moment. Narrowing may change only the second, so the first are noted before
    // any resize.
    const double left = Form->LeftWidth();
    const double right = Form->RightWidth();
    // Narrow, wide, narrow again: the middle pass proves that the full widths return after a
    // squeeze, and the last that the squeeze still works afterwards.
    for (const int window : {760, 1600, 760}) {
        SCOPED_TRACE(window);
        Form->resize(window, 700);
        SetDesignMode(false);
        QCoreApplication::processEvents();
        SetDesignMode(true);
        QCoreApplication::processEvents();
        // At 760 pixels the worksheet area needs at least 380, which leaves at most 380 for
        // everything beside it.
        EXPECT_GE(width(u"PanelWorksheets"), Form->width() / 2);
        EXPECT_GE(width(u"PanelLeft"), PanelMinimum);
        EXPECT_GE(width(u"PanelRight"), PanelMinimum);
        if (window == 1600) {
            EXPECT_EQ(width(u"PanelLeft"), int(left));
            EXPECT_EQ(width(u"PanelRight"), int(right));
        } else {
            EXPECT_LT(width(u"PanelLeft"), int(left));
            TestSupport::saveScreenshot(Form, QStringLiteral("StartFormDesign760"));
        }
        // The kept widths stay for a wider window.
        EXPECT_EQ(Form->LeftWidth(), left);
        EXPECT_EQ(Form->RightWidth(), right);
    }
    // A window made narrow while in design mode narrows the panels too.
    Form->resize(1600, 700);
    QCoreApplication::processEvents();
    // Here design mode stays on during the resize, whereas the loop above switched it off and on
    // after each one. The panels must follow the resize itself.
    Form->resize(760, 700);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(width(u"PanelWorksheets"), Form->width() / 2);
    SetDesignMode(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->LeftWidth(), left);
}

// A menu separator is a line: it carries no text that a style would draw beside it.
TEST_F(StartFormTest, MenuSeparatorsHaveNoText)
{
    if (PhoneChild())
        GTEST_SKIP();
    StartLoggedOff();
    ASSERT_FALSE(HasFatalFailure());
    // Counted so that the test cannot pass by finding no separators at all.
    int separators = 0;
    for (const QAction *action : Form->findChildren<QAction *>()) {
        if (!action->isSeparator())
            continue;
        ++separators;
        EXPECT_TRUE(action->text().isEmpty()) << action->objectName().toStdString();
    }
    EXPECT_GE(separators, 10);
    QMenu *file = Form->findChild<QMenu *>(QStringLiteral("MenuMainFileMenu"));
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), which would block here until the menu is closed.
    file->popup(Form->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    TestSupport::saveScreenshot(file, QStringLiteral("StartFormFileMenu"));
    file->close();
}

TEST_F(StartFormTest, RefusedLogonLeavesTheWindowLoggedOff)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(Server.loadFixtures(NoStartWorksheet));
    // Set up before the window is shown and kept until the end, so that the refusal's message is
    // recorded whenever the timer brings up the dialog.
    TestSupport::MessageRecorder messages;
    bool refused = false;
    WhenModal<TDesktopLogonForm>([&refused](TDesktopLogonForm *dialog) {
        Type(dialog->Controls().EditPassword, QStringLiteral("wrong"));
        dialog->ButtonOkClick();
        // After a refused password the dialog must still be open for another try. It is read
        // before Cancel, which then ends the modal dialog so that the test can go on.
        refused = dialog->isVisible();
        dialog->ButtonCancelClick();
    });
    Start();
    // Waits for the handler's flag, since a refused logon gives no connection to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&refused] { return refused; }, 5000));
    // Leaves time for a late second message or a late state change to turn up before the checks.
    QTest::qWait(50);
    EXPECT_FALSE(Connected());
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());
    EXPECT_TRUE(Form->LabelStatus()->text().isEmpty());
    EXPECT_FALSE(TRegistryIni(SettingsFileName).SectionExists(QStringLiteral("Recent0")));
}

TEST_F(StartFormTest, ShutDownSavesTheWindowSendsDisconnectAndFreesTheGlobals)
{
    if (PhoneChild())
        GTEST_SKIP();
    ASSERT_TRUE(StartLoggedOn());
    // Leaves a maximized state first, so that the geometry set next takes effect and is the one
    // saved on closing.
    Form->showNormal();
    Form->setGeometry(40, 60, 800, 560);
    // The first value is the left panel's width and the last the height of the objects panel, as
    // the settings read below show.
    Form->SetPanelSizes(250, 260, 200, 210);
    // Drops the requests of the logon, so that the count below covers the closing alone.
    Server.clearRequests();
    EXPECT_TRUE(Form->close());
    // Closing only schedules the window's deletion. Sending the deferred deletes carries it out,
    // and with it the globals go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form.isNull());
    EXPECT_EQ(GlobalConnection, nullptr);
    EXPECT_EQ(GlobalLanguage, nullptr);
    ASSERT_EQ(Server.requestCount(), 1);
    // The Uid is the one the server handed out in its CONNECT record, so the logoff names the
    // session it ends.
    EXPECT_EQ(Server.lastRequest().bodyLines(),
              QStringList({QStringLiteral("DISCONNECT"),
                           QStringLiteral("Uid=11111111-2222-3333-4444-555555555555")}));
    const TRegistryIni ini(SettingsFileName);
    // The defaults passed here and below differ from the expected values, so a key that was not
    // saved fails instead of passing by its default.
    EXPECT_FALSE(ini.ReadBool(StartSection, QStringLiteral("Maximized"), true));
    EXPECT_EQ(ini.ReadInteger(StartSection, QStringLiteral("Width"), 0), 800);
    EXPECT_EQ(ini.ReadInteger(StartSection, QStringLiteral("Height"), 0), 560);
    EXPECT_EQ(ini.ReadFloat(StartSection, QStringLiteral("LeftWidth"), 0), 250);
    EXPECT_EQ(ini.ReadFloat(StartSection, QStringLiteral("ObjectsHeight"), 0), 210);
}

TEST_F(StartFormTest, ChangingTheLanguageAsksForARestart)
{
    if (PhoneChild())
        GTEST_SKIP();
    Form = NewStartForm();
    Form->TimerLogon()->stop();
    TestSupport::MessageRecorder messages;
    // Choosing the language already in use must give no message and must keep its check mark,
    // although triggering a checkable item would normally toggle it.
    Form->Action(QStringLiteral("MenuMainLanguageEN"))->trigger();
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainLanguageEN"))->isChecked());
    Form->Action(QStringLiteral("MenuMainLanguageDE"))->trigger();
    EXPECT_EQ(messages.messages(),
              QStringList({QStringLiteral(
                  "A restart of the program is required to activate the language.")}));
    // The check mark stays with the language the program is running in, while the settings already
    // hold the new choice for the next start.
    EXPECT_TRUE(Form->Action(QStringLiteral("MenuMainLanguageEN"))->isChecked());
    EXPECT_FALSE(Form->Action(QStringLiteral("MenuMainLanguageDE"))->isChecked());
    EXPECT_EQ(
        TRegistryIni(SettingsFileName).ReadString(StartSection, QStringLiteral("Language"), {}),
        QStringLiteral("DE"));
}

TEST_F(StartFormTest, ShiftF12GivesANormalWindowOf1100By800)
{
    if (PhoneChild())
        GTEST_SKIP();
    // Starts maximized, so the shortcut has to leave that state as well as set the size.
    StartLoggedOff(true);
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(Form, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_FALSE(Form->isMaximized());
    EXPECT_EQ(Form->size(), QSize(1100, 800));
}

// The phone layout runs in a process of its own, started with "--phone".
TEST_F(StartFormTest, PhoneLayout)
{
    if (PhoneChild())
        GTEST_SKIP();
    // The pattern picks tests by suite name, so a test added to StartFormPhone runs in the child
    // without a change here. The skip above keeps the child from starting another child.
    EXPECT_TRUE(TestSupport::RunPhoneChild(QStringLiteral("StartFormPhone.*")));
}

// Takes over the server, settings and clean-up of StartFormTest. It is a class of its own only to
// give the phone tests a suite name that can be selected.
class StartFormPhone : public StartFormTest
{
};

TEST_F(StartFormPhone, TimerOpensTheLogonPageAndTheWindowFollows)
{
    if (!PhoneChild())
        GTEST_SKIP() << "runs in the child started by StartFormTest.PhoneLayout";
    ASSERT_TRUE(Server.loadFixtures(NoStartWorksheet));
    // No handler is armed, because the phone's logon is a page inside the window and not a modal
    // dialog. The test finds it by polling below.
    Start();
    EXPECT_FALSE(DesktopMode);
    EXPECT_EQ(Form->PanelLeft(), nullptr);
    EXPECT_EQ(Form->PanelRight(), nullptr);
    EXPECT_FALSE(Form->statusBar()->isVisible());
    EXPECT_FALSE(Form->menuBar()->isVisible());
    EXPECT_TRUE(Form->findChild<QToolBar *>(QStringLiteral("ToolBar"))->isVisible());
    EXPECT_FALSE(Form->ToolBarFile()->isVisible());
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormPhoneLoggedOff"));

    QPointer<TAppLogonForm> page;
    ASSERT_TRUE(QTest::qWaitFor(
        [&page] {
            // Looked up anew at each poll, since the timer makes the page at some later moment and
            // there may be no active window yet.
            page = QApplication::activeWindow()
                       ? QApplication::activeWindow()->findChild<TAppLogonForm *>()
                       : nullptr;
            return !page.isNull() && page->isVisible();
        },
        5000));
    EXPECT_EQ(page->parentWidget(), Form.data());
    EXPECT_EQ(page->geometry(), Form->rect());
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormPhoneLogonPage"));
    Type(page->Controls().EditPassword, QStringLiteral("secret"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    // The page goes away by deferred deletion after the logon, so the pending deletes are sent
    // before checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(Connected());
    // The tool bar lays its widgets out when events are processed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Form->ToolBarFile()->isVisible(); }, 2000));
    EXPECT_TRUE(Form->Action(QStringLiteral("ButtonLogoff"))->isVisible());
    EXPECT_TRUE(Form->Action(QStringLiteral("ButtonOpen"))->isVisible());
    EXPECT_FALSE(Form->ButtonLogon()->isVisible());
    EXPECT_FALSE(DesignMode);
    TestSupport::saveScreenshot(Form, QStringLiteral("StartFormPhoneConnected"));

    // The phone main window never allows closing; logoff comes from its tool bar.
    EXPECT_FALSE(Form->close());
    Form->Action(QStringLiteral("ButtonLogoff"))->trigger();
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->ToolBarFile()->isVisible(); }, 2000));
    EXPECT_TRUE(Form->ButtonLogon()->isVisible());

    // The back key is left to the platform while there is nothing to go back from.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &back);
    EXPECT_FALSE(back.isAccepted());
}

} // namespace
