/*
 * Drives the password dialog, as desktop form and as phone page, against a test server that
 * accepts one old password and refuses others. Values go through the form's edits to the OK
 * handler, and the tests then compare the recorded request bodies, the messages shown, the dialog
 * result and the password held by the connection. Input that the dialog itself must stop is
 * recognised by the request count not rising. The forms work on GlobalConnection, which the
 * fixture points at its own connection for the length of a test.
 */
#include "AppEditPassword.h"
#include "Connection.h"
#include "DesktopEditPassword.h"
#include "MessageRecorder.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;
using TestSupport::RequestBodies;
using TestSupport::RequestBody;

namespace {

// Both rules fit a request with OLD=old, and the tests expect OK for it. The second rule has no
// match line, so it answers other old passwords with the error.
const QString Fixtures = QStringLiteral(R"(
rule EDIT PASSWORD
  match OLD=old
  output OK

rule EDIT PASSWORD
  output Error: Wrong password.
)");

class EditPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown
        // must not depend on a running server.
        ASSERT_TRUE(Server.start()) << Server.errorString().toStdString();
        ASSERT_TRUE(Server.loadFixtures(Fixtures));
        InitFolders();
        QFile::remove(SettingsFileName);
        DesktopMode = true;
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetUser(QStringLiteral("Anna"));
        Connection.SetDatabase(QStringLiteral("Demo"));
        Connection.SetPassword(QStringLiteral("old"));
        GlobalConnection = &Connection;
    }
    void TearDown() override
    {
        // The connection is a member and dies with the fixture, so the global must not keep its
        // address.
        GlobalConnection = nullptr;
        DesktopMode = true;
        QFile::remove(SettingsFileName);
    }

    // Clears the three edits first, so a second call on an open form replaces the earlier values
    // instead of adding to them. The text is typed key by key, so an edit that swallowed a
    // character would show in the request.
    static void Type(const TEditPasswordControls &controls, const QString &oldPassword,
                     const QString &newPassword, const QString &repeat)
    {
        for (QLineEdit *edit :
             {controls.EditOld.data(), controls.EditNew.data(), controls.EditRepeat.data()})
            edit->clear();
        QTest::keyClicks(controls.EditOld, oldPassword);
        QTest::keyClicks(controls.EditNew, newPassword);
        QTest::keyClicks(controls.EditRepeat, repeat);
    }

    TestServer Server;
    TConnection Connection;
};

TEST_F(EditPasswordTest, DesktopSendsTheValuesAsTypedAndCloses)
{
    TDesktopEditPasswordForm form;
    form.show();
    // An edit gets the keyboard focus only in an active window, so the focus check below would be
    // unreliable without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.Controls().EditOld->hasFocus());
    EXPECT_EQ(form.Controls().EditNew->echoMode(), QLineEdit::Password);
    // Brackets and blank are chosen on purpose: the body compared below must carry them unescaped,
    // as NEW=[n3w] pw.
    Type(form.Controls(), QStringLiteral("old"), QStringLiteral("[n3w] pw"),
         QStringLiteral("[n3w] pw"));
    TestSupport::saveScreenshot(&form, QStringLiteral("DesktopEditPasswordForm"));
    QTest::keyClick(form.Controls().EditRepeat, Qt::Key_Return);

    EXPECT_EQ(
        RequestBodies(Server),
        QList<QByteArray>({RequestBody({QStringLiteral("EDIT PASSWORD"), QStringLiteral("OLD=old"),
                                        QStringLiteral("NEW=[n3w] pw")})}));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());
    // Without a saved password nothing is written and the connection keeps what it had.
    EXPECT_EQ(Connection.Password(), QStringLiteral("old"));
    EXPECT_FALSE(QFile::exists(SettingsFileName));
}

