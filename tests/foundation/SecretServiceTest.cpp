#include "Connection.h"
#include "ConnectionSettings.h"
#include "SecretServiceCalls.h"
#include "SecretStore.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilStartup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using TestSupport::LockTestKeyring;
using TestSupport::SecretServiceCalls;
using TestSupport::UnlockTestKeyring;

namespace {

constexpr QFileDevice::Permissions OthersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every test works on a settings file of its own.
class SavedPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Saved = SettingsFileName;
        SettingsFileName = QDir(Folder.path()).filePath(u"Settings.ini"_s);
    }
    void TearDown() override { SettingsFileName = Saved; }

    QString FileText() const { return TestSupport::readTextFile(SettingsFileName); }

    // Three recent logons (Ann, Bob and Cid to 10.1.2.3:9001/Sales) whose passwords pw-a, pw-b
    // and pw-c the file keeps as Base64, as older files and desktops without a secret service
    // do; with `damaged` a fourth (Dan) whose text is not Base64.
    void WriteThreeRecent(bool damaged = false) const
    {
        QFile file(SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QList<QByteArrayList> entries = {
            {"Ann", "cHctYQ=="}, {"Bob", "cHctYg=="}, {"Cid", "cHctYw=="}};
        if (damaged)
            entries.append(QByteArrayList{"Dan", DamagedText});
        for (qsizetype index = 0; index < entries.size(); ++index) {
            file.write("[Recent" + QByteArray::number(index) +
                       "]\nHost=10.1.2.3\nPort=9001\nUser=" + entries[index][0] + "\nPassword=" +
                       entries[index][1] + "\nSavePassword=1\nDatabase=Sales\nWorksheet=Start\n");
        }
    }
    static constexpr const char *DamagedText = "cHct%%YQ=";

    // The recent entries of the next start with their saved passwords as a logon reads them.
    static QStringList RecentPasswords()
    {
        TConnection next;
        next.LoadRecentRegistry();
        QStringList passwords;
        for (const TConnectionSettings &entry : next.Recent())
            passwords.append(entry.User + u'=' + ReadSavedPassword(entry).Password);
        return passwords;
    }

    static void Fill(TConnection &connection, const QString &password)
    {
        connection.SetHost(u"10.1.2.3"_s);
        connection.SetPort(9001);
        connection.SetUser(u"Jörg"_s);
        connection.SetDatabase(u"Sales"_s);
        connection.SetPassword(password);
        connection.SetSavePassword(true);
    }

    QTemporaryDir Folder;
    QString Saved;
};

// Runs only where tests/support/with-secret-service.sh started a private secret service; there
// a service that does not answer is a failure, not a reason to skip.
class SecretService : public SavedPasswordTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("KORVEL_LOCKED_SECRET_SERVICE"))
            GTEST_SKIP() << "the secret service keeps nothing here";
        if (!SecretServiceRuns()) {
            if (!qEnvironmentVariableIsEmpty("KORVEL_PRIVATE_SECRET_SERVICE"))
                FAIL() << "the private secret service does not answer";
            GTEST_SKIP() << "no secret service (run under with-secret-service.sh)";
        }
        SavedPasswordTest::SetUp();
    }
};

TEST_F(SecretService, ASavedPasswordGoesToTheServiceAndTheFileKeepsNone)
{
    TConnection connection;
    Fill(connection, u"pä=ss]\tword"_s);
    connection.SaveRegistry();
    EXPECT_TRUE(FileText().contains(u"\nPassword=\n"_s)) << FileText().toStdString();
    EXPECT_TRUE(FileText().contains(u"\nSavePassword=1\n"_s));

    QString kept;
    ASSERT_TRUE(LoadSecret(u"Jörg@10.1.2.3:9001/Sales"_s, kept));
    EXPECT_EQ(kept, u"pä=ss]\tword"_s);

    // The next start reads it when a logon needs it, not before.
    TConnection next;
    next.LoadRegistry();
    EXPECT_TRUE(next.Password().isEmpty());
    next.ReadSavedPassword();
    EXPECT_EQ(next.Password(), u"pä=ss]\tword"_s);
}

