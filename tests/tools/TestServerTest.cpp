/*
 * Starts a real server on a loopback port, loads it with fixture rules or raw replies, and talks
 * to it through an HTTP client to check what it sends and what it records. Most tests follow one
 * path: load rules, post a command to /rpc, then compare the reply's bytes with those a
 * ReplyWriter builds from the same content. The other tests cover deliberate faults such as closed
 * connections, cut bodies and delays, as well as parallel clients, IPv6 and TLS. A server has to
 * be started before a client can use its port.
 */
#include "TestServer.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace {

// The request content type, also compared character for character with the recorded header.
const char *const TextPlain = "text/plain; charset=utf-8";

// Reads up to the first zero byte, so it suits text commands only.
std::string body(const char *text)
{
    return std::string(text);
}

// Passes the size along, because replies are binary and may hold zero bytes that would end a plain
// C string. The bytes are copied and stay valid after the HTTP result is gone.
QByteArray bytesOf(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The complete reply for plain output lines: the output block followed by the end mark. Tests of
// unfinished replies build their own writer instead.
QByteArray expectedOutput(const QStringList &lines)
{
    ReplyWriter writer;
    writer.output(lines).end();
    return writer.bytes();
}

// Each call uses a new client and so a new connection, which lets a test post again after the
// server has dropped an earlier one. The read timeout keeps a silent server from hanging the test.
// The result is false when no reply came, so check it before reading the body unless a reply is
// certain.
httplib::Result post(TestServer &server, const std::string &content)
{
    httplib::Client client(server.host().toStdString(), server.port());
    client.set_read_timeout(10, 0);
    return client.Post("/rpc", content, TextPlain);
}

// Every test gets a server of its own, so rules and recorded requests don't carry over. A failed
// start in SetUp is fatal, and the test's body is then not run.
class TestServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.errorString().toStdString(); }

    TestServer server;
};

TEST_F(TestServerTest, ListensOnAnEphemeralLoopbackPort)
{
    EXPECT_TRUE(server.isRunning());
    // Port 0 asks the system for a free port; after the start the server must report the real one.
    EXPECT_NE(server.port(), 0);
    EXPECT_EQ(server.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.url(), QStringLiteral("http://127.0.0.1:%1/rpc").arg(server.port()));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    // A stopped server object can be started again.
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(server.isRunning());
}

TEST_F(TestServerTest, RecordsTheExactRequest)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule ALIVE\noutput OK\n")));
    httplib::Client client(server.host().toStdString(), server.port());
    client.set_default_headers({{"Accept", "application/octet-stream"}, {"User-Agent", "App"}});
    // The umlaut is sent as its two UTF-8 bytes, which lets the test tell the raw body from the
    // decoded lines.
    const std::string content = "ALIVE\r\nUid=\xc3\x84\r\n";
    const httplib::Result result = client.Post("/rpc", content, TextPlain);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(bytesOf(result->body), expectedOutput({QStringLiteral("OK")}));

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const RecordedRequest &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/rpc");
    EXPECT_EQ(request.target, "/rpc");
    EXPECT_EQ(request.body, QByteArray("ALIVE\r\nUid=\xc3\x84\r\n"));
    // Decoding turns the two bytes into one character, and the line break at the end adds no empty
    // third line.
    EXPECT_EQ(request.bodyLines(),
              (QStringList{QStringLiteral("ALIVE"), QStringLiteral("Uid=\u00c4")}));
    // The names are asked for in other cases than they were sent in, because HTTP header names
    // ignore case.
    EXPECT_EQ(request.header("content-type"), TextPlain);
    EXPECT_EQ(request.header("ACCEPT"), "application/octet-stream");
    EXPECT_EQ(request.header("User-Agent"), "App");
    // ALIVE and its line break take 7 bytes, "Uid=" 4, the umlaut 2 and the last line break 2,
    // which makes 15.
    EXPECT_EQ(request.header("Content-Length"), "15");
    EXPECT_FALSE(request.hasHeader("REMOTE_ADDR")); // added by the HTTP library, not sent
    // An empty version stands for a request over plain HTTP.
    EXPECT_TRUE(request.tlsVersion.isEmpty());

    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
}