TEST_F(EditPasswordTest, RepeatThatDiffersSendsNothing)
{
    struct Case
    {
        QString New;
        QString Repeat;
    };
    // The pairs differ only in letter case, in a trailing blank, and in nothing against one blank.
    // The comparison must therefore be exact, without trimming or case folding.
    const QList<Case> cases = {{QStringLiteral("Secret"), QStringLiteral("secret")},
                               {QStringLiteral("secret"), QStringLiteral("secret ")},
                               {QString(), QStringLiteral(" ")}};
    for (const Case &c : cases) {
        MessageRecorder messages;
        TDesktopEditPasswordForm form;
        form.show();
        Type(form.Controls(), QStringLiteral("old"), c.New, c.Repeat);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonOk")),
                          Qt::LeftButton);
        EXPECT_EQ(messages.messages(), QStringList({QStringLiteral("Repeat is wrong.")}))
            << c.New.toStdString();
        EXPECT_TRUE(form.isVisible());
    }
    // Checked once for the whole loop: a single request from one of the cases would make it fail.
    EXPECT_EQ(Server.requestCount(), 0);
}

// A password reaches the server exactly as typed or not at all: a pasted line break would split
// the request, and taking it out would set a password the user never typed.
TEST_F(EditPasswordTest, PasswordsWithLineBreaksAreRefusedUnsent)
{
    struct Case
    {
        QString Old;
        QString New;
    };
    // Covers a break inside the old password, one at the end of the new one, a lone carriage
    // return and the Unicode line separator. Sent as it is, the first case would put a second NEW
    // line into the request.
    const QList<Case> cases = {{QStringLiteral("old\r\nNEW=x"), QStringLiteral("new")},
                               {QStringLiteral("old"), QStringLiteral("new\n")},
                               {QStringLiteral("old"), QStringLiteral("a\rb")},
                               {QStringLiteral("old"), QStringLiteral("a\u2028b")}};
    for (const Case &c : cases) {
        MessageRecorder messages;
        TDesktopEditPasswordForm form;
        form.show();
        form.Controls().EditOld->setText(c.Old); // pasted
        form.Controls().EditNew->setText(c.New);
        // The repeat equals the new password, so the refusal can come only from the line break
        // check and not from the comparison.
        form.Controls().EditRepeat->setText(c.New);
        form.ButtonOkClick();
        EXPECT_EQ(messages.messages(),
                  QStringList({QStringLiteral(
                      "User, password and database must not contain line breaks.")}));
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(EditPasswordTest, EmptyNewPasswordIsSentForTheServerToDecide)
{
    MessageRecorder messages;
    TDesktopEditPasswordForm form;
    form.show();
    // The empty new password equals its empty repeat and so passes the comparison. The wrong old
    // password then makes the server refuse, which shows that the request really went out.
    Type(form.Controls(), QStringLiteral("bad"), QString(), QString());
    form.ButtonOkClick();
    EXPECT_EQ(
        RequestBodies(Server),
        QList<QByteArray>({RequestBody({QStringLiteral("EDIT PASSWORD"), QStringLiteral("OLD=bad"),
                                        QStringLiteral("NEW=")})}));
    // The refusal was shown by the channel; the dialog keeps the values.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("Wrong password.")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Controls().EditOld->text(), QStringLiteral("bad"));
}

TEST_F(EditPasswordTest, EscapeCancelsWithoutSending)
{
    TDesktopEditPasswordForm form;
    form.show();
    Type(form.Controls(), QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("a"));
    // The values are complete and would pass the checks, so an empty request log is due to Escape
    // alone.
    QTest::keyClick(form.Controls().EditNew, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Server.requestCount(), 0);
}

TEST_F(EditPasswordTest, ASavedPasswordBecomesTheNewOne)
{
    Connection.SetSavePassword(true);
    Connection.AddRecent();
    // The copy differs from the current entry only in its database. Both hold the password "old",
    // so the test can tell whether the dialog changes just the entry that belongs to the
    // connection.
    TConnectionSettings other = Connection.RecentEntry();
    other.Database = QStringLiteral("Other");
    Connection.Recent().append(other);
    Connection.SaveRecentRegistry();

    TDesktopEditPasswordForm form;
    form.show();
    Type(form.Controls(), QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    form.ButtonOkClick();
    ASSERT_EQ(form.result(), mrOk);

    EXPECT_EQ(Connection.Password(), QStringLiteral("new"));
    // A second connection reads everything back from the settings, which proves that the new
    // password was written there and not merely changed in memory.
    TConnection stored;
    stored.LoadRegistry();
    stored.LoadRecentRegistry();
    EXPECT_EQ(stored.Password(), QStringLiteral("new"));
    ASSERT_EQ(stored.Recent().size(), 2);
    EXPECT_EQ(stored.Recent().at(0).Password, QStringLiteral("new"));
    // The entry of another database keeps its own password.
    EXPECT_EQ(stored.Recent().at(1).Password, QStringLiteral("old"));
}

TEST_F(EditPasswordTest, PhonePageShowsTheGlyphClosesAndFreesItself)
{
    DesktopMode = false;
    // Created on the heap because the page deletes itself after closing. The QPointer lets the
    // test see that without touching freed memory.
    QPointer<TAppEditPasswordForm> page = new TAppEditPasswordForm;
    page->ShowPage();
    Type(page->Controls(), QStringLiteral("old"), QStringLiteral("n"), QStringLiteral("n"));
    TestSupport::saveScreenshot(page, QStringLiteral("AppEditPasswordForm"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    EXPECT_EQ(
        RequestBodies(Server),
        QList<QByteArray>({RequestBody({QStringLiteral("EDIT PASSWORD"), QStringLiteral("OLD=old"),
                                        QStringLiteral("NEW=n")})}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(EditPasswordTest, PhonePageStaysAfterARefusalAndCancelFreesIt)
{
    MessageRecorder messages;
    DesktopMode = false;
    QPointer<TAppEditPasswordForm> page = new TAppEditPasswordForm;
    page->ShowPage();
    Type(page->Controls(), QStringLiteral("bad"), QStringLiteral("n"), QStringLiteral("n"));
    page->ButtonOkClick();
    // Carries out a delete that might be pending. Without this step a page that had closed by
    // mistake would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(page->Controls().EditNew->text(), QStringLiteral("n"));

    Type(page->Controls(), QStringLiteral("old"), QStringLiteral("n"), QStringLiteral("N"));
    page->ButtonOkClick();
    EXPECT_EQ(messages.lastMessage(), QStringLiteral("Repeat is wrong."));
    // Still 1, from the refused first attempt: "n" against "N" was stopped before sending.
    EXPECT_EQ(Server.requestCount(), 1);

    page->ButtonCancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(EditPasswordTest, TheDemosUserOutsideADomainMayChangeHerPassword)
{
    TestServer demo;
    ASSERT_TRUE(demo.start());
    ASSERT_TRUE(TestSupport::LoadSampleFixtures(
        demo, {QStringLiteral("accounts"), QStringLiteral("logon")}));
    TestSupport::ConnectTo(Connection, demo, QString());
    // The order matters: Anna comes last, so the connection is still logged on as her when Confirm
    // runs after the loop. CanChangePassword must be false for Sys and true for Anna.
    for (const QString &user : {QStringLiteral("Sys"), QStringLiteral("Anna")}) {
        Connection.SetUser(user);
        ASSERT_TRUE(Logon(false));
        EXPECT_EQ(CanChangePassword(), user == QStringLiteral("Anna")) << user.toStdString();
    }
    // Calls the dialog's logic directly, without a form.
    EXPECT_TRUE(TEditPasswordDialog::Confirm(QStringLiteral("demo"), QStringLiteral("x"),
                                             QStringLiteral("x"), false));
}

} // namespace