TEST_F(SecretService, AnOlderFilesPasswordMovesToTheServiceOnTheNextSave)
{
    {
        QFile file(SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Connection]\nHost=10.1.2.3\nPort=9001\nUser=J\xC3\xB6rg\n"
                   "Password=b2xk\nSavePassword=1\nDatabase=Sales\n");
    }
    TConnection connection;
    connection.LoadRegistry();
    EXPECT_EQ(connection.Password(), u"old"_s);
    connection.SaveRegistry();
    EXPECT_TRUE(FileText().contains(u"\nPassword=\n"_s)) << FileText().toStdString();
    TConnection next;
    next.LoadRegistry();
    next.ReadSavedPassword();
    EXPECT_EQ(next.Password(), u"old"_s);
}

TEST_F(SecretService, TurningSavePasswordOffForgetsIt)
{
    TConnection connection;
    Fill(connection, u"secret"_s);
    connection.SaveRegistry();
    connection.SetSavePassword(false);
    connection.SaveRegistry();
    QString kept = u"stale"_s;
    EXPECT_FALSE(LoadSecret(u"Jörg@10.1.2.3:9001/Sales"_s, kept));
    EXPECT_TRUE(kept.isEmpty());
    TConnection next;
    next.LoadRegistry();
    next.ReadSavedPassword();
    EXPECT_TRUE(next.Password().isEmpty());
}

// Recent worksheets of one logon share its one secret: the newest entry's password is the one
// kept, so an older entry cannot put back a password that has since changed.
TEST_F(SecretService, RecentEntriesOfOneLogonKeepTheNewestPassword)
{
    TConnection connection;
    Fill(connection, u"old"_s);
    connection.SetWorksheet(u"Reports\\Units"_s);
    const TConnectionSettings older = connection.Settings();
    TConnectionSettings newer = older;
    newer.Worksheet = u"Start"_s;
    newer.Password = u"new"_s;
    TRecentConnections recent;
    recent.Items() = {newer, older};
    recent.Save();
    EXPECT_FALSE(FileText().contains(u"Password=b2xk"_s)) << FileText().toStdString();

    QString kept;
    ASSERT_TRUE(LoadSecret(u"Jörg@10.1.2.3:9001/Sales"_s, kept));
    EXPECT_EQ(kept, u"new"_s);
    TRecentConnections read;
    read.Load();
    ASSERT_EQ(read.Items().size(), 2);
    EXPECT_TRUE(read.Items().at(0).Password.isEmpty());
    EXPECT_EQ(ReadSavedPassword(read.Items().at(0)).Password, u"new"_s);
    EXPECT_EQ(ReadSavedPassword(read.Items().at(1)).Password, u"new"_s);
}

