/*
 * Takes the logon dialog, in its desktop form and its phone page, from typed text to the CONNECT
 * request, the connection's state, the settings file and the messages on the bus. The test server
 * accepts one password and refuses others, so a test chooses the outcome by what it types.
 * Connection, workbench, language and mode flags are globals, which the fixture sets up or resets
 * around a test. Two derived fixtures add a locked keyring and a TLS server with an untrusted
 * certificate. Question boxes block the click that raises them, so their answer is arranged
 * beforehand.
 */
#include "AppLogon.h"
#include "Connection.h"
#include "DesktopLogon.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "Messenger.h"
#include "RegistryIni.h"
#include "SecretServiceCalls.h"
#include "SecretStore.h"
#include "ServerIdentity.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;
using TestSupport::SecretServiceCalls;

namespace {

// Must equal the first value of the record in the rules below, as the tests compare it with the
// Uid the connection has after a logon.
const QString LogonId = QStringLiteral("7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70");

// The first CONNECT rule needs the right password; the second has no match line and answers the
// remaining logons with an error. The record names a worksheet and sets Designer, so that a test
// can see which of the reply's values the connection takes over.
const QString Fixtures = QStringLiteral(R"(
rule CONNECT
  match PASSWORD=secret
  output OK
  field Uid String
  field Domain String
  field Worksheet String
  field Sys Boolean
  field Admin Boolean
  field Designer Boolean
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70 | | Overview | False | False | True

rule CONNECT
  output Error: Wrong password.

rule DISCONNECT
  output OK
)");

// The main window as the bus sees it: it notes every kind it receives.
class KindLog : public QObject, public IMessengerReceiver, public IMessengerWorkbench
{
public:
    // Keeps the kinds in order of arrival, so a test can require one exact sequence, such as a
    // logoff with no logon after it.
    void SetMessenger(const TMessenger &messenger) override { kinds.append(messenger.Kind()); }
    // The log names itself as the main window and thereby receives the messages. The cast is
    // needed because the method is const but hands out a plain QObject pointer.
    QObject *MessengerMainWindow() const override { return const_cast<KindLog *>(this); }
    // With no side panels and no frames there is no second receiver, and a message is noted once.
    QObjectList MessengerSidePanels() const override { return {}; }
    QObjectList MessengerVisibleFrames() const override { return {}; }
    QList<TMessengerKind> kinds;
};

// Shared ground for the tests: a running server, a connection that points at it and is published
// as the global one, and a log in place of the main window.
class LogonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        InitFolders();
        // Several tests require that no file exists after a refused logon, so one left by an
        // earlier run has to go.
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        DebugMode = false;
        Connection = new TConnection;
        Connection->SetHost(Server.host());
        Connection->SetPort(Server.port());
        Connection->SetTimeout(5);
        // User Sys and database Demo are the values that later appear in menu entries and messages
        // as "Sys@Demo".
        Connection->SetUser(QStringLiteral("Sys"));
        Connection->SetDatabase(QStringLiteral("Demo"));
        Connection->SetWorksheet(QString());
        GlobalConnection = Connection;
        SetMessengerWorkbench(&Log);
    }
    // Also runs when a derived SetUp has skipped the test before this fixture was set up, so each
    // step must cope with a connection that was never created.
    void TearDown() override
    {
        // The globals are taken back before the objects behind them go: the connection is deleted
        // below, and the log dies with the fixture.
        SetMessengerWorkbench(nullptr);
        GlobalConnection = nullptr;
        // Null after the test that deletes the connection itself, and after a skipped SetUp;
        // deleting null does nothing.
        delete Connection;
        // The German test points this at a local object of its own.
        GlobalLanguage = nullptr;
        DesktopMode = true;
        DebugMode = false;
        QFile::remove(SettingsFileName);
    }

    // Clears first, so the typed text replaces what was loaded; an empty text simply leaves the
    // edit empty.
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QStringList ConnectBody() const { return ConnectBodyOf(Server); }

    // Skips other requests, such as a DISCONNECT sent before the logon, and returns the first
    // CONNECT. Without one the list is empty, and callers that use value(n) then compare with an
    // empty string.
    static QStringList ConnectBodyOf(const TestServer &server)
    {
        for (const RecordedRequest &request : server.requests()) {
            const QStringList lines = request.bodyLines();
            if (!lines.isEmpty() && lines.first() == QStringLiteral("CONNECT"))
                return lines;
        }
        return {};
    }

    // Answers the next question box with `button` once it shows, noting its text and its
    // default button and saving its picture.
    void AnswerQuestionBox(QMessageBox::StandardButton button, const QString &screenshot)
    {
        // The timer must be running before the click that raises the box, because that click does
        // not return while the box is open. As a child of the log it ends with the fixture if no
        // box ever shows.
        auto *poll = new QTimer(&Log);
        poll->setInterval(10);
        // Button and file name are captured by value, since this function has long returned when
        // the timer fires.
        QObject::connect(poll, &QTimer::timeout, poll, [=, this] {
            // The box may not be up yet; the timer then goes on and looks again after 10 ms.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the box is handled, so that no further timeout can answer the same
            // box a second time.
            poll->stop();
            poll->deleteLater();
            QuestionText = box->text();
            QuestionDefault = box->standardButton(box->defaultButton());
            TestSupport::saveScreenshot(box, screenshot);
            // Ends the box's event loop, and with it the click the test is waiting in.
            box->button(button)->click();
        });
        poll->start();
    }

    TestServer Server;
    TConnection *Connection = nullptr;
    KindLog Log;
    // Filled by the timer while the box is open, and read by the test after the click has
    // returned.
    QString QuestionText;
    // Stays NoButton if no box appeared, so a check for a default of No also fails in that case.
    QMessageBox::StandardButton QuestionDefault = QMessageBox::NoButton;
};

