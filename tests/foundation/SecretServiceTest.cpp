#include "Connection.h"
#include "ConnectionSettings.h"
#include "SecretStore.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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

    TConnection next;
    next.LoadRegistry();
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
    EXPECT_EQ(read.Items().at(0).Password, u"new"_s);
    EXPECT_EQ(read.Items().at(1).Password, u"new"_s);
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

} // namespace