// The wait for the service runs nothing of the program: a timer that is due and a queued call
// wait until the program's own event loop runs them.
TEST_F(SecretService, TheWaitRunsNoTimerOrQueuedCallOfTheProgram)
{
    QObject owner;
    int timerRuns = 0;
    int queuedRuns = 0;
    QTimer::singleShot(0, &owner, [&timerRuns] { ++timerRuns; });
    QMetaObject::invokeMethod(
        &owner, [&queuedRuns] { ++queuedRuns; }, Qt::QueuedConnection);
    ASSERT_TRUE(StoreSecret(u"Timer@10.1.2.3:9001/Sales"_s, u"pw"_s));
    QString kept;
    ASSERT_TRUE(LoadSecret(u"Timer@10.1.2.3:9001/Sales"_s, kept));
    EXPECT_EQ(kept, u"pw"_s);
    ASSERT_TRUE(RemoveSecret(u"Timer@10.1.2.3:9001/Sales"_s));
    TConnection connection;
    Fill(connection, u"secret"_s);
    connection.SaveRegistry();
    connection.AddRecent();
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(queuedRuns, 0);

    QCoreApplication::sendPostedEvents(&owner);
    EXPECT_EQ(queuedRuns, 1);
    for (int turn = 0; turn < 100 && timerRuns == 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(timerRuns, 1);
}

// A logon that no recent entry and not the connection's own section names any more leaves
// nothing in the service: not after "Clear List", not when an eleventh entry pushes it out.
TEST_F(SecretService, SecretsThatNoEntryNamesAreRemoved)
{
    TConnection connection;
    const auto keyOf = [](int number) -> QString {
        return u"User"_s + QString::number(number) + u"@10.1.2.3:9001/Sales"_s;
    };
    for (int number = 0; number <= 10; ++number) {
        Fill(connection, u"pw"_s + QString::number(number));
        connection.SetUser(u"User"_s + QString::number(number));
        ASSERT_TRUE(connection.AddRecent());
    }
    ASSERT_EQ(connection.Recent().size(), 10);
    QString kept;
    EXPECT_FALSE(LoadSecret(keyOf(0), kept));
    ASSERT_TRUE(LoadSecret(keyOf(1), kept));
    EXPECT_EQ(kept, u"pw1"_s);

    // The connection's own section still names the last logon after the list is cleared.
    ASSERT_TRUE(connection.SaveRegistry());
    connection.ClearRecent();
    ASSERT_TRUE(connection.SaveRecentRegistry());
    for (int number = 1; number < 10; ++number)
        EXPECT_FALSE(LoadSecret(keyOf(number), kept)) << number;
    ASSERT_TRUE(LoadSecret(keyOf(10), kept));
    EXPECT_EQ(kept, u"pw10"_s);

    connection.SetSavePassword(false);
    ASSERT_TRUE(connection.SaveRegistry());
    EXPECT_FALSE(LoadSecret(keyOf(10), kept));
}

// A list read while the service held nothing for an entry does not blank a secret it holds.
TEST_F(SecretService, AnEntryWithoutItsPasswordLeavesTheSecretAlone)
{
    TConnection connection;
    Fill(connection, u"secret"_s);
    ASSERT_TRUE(connection.AddRecent());
    TConnectionSettings unread = connection.Recent().first();
    unread.Password.clear();
    TRecentConnections recent;
    recent.Items() = {unread};
    ASSERT_TRUE(recent.Save());
    QString kept;
    ASSERT_TRUE(LoadSecret(u"Jörg@10.1.2.3:9001/Sales"_s, kept));
    EXPECT_EQ(kept, u"secret"_s);
}

// A keyring that is started but never unlocked and whose prompt cannot show: the service
// answers, but keeps nothing. Runs only under with-secret-service.sh --locked.
class LockedSecretService : public SavedPasswordTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("KORVEL_LOCKED_SECRET_SERVICE"))
            GTEST_SKIP() << "no locked secret service (run under with-secret-service.sh --locked)";
        ASSERT_TRUE(SecretServiceRuns()) << "the locked secret service does not answer";
        SavedPasswordTest::SetUp();
    }
};

TEST_F(LockedSecretService, APasswordItDoesNotKeepGoesToNoFile)
{
    TConnection connection;
    Fill(connection, u"secret"_s);
    EXPECT_FALSE(connection.SaveRegistry());
    EXPECT_FALSE(connection.AddRecent());
    const QString text = FileText();
    EXPECT_EQ(text.count(u"\nPassword=\n"_s), 2) << text.toStdString();
    EXPECT_EQ(text.count(u"\nSavePassword=1\n"_s), 2);
    EXPECT_FALSE(text.contains(u"c2VjcmV0"_s));

    // The next start reads no password: the logon asks for it.
    TConnection next;
    next.LoadRegistry();
    next.LoadRecentRegistry();
    next.ReadSavedPassword();
    EXPECT_TRUE(next.Password().isEmpty());
    EXPECT_TRUE(next.SavePassword());
    ASSERT_EQ(next.Recent().size(), 1);
    EXPECT_TRUE(ReadSavedPassword(next.Recent().first()).Password.isEmpty());
}