// Loading copies the connection into the controls, opens the first tab and selects the whole
// password, so that typing replaces it.
TEST_F(LogonDialogTest, LoadConnectionFillsTheControlsAndFocusesThePassword)
{
    Connection->SetPassword(QStringLiteral("pw"));
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const TLogonControls &controls = form.Controls();
    EXPECT_EQ(controls.EditUser->text(), QStringLiteral("Sys"));
    EXPECT_EQ(controls.EditHost->text(), Server.host());
    EXPECT_EQ(controls.EditPort->value(), Server.port());
    EXPECT_EQ(controls.EditTimeout->value(), 5);
    EXPECT_EQ(controls.PageControl->currentIndex(), 0);
    EXPECT_TRUE(controls.EditPassword->hasFocus());
    EXPECT_EQ(controls.EditPassword->selectedText(), QStringLiteral("pw"));
    // The upper limit is the highest TCP port number.
    EXPECT_EQ(controls.EditPort->maximum(), 65535);
    EXPECT_EQ(controls.EditTimeout->minimum(), 1);
    EXPECT_EQ(controls.EditTimeout->maximum(), 86400);
}

// The full way of an accepted logon: one request, result and Uid, one message on the bus, then the
// connection and one recent entry in the settings file.
TEST_F(LogonDialogTest, OkLogsOnSavesTheConnectionAndTheRecentEntry)
{
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    const TLogonControls &controls = form.Controls();
    Type(controls.EditUser, QStringLiteral("Anna"));
    Type(controls.EditPassword, QStringLiteral("secret"));
    Type(controls.EditDatabase, QStringLiteral("Sales"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);

    // The body has four lines in this order. The worksheet is empty and gets no line of its own.
    EXPECT_EQ(ConnectBody(),
              QStringList({QStringLiteral("CONNECT"), QStringLiteral("USER=Anna"),
                           QStringLiteral("PASSWORD=secret"), QStringLiteral("DATABASE=Sales")}));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Connection->Uid(), LogonId);
    EXPECT_TRUE(Connection->Designer());
    // The worksheet the server named is not kept as the user's setting.
    EXPECT_EQ(Connection->Worksheet(), QString());
    EXPECT_FALSE(DebugMode);
    // A logon alone: no logoff comes before it, because the client was not logged on.
    EXPECT_EQ(Log.kinds, QList<TMessengerKind>({mkDatabaseLogon}));

    const TRegistryIni ini(SettingsFileName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Connection"), QStringLiteral("User"), {}),
              QStringLiteral("Anna"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Recent0"), QStringLiteral("Database"), {}),
              QStringLiteral("Sales"));
    // One logon adds one entry; the numbering starts at 0, so a section Recent1 would be a second
    // one.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Recent1")));
}

// After a refusal the dialog stays open with the typed text, while the connection gets its earlier
// user and password back.
TEST_F(LogonDialogTest, RefusedLogonShowsTheServerAndWritesNothing)
{
    MessageRecorder messages;
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    const TLogonControls &controls = form.Controls();
    Type(controls.EditUser, QStringLiteral("Anna"));
    Type(controls.EditPassword, QStringLiteral("wrong"));
    Type(controls.EditWorksheet, QStringLiteral("Typed"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("Wrong password.")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(controls.EditUser->text(), QStringLiteral("Anna"));
    EXPECT_EQ(Connection->User(), QStringLiteral("Sys"));
    EXPECT_EQ(Connection->Password(), QString());
    // The worksheet is the exception: the typed one stays on the connection although the logon was
    // refused.
    EXPECT_EQ(Connection->Worksheet(), QStringLiteral("Typed"));
    EXPECT_FALSE(Connection->Active());
    // Checks for the file as a whole, as SetUp removed it: a refused logon must write nothing, not
    // even the recent list.
    EXPECT_FALSE(QFile::exists(SettingsFileName));
}

TEST_F(LogonDialogTest, RefusedLogonAfterALogonLeavesTheClientLoggedOff)
{
    MessageRecorder messages;
    // A Uid marks the client as logged on, so OK has to log off first.
    Connection->SetUid(QStringLiteral("EARLIER"));
    Connection->SetUser(QStringLiteral("Bob"));
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    Type(form.Controls().EditPassword, QStringLiteral("wrong"));
    QTest::keyClick(form.Controls().EditPassword, Qt::Key_Return);

    const QList<RecordedRequest> requests = Server.requests();
    // The DISCONNECT for the old Uid and the refused CONNECT. The old session is ended before the
    // new logon is known to succeed, so the client ends up logged off.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).bodyLines(),
              QStringList({QStringLiteral("DISCONNECT"), QStringLiteral("Uid=EARLIER")}));
    // The logoff is announced, but no logon follows, as the second request was refused.
    EXPECT_EQ(Log.kinds, QList<TMessengerKind>({mkDatabaseLogoff}));
    EXPECT_EQ(Connection->User(), QStringLiteral("Bob"));
    EXPECT_EQ(Connection->Uid(), QString());
    EXPECT_FALSE(Connection->Active());
    EXPECT_TRUE(form.isVisible());
}

// The typed name begins with two spaces. It is cut to its first three characters without trimming,
// so "  v" is sent and kept as the user, and debug mode is switched on.
TEST_F(LogonDialogTest, DebugUserLogsOnWithTheFirstThreeCharactersAsTyped)
{
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    Type(form.Controls().EditUser, QStringLiteral("  vanotrek"));
    Type(form.Controls().EditPassword, QStringLiteral("secret"));
    form.ButtonOkClick();
    EXPECT_EQ(ConnectBody().value(1), QStringLiteral("USER=  v"));
    EXPECT_TRUE(DebugMode);
    EXPECT_EQ(Connection->User(), QStringLiteral("  v"));
}

// A host of blanks counts as empty. The local address is put into the edit, is used for this logon
// and is saved; the logon succeeds because the test server listens there.
TEST_F(LogonDialogTest, EmptyHostBecomesTheLocalAddress)
{
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    Type(form.Controls().EditHost, QStringLiteral("  "));
    Type(form.Controls().EditPassword, QStringLiteral("secret"));
    form.ButtonOkClick();
    EXPECT_EQ(form.Controls().EditHost->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(Connection->Active());
    const TRegistryIni ini(SettingsFileName);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Connection"), QStringLiteral("Host"), {}),
              QStringLiteral("127.0.0.1"));
}

// The typed user lives only in the control. Cancel throws it away, and no request is sent.
TEST_F(LogonDialogTest, EscapeInAnEditCancelsWithoutTouchingTheConnection)
{
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    Type(form.Controls().EditUser, QStringLiteral("Other"));
    QTest::keyClick(form.Controls().EditUser, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Connection->User(), QStringLiteral("Sys"));
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(LogonDialogTest, ModalOpenerGetsTheResultOfEnter)
{
    auto form = std::make_unique<TDesktopLogonForm>();
    form->LoadConnection();
    // exec() blocks, so the typing is queued first and runs inside the dialog's event loop. This
    // test uses the keypad's Enter, another uses Return; both must act as OK.
    QTimer::singleShot(0, form.get(), [&form] {
        Type(form->Controls().EditPassword, QStringLiteral("secret"));
        QTest::keyClick(form->Controls().EditPassword, Qt::Key_Enter);
    });
    EXPECT_EQ(form->exec(), mrOk);
    // The form is destroyed before the last check: the logon belongs to the connection and
    // outlives the dialog.
    form.reset();
    EXPECT_TRUE(Connection->Active());
}

TEST_F(LogonDialogTest, RecentMenuListsEntriesWithBracketedIpv6Hosts)
{
    TConnectionSettings v4;
    v4.Host = QStringLiteral("10.0.0.5");
    v4.Port = 8700;
    v4.User = QStringLiteral("Sys");
    v4.Database = QStringLiteral("Demo");
    v4.Password = QStringLiteral("pw4");
    v4.Timeout = 30;
    // A copy with some fields changed: the password "pw4" and the database stay the same, which is
    // why the second entry fills in "pw4" further down.
    TConnectionSettings v6 = v4;
    v6.Host = QStringLiteral("fe80::1");
    v6.Port = 9000;
    v6.User = QStringLiteral("Eve");
    v6.Worksheet = QStringLiteral("Sheet");
    // Set in memory only, so the menu is tested apart from the settings file.
    Connection->Recent() = {v4, v6};

    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    form.ButtonRecentClick();
    QMenu *menu = form.PopupRecent();
    QStringList texts;
    for (const QAction *item : menu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    // An entry reads User@Database, host:port. An IPv6 host stands in brackets, since its own
    // colons could not be told from the one before the port.
    EXPECT_EQ(texts, QStringList({QStringLiteral("Sys@Demo, 10.0.0.5:8700"),
                                  QStringLiteral("Eve@Demo, [fe80::1]:9000"), QStringLiteral("-"),
                                  QStringLiteral("Clear List")}));
    EXPECT_TRUE(menu->actions().at(2)->isVisible());
    TestSupport::saveScreenshot(menu, QStringLiteral("DesktopLogonRecentMenu"));
    menu->close();

    // The second popup rebuilds the list rather than adding to it.
    form.ButtonRecentClick();
    EXPECT_EQ(menu->actions().size(), 4);
    menu->close();

    // Moves to the second tab, so that the later check for tab 0 shows that choosing an entry
    // leads back to the first one.
    form.Controls().PageControl->setCurrentIndex(1);
    // The menu is closed, but its actions remain and can still be triggered.
    menu->actions().at(1)->trigger();
    const TLogonControls &controls = form.Controls();
    EXPECT_EQ(controls.EditHost->text(), QStringLiteral("fe80::1"));
    EXPECT_EQ(controls.EditPort->value(), 9000);
    EXPECT_EQ(controls.EditUser->text(), QStringLiteral("Eve"));
    EXPECT_EQ(controls.EditPassword->text(), QStringLiteral("pw4"));
    EXPECT_EQ(controls.EditWorksheet->text(), QStringLiteral("Sheet"));
    EXPECT_EQ(controls.PageControl->currentIndex(), 0);
    // Choosing an entry only fills the controls; the logon waits for OK.
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(LogonDialogTest, ClearListEmptiesTheMenuAndTheSettings)
{
    Connection->AddRecent();
    // AddRecent has already written the entry to the file, so the check after clearing has
    // something to lose.
    ASSERT_TRUE(TRegistryIni(SettingsFileName).SectionExists(QStringLiteral("Recent0")));
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    form.ButtonRecentClick();
    QMenu *menu = form.PopupRecent();
    menu->findChild<QAction *>(QStringLiteral("PopupRecentClear"));
    // Clear List stands at the end of the menu, whatever the number of entries.
    menu->actions().last()->trigger();
    menu->close();
    EXPECT_TRUE(Connection->Recent().isEmpty());
    EXPECT_FALSE(TRegistryIni(SettingsFileName).SectionExists(QStringLiteral("Recent0")));

    form.ButtonRecentClick();
    // With no entries left only the separator and Clear List remain, and the separator is hidden
    // because it has nothing to separate.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_FALSE(menu->actions().at(0)->isVisible());
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Clear List"));
    menu->close();
}

TEST_F(LogonDialogTest, Ipv6HostLogsOnAndIsRememberedInBrackets)
{
    TestServer server6;
    // The argument asks for the IPv6 loopback. A machine without it skips the test rather than
    // failing it.
    if (!server6.start(true))
        GTEST_SKIP() << "no IPv6 loopback here";
    ASSERT_TRUE(server6.loadFixtures(Fixtures));
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    Type(form.Controls().EditHost, QStringLiteral("::1"));
    form.Controls().EditPort->setValue(server6.port());
    Type(form.Controls().EditPassword, QStringLiteral("secret"));
    form.ButtonOkClick();
    ASSERT_TRUE(Connection->Active());
    // Shows that the request went to the second server and not to the fixture's own.
    EXPECT_EQ(server6.requestCount(), 1);
    form.ButtonRecentClick();
    // The logon just made is the first entry, and its host is bracketed although it was typed
    // without brackets.
    EXPECT_EQ(form.PopupRecent()->actions().at(0)->text(),
              QStringLiteral("Sys@Demo, [::1]:") + QString::number(server6.port()));
    form.PopupRecent()->close();
}

// The page is created without an owner and deletes itself after the logon; the QPointer only
// watches for that.
TEST_F(LogonDialogTest, PhonePageLogsOnWritesThePhoneFlagAndFreesItself)
{
    DesktopMode = false;
    QPointer<TAppLogonForm> page = new TAppLogonForm;
    page->LoadConnection();
    page->ShowPage();
    const TLogonControls &controls = page->Controls();
    // The controls struct serves both layouts, so this pointer is checked before it is used.
    ASSERT_TRUE(controls.EditPhone);
    // A widget has keyboard focus only in an active window, so the focus is required only if the
    // platform activated the page.
    EXPECT_TRUE(controls.EditPassword->hasFocus() || !page->isActiveWindow());
    Type(controls.EditPassword, QStringLiteral("secret"));
    controls.EditPhone->setChecked(true);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    EXPECT_TRUE(Connection->Active());
    EXPECT_TRUE(Connection->Phone());
    // The page is deleted later, not during the click, so the pending deletion is carried out here
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    const TRegistryIni ini(SettingsFileName);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Connection"), QStringLiteral("Phone"), false));
    // Unlike the desktop dialog, the phone page saves the connection without adding a recent
    // entry.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Recent0")));
}

// A refusal must leave the page open and alive, and Cancel must still free it.
TEST_F(LogonDialogTest, PhonePageStaysOpenAfterARefusal)
{
    MessageRecorder messages;
    DesktopMode = false;
    QPointer<TAppLogonForm> page = new TAppLogonForm;
    page->LoadConnection();
    page->ShowPage();
    Type(page->Controls().EditHost, QString());
    page->ButtonOkClick();
    // The phone uses an empty host as it is: the request cannot reach a server.
    EXPECT_EQ(messages.messages().size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The flush above would have carried out a pending deletion, so a live pointer shows that none
    // was scheduled.
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page->isVisible());
    // The empty host was tried and failed, and the connection has its earlier one back.
    EXPECT_EQ(Connection->Host(), Server.host());
    page->ButtonCancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(LogonDialogTest, PhonePageClosesWhenTheConnectionGoesAway)
{
    DesktopMode = false;
    QPointer<TAppLogonForm> page = new TAppLogonForm;
    page->LoadConnection();
    page->ShowPage();
    // Cleared before the deletion, so that nothing reaches a dead connection through the global
    // while the page reacts.
    GlobalConnection = nullptr;
    delete Connection;
    // TearDown deletes this pointer too and must find it null.
    Connection = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

// A logon in clear to another machine than this one: the real question box comes before any
// connection, with No as its default.
TEST_F(LogonDialogTest, PlainHttpToAnotherMachineAsksFirstAndNoConnectsNothing)
{
    // Lies in a range reserved for documentation, so it counts as another machine without
    // belonging to a real one.
    const QString farHost = QStringLiteral("192.0.2.1");
    const QString address = farHost + u':' + QString::number(Server.port());
    TDesktopLogonForm form;
    form.LoadConnection();
    form.show();
    const TLogonControls &controls = form.Controls();
    Type(controls.EditHost, farHost);
    Type(controls.EditPassword, QStringLiteral("secret"));
    // Without a presenter the program shows its own message box. The former presenter is returned
    // and put back right after the click.
    IMessagePresenter *previous = SetMessagePresenter(nullptr);
    // Armed before the click, which blocks until the box has been answered.
    AnswerQuestionBox(QMessageBox::No, QStringLiteral("DesktopLogonPlainHttpQuestion"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    SetMessagePresenter(previous);

    // The question names host and port, as the agreement holds for that address.
    EXPECT_EQ(QuestionText, QStringLiteral("The connection to ") + address +
                                QStringLiteral(" is not encrypted: the password and every reply "
                                               "can be read on the way. Connect anyway?"));
    EXPECT_EQ(QuestionDefault, QMessageBox::No);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Connection->Active());
    EXPECT_EQ(Server.requestCount(), 0);
    EXPECT_FALSE(QFile::exists(SettingsFileName));
    // No was answered, so there is no agreement for the address and nothing to forget.
    EXPECT_FALSE(controls.ButtonForgetCertificate->isEnabled());
}

// Yes is kept for the address and forgotten with "Forget Certificate". The logons go out through
// a proxy on this machine (the stand-in server, which records them and answers "not found"), so
// that no request leaves for the far address.
TEST_F(LogonDialogTest, PlainHttpAgreementIsKeptUntilForgotten)
{
    const QString farHost = QStringLiteral("192.0.2.1");
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end.
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(Server.port()));
    MessageRecorder messages(QMessageBox::Yes);
    TDesktopLogonForm form;
    form.LoadConnection();
    form.show();
    const TLogonControls &controls = form.Controls();
    Type(controls.EditHost, farHost);
    QPushButton *ok = form.findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(messages.lastDefaultButton(), QMessageBox::No);
    // The agreement is stored even though the logon itself failed: it concerns the address, not
    // the outcome.
    EXPECT_TRUE(PlainConnectionAccepted(farHost, Server.port()));
    EXPECT_TRUE(controls.ButtonForgetCertificate->isEnabled());

    QTest::mouseClick(ok, Qt::LeftButton);
    // Still one question after the second click, while the number of requests has risen to two:
    // the stored agreement was used.
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(Server.requestCount(), 2);

    controls.PageControl->setCurrentIndex(1);
    QTest::mouseClick(controls.ButtonForgetCertificate, Qt::LeftButton);
    EXPECT_FALSE(controls.ButtonForgetCertificate->isEnabled());
    EXPECT_FALSE(PlainConnectionAccepted(farHost, Server.port()));
    // With the agreement gone the question comes again. Now it is answered No, so there are two
    // questions but still only two requests.
    messages.setAnswer(QMessageBox::No);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.questions().size(), 2);
    EXPECT_EQ(Server.requestCount(), 2);
    // qgetenv returns an empty value for an unset variable as well, so an empty one is removed
    // rather than set.
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}

// A keyring that is started but never unlocked and whose prompt cannot show: the saved password
// is kept nowhere, the user is told so once, and the next logon asks for it. Runs only under
// with-secret-service.sh --locked.
class LockedSecretService : public LogonDialogTest
{
protected:
    void SetUp() override
    {
        // Checked before anything is started, so a run without the locked keyring costs nothing.
        if (qEnvironmentVariableIsEmpty("KORVEL_LOCKED_SECRET_SERVICE"))
            GTEST_SKIP() << "no locked secret service (run under with-secret-service.sh --locked)";
        // The variable only says which keyring was meant to run. If it does not answer, the test
        // fails instead of passing for the wrong reason.
        ASSERT_TRUE(SecretServiceRuns()) << "the locked secret service does not answer";
        LogonDialogTest::SetUp();
    }

    // Opens the dialog, types the password the server takes and ticks "Save Password".
    static void TypeSavedPassword(TDesktopLogonForm &form)
    {
        form.show();
        form.LoadConnection();
        Type(form.Controls().EditPassword, QStringLiteral("secret"));
        form.Controls().EditSavePassword->setChecked(true);
    }
    static void ClickOk(TDesktopLogonForm &form)
    {
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                          Qt::LeftButton);
    }
    // The dialog shown with the connection, and its recent menu as the button opens it (closed
    // again: its actions stay).
    static QMenu *ShowRecentMenu(TDesktopLogonForm &form)
    {
        form.show();
        form.LoadConnection();
        form.ButtonRecentClick();
        // The menu belongs to the form, so the returned pointer is good only as long as the form
        // is.
        QMenu *menu = form.PopupRecent();
        menu->close();
        return menu;
    }
    // Sys logs on through the dialog with a new password and "Save Password".
    static void LogOnWithASavedPassword()
    {
        // The form ends with this function, but the global connection stays logged on for the rest
        // of the test.
        TDesktopLogonForm form;
        TypeSavedPassword(form);
        ClickOk(form);
        EXPECT_EQ(form.result(), mrOk);
    }

    // Three recent logons whose passwords the settings file keeps as Base64, as older files do,
    // read by the connection.
    void KeepThreeRecentInTheFile()
    {
        {
            // The inner block closes the file, and so writes it out completely, before the
            // connection reads it.
            QFile file(SettingsFileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QList<QByteArrayList> entries = {
                {"Ann", "cHctYQ=="}, {"Bob", "cHctYg=="}, {"Cid", "cHctYw=="}};
            // Writes the sections Recent0 to Recent2, which differ only in user and password.
            for (qsizetype index = 0; index < entries.size(); ++index) {
                file.write("[Recent" + QByteArray::number(index) + "]\nHost=" +
                           Server.host().toUtf8() + "\nPort=" + QByteArray::number(Server.port()) +
                           "\nTimeout=5\nUser=" + entries[index][0] +
                           "\nPassword=" + entries[index][1] + "\nSavePassword=1\nDatabase=Demo\n");
            }
        }
        Connection->LoadRecentRegistry();
        ASSERT_EQ(Connection->Recent().size(), 3);
    }

    // From now on the server takes Bob's password.
    void BobTakesHis()
    {
        // Works on a copy of the rules, in which one line is changed; the password accepted until
        // now is refused from then on.
        QString bobTakes = Fixtures;
        bobTakes.replace(QStringLiteral("PASSWORD=secret"), QStringLiteral("PASSWORD=pw-b"));
        // Without this the old rules would stay beside the new ones and could still accept the old
        // password.
        Server.clearRules();
        ASSERT_TRUE(Server.loadFixtures(bobTakes));
    }

    // The one message of a logon whose password the keyring did not keep, naming the logon.
    QString NotKeptText(const QString &user) const
    {
        // Compared word for word. User, database, host and port name the logon, so the user can
        // tell which password will be asked for.
        return QStringLiteral("The password of ") + user + QStringLiteral("@Demo, 127.0.0.1:") +
               QString::number(Server.port()) +
               QStringLiteral(" could not be kept in the desktop's secret service. It was not "
                              "written to the settings file either; it will be asked for at the "
                              "next logon.");
    }
};

// Three recent logons whose passwords the settings file keeps as Base64, as older files do. A
// logon with "Save Password" that the locked keyring does not keep is told once, naming it; the
// three stay as they were: the next start fills each one's password from the recent menu, and
// Bob logs on with his without typing.
TEST_F(LockedSecretService, RecentPasswordsInTheFileStayReadable)
{
    // Loaded before the logon, which saves the recent list again and must not lose the three
    // passwords.
    KeepThreeRecentInTheFile();
    MessageRecorder messages;
    LogOnWithASavedPassword();
    EXPECT_EQ(messages.messages(), QStringList{NotKeptText(QStringLiteral("Sys"))});
    const QString text = TestSupport::readTextFile(SettingsFileName);
    EXPECT_FALSE(text.contains(QStringLiteral("c2VjcmV0"))) << text.toStdString();

    // The next start; the server takes Bob's password.
    BobTakesHis();
    // A second connection stands for the restarted program: it knows only what the settings file
    // holds.
    TConnection next;
    next.LoadRegistry();
    next.LoadRecentRegistry();
    GlobalConnection = &next;
    TDesktopLogonForm form;
    QMenu *menu = ShowRecentMenu(form);
    // Sys from the logon just made, Ann, Bob and Cid, the separator and Clear List make six.
    ASSERT_EQ(menu->actions().size(), 6);
    const TLogonControls &controls = form.Controls();
    const QStringList users = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")};
    const QStringList passwords = {QStringLiteral("pw-a"), QStringLiteral("pw-b"),
                                   QStringLiteral("pw-c")};
    for (int entry = 0; entry < 3; ++entry) {
        // Index 0 is Sys, so the three older entries are at 1 to 3.
        menu->actions().at(entry + 1)->trigger();
        EXPECT_EQ(controls.EditUser->text(), users.at(entry));
        EXPECT_EQ(controls.EditPassword->text(), passwords.at(entry));
        EXPECT_TRUE(controls.EditSavePassword->isChecked());
    }
    // The loop ended on Cid; index 2 is Bob, whose password the server now takes.
    menu->actions().at(2)->trigger();
    TestSupport::saveScreenshot(&form, QStringLiteral("LockedKeyringRecentPasswordKept"));
    ClickOk(form);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(next.Active());
    EXPECT_EQ(next.User(), QStringLiteral("Bob"));
    // Bob's password was kept where it was: nothing more to report.
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(TestSupport::readTextFile(SettingsFileName)
                    .contains(QStringLiteral("\nPassword=cHctYg==\n")));
    // Logs off while the second connection is still the global one. The pointer then goes back to
    // the fixture's connection, because the local one ends with this test.
    Logoff();
    GlobalConnection = Connection;
}

// The same without a new start: Sys logs on with a new password, which the keyring does not keep
// (one message, naming Sys), then Bob from the recent menu. Bob's password stays in the file and
// is not reported; Sys's, lost again with the recent list that holds it in memory, is not
// reported twice.
TEST_F(LockedSecretService, ASecondLogonFromTheRecentMenuReportsNoPasswordKeptOrToldOf)
{
    KeepThreeRecentInTheFile();
    MessageRecorder messages;
    LogOnWithASavedPassword();
    EXPECT_EQ(messages.messages(), QStringList{NotKeptText(QStringLiteral("Sys"))});

    BobTakesHis();
    TDesktopLogonForm form;
    QMenu *menu = ShowRecentMenu(form);
    QAction *bob = nullptr;
    for (QAction *action : menu->actions()) {
        // Looks the entry up by its text, so the test does not depend on its place in the list.
        // The "@" keeps a longer name with the same start from matching.
        if (action->text().startsWith(QStringLiteral("Bob@")))
            bob = action;
    }
    ASSERT_NE(bob, nullptr);
    bob->trigger();
    EXPECT_EQ(form.Controls().EditPassword->text(), QStringLiteral("pw-b"));
    ClickOk(form);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(Connection->Active());
    EXPECT_EQ(Connection->User(), QStringLiteral("Bob"));
    // Still the one message about Sys: the second logon saved the list again but added no report.
    EXPECT_EQ(messages.messages(), QStringList{NotKeptText(QStringLiteral("Sys"))});
    const QString text = TestSupport::readTextFile(SettingsFileName);
    EXPECT_TRUE(text.contains(QStringLiteral("\nPassword=cHctYg==\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("c2VjcmV0")));
}

TEST_F(LockedSecretService, APasswordItDoesNotKeepIsToldOnceAndAskedForNextTime)
{
    MessageRecorder messages;
    LogOnWithASavedPassword();
    EXPECT_TRUE(Connection->Active());
    EXPECT_EQ(messages.messages(), QStringList{NotKeptText(QStringLiteral("Sys"))});
    const QString text = TestSupport::readTextFile(SettingsFileName);
    EXPECT_FALSE(text.contains(QStringLiteral("c2VjcmV0"))) << text.toStdString();
    // The wish to save is kept even though the password is not, which is why the next dialog shows
    // the box ticked and the password empty.
    EXPECT_TRUE(text.contains(QStringLiteral("\nSavePassword=1\n")));

    // The next start: the dialog shows the user and asks for the password.
    TConnection next;
    next.LoadRegistry();
    next.LoadRecentRegistry();
    GlobalConnection = &next;
    TDesktopLogonForm form;
    form.show();
    form.LoadConnection();
    // Focus can be judged only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.Controls().EditUser->text(), QStringLiteral("Sys"));
    EXPECT_TRUE(form.Controls().EditPassword->text().isEmpty());
    EXPECT_TRUE(form.Controls().EditPassword->hasFocus());
    EXPECT_TRUE(form.Controls().EditSavePassword->isChecked());
    // The local connection ends with this test, so the global must not keep pointing at it.
    GlobalConnection = Connection;
}

// OK saves the connection's section and puts the logon first among the recent ones: both name
// one secret, and the service is asked for it as often as for one password, not once per save.
TEST_F(LockedSecretService, ALogonWithSavePasswordAsksTheServiceOnce)
{
    SecretServiceCalls calls;
    ASSERT_TRUE(calls.Start());
    // libsecret opens its session on its first call.
    StoreSecret(QStringLiteral("Warm@127.0.0.1:1/Demo"), QStringLiteral("pw"));
    // Drops the calls of the warm-up, which include opening the session.
    calls.Clear();
    // Measures what one refused password costs. The later logon is compared with this list instead
    // of a number written into the test.
    EXPECT_FALSE(StoreSecret(QStringLiteral("Other@127.0.0.1:1/Demo"), QStringLiteral("pw")));
    const QStringList one = calls.Calls();
    ASSERT_FALSE(one.isEmpty());

    MessageRecorder messages;
    TDesktopLogonForm form;
    TypeSavedPassword(form);
    // Cleared right before the click, so that filling in the dialog cannot add to the calls being
    // counted.
    calls.Clear();
    ClickOk(form);
    EXPECT_EQ(form.result(), mrOk);
    // The same calls in the same order as for a single password, although the logon is saved in
    // two places.
    EXPECT_EQ(calls.Calls(), one);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(Connection->Recent().size(), 1);
    EXPECT_EQ(WaitGlyph, nullptr);
}

// Logons to an HTTPS server whose certificate no trusted authority vouches for.
class LogonDialogTlsTest : public LogonDialogTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        // The plain server is started too, and the connection points at it until a test enters the
        // address of the TLS server.
        LogonDialogTest::SetUp();
        TestServerOptions options;
        options.tls = true;
        ASSERT_TRUE(TlsServer.start(options)) << TlsServer.errorString().toStdString();
        ASSERT_TRUE(TlsServer.loadFixtures(Fixtures));
    }

    // The logon dialog of the layout, loaded and shown as the program shows it: the desktop's
    // dialog, or the phone's page (which deletes itself once logged on).
    struct TShownLogon
    {
        // Owned here, so the desktop form can still be examined after the logon.
        std::unique_ptr<TDesktopLogonForm> Form;
        // Only watched: the page deletes itself, and owning it here would delete it twice.
        QPointer<TAppLogonForm> Page;
        // A copy of the pointers to the form's widgets. They are dead once the phone page has
        // freed itself, so they must not be used after that.
        TLogonControls Controls;
        // The form or the page, whichever was made, for steps that are the same in both layouts.
        QWidget *View = nullptr;
    };

    // Fills either Form or Page and leaves the other one null. The caller sets DesktopMode to the
    // same layout beforehand.
    static TShownLogon ShowLogon(bool desktop)
    {
        TShownLogon shown;
        if (desktop) {
            shown.Form = std::make_unique<TDesktopLogonForm>();
            shown.Form->LoadConnection();
            shown.Form->show();
            shown.Controls = shown.Form->Controls();
            shown.View = shown.Form.get();
        } else {
            shown.Page = new TAppLogonForm;
            shown.Page->LoadConnection();
            shown.Page->ShowPage();
            shown.Controls = shown.Page->Controls();
            shown.View = shown.Page;
        }
        return shown;
    }

    // Puts the TLS server into the controls, with the password that logs on.
    void PointAtTlsServer(const TLogonControls &controls)
    {
        // Changes the controls only; the connection learns of the TLS server when OK is clicked.
        Type(controls.EditHost, TlsServer.host());
        controls.EditPort->setValue(TlsServer.port());
        controls.EditTls->setChecked(true);
        Type(controls.EditPassword, QStringLiteral("secret"));
    }

    TestServer TlsServer;
};

// The first logon to an unknown key: the question shows its fingerprint, and Yes lets the logon go
// through and keeps the key for that address.
TEST_P(LogonDialogTlsTest, TheQuestionBoxShowsTheKeyAndAnAcceptedLogonKeepsIt)
{
    const bool desktop = GetParam();
    DesktopMode = desktop;
    // The real question box of the running program.
    IMessagePresenter *previous = SetMessagePresenter(nullptr);
    TShownLogon shown = ShowLogon(desktop);
    const TLogonControls &controls = shown.Controls;
    PointAtTlsServer(controls);
    // No key is kept for this address yet, so there is nothing to forget.
    EXPECT_FALSE(controls.ButtonForgetCertificate->isEnabled());
    AnswerQuestionBox(QMessageBox::Yes, desktop ? QStringLiteral("DesktopLogonServerKeyQuestion")
                                                : QStringLiteral("AppLogonServerKeyQuestion"));
    QTest::mouseClick(shown.View->findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                      Qt::LeftButton);
    SetMessagePresenter(previous);

    EXPECT_TRUE(QuestionText.contains(FingerprintText(TlsServer.publicKeySha256())))
        << QuestionText.toStdString();
    EXPECT_TRUE(
        QuestionText.contains(QStringLiteral("127.0.0.1:") + QString::number(TlsServer.port())));
    EXPECT_TRUE(Connection->Active());
    EXPECT_TRUE(Connection->Tls());
    EXPECT_EQ(ConnectBodyOf(TlsServer).value(2), QStringLiteral("PASSWORD=secret"));
    EXPECT_EQ(KeptServerKey(TlsServer.host(), TlsServer.port()), TlsServer.publicKeySha256());
    // After a successful logon the desktop form is only hidden and can be read; the phone page is
    // about to be deleted, so only its end is checked.
    if (desktop) {
        EXPECT_EQ(shown.Form->result(), mrOk);
        EXPECT_TRUE(shown.Form->Controls().ButtonForgetCertificate->isEnabled());
    } else {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.Page.isNull());
    }
}

TEST_P(LogonDialogTlsTest, ForgettingAChangedKeyLetsTheNextLogonAcceptTheNewOne)
{
    const bool desktop = GetParam();
    DesktopMode = desktop;
    // The user once accepted another key at this address.
    TestSupport::AcceptServerKey(TlsServer, QByteArray(32, 'x'));
    // The recorder would answer Yes to a question, so the refusal below cannot come from the
    // answer.
    MessageRecorder messages(QMessageBox::Yes);
    TShownLogon shown = ShowLogon(desktop);
    const TLogonControls &controls = shown.Controls;
    QWidget *view = shown.View;
    PointAtTlsServer(controls);
    QPushButton *ok = view->findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("has changed")));
    // A changed key is reported as an error and never offered as a question: one quick Yes must
    // not replace a key that was accepted before.
    EXPECT_TRUE(messages.questions().isEmpty());
    // The logon stops before any request, so the password has not been sent.
    EXPECT_EQ(TlsServer.requestCount(), 0);
    EXPECT_FALSE(Connection->Active());

    // The button is on the second tab, which also has to be open for the picture.
    controls.PageControl->setCurrentIndex(1);
    ASSERT_TRUE(controls.ButtonForgetCertificate->isEnabled());
    TestSupport::saveScreenshot(view, desktop ? QStringLiteral("DesktopLogonForgetCertificate")
                                              : QStringLiteral("AppLogonForgetCertificate"));
    QTest::mouseClick(controls.ButtonForgetCertificate, Qt::LeftButton);
    EXPECT_FALSE(controls.ButtonForgetCertificate->isEnabled());
    EXPECT_TRUE(KeptServerKey(TlsServer.host(), TlsServer.port()).isEmpty());

    QTest::mouseClick(ok, Qt::LeftButton);
    // With the old key forgotten the server counts as unknown again: one question, answered Yes,
    // and the new key is kept.
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(Connection->Active());
    EXPECT_EQ(TlsServer.requestCount(), 1);
    EXPECT_EQ(KeptServerKey(TlsServer.host(), TlsServer.port()), TlsServer.publicKeySha256());
    // Carries out the page's pending deletion while the fixture and its connection still exist.
    if (!desktop)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(LogonDialogTlsTest, ADamagedKeptKeySendsNothingAndCanBeForgotten)
{
    const bool desktop = GetParam();
    DesktopMode = desktop;
    {
        // The inner block ends the writer before the dialog reads the settings.
        TRegistryIni ini(SettingsFileName);
        // The prefix has 8 characters and 9992 letters follow, which makes a value of 10000
        // characters that cannot be a key.
        ini.WriteString(ServerKeysSection(), ServerKeyAddress(TlsServer.host(), TlsServer.port()),
                        QStringLiteral("sha256//") + QString(10000 - 8, u'A'));
    }
    MessageRecorder messages(QMessageBox::Yes);
    TShownLogon shown = ShowLogon(desktop);
    const TLogonControls &controls = shown.Controls;
    QWidget *view = shown.View;
    PointAtTlsServer(controls);
    // A damaged entry must be forgettable as well, otherwise the user could never log on to this
    // address again.
    ASSERT_TRUE(controls.ButtonForgetCertificate->isEnabled());
    QPushButton *ok = view->findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("is damaged; nothing was sent.")));
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("\"Forget Certificate\"")));
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(TlsServer.requestCount(), 0);
    // Not even a connection is opened, since the damage shows in the stored value alone. A changed
    // key, by contrast, is seen only after connecting.
    EXPECT_EQ(TlsServer.connectionCount(), 0);
    EXPECT_FALSE(Connection->Active());

    QTest::mouseClick(controls.ButtonForgetCertificate, Qt::LeftButton);
    EXPECT_FALSE(controls.ButtonForgetCertificate->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    // Once the entry is gone the logon runs like a first one, with one question and the server's
    // real key stored.
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(Connection->Active());
    EXPECT_EQ(KeptServerKey(TlsServer.host(), TlsServer.port()), TlsServer.publicKeySha256());
    if (!desktop)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs each of these tests for both layouts. The function puts Phone or Desktop into the test's
// name in place of the bare index.
INSTANTIATE_TEST_SUITE_P(Layouts, LogonDialogTlsTest, ::testing::Bool(), [](const auto &info) {
    return info.param ? std::string("Desktop") : std::string("Phone");
});

TEST_F(LogonDialogTest, GermanCaptions)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    // Set before the form is created, so that its captions are made in German.
    GlobalLanguage = &language;
    TDesktopLogonForm form;
    form.LoadConnection();
    EXPECT_EQ(form.windowTitle(), language.LnStr(QStringLiteral("Logon"), false));
    // Compared with a literal, which pins the German word itself. The checks that go through LnStr
    // only require that dialog and language table agree.
    EXPECT_EQ(form.Controls().PageControl->tabText(0), QStringLiteral("Benutzer"));
    EXPECT_EQ(form.Controls().EditSavePassword->text(),
              language.LnStr(QStringLiteral("Save Password"), false));
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("ButtonCancel"))->text(),
              language.LnStr(QStringLiteral("Cancel"), false));
    EXPECT_EQ(form.Controls().ButtonForgetCertificate->text(),
              QStringLiteral("Zertifikat vergessen"));
    form.show();
    TestSupport::saveScreenshot(&form, QStringLiteral("DesktopLogonGerman"));
}

// Makes pictures of both tabs of the desktop dialog and of the phone page; no logon takes place.
TEST_F(LogonDialogTest, Screenshots)
{
    Connection->SetPassword(QStringLiteral("secret"));
    TDesktopLogonForm desktop;
    desktop.LoadConnection();
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));
    TestSupport::saveScreenshot(&desktop, QStringLiteral("DesktopLogonForm"));
    desktop.Controls().PageControl->setCurrentIndex(1);
    TestSupport::saveScreenshot(&desktop, QStringLiteral("DesktopLogonFormConnection"));

    // Switched only after the desktop pictures are done, and before the phone page is created.
    DesktopMode = false;
    auto *page = new TAppLogonForm;
    page->LoadConnection();
    page->ShowPage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    TestSupport::saveScreenshot(page, QStringLiteral("AppLogonForm"));
    page->close();
    // Carries out the deferred deletion before the test ends, as nothing here owns the page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