// No rules are loaded here. The error comes as an ordinary output block that names the command, so
// a client can read it like any other reply.
TEST_F(TestServerTest, AnswersUnknownCommandsWithAnErrorLine)
{
    const httplib::Result result = post(server, body("FOO\r\n"));
    ASSERT_TRUE(result);
    EXPECT_EQ(bytesOf(result->body),
              expectedOutput({QStringLiteral("Error: No fixture for \"FOO\".")}));
}

TEST_F(TestServerTest, RecordsAndRefusesOtherPaths)
{
    httplib::Client client(server.host().toStdString(), server.port());
    const httplib::Result result = client.Get("/other?x=1");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    // A refused request is recorded too. The path leaves out the query, while the target keeps it
    // as sent.
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/other");
    EXPECT_EQ(request.target, "/other?x=1");
}

TEST_F(TestServerTest, FirstMatchingRuleAnswersByKeyLines)
{
    // Rules are tried from the top. The first needs the matching Uid line and the second takes any
    // ALIVE, so swapping them would answer U1 with the error as well.
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule ALIVE\nmatch Uid=U1\noutput OK\n"
                                                   "rule ALIVE\noutput Error: gone\n")));
    EXPECT_EQ(bytesOf(post(server, body("ALIVE\r\nUid=U1\r\n"))->body),
              expectedOutput({QStringLiteral("OK")}));
    EXPECT_EQ(bytesOf(post(server, body("ALIVE\r\nUid=U2\r\n"))->body),
              expectedOutput({QStringLiteral("Error: gone")}));
}

TEST_F(TestServerTest, AnswersInOrder)
{
    // Each "reply" line starts the rule's next answer. Once they are used up the last one repeats,
    // so the third request gets "second" again.
    ASSERT_TRUE(
        server.loadFixtures(QStringLiteral("rule X\noutput first\nreply\noutput second\n")));
    EXPECT_EQ(bytesOf(post(server, body("X\r\n"))->body),
              expectedOutput({QStringLiteral("first")}));
    EXPECT_EQ(bytesOf(post(server, body("X\r\n"))->body),
              expectedOutput({QStringLiteral("second")}));
    EXPECT_EQ(bytesOf(post(server, body("X\r\n"))->body),
              expectedOutput({QStringLiteral("second")}));
    server.clearRules();
    EXPECT_EQ(server.ruleCount(), 0);
}

TEST_F(TestServerTest, SendsRawRepliesAsTheyAre)
{
    // These bytes go out without a ReplyWriter, so a test can send content that is no valid reply,
    // here together with an error status.
    server.addRawReply(QStringLiteral("RAW"), QByteArray("\x01\x02\x03", 3), 500);
    const httplib::Result result = post(server, body("RAW\r\n"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_EQ(bytesOf(result->body), QByteArray("\x01\x02\x03", 3));
}

TEST_F(TestServerTest, RejectsBrokenFixturesWithTheirLine)
{
    // The label "t" and the number 2 in the message point at the faulty second line. The valid
    // first line leaves no rule behind either.
    EXPECT_FALSE(server.loadFixtures(QStringLiteral("rule X\nrecord a\n"), QStringLiteral("t")));
    ASSERT_EQ(server.fixtureErrors().size(), 1);
    EXPECT_TRUE(server.fixtureErrors().first().startsWith(QStringLiteral("t:2: ")));
    EXPECT_EQ(server.ruleCount(), 0);
    EXPECT_FALSE(server.loadFixtureFile(QStringLiteral("/nonexistent/a.fixture")));
    EXPECT_FALSE(server.loadFixtureFolder(QStringLiteral("/nonexistent")));
}

TEST_F(TestServerTest, Status500WithAValidBody)
{
    // The status and the body are set independently, so an error status can carry a well-formed
    // reply.
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule X\nstatus 500\noutput OK\n")));
    const httplib::Result result = post(server, body("X\r\n"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_EQ(bytesOf(result->body), expectedOutput({QStringLiteral("OK")}));
}

TEST_F(TestServerTest, GzipAndDeflateBodies)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule G\nencoding gzip\noutput OK\n"
                                                   "rule D\nencoding deflate\noutput OK\n")));
    for (const char *command : {"G\r\n", "D\r\n"}) {
        httplib::Client client(server.host().toStdString(), server.port());
        // With decompression off the client hands over the bytes as they were sent, so they can be
        // compared with the encoded form. The second request below goes through a default client,
        // which has to get the plain reply back.
        client.set_decompress(false);
        const httplib::Result raw = client.Post("/rpc", body(command), TextPlain);
        ASSERT_TRUE(raw);
        // The command's first letter tells which of the two rules answered.
        const bool gzip = command[0] == 'G';
        EXPECT_EQ(raw->get_header_value("Content-Encoding"), gzip ? "gzip" : "deflate");
        EXPECT_EQ(bytesOf(raw->body),
                  encodeBody(expectedOutput({QStringLiteral("OK")}),
                             gzip ? ContentEncoding::Gzip : ContentEncoding::Deflate));

        const httplib::Result inflated = post(server, body(command));
        ASSERT_TRUE(inflated);
        EXPECT_EQ(bytesOf(inflated->body), expectedOutput({QStringLiteral("OK")}));
    }
}