// Start-up reads the settings file only: the saved passwords of the connection and of three
// recent logons stay with the service until a logon needs one, so a locked keyring cannot keep
// the window away.
TEST_F(LockedSecretService, StartUpAsksTheServiceForNoPassword)
{
    SecretServiceCalls calls;
    ASSERT_TRUE(calls.Start());
    SettingsFileName = Saved;
    InitFolders();
    {
        QFile file(SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "[Connection]\nHost=10.1.2.3\nUser=Sys\nPassword=\nSavePassword=1\n"
                          "Database=Demo\n";
        for (const char *user : {"Ann", "Bob", "Cid"}) {
            text += "[Recent" + QByteArray::number(text.count('[') - 1) +
                    "]\nHost=10.1.2.3\nUser=" + user +
                    "\nPassword=\nSavePassword=1\n"
                    "Database=Demo\n";
        }
        file.write(text);
    }
    CreateGlobals();
    ASSERT_NE(GlobalConnection, nullptr);
    const TRecentArray recent = GlobalConnection->Recent();
    const QString user = GlobalConnection->User();
    const QStringList seen = calls.Calls();
    FreeGlobals();
    QFile::remove(SettingsFileName);

    EXPECT_EQ(user, u"Sys"_s);
    ASSERT_EQ(recent.size(), 3);
    for (const TConnectionSettings &entry : recent) {
        EXPECT_TRUE(entry.SavePassword);
        EXPECT_TRUE(entry.PasswordUnread);
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u", "_s).toStdString();
    // A logon that needs one of them asks for it then.
    calls.Clear();
    EXPECT_TRUE(ReadSavedPassword(recent.first()).Password.isEmpty());
    EXPECT_FALSE(calls.Calls().isEmpty());
}

// The connection's section and its new recent entry name one secret: one logon with "Save
// Password" asks the service as often as one password save does, not once per section.
TEST_F(LockedSecretService, ALogonWithSavePasswordAsksTheServiceOnce)
{
    SecretServiceCalls calls;
    ASSERT_TRUE(calls.Start());
    // libsecret opens its session on its first call.
    StoreSecret(u"Warm@10.1.2.3:9001/Sales"_s, u"pw"_s);
    calls.Clear();
    EXPECT_FALSE(StoreSecret(u"Other@10.1.2.3:9001/Sales"_s, u"pw"_s));
    const QStringList one = calls.Calls();
    ASSERT_FALSE(one.isEmpty());

    TConnection connection;
    Fill(connection, u"secret"_s);
    calls.Clear();
    EXPECT_FALSE(connection.SaveLogon(true).isEmpty());
    EXPECT_EQ(calls.Calls(), one);
    EXPECT_EQ(connection.Recent().size(), 1);
    // Saved one after the other, each save asks on its own.
    calls.Clear();
    EXPECT_FALSE(connection.SaveRegistry());
    EXPECT_FALSE(connection.AddRecent());
    EXPECT_EQ(calls.Calls(), one + one);
}

TEST_F(LockedSecretService, TheWaitRunsNoTimerOfTheProgram)
{
    QObject owner;
    int timerRuns = 0;
    QTimer::singleShot(0, &owner, [&timerRuns] { ++timerRuns; });
    EXPECT_FALSE(StoreSecret(u"Timer@10.1.2.3:9001/Sales"_s, u"pw"_s));
    EXPECT_EQ(timerRuns, 0);
    for (int turn = 0; turn < 100 && timerRuns == 0; ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(timerRuns, 1);
}

// A main window whose busy glyph paints are counted: painted through the event loop or past it.
class TGlyphWatch : public QObject, public IMainWindowHost
{
public:
    TGlyphWatch()
    {
        FWindow.resize(400, 300);
        FWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        SetMainWindowHost(this);
        qApp->installEventFilter(this);
    }
    ~TGlyphWatch() override
    {
        qApp->removeEventFilter(this);
        SetMainWindowHost(nullptr);
    }
    QWidget *HostWindow() const override { return const_cast<QWidget *>(&FWindow); }
    QPixmap MenuImage(int) const override { return {}; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == u"WaitGlyph"_s)
            ++Paints;
        // Each wait for the service shows a glyph of its own before it asks.
        if (event->type() == QEvent::Show && watched->objectName() == u"WaitGlyph"_s && OnWait)
            OnWait(++Waits);
        return false;
    }
    int Paints = 0;
    int Waits = 0;
    std::function<void(int wait)> OnWait;

private:
    QWidget FWindow;
};

// While the program waits for the locked keyring, its window shows the busy glyph, painted
// without running anything else of the program; the glyph goes when the wait ends.
TEST_F(LockedSecretService, TheWindowShowsThatItWaits)
{
    TGlyphWatch watch;
    QObject owner;
    int timerRuns = 0;
    QTimer::singleShot(0, &owner, [&timerRuns] { ++timerRuns; });
    EXPECT_FALSE(StoreSecret(u"Glyph@10.1.2.3:9001/Sales"_s, u"pw"_s));
    EXPECT_GE(watch.Paints, 1);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(WaitGlyph, nullptr);
}

// Without a secret service the file keeps the password, so nobody but the user may read it.
TEST_F(SavedPasswordTest, WithoutAServiceTheFileAndItsFolderAreTheUsersAlone)
{
    if (SecretServiceRuns())
        GTEST_SKIP() << "a secret service answers";
    TConnection connection;
    Fill(connection, u"old"_s);
    connection.SaveRegistry();
    EXPECT_TRUE(FileText().contains(u"\nPassword=b2xk\n"_s)) << FileText().toStdString();
    EXPECT_EQ(QFileInfo(SettingsFileName).permissions() & OthersMay, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(SettingsFileName).permissions() & QFileDevice::ReadOwner);

    const QString app = AppFolder, settings = SettingsFolder, worksheets = WorksheetsFolder,
                  file = SettingsFileName;
    InitFolders();
    for (const QString &folder : {AppFolder, SettingsFolder}) {
        EXPECT_EQ(QFileInfo(folder).permissions() & OthersMay, QFileDevice::Permissions())
            << folder.toStdString();
    }
    AppFolder = app;
    SettingsFolder = settings;
    WorksheetsFolder = worksheets;
    SettingsFileName = file;
}

// A logon with "Save Password" whose password the locked keyring does not keep: the three recent
// passwords that the file kept stay there as they were, a damaged one too, and the next start
// logs on with each of them without typing. Only the new logon's password is lost.
TEST_F(LockedSecretService, RecentPasswordsInTheFileStayWhenTheNewOneIsNotKept)
{
    WriteThreeRecent(true);
    TConnection connection;
    connection.LoadRegistry();
    connection.LoadRecentRegistry();
    ASSERT_EQ(connection.Recent().size(), 4);
    Fill(connection, u"secret"_s);
    EXPECT_FALSE(connection.SaveLogon(true).isEmpty());

    const QString text = FileText();
    for (const QString &kept :
         {u"\nPassword=cHctYQ==\n"_s, u"\nPassword=cHctYg==\n"_s, u"\nPassword=cHctYw==\n"_s,
          QString(u"\nPassword="_s + QLatin1StringView(DamagedText) + u'\n')})
        EXPECT_TRUE(text.contains(kept)) << kept.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"c2VjcmV0"_s));
    EXPECT_EQ(RecentPasswords(),
              QStringList({u"Jörg="_s, u"Ann=pw-a"_s, u"Bob=pw-b"_s, u"Cid=pw-c"_s, u"Dan="_s}));
}

