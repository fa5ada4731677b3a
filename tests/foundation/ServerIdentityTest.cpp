/*
 * Checks when the client sends a request to a server and when it holds it back, from the text form
 * of a kept key up to whole logons against a local test server. The first groups exercise the
 * parts: key text, the key hash taken from a certificate, and the entries in the settings file.
 * The later ones send CONNECT through a TConnection while a MessageRecorder answers its questions,
 * then compare the wording, the server's counters and the kept entry. The fixtures share one
 * settings file through SettingsFileName, so each removes it before and after a test. Tests that
 * change the language rely on TearDown to clear the global pointer.
 */
#include "ServerIdentity.h"
#include "CommandTable.h"
#include "Connection.h"
#include "Language.h"
#include "MessageRecorder.h"
#include "RegistryIni.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <QFile>

#include <utility>

#include <gtest/gtest.h>

using TestSupport::MessageRecorder;

namespace {

// The answers the test server gives: CONNECT returns one Uid and SHOW one name, so a logon and a
// following exchange can both succeed. A test that expects a successful logon must load these
// rules first.
const QString Fixtures = QStringLiteral(R"(
rule CONNECT
  output OK
  field Uid String
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70

rule SHOW
  output OK
  field Name String
  record Alpha
)");

// Makes a key of the right length, 32 equal bytes. Different letters give keys that differ visibly
// in the file: 'b' becomes YmJi repeated in Base64, 'c' becomes Y2Nj.
QByteArray Hash(char fill)
{
    return QByteArray(32, fill);
}

// ---------------------------------------------------------------------------------------------
// The kept key's text and the certificate's key.

struct KeyTextCase
{
    // The key as a settings file would hold it, prefix included.
    const char *text;
    bool valid;
};

class ServerKeyParse : public ::testing::TestWithParam<KeyTextCase>
{
};

// ParseServerKey reports a bad text by returning an empty array, so validity is checked through
// isEmpty and the size only where a key is expected.
TEST_P(ServerKeyParse, OnlyASha256OfThirtyTwoBytesParses)
{
    const QByteArray parsed = ParseServerKey(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(!parsed.isEmpty(), GetParam().valid);
    if (GetParam().valid)
        EXPECT_EQ(parsed.size(), 32);
}

// 32 bytes are ten groups of three and two left over, which Base64 writes as 43 characters and one
// '='. A text ending in "==" has a last group of one byte and so can never give 32. The second
// case shows that outer blanks and the case of the prefix do not matter; a character outside the
// alphabet, another hash name or a missing prefix does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerKeyParse,
    ::testing::Values(KeyTextCase{"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", true},
                      KeyTextCase{"  SHA256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=  ", true},
                      KeyTextCase{"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", false},
                      KeyTextCase{"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                  false},
                      KeyTextCase{"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA*A=", false},
                      KeyTextCase{"sha1//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", false},
                      KeyTextCase{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", false},
                      KeyTextCase{"", false}));

TEST(ServerKeyForms, WritesWhatItReadsAndShowsHexPairs)
{
    // The bytes run 0, 8, 16 up to 248. The leading zero catches code that takes the hash for a C
    // string, and the values from 128 up catch a sign extended while writing hex.
    QByteArray hash;
    for (int i = 0; i < 32; ++i)
        hash.append(char(i * 8));
    EXPECT_EQ(ParseServerKey(ServerKeyText(hash)), hash);
    EXPECT_EQ(FingerprintText(hash), QStringLiteral("00:08:10:18:20:28:30:38:40:48:50:58:60:68:70:"
                                                    "78:80:88:90:98:A0:A8:B0:B8:C0:C8:D0:D8:E0:E8:"
                                                    "F0:F8"));
    // An IPv6 host gets brackets, because its own colons would otherwise run into the one before
    // the port.
    EXPECT_EQ(ServerKeyAddress(QStringLiteral("::1"), 8700), QStringLiteral("[::1]:8700"));
    // The address keeps the host's case as given. That upper and lower case still mean one entry
    // is checked on the kept keys below.
    EXPECT_EQ(ServerKeyAddress(QStringLiteral("Server.example"), 443),
              QStringLiteral("Server.example:443"));
}

// The server states the hash of its own key, which serves as the independent value to compare
// with. Both kinds of certificate are tried, with and without an authority behind it, each from a
// fresh server.
TEST(CertificateKey, IsTheKeyOpenSslHashes)
{
    for (const bool authority : {false, true}) {
        TestServerOptions options;
        options.tls = true;
        options.authority = authority;
        TestServer server;
        ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
        QFile file(server.certificatePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray der = CertificateFromPem(file.readAll());
        ASSERT_FALSE(der.isEmpty());
        EXPECT_EQ(CertificateKeyHash(der), server.publicKeySha256());
    }
}

// Starts from a real certificate and spoils it in one way at a time. Damage must end in an empty
// result, never in a read past the end or in a wrong key.
TEST(CertificateKey, DamagedCertificatesGiveNoKey)
{
    TestServerOptions options;
    options.tls = true;
    TestServer server;
    ASSERT_TRUE(server.start(options));
    QFile file(server.certificatePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pem = file.readAll();
    const QByteArray der = CertificateFromPem(pem);
    ASSERT_FALSE(der.isEmpty());

    // Every cut of the certificate falls short of its key or of the lengths around it.
    for (qsizetype size = 0; size < der.size(); size += 7)
        EXPECT_TRUE(CertificatePublicKey(der.left(size)).isEmpty()) << size;
    // Byte 1 holds the length of the outermost DER element, so changing it spoils the length while
    // the content stays intact.
    QByteArray longLength = der;
    longLength[1] = char(0x85); // five length bytes
    EXPECT_TRUE(CertificatePublicKey(longLength).isEmpty());
    // 0x80 announces an indefinite length, which BER allows and DER does not.
    QByteArray indefinite = der;
    indefinite[1] = char(0x80);
    EXPECT_TRUE(CertificatePublicKey(indefinite).isEmpty());
    // The outer sequence claims three bytes where two follow, and the inner one claims a byte
    // where none is left. The size 4 is passed so that the array holds just these bytes.
    EXPECT_TRUE(CertificatePublicKey(QByteArray("\x30\x03\x30\x01", 4)).isEmpty());

    // Three ways for the PEM text to fail: cut in the middle, intact markers around characters
    // that are not Base64, and no text at all.
    EXPECT_TRUE(CertificateFromPem(pem.left(pem.size() / 2)).isEmpty());
    EXPECT_TRUE(CertificateFromPem(QByteArray("-----BEGIN CERTIFICATE-----\n*&^\n"
                                              "-----END CERTIFICATE-----\n"))
                    .isEmpty());
    EXPECT_TRUE(CertificateFromPem(QByteArray()).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The kept keys in the settings file.

class ServerKeysFile : public ::testing::Test
{
protected:
    // InitFolders runs first so that the path is settled before the file there is removed. Each
    // test then starts without any kept key.
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
    }
    void TearDown() override { QFile::remove(SettingsFileName); }
};

// Follows the file through four writes and three removals and compares its whole text, so that a
// lost foreign setting or a leftover section would show.
TEST_F(ServerKeysFile, KeepsOneKeyPerAddressBesideTheOtherSettings)
{
    {
        // The block ends this writer's life before the key functions work on the same file.
        TRegistryIni ini(SettingsFileName);
        ini.WriteString(QStringLiteral("Connection"), QStringLiteral("Host"),
                        QStringLiteral("a.example"));
    }
    // Only the difference counts, since earlier tests in the same process may have moved the
    // number on.
    const int generation = ServerKeysGeneration();
    KeepServerKey(QStringLiteral("a.example"), 8700, Hash('a'));
    KeepServerKey(QStringLiteral("::1"), 8700, Hash('b'));
    // The same address as the first one apart from case: the new key replaces the old in its
    // place, so four calls leave three entries.
    KeepServerKey(QStringLiteral("A.example"), 8700, Hash('c'));
    KeepServerKey(QStringLiteral("a.example"), 8701, Hash('d'));
    // Replacing a key counts as a change just as adding one does, so the number rises by four and
    // not by three.
    EXPECT_EQ(ServerKeysGeneration(), generation + 4);
    EXPECT_EQ(TestSupport::readTextFile(SettingsFileName),
              QStringLiteral("[Connection]\n"
                             "Host=a.example\n"
                             "\n"
                             "[ServerKeys]\n"
                             "a.example:8700=sha256//Y2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2M=\n"
                             "[::1]:8700=sha256//YmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmI=\n"
                             "a.example:8701=sha256//ZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGRkZGQ=\n"
                             "\n"));
    EXPECT_EQ(KeptServerKey(QStringLiteral("A.EXAMPLE"), 8700), Hash('c'));
    EXPECT_EQ(KeptServerKey(QStringLiteral("::1"), 8700), Hash('b'));
    // The port is part of the address: a key kept for 8700 says nothing about 8701.
    EXPECT_TRUE(KeptServerKey(QStringLiteral("::1"), 8701).isEmpty());

    ForgetServerKey(QStringLiteral("A.Example"), 8700);
    EXPECT_TRUE(KeptServerKey(QStringLiteral("a.example"), 8700).isEmpty());
    EXPECT_EQ(KeptServerKey(QStringLiteral("a.example"), 8701), Hash('d'));
    ForgetServerKey(QStringLiteral("::1"), 8700);
    ForgetServerKey(QStringLiteral("a.example"), 8701);
    // With its last entry gone the section's header goes too, and the file is back to the
    // connection's own setting.
    EXPECT_EQ(TestSupport::readTextFile(SettingsFileName),
              QStringLiteral("[Connection]\nHost=a.example\n\n"));
}

// KeptServerKey returns an empty array for a damaged entry as for a missing one. A caller that
// must tell them apart asks KeptServerKeyState, as the damaged key tests below do. The third entry
// shows that bad neighbours do not spoil a good one.
TEST_F(ServerKeysFile, ADamagedKeyCountsAsNone)
{
    QFile file(SettingsFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ServerKeys]\nh:1=sha256//short\nh:2=\nh:3=sha256//"
               "YmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmJiYmI=\n");
    // Closing writes the buffered text out before the entries are read back.
    file.close();
    EXPECT_TRUE(KeptServerKey(QStringLiteral("h"), 1).isEmpty());
    EXPECT_TRUE(KeptServerKey(QStringLiteral("h"), 2).isEmpty());
    EXPECT_EQ(KeptServerKey(QStringLiteral("h"), 3), Hash('b'));
}

// ---------------------------------------------------------------------------------------------
// The channel: who is trusted, who is asked, and what is sent.

class ServerTrust : public ::testing::Test
{
protected:
    // The server is started for every test, so each one begins with its request and connection
    // counters untouched.
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        Start(server);
    }
    void TearDown() override
    {
        QFile::remove(SettingsFileName);
        // Some tests point this at a TLanguage on their own stack. It is cleared here, also after
        // an ASSERT that left the test early, so that no later test follows a pointer to a
        // destroyed object.
        GlobalLanguage = nullptr;
    }

    // Starts a TLS server with the rules above. With port 0 callers read the port back from the
    // server; a given port lets a second server take over the address of a stopped one. The
    // function returns void because the ASSERT macros need that.
    static void Start(TestServer &target, quint16 port = 0, bool authority = false)
    {
        TestServerOptions options;
        options.tls = true;
        options.port = port;
        options.authority = authority;
        ASSERT_TRUE(target.start(options)) << target.errorString().toStdString();
        ASSERT_TRUE(target.loadFixtures(Fixtures));
    }

    // Points the connection at the server and sends a logon over TLS. `message` is handed to Send
    // and decides whether the user may be asked or told anything. The result is that of Send, so
    // false covers a refusal before anything was sent.
    static bool LogOn(TConnection &connection, const TestServer &target, bool message = true)
    {
        connection.SetHost(target.host());
        connection.SetPort(target.port());
        connection.SetTls(true);
        QStringList input{QStringLiteral("CONNECT"), QStringLiteral("USER=Sys"),
                          QStringLiteral("PASSWORD=secret"), QStringLiteral("DATABASE=Demo")};
        QStringList output, statistic;
        TCommandTable table;
        return connection.Send(input, output, statistic, table, false, message);
    }

    // A second exchange on a connection that LogOn has already set up: host, port and TLS stay as
    // they are.
    static bool Show(TConnection &connection)
    {
        QStringList input{QStringLiteral("SHOW")}, output, statistic;
        TCommandTable table;
        return connection.Send(input, output, statistic, table, false, true);
    }

    // The server's address as messages and the settings file write it, for use in expected texts
    // and in entries written by hand.
    QString Address() const
    {
        return QStringLiteral("127.0.0.1:") + QString::number(server.port());
    }

    TestServer server;
};

TEST_F(ServerTrust, TheFirstLogonAsksAndAnAcceptedKeyIsKept)
{
    // The recorder answers the question with Yes, in place of a user at the dialog.
    MessageRecorder messages(QMessageBox::Yes);
    TConnection connection;
    ASSERT_TRUE(LogOn(connection, server)) << messages.lastMessage().toStdString();
    ASSERT_EQ(messages.questions().size(), 1);
    const QString question = messages.questions().first();
    EXPECT_EQ(question,
              QStringLiteral("No trusted authority vouches for the certificate of server ") +
                  Address() + QStringLiteral(".\r\n\r\nFingerprint of its key (SHA-256):\r\n") +
                  FingerprintText(server.publicKeySha256()) +
                  QStringLiteral("\r\n\r\nTrust this server and connect?"));
    EXPECT_EQ(messages.lastButtons(), QMessageBox::Yes | QMessageBox::No);
    // Enter refuses: a key the user has not read is never accepted by a key press.
    EXPECT_EQ(messages.lastDefaultButton(), QMessageBox::No);
    EXPECT_TRUE(messages.messages().isEmpty());
    // One request in all: the question came before the logon went out and did not make it go out
    // twice.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().bodyLines().value(2), QStringLiteral("PASSWORD=secret"));
    EXPECT_EQ(KeptServerKey(server.host(), server.port()), server.publicKeySha256());

    // The next exchanges, on this channel and on a new one, go through without a question.
    EXPECT_TRUE(Show(connection));
    // A new connection has no exchange behind it, so it can only pass without a question because
    // of the key kept in the settings.
    TConnection later;
    EXPECT_TRUE(LogOn(later, server));
    EXPECT_EQ(messages.questions().size(), 1);
    // The first logon, the SHOW and the second logon.
    EXPECT_EQ(server.requestCount(), 3);
}

// The counterpart of the accepted key: after No the logon fails without a further message, since
// the user knows why.
TEST_F(ServerTrust, RefusingTheKeySendsNothingAndKeepsNothing)
{
    MessageRecorder messages(QMessageBox::No);
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server));
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(connection.Active());
    // SetUp removed the file, so its absence proves that the refusal wrote nothing at all.
    EXPECT_FALSE(QFile::exists(SettingsFileName));
}

// With `message` false a key that is not yet kept counts as refused. The caller learns it from the
// result alone.
TEST_F(ServerTrust, WithoutMessagesNobodyIsAskedAndNothingIsSent)
{
    MessageRecorder messages;
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server, false));
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ServerTrust, AServerWithAnotherKeyGetsNoByteOfTheRequest)
{
    // Keeps the server's real key beforehand, which spares the question that a first logon would
    // raise.
    TestSupport::AcceptServerKey(server);
    MessageRecorder messages;
    TConnection connection;
    ASSERT_TRUE(LogOn(connection, server)) << messages.lastMessage().toStdString();
    EXPECT_TRUE(messages.questions().isEmpty());
    // Taken before the server stops, for comparison with the new key and with the entry at the
    // end.
    const QByteArray kept = server.publicKeySha256();

    // Another server, with a key of its own, answers at the same address.
    const quint16 port = server.port();
    // The port must be free before the second server can listen on it.
    server.stop();
    TestServer impostor;
    Start(impostor, port);
    // Without two different keys the rest of the test would prove nothing.
    ASSERT_NE(impostor.publicKeySha256(), kept);
    // One connection has already logged on to the first server, the other has never been used.
    // Both must refuse, so an earlier success does not carry over to a new key.
    for (TConnection *channel : {&connection, new TConnection(&connection)}) {
        // Cleared in each round so that the count below speaks of one logon only.
        messages.clear();
        EXPECT_FALSE(LogOn(*channel, impostor));
        EXPECT_TRUE(messages.questions().isEmpty());
        ASSERT_EQ(messages.messages().size(), 1);
        // The message shows both fingerprints, the kept one first, so that the user can compare
        // them, and names the one way to go on.
        EXPECT_EQ(messages.lastMessage(),
                  QStringLiteral("The certificate of server 127.0.0.1:") + QString::number(port) +
                      QStringLiteral(" has changed. This may not be the server; nothing was "
                                     "sent.\r\n\r\nKept fingerprint:\r\n") +
                      FingerprintText(kept) + QStringLiteral("\r\nFingerprint now:\r\n") +
                      FingerprintText(impostor.publicKeySha256()) +
                      QStringLiteral("\r\n\r\nIf the change is expected, choose \"Forget "
                                     "Certificate\" in the logon dialog."));
    }
    EXPECT_EQ(impostor.requestCount(), 0);
    // A changed key never replaces the kept one by itself.
    EXPECT_EQ(KeptServerKey(impostor.host(), port), kept);
}

