/*
 * Checks how TConnection stores its settings and its list of recent connections in an ini file,
 * and how it reads them back. The fixture points the global SettingsFileName at a file in a
 * temporary folder, and the save and load calls work on that path. Tests usually write through one
 * TConnection and read through a second, fresh one, so a value can only arrive by way of the file.
 * Where the exact layout matters, the raw text is compared too, which fixes key order, number
 * format and blank lines.
 */
#include "Connection.h"
#include "TestSupport.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test works on a settings file of its own.
class ConnectionSettingsTest : public ::testing::Test
{
protected:
    // The old path must be stored before the global is overwritten, because TearDown puts it back.
    // Settings.ini is only named here, not created, so a test starts with no file and therefore
    // with default values.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        saved = SettingsFileName;
        SettingsFileName = QDir(folder.path()).filePath(QStringLiteral("Settings.ini"));
    }
    void TearDown() override { SettingsFileName = saved; }

    // Reads through the global path, so it sees the file that TConnection has just written.
    QString FileText() const { return TestSupport::readTextFile(SettingsFileName); }
    // WriteOnly truncates, so the text replaces whatever the file held. The QFile is local, and
    // its destructor flushes and closes it before the caller loads the settings. The function
    // returns void because ASSERT_TRUE needs that.
    void WriteFile(const QByteArray &text) const
    {
        QFile file(SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Changes just two fields. The others keep their values from earlier calls on the same object,
    // which the recent list tests rely on to build entries that differ in few places.
    static void Fill(TConnection &connection, const QString &host, const QString &user)
    {
        connection.SetHost(host);
        connection.SetUser(user);
    }

    // Removes the folder and its contents when the fixture object is destroyed. Google Test builds
    // a new fixture for each test, so no file passes from one test to the next.
    QTemporaryDir folder;
    QString saved;
};

TEST_F(ConnectionSettingsTest, SavesTheConnectionSectionInOrderWithoutPassword)
{
    TConnection connection;
    // SavePassword is still at its default of off, so this text must not reach the file. The
    // Password key is written all the same, with an empty value.
    connection.SetPassword(QStringLiteral("secret"));
    connection.SaveRegistry();
    EXPECT_EQ(FileText(), QStringLiteral("[Connection]\n"
                                         "Host=127.0.0.1\n"
                                         "Port=8700\n"
                                         "Tls=0\n"
                                         "Timeout=300\n"
                                         "User=Sys\n"
                                         "Password=\n"
                                         "SavePassword=0\n"
                                         "Database=Demo\n"
                                         "Worksheet=Start\n"
                                         "Phone=0\n"
                                         "\n"));
    TConnection next;
    // The password is set first to show that loading overwrites it with the empty stored value
    // instead of keeping what was there.
    next.SetPassword(QStringLiteral("typed"));
    next.LoadRegistry();
    EXPECT_EQ(next.Password(), QString());
}

TEST_F(ConnectionSettingsTest, ASavedPasswordIsBase64OfItsUtf8Text)
{
    TConnection connection;
    connection.SetHost(QStringLiteral("::1"));
    connection.SetPort(9000);
    connection.SetTls(true);
    connection.SetTimeout(60);
    connection.SetUser(QStringLiteral("Jörg"));
    // The umlaut takes two bytes in UTF-8, so the six characters become seven bytes: 70 C3 A4 3D
    // 73 73 5D. Base64 turns these into cMOk, PXNz and XQ==. The equals sign and the bracket,
    // which have a meaning in ini syntax, thus never appear in the file as part of the password.
    connection.SetPassword(QStringLiteral("pä=ss]"));
    connection.SetSavePassword(true);
    connection.SetDatabase(QStringLiteral("Sales"));
    // The doubled backslash is C++ escaping for a single one. The file holds that single backslash
    // unescaped, and it must come back unchanged.
    connection.SetWorksheet(QStringLiteral("Reports\\Year"));
    connection.SetPhone(true);
    connection.SaveRegistry();
    EXPECT_EQ(FileText(), QStringLiteral("[Connection]\n"
                                         "Host=::1\n"
                                         "Port=9000\n"
                                         "Tls=1\n"
                                         "Timeout=60\n"
                                         "User=Jörg\n"
                                         "Password=cMOkPXNzXQ==\n"
                                         "SavePassword=1\n"
                                         "Database=Sales\n"
                                         "Worksheet=Reports\\Year\n"
                                         "Phone=1\n"
                                         "\n"));
    TConnection next;
    next.LoadRegistry();
    EXPECT_EQ(next.Host(), QStringLiteral("::1"));
    EXPECT_EQ(next.Port(), 9000);
    EXPECT_TRUE(next.Tls());
    EXPECT_EQ(next.Timeout(), 60);
    // Derived from Timeout, not stored under a key of its own: 60 times 1000 gives 60000.
    EXPECT_EQ(next.ResponseTimeout(), 60000);
    EXPECT_EQ(next.User(), QStringLiteral("Jörg"));
    EXPECT_EQ(next.Password(), QStringLiteral("pä=ss]"));
    EXPECT_TRUE(next.SavePassword());
    EXPECT_EQ(next.Database(), QStringLiteral("Sales"));
    EXPECT_EQ(next.Worksheet(), QStringLiteral("Reports\\Year"));
    EXPECT_TRUE(next.Phone());
}

TEST_F(ConnectionSettingsTest, MissingFileOrKeysLeaveTheDefaults)
{
    TConnection connection;
    // No file exists yet, so loading has to leave the constructor's values alone.
    connection.LoadRegistry();
    EXPECT_EQ(connection.Host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.Port(), 8700);
    // Section and key names are matched without regard to case. The port is not a number, so 8700
    // stays, while the hexadecimal 0x10 is accepted and gives 16. Database has no key here and
    // remains Demo.
    WriteFile("[connection]\nport=abc\nUSER=Anna\nTimeout=0x10\n");
    connection.LoadRegistry();
    EXPECT_EQ(connection.Port(), 8700);
    EXPECT_EQ(connection.User(), QStringLiteral("Anna"));
    EXPECT_EQ(connection.Timeout(), 16);
    EXPECT_EQ(connection.Database(), QStringLiteral("Demo"));
}

TEST_F(ConnectionSettingsTest, RecentListIsNewestFirstAndDeduplicated)
{
    TConnection connection;
    Fill(connection, QStringLiteral("alpha"), QStringLiteral("A"));
    connection.AddRecent();
    Fill(connection, QStringLiteral("beta"), QStringLiteral("B"));
    connection.AddRecent();
    Fill(connection, QStringLiteral("gamma"), QStringLiteral("C"));
    connection.AddRecent();
    ASSERT_EQ(connection.Recent().size(), 3);

    // Differs from the second entry only in the case of the host and in Tls.
    Fill(connection, QStringLiteral("BETA"), QStringLiteral("B"));
    connection.SetTls(true);
    connection.AddRecent();
    ASSERT_EQ(connection.Recent().size(), 3);
    EXPECT_EQ(connection.Recent().at(0).Host, QStringLiteral("BETA"));
    EXPECT_TRUE(connection.Recent().at(0).Tls);
    EXPECT_EQ(connection.Recent().at(1).Host, QStringLiteral("gamma"));
    EXPECT_EQ(connection.Recent().at(2).Host, QStringLiteral("alpha"));

    TConnection next;
    // SaveRecentRegistry was not called, so this shows that AddRecent writes the list to the file
    // by itself.
    next.LoadRecentRegistry();
    ASSERT_EQ(next.Recent().size(), 3);
    EXPECT_EQ(next.Recent().at(0).Host, QStringLiteral("BETA"));
    EXPECT_EQ(next.Recent().at(2).User, QStringLiteral("A"));
}

TEST_F(ConnectionSettingsTest, AnEleventhConnectionDropsTheOldest)
{
    TConnection connection;
    // Adds host0 to host10, one more than the list holds. The newest, host10, comes first and
    // host0 falls off the end, which leaves host1 as the last entry.
    for (int index = 0; index < 11; ++index) {
        Fill(connection, QStringLiteral("host%1").arg(index), QStringLiteral("Sys"));
        connection.AddRecent();
    }
    ASSERT_EQ(connection.Recent().size(), 10);
    EXPECT_EQ(connection.Recent().first().Host, QStringLiteral("host10"));
    EXPECT_EQ(connection.Recent().last().Host, QStringLiteral("host1"));
    TConnection next;
    next.LoadRecentRegistry();
    EXPECT_EQ(next.Recent().size(), 10);
}

TEST_F(ConnectionSettingsTest, RecentPasswordOnlyWhenSaved)
{
    TConnection connection;
    connection.SetPassword(QStringLiteral("hidden"));
    // The entry goes in with SavePassword off, so its password is stored empty. Turning the option
    // on later does not fill it in.
    connection.AddRecent();
    connection.SetSavePassword(true);
    connection.SetPassword(QStringLiteral("kept"));
    connection.SetWorksheet(QStringLiteral("Other"));
    connection.AddRecent();
    // The newest entry gets number 0, so the second call moved the first entry to Recent1. There
    // is no Connection section, since AddRecent writes only the recent ones.
    EXPECT_EQ(FileText(), QStringLiteral("[Recent0]\n"
                                         "Host=127.0.0.1\n"
                                         "Port=8700\n"
                                         "Tls=0\n"
                                         "Timeout=300\n"
                                         "User=Sys\n"
                                         "Password=a2VwdA==\n"
                                         "SavePassword=1\n"
                                         "Database=Demo\n"
                                         "Worksheet=Other\n"
                                         "Phone=0\n"
                                         "\n"
                                         "[Recent1]\n"
                                         "Host=127.0.0.1\n"
                                         "Port=8700\n"
                                         "Tls=0\n"
                                         "Timeout=300\n"
                                         "User=Sys\n"
                                         "Password=\n"
                                         "SavePassword=0\n"
                                         "Database=Demo\n"
                                         "Worksheet=Start\n"
                                         "Phone=0\n"
                                         "\n"));
    TConnection next;
    next.LoadRecentRegistry();
    ASSERT_EQ(next.Recent().size(), 2);
    EXPECT_EQ(next.Recent().at(0).Password, QStringLiteral("kept"));
    EXPECT_EQ(next.Recent().at(1).Password, QString());
}

TEST_F(ConnectionSettingsTest, MissingRecentSectionsCloseUp)
{
    // Sections 1 to 4 are absent, and loading must go on past the gap to find number 5. That
    // section has an invalid port and a password but no SavePassword key.
    WriteFile("[Connection]\nUser=Anna\n\n[Recent0]\nHost=one\n\n[Recent5]\nHost=six\nPort=x\n"
              "Password=c2VjcmV0\n");
    TConnection connection;
    connection.LoadRecentRegistry();
    ASSERT_EQ(connection.Recent().size(), 2);
    EXPECT_EQ(connection.Recent().at(1).Host, QStringLiteral("six"));
    EXPECT_EQ(connection.Recent().at(1).Port, 8700);
    EXPECT_EQ(connection.Recent().at(1).Timeout, 300);
    // Without SavePassword the option counts as off, so the stored password is ignored on loading.
    EXPECT_EQ(connection.Recent().at(1).Password, QString());
    // Saving numbers the entries by their place in the list, so six moves from Recent5 to Recent1.
    // The old section has to go, or the next load would find that host twice. The Connection
    // section stays as it was.
    connection.SaveRecentRegistry();
    const QString text = FileText();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("[Connection]\nUser=Anna\n\n[Recent0]\nHost=one\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Recent1]\nHost=six\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("[Recent5]")));
}

TEST_F(ConnectionSettingsTest, ClearRecentEmptiesTheListInMemoryOnly)
{
    TConnection connection;
    connection.AddRecent();
    connection.ClearRecent();
    EXPECT_TRUE(connection.Recent().isEmpty());
    TConnection next;
    // The entry is still in the file, because ClearRecent does not write.
    next.LoadRecentRegistry();
    EXPECT_EQ(next.Recent().size(), 1);
    // Saving the empty list removes the remaining section. The second load then also shows that
    // loading replaces the list in memory, as next held one entry before it.
    connection.SaveRecentRegistry();
    next.LoadRecentRegistry();
    EXPECT_TRUE(next.Recent().isEmpty());
}

} // namespace