// Two logons on one connection under the locked keyring, the second one Bob's from the recent
// list, whose password the file holds: only the first logon's new password is lost, and it is
// reported by the save that lost it, naming it. The later saves lose it again (the recent list
// holds it in memory) and report nothing; a password typed anew for that logon is news again.
TEST_F(LockedSecretService, OnlyAPasswordLostIsReportedOnce)
{
    WriteThreeRecent();
    TConnection connection;
    connection.LoadRegistry();
    connection.LoadRecentRegistry();
    Fill(connection, u"secret"_s);
    const QList<TConnectionSettings> lost = connection.SaveLogon(true);
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost.first().User, u"Jörg"_s);
    EXPECT_EQ(lost.first().Password, u"secret"_s);

    const auto logOnFromTheList = [&connection](const QString &user) {
        for (const TConnectionSettings &entry : connection.Recent()) {
            if (entry.User == user)
                connection.ApplySettings(ReadSavedPassword(entry));
        }
        ASSERT_EQ(connection.User(), user);
    };
    logOnFromTheList(u"Bob"_s);
    EXPECT_EQ(connection.Password(), u"pw-b"_s);
    EXPECT_TRUE(connection.SaveLogon(true).isEmpty());
    const QString text = FileText();
    for (const QString &kept :
         {u"\nPassword=cHctYQ==\n"_s, u"\nPassword=cHctYg==\n"_s, u"\nPassword=cHctYw==\n"_s})
        EXPECT_TRUE(text.contains(kept)) << kept.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"c2VjcmV0"_s));

    logOnFromTheList(u"Jörg"_s);
    EXPECT_TRUE(connection.SaveLogon(true).isEmpty());
    connection.SetPassword(u"other"_s);
    const QList<TConnectionSettings> again = connection.SaveLogon(true);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().Password, u"other"_s);
    EXPECT_EQ(RecentPasswords(),
              QStringList({u"Jörg="_s, u"Bob=pw-b"_s, u"Ann=pw-a"_s, u"Cid=pw-c"_s}));
}