TEST_F(ServerTrust, TheChangedKeyMessageIsTranslated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    GlobalLanguage = &language;
    // Keeps a made-up key under the server's address. The server's own key then looks changed,
    // without the need for a second server.
    TestSupport::AcceptServerKey(server, Hash('x'));
    MessageRecorder messages;
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server));
    EXPECT_TRUE(messages.lastMessage().startsWith(QStringLiteral("Das Zertifikat des Servers ") +
                                                  Address() +
                                                  QStringLiteral(" hat sich geändert.")));
    EXPECT_TRUE(messages.lastMessage().contains(QStringLiteral("Gespeicherter Fingerabdruck:")));
    EXPECT_EQ(server.requestCount(), 0);
}

// A changed key is refused outright although the recorder would answer Yes; only after the entry
// is gone does the logon become a question again.
TEST_F(ServerTrust, ForgettingTheKeyAsksAgain)
{
    TestSupport::AcceptServerKey(server, Hash('x'));
    MessageRecorder messages(QMessageBox::Yes);
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server));
    ForgetServerKey(server.host(), server.port());
    ASSERT_TRUE(LogOn(connection, server)) << messages.lastMessage().toStdString();
    // This count covers both logons: the first one asked nothing.
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(KeptServerKey(server.host(), server.port()), server.publicKeySha256());
    // Only the second logon reached the server.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ServerTrust, ACertificateFromATrustedAuthorityNeedsNoQuestion)
{
    TestServer vouched;
    Start(vouched, 0, true);
    // OpenSSL takes its authorities from the file this variable names, so for one logon the test's
    // authority is among the known ones.
    qputenv("SSL_CERT_FILE", QFile::encodeName(vouched.authorityPath()));
    MessageRecorder messages;
    TConnection connection;
    // The result is stored and checked only after the variable is unset again, so that a failure
    // cannot leave it set for other tests.
    const bool loggedOn = LogOn(connection, vouched);
    qunsetenv("SSL_CERT_FILE");
    EXPECT_TRUE(loggedOn) << messages.lastMessage().toStdString();
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_EQ(vouched.requestCount(), 1);
    // The authority's word is enough, so no key is kept. Were one kept, the next logon would pass
    // because of it and the second half of the test would mean nothing.
    EXPECT_FALSE(TRegistryIni(SettingsFileName).SectionExists(ServerKeysSection()));

    // Without that authority the same certificate is a stranger's.
    TConnection other;
    // The answer No makes the logon fail, and the request count must therefore stay at one.
    messages.setAnswer(QMessageBox::No);
    EXPECT_FALSE(LogOn(other, vouched));
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(vouched.requestCount(), 1);
}