TEST_F(TestServerTest, CutReplyIsACompleteShortReply)
{
    // The client accepts the seven bytes as a whole reply with status 200, so only a reader of the
    // content can notice the cut. Compare the hang-up test, where the transfer itself fails.
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule X\noutput OK\ncut 7\n")));
    const httplib::Result result = post(server, body("X\r\n"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(bytesOf(result->body), expectedOutput({QStringLiteral("OK")}).left(7));
}

TEST_F(TestServerTest, BrokenRepliesOfEveryKind)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule NOEND\noutput OK\nno-end\n"
                                                   "rule TAG\noutput OK\ntag Extra\n"
                                                   "rule LEN\ntag Output\nbytes 01000000\n"
                                                   "string-length -1\n")));
    // Without end() the writer holds just the output block, which is what the no-end rule must
    // send.
    ReplyWriter noEnd;
    noEnd.output({QStringLiteral("OK")});
    EXPECT_EQ(bytesOf(post(server, body("NOEND\r\n"))->body), noEnd.bytes());
    // Works on a copy, so the extra tag and the end mark don't change noEnd.
    EXPECT_EQ(bytesOf(post(server, body("TAG\r\n"))->body),
              ReplyWriter(noEnd).tag(QStringLiteral("Extra")).end().bytes());
    // The bytes follow the rule's directives in order. A tag is its length in four little-endian
    // bytes and then its letters, 6 for Output. After it come the raw bytes, the length -1 as four
    // ff bytes and the End tag.
    EXPECT_EQ(bytesOf(post(server, body("LEN\r\n"))->body),
              QByteArray::fromHex("06000000 4f7574707574 01000000 ffffffff 03000000 456e64"));
}

TEST_F(TestServerTest, ClosesWithoutAReply)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule X\nclose\n")));
    const httplib::Result result = post(server, body("X\r\n"));
    EXPECT_FALSE(result);
    // The request is recorded although the client got nothing back.
    EXPECT_EQ(server.requestCount(), 1);
    // The server keeps serving other connections.
    EXPECT_TRUE(post(server, body("Y\r\n")));
}

TEST_F(TestServerTest, HangsUpInsideTheBody)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule X\noutput OK\nhang-up 5\n")));
    // The reply announces the whole body but ends after 5 bytes: the client gets no reply.
    EXPECT_FALSE(post(server, body("X\r\n")));
    // The broken transfer ends one connection only; the next client is answered.
    EXPECT_TRUE(post(server, body("Y\r\n")));
}

TEST_F(TestServerTest, DelaysPastTheClientTimeout)
{
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule SLOW\ndelay 600000\noutput OK\n")));
    httplib::Client client(server.host().toStdString(), server.port());
    // The client gives up after 200000 microseconds, a fifth of a second, long before the delayed
    // reply.
    client.set_read_timeout(0, 200000);
    const httplib::Result result = client.Post("/rpc", body("SLOW\r\n"), TextPlain);
    EXPECT_FALSE(result);
    // A read error shows that the connection was made and only the reply failed to come in time.
    EXPECT_EQ(result.error(), httplib::Error::Read);
    server.stop(); // does not wait for the delay to pass
    EXPECT_FALSE(server.isRunning());
}