// With the keyring working, the passwords the file kept move into it, and the file keeps none.
TEST_F(SecretService, RecentPasswordsInTheFileMoveIntoIt)
{
    WriteThreeRecent();
    TConnection connection;
    connection.LoadRegistry();
    connection.LoadRecentRegistry();
    Fill(connection, u"secret"_s);
    ASSERT_TRUE(connection.SaveLogon(true).isEmpty());

    const QString text = FileText();
    EXPECT_EQ(text.count(u"\nPassword=\n"_s), 5) << text.toStdString();
    EXPECT_EQ(RecentPasswords(),
              QStringList({u"Jörg=secret"_s, u"Ann=pw-a"_s, u"Bob=pw-b"_s, u"Cid=pw-c"_s}));
}

// The keyring locks while the recent list is saved: after the new logon's password and Ann's,
// before Bob's. What it took stays in it; Bob's and Cid's passwords stay in the file as they
// were; every password is kept somewhere, so nothing is reported.
TEST_F(SecretService, LockedMidwayEachPasswordStaysWhereItWas)
{
    WriteThreeRecent();
    TConnection connection;
    connection.LoadRegistry();
    connection.LoadRecentRegistry();
    Fill(connection, u"secret"_s);
    TGlyphWatch watch;
    bool locked = false;
    // The new logon's password is asked first, then Ann's, Bob's and Cid's.
    watch.OnWait = [&locked](int wait) {
        if (wait == 3)
            locked = LockTestKeyring();
    };
    const bool kept = connection.SaveLogon(true).isEmpty();
    watch.OnWait = nullptr;
    ASSERT_TRUE(locked);
    EXPECT_TRUE(kept);

    const QString text = FileText();
    EXPECT_FALSE(text.contains(u"cHctYQ=="_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nPassword=cHctYg==\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nPassword=cHctYw==\n"_s));
    ASSERT_TRUE(UnlockTestKeyring());
    EXPECT_EQ(RecentPasswords(),
              QStringList({u"Jörg=secret"_s, u"Ann=pw-a"_s, u"Bob=pw-b"_s, u"Cid=pw-c"_s}));
}

} // namespace