// The entry's name is read from the file directly, not through KeptServerKey, because the written
// form with its brackets is what matters here.
TEST_F(ServerTrust, AnIpv6ServersKeyIsKeptUnderItsBracketedAddress)
{
    TestServerOptions options;
    options.tls = true;
    options.ipv6 = true;
    TestServer server6;
    // A machine without an IPv6 loopback cannot run the test, which is no failure of the client.
    if (!server6.start(options))
        GTEST_SKIP() << "no IPv6 loopback here";
    ASSERT_TRUE(server6.loadFixtures(Fixtures));
    MessageRecorder messages(QMessageBox::Yes);
    TConnection connection;
    ASSERT_TRUE(LogOn(connection, server6)) << messages.lastMessage().toStdString();
    ASSERT_EQ(messages.questions().size(), 1);
    const QString address = QStringLiteral("[::1]:") + QString::number(server6.port());
    EXPECT_TRUE(messages.questions().first().contains(address));
    EXPECT_EQ(TRegistryIni(SettingsFileName).ReadString(ServerKeysSection(), address, {}),
              ServerKeyText(server6.publicKeySha256()));
}

// The connection, the recent list and the kept keys live in one file. Saving, adding, clearing and
// saving again runs through the writes of the first two, and none may take the keys' section with
// it.
TEST_F(ServerTrust, TheConnectionAndRecentSettingsLeaveTheKeptKeysAlone)
{
    TestSupport::AcceptServerKey(server);
    TConnection connection;
    connection.SetHost(server.host());
    connection.SetPort(server.port());
    connection.SetTls(true);
    connection.SaveRegistry();
    connection.AddRecent();
    connection.ClearRecent();
    connection.SaveRecentRegistry();
    EXPECT_EQ(KeptServerKey(server.host(), server.port()), server.publicKeySha256());

    // A file with the kept keys reads the connection as one without them.
    TConnection loaded;
    loaded.LoadRegistry();
    EXPECT_EQ(loaded.Host(), server.host());
    EXPECT_EQ(loaded.Port(), server.port());
    EXPECT_TRUE(loaded.Tls());
}