TEST_F(TestServerTest, RecordsRequestsFromManyThreads)
{
    // The star matches any command, which is needed because each thread sends a different one.
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule *\noutput OK\n")));
    constexpr int Threads = 6;
    constexpr int PerThread = 10;
    std::vector<std::thread> threads;
    // Threads raise this counter at the same time, so it has to be atomic.
    std::atomic<int> answered{0};
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop changes t while earlier threads
        // are running. The rest is captured by reference and must outlive the threads, which the
        // joins below ensure.
        threads.emplace_back([&, t] {
            httplib::Client client(server.host().toStdString(), server.port());
            for (int i = 0; i < PerThread; ++i) {
                // Every body is unique: thread 3 sends "T3" and "N=7" in its eighth request.
                const std::string content =
                    "T" + std::to_string(t) + "\r\nN=" + std::to_string(i) + "\r\n";
                if (client.Post("/rpc", content, TextPlain))
                    ++answered;
                (void)server.requests(); // reading while others record
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(answered.load(), Threads * PerThread);
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), Threads * PerThread);
    // Having 60 requests with 60 different bodies means that none was lost, recorded twice or
    // mixed with another.
    QSet<QByteArray> bodies;
    for (const RecordedRequest &request : requests)
        bodies.insert(request.body);
    EXPECT_EQ(bodies.size(), Threads * PerThread);
}

TEST(TestServerIpv6, ListensOnTheIpv6Loopback)
{
    TestServer server;
    ASSERT_TRUE(server.start(true)) << server.errorString().toStdString();
    // The host is the bare address, but the URL puts it in brackets so that its colons can't be
    // taken for the one before the port.
    EXPECT_EQ(server.host(), QStringLiteral("::1"));
    EXPECT_EQ(server.url(), QStringLiteral("http://[::1]:%1/rpc").arg(server.port()));
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule ALIVE\noutput OK\n")));
    httplib::Client client("::1", server.port());
    const httplib::Result result = client.Post("/rpc", body("ALIVE\r\n"), TextPlain);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(bytesOf(result->body), expectedOutput({QStringLiteral("OK")}));
}

TEST(TestServerTwo, TwoServersAtOnce)
{
    TestServer first;
    TestServer second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    // Both servers are listening at this point, so they can't share a port on the same address.
    EXPECT_NE(first.port(), second.port());
}

TEST(TestServerPort, AChosenPortInUseFails)
{
    TestServer first;
    ASSERT_TRUE(first.start());
    TestServer second;
    TestServerOptions options;
    // The first server still holds this port, so the second start must fail and leave a message.
    options.port = first.port();
    EXPECT_FALSE(second.start(options));
    EXPECT_FALSE(second.errorString().isEmpty());
}

// The parameter is the one TLS version that the server may use in a run.
class TestServerTls : public ::testing::TestWithParam<TlsProtocol>
{
};

TEST_P(TestServerTls, AnswersOverTls)
{
    TestServer server;
    TestServerOptions options;
    options.tls = true;
    // Setting the lower and the upper bound to the same version leaves nothing to negotiate, so
    // the recorded version is known in advance.
    options.tlsMin = GetParam();
    options.tlsMax = GetParam();
    ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
    EXPECT_EQ(server.url(), QStringLiteral("https://127.0.0.1:%1/rpc").arg(server.port()));
    EXPECT_TRUE(QFile::exists(server.certificatePath()));
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule ALIVE\noutput OK\n")));

    httplib::SSLClient client("127.0.0.1", server.port());
    // The client accepts the certificate unchecked, so the test covers the protocol version and
    // the exchange, not the certificate's chain.
    client.enable_server_certificate_verification(false);
    const httplib::Result result = client.Post("/rpc", body("ALIVE\r\n"), TextPlain);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(bytesOf(result->body), expectedOutput({QStringLiteral("OK")}));
    EXPECT_EQ(server.lastRequest().body, "ALIVE\r\n");
    EXPECT_EQ(server.lastRequest().tlsVersion, GetParam() == TlsProtocol::Tls12
                                                   ? QStringLiteral("TLSv1.2")
                                                   : QStringLiteral("TLSv1.3"));
}

INSTANTIATE_TEST_SUITE_P(Protocols, TestServerTls,
                         ::testing::Values(TlsProtocol::Tls12, TlsProtocol::Tls13),
                         [](const ::testing::TestParamInfo<TlsProtocol> &info) {
                             // The text becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return info.param == TlsProtocol::Tls12 ? "Tls12" : "Tls13";
                         });

TEST(TestServerTlsFaults, ClosesATlsConnectionWithoutAReply)
{
    TestServer server;
    // The first argument chooses IPv6 and the second TLS.
    ASSERT_TRUE(server.start(false, true));
    ASSERT_TRUE(server.loadFixtures(QStringLiteral("rule X\nclose\n")));
    httplib::SSLClient client("127.0.0.1", server.port());
    client.enable_server_certificate_verification(false);
    EXPECT_FALSE(client.Post("/rpc", body("X\r\n"), TextPlain));
}

TEST(TestServerTlsFaults, ThePlainClientCannotTalkToTheTlsServer)
{
    TestServer server;
    ASSERT_TRUE(server.start(false, true));
    httplib::Client client("127.0.0.1", server.port());
    // The two sides wait for different things, so a short timeout bounds the test if neither gives
    // up.
    client.set_read_timeout(2, 0);
    const httplib::Result result = client.Post("/rpc", body("X\r\n"), TextPlain);
    // Either no reply or one with another status is accepted; only a success would be wrong.
    EXPECT_FALSE(result && result->status == 200);
    // Requests are recorded after the TLS handshake, which plain HTTP never completes.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(TestServerSampleData, AnswersTheLogonOfTheDemo)
{
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(
        server.loadFixtureFolder(TestSupport::sourcePath(QStringLiteral("tools/sample-data"))))
        << server.fixtureErrors().join(u'\n').toStdString();

    const httplib::Result logon =
        post(server, body("CONNECT\r\nUSER=Sys\r\nPASSWORD=\r\nDATABASE=Demo\r\n"));
    ASSERT_TRUE(logon);
    // The sample fixtures hold this same Uid; if it changes there, it has to change here too.
    const QString uid = QStringLiteral("7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70");
    // The blocks are written in the order the reply has them, and the record's values follow the
    // order of the fields. A block moved or a field swapped would break the byte comparison.
    ReplyWriter expected;
    expected.output({QStringLiteral("OK")})
        .statistic({QStringLiteral("Server Milliseconds=1")})
        .fields({{QStringLiteral("Uid"), QStringLiteral("String")},
                 {QStringLiteral("Domain"), QStringLiteral("String")},
                 {QStringLiteral("Worksheet"), QStringLiteral("String")},
                 {QStringLiteral("Sys"), QStringLiteral("Boolean")},
                 {QStringLiteral("Admin"), QStringLiteral("Boolean")},
                 {QStringLiteral("Designer"), QStringLiteral("Boolean")}})
        .records({{uid, QStringLiteral("Demo"), QStringLiteral("Start"), true, true, true}})
        .end();
    // The End tag takes 7 bytes, 4 for its length and 3 for its letters. The last 10 bytes without
    // those 7 are therefore the three Boolean values.
    EXPECT_EQ(bytesOf(logon->body), expected.bytes());
    // The record ends with the three rights, every one of them granted.
    EXPECT_EQ(bytesOf(logon->body).right(3 + 7).left(3), QByteArray("\x01\x01\x01", 3));

    // The Uid from the logon is what the later commands identify themselves with; another one is
    // answered as not connected.
    const std::string uidLine = "Uid=" + uid.toStdString() + "\r\n";
    EXPECT_EQ(bytesOf(post(server, "ALIVE\r\n" + uidLine)->body),
              expectedOutput({QStringLiteral("OK")}));
    EXPECT_EQ(bytesOf(post(server, body("ALIVE\r\nUid=other\r\n"))->body),
              expectedOutput({QStringLiteral("Error: Not connected.")}));
    EXPECT_EQ(bytesOf(post(server, "DISCONNECT\r\n" + uidLine)->body),
              expectedOutput({QStringLiteral("OK")}));
}

} // namespace