// ---------------------------------------------------------------------------------------------
// A kept key that cannot be read is refused as a changed one is, never taken for no key.

struct DamagedKeyCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    // The entry's line in the file after "address=", as a hand or a cut copy left it.
    QByteArray value;
};

// Puts the character before the count, so that a long value in the list reads as what is repeated
// and how often.
QByteArray Repeated(char c, qsizetype count)
{
    return QByteArray(count, c);
}

// Takes its server and helpers from ServerTrust. The parameter comes through WithParamInterface
// because TestWithParam would bring in a second Test base.
class DamagedKeptKey : public ServerTrust, public ::testing::WithParamInterface<DamagedKeyCase>
{
};

TEST_P(DamagedKeptKey, SendsNothingAsksNothingAndPointsToForgetCertificate)
{
    {
        // The line is written raw, past the functions that keep keys, since those would not
        // produce such a value. The block closes the file before the client reads it.
        QFile file(SettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ServerKeys]\n" + Address().toLatin1() + '=' + GetParam().value + '\n');
    }
    // Makes sure the value really counts as damaged, so that the refusal below has the cause under
    // test.
    ASSERT_EQ(KeptServerKeyState(server.host(), server.port()), TKeptKeyState::Damaged);
    // Yes is ready as the answer: if the client took the entry for a missing one, it would ask,
    // log on and so fail the test.
    MessageRecorder messages(QMessageBox::Yes);
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server));
    EXPECT_TRUE(messages.questions().isEmpty());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.lastMessage(),
              QStringLiteral("The certificate kept for server ") + Address() +
                  QStringLiteral(" is damaged; nothing was sent.\r\n\r\nChoose \"Forget "
                                 "Certificate\" in the logon dialog to be asked about the "
                                 "server's certificate again."));
    EXPECT_EQ(server.requestCount(), 0);
    // The damage shows in the settings alone, so the client does not even open a connection. A
    // changed key can be noticed only after connecting.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(connection.Active());
    // The damaged entry stays until the user forgets it; then the server is asked about anew.
    EXPECT_EQ(KeptServerKeyState(server.host(), server.port()), TKeptKeyState::Damaged);
    ForgetServerKey(server.host(), server.port());
    ASSERT_TRUE(LogOn(connection, server)) << messages.lastMessage().toStdString();
    EXPECT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(KeptServerKey(server.host(), server.port()), server.publicKeySha256());
}

// Covers values cut short, characters outside Base64, clean Base64 of 31 or 33 bytes, and another
// hash name. An entry with nothing after '=' is damaged too, not absent. The long case subtracts 8
// for the prefix "sha256//", which brings the whole value to 10000 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedKeptKey,
    ::testing::Values(
        DamagedKeyCase{"Cut", "sha256//YmJiYmJiYmJiYmJiYmJi"},
        DamagedKeyCase{"NotBase64", "sha256//YmJiYmJi*mJiYmJiYmJiYmJiYmJiYmJiYmJiYmI="},
        DamagedKeyCase{"ThirtyOneBytes", "sha256//" + QByteArray(31, 'b').toBase64()},
        DamagedKeyCase{"ThirtyThreeBytes", "sha256//" + QByteArray(33, 'b').toBase64()},
        DamagedKeyCase{"Empty", ""},
        DamagedKeyCase{"OtherHash", "sha1//" + QByteArray(32, 'b').toBase64()},
        DamagedKeyCase{"TenThousandCharacters", "sha256//" + Repeated('A', 10000 - 8)},
        // A line break splits the entry: the address keeps the cut first half.
        DamagedKeyCase{"LineBreak", "sha256//YmJiYmJiYmJiYmJiYmJiYmJi\nYmJiYmJiYmJiYmJiYmI="},
        DamagedKeyCase{"CarriageReturn", "sha256//YmJiYmJiYmJiYmJiYmJiYmJi\rYmJiYmJiYmJiYmJiYmI="}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerTrust, TheDamagedKeyMessageIsTranslated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    GlobalLanguage = &language;
    {
        TRegistryIni ini(SettingsFileName);
        // The prefix is right but the rest is far from 32 bytes, so the entry counts as damaged.
        ini.WriteString(ServerKeysSection(), Address(), QStringLiteral("sha256//cut"));
    }
    MessageRecorder messages;
    TConnection connection;
    EXPECT_FALSE(LogOn(connection, server));
    EXPECT_EQ(messages.lastMessage(),
              QStringLiteral("Das gespeicherte Zertifikat des Servers ") + Address() +
                  QStringLiteral(" ist beschädigt; es wurde nichts gesendet.\r\n\r\nIm "
                                 "Anmeldedialog \"Zertifikat vergessen\" wählen, um erneut nach "
                                 "dem Zertifikat des Servers gefragt zu werden."));
    // The language changes only the words: the client still stops before connecting.
    EXPECT_EQ(server.connectionCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Plain HTTP: only this machine is spoken to in clear without a question.

struct LoopbackCase
{
    const char *host;
    bool loopback;
};

class LoopbackHost : public ::testing::TestWithParam<LoopbackCase>
{
};

// The answer decides whether plain HTTP needs a question, so a wrong true would let a password out
// in clear without one.
TEST_P(LoopbackHost, OnlyThisMachinesOwnAddressesCount)
{
    EXPECT_EQ(IsLoopbackHost(QString::fromUtf8(GetParam().host)), GetParam().loopback);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackHost,
    ::testing::Values(LoopbackCase{"127.0.0.1", true}, LoopbackCase{"127.255.3.4", true},
                      LoopbackCase{"::1", true}, LoopbackCase{"0:0:0:0:0:0:0:1", true},
                      LoopbackCase{"::ffff:127.0.0.2", true}, LoopbackCase{"localhost", true},
                      LoopbackCase{"LocalHost", true}, LoopbackCase{"128.0.0.1", false},
                      LoopbackCase{"10.0.0.5", false}, LoopbackCase{"192.0.2.1", false},
                      LoopbackCase{"::2", false}, LoopbackCase{"fe80::1", false},
                      LoopbackCase{"::ffff:10.0.0.1", false}, LoopbackCase{"0.0.0.0", false},
                      LoopbackCase{"localhost.example", false},
                      LoopbackCase{"127.0.0.1.example", false}, LoopbackCase{"", false},
                      LoopbackCase{"::1%lo", false}));

class PlainServer : public ::testing::Test
{
protected:
    // Started without options and so without TLS, unlike the server of ServerTrust.
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        ASSERT_TRUE(server.loadFixtures(Fixtures));
    }
    void TearDown() override
    {
        QFile::remove(SettingsFileName);
        GlobalLanguage = nullptr;
    }

    // A logon as the logon dialog makes it, to a server that is not this machine: an address
    // reserved for documentation, which no request may ever reach.
    static bool LogOnFar(TConnection &connection, quint16 port)
    {
        connection.SetHost(FarHost);
        connection.SetPort(port);
        // Set explicitly, because the question about an unencrypted connection arises only without
        // TLS.
        connection.SetTls(false);
        QStringList input{QStringLiteral("CONNECT"), QStringLiteral("USER=Sys"),
                          QStringLiteral("PASSWORD=secret"), QStringLiteral("DATABASE=Demo")};
        QStringList output, statistic;
        TCommandTable table;
        return connection.Send(input, output, statistic, table, false, true);
    }

    static inline const QString FarHost = QStringLiteral("192.0.2.1");
    TestServer server;
};

TEST_F(PlainServer, AnsweringNoOpensNoConnectionAndKeepsNothing)
{
    MessageRecorder messages(QMessageBox::No);
    TConnection connection;
    EXPECT_FALSE(LogOnFar(connection, server.port()));
    const QString address = FarHost + u':' + QString::number(server.port());
    ASSERT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(messages.questions().first(),
              QStringLiteral("The connection to ") + address +
                  QStringLiteral(" is not encrypted: the password and every reply can be read "
                                 "on the way. Connect anyway?"));
    EXPECT_EQ(messages.lastButtons(), QMessageBox::Yes | QMessageBox::No);
    // As with an unknown key, Enter alone refuses.
    EXPECT_EQ(messages.lastDefaultButton(), QMessageBox::No);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(connection.Active());
    EXPECT_FALSE(PlainConnectionAccepted(FarHost, server.port()));
    EXPECT_FALSE(QFile::exists(SettingsFileName));

    // Without messages nobody can be asked, and nothing goes out either.
    messages.clear();
    // The connection still points at the far address from the logon above, so this request would
    // need the same consent.
    QStringList input{QStringLiteral("SHOW")}, output, statistic;
    TCommandTable table;
    EXPECT_FALSE(connection.Send(input, output, statistic, table, false, false));
    EXPECT_TRUE(messages.questions().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(PlainServer, TheQuestionIsTranslated)
{
    TLanguage language;
    language.SetId(QStringLiteral("DE"));
    GlobalLanguage = &language;
    MessageRecorder messages(QMessageBox::No);
    TConnection connection;
    EXPECT_FALSE(LogOnFar(connection, server.port()));
    ASSERT_EQ(messages.questions().size(), 1);
    EXPECT_EQ(messages.questions().first(),
              QStringLiteral("Die Verbindung zu ") + FarHost + u':' +
                  QString::number(server.port()) +
                  QStringLiteral(" ist nicht verschlüsselt: Das Kennwort und jede Antwort können "
                                 "unterwegs mitgelesen werden. Trotzdem verbinden?"));
}

// The answer Yes is kept beside the server keys and forgotten with them. Its logons go out
// through a proxy on this machine (the stand-in server, which records them), so that no request
// ever leaves for the far address.
TEST_F(PlainServer, AnsweringYesIsKeptAndForgottenWithTheServerKeys)
{
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server.port());
    // Kept so that the end of the test can put back the user's own proxy setting.
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", proxy);
    MessageRecorder messages(QMessageBox::Yes);
    TConnection connection;
    LogOnFar(connection, server.port());
    ASSERT_EQ(messages.questions().size(), 1);
    const QString address = FarHost + u':' + QString::number(server.port());
    EXPECT_EQ(TRegistryIni(SettingsFileName)
                  .ReadString(ServerKeysSection(), QStringLiteral("http://") + address, {}),
              QStringLiteral("unencrypted"));
    EXPECT_TRUE(PlainConnectionAccepted(FarHost, server.port()));

    TConnection later;
    LogOnFar(later, server.port());
    // Still one question: the second logon found the kept answer, although it came from a new
    // connection.
    EXPECT_EQ(messages.questions().size(), 1);
    ASSERT_EQ(server.requestCount(), 2);
    // A request to a proxy names its full URL. This shows that the logon was meant for the far
    // address and was caught on the way.
    EXPECT_EQ(server.lastRequest().target, "http://" + address.toLatin1() + "/rpc");

    ForgetServerKey(FarHost, server.port());
    EXPECT_FALSE(PlainConnectionAccepted(FarHost, server.port()));
    messages.setAnswer(QMessageBox::No);
    // The logon asks again, which makes two questions. With No as the answer the server's count
    // stays at the two earlier requests.
    EXPECT_FALSE(LogOnFar(later, server.port()));
    EXPECT_EQ(messages.questions().size(), 2);
    EXPECT_EQ(server.requestCount(), 2);
    // qgetenv returns an empty array for a variable that is not set, so in that case it is removed
    // and not left behind with an empty value.
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}

// The sample server on this machine is spoken to in clear without a question, under every name
// of the machine.
TEST_F(PlainServer, ThisMachineIsNeverAskedAbout)
{
    // No is the answer, so any question would make the logon below fail.
    MessageRecorder messages(QMessageBox::No);
    for (const QString &host : {server.host(), QStringLiteral("localhost")}) {
        TConnection connection;
        connection.SetHost(host);
        connection.SetPort(server.port());
        QStringList input{QStringLiteral("CONNECT"), QStringLiteral("USER=Sys"),
                          QStringLiteral("PASSWORD=secret"), QStringLiteral("DATABASE=Demo")};
        QStringList output, statistic;
        TCommandTable table;
        EXPECT_TRUE(connection.Send(input, output, statistic, table, false, true))
            << host.toStdString() << ": " << messages.lastMessage().toStdString();
    }
    EXPECT_TRUE(messages.questions().isEmpty());
    // One logon for each of the two hosts.
    EXPECT_EQ(server.requestCount(), 2);
    // Nothing was asked, so no consent was written either.
    EXPECT_FALSE(QFile::exists(SettingsFileName));
}

} // namespace
