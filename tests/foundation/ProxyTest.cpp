#include "Connection.h"
#include "MessageRecorder.h"
#include "RawSocketServer.h"
#include "TestServer.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::MessageRecorder;
using TestSupport::RawSocketServer;
using namespace Qt::StringLiterals;

namespace {

const QString Fixtures = uR"(
rule CONNECT
  output OK
  field Uid String
  record 7D3C9A52-4E1B-4F0A-9C2D-5B8E6A1F3D70
)"_s;

// Sets an environment variable for the test's life, and puts back what was there.
class TEnvironment
{
public:
    void Set(const char *name, const QByteArray &value)
    {
        FSaved.push_back({name, qEnvironmentVariableIsSet(name)
                                    ? std::optional<QByteArray>(qgetenv(name))
                                    : std::nullopt});
        qputenv(name, value);
    }
    ~TEnvironment()
    {
        for (auto saved = FSaved.rbegin(); saved != FSaved.rend(); ++saved) {
            if (saved->second)
                qputenv(saved->first, *saved->second);
            else
                qunsetenv(saved->first);
        }
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> FSaved;
};

// What the proxy variable names: the logging proxy, or an address that does not parse.
enum class TProxy
{
    Logger,
    Malformed
};

struct TProxyCase
{
    const char *Name;
    const char *Variable; // http_proxy, ALL_PROXY...
    TProxy Proxy;
    const char *NoProxy; // the user's own no_proxy; nullptr: none
    const char *Host;    // the logon's host; the server listens on ServerAddress
    const char *ServerAddress;
    QMessageBox::StandardButton Answer; // to the plain-HTTP question, should it come
    bool Asked;                         // the plain-HTTP question comes
    bool LogsOn;
    bool ProxyHearsIt; // the request reaches the proxy
};

// 0.0.0.0 reaches this machine's listeners but is not counted as this machine: it stands for
// another machine without any traffic leaving this one.
const TProxyCase Cases[] = {
    {"LoopbackGoesDirect", "http_proxy", TProxy::Logger, nullptr, "127.0.0.2", "127.0.0.2",
     QMessageBox::Yes, false, true, false},
    {"LoopbackGoesDirectPastAllProxy", "ALL_PROXY", TProxy::Logger, nullptr, "127.0.0.2",
     "127.0.0.2", QMessageBox::Yes, false, true, false},
    {"LocalhostGoesDirect", "http_proxy", TProxy::Logger, nullptr, "localhost", "127.0.0.1",
     QMessageBox::Yes, false, true, false},
    {"TheUsersNoProxyDoesNotNarrowIt", "http_proxy", TProxy::Logger, "example.invalid", "127.0.0.2",
     "127.0.0.2", QMessageBox::Yes, false, true, false},
    {"TheUsersNoProxyIsRespected", "http_proxy", TProxy::Logger, "0.0.0.0", "0.0.0.0", "127.0.0.1",
     QMessageBox::Yes, true, true, false},
    {"AnotherMachineIsAskedAboutAndRefusedByDefault", "http_proxy", TProxy::Logger, nullptr,
     "0.0.0.0", "127.0.0.1", QMessageBox::No, true, false, false},
    {"AnotherMachineGoesThroughTheProxyOnceAgreed", "http_proxy", TProxy::Logger, nullptr,
     "0.0.0.0", "127.0.0.1", QMessageBox::Yes, true, false, true},
    {"AMalformedProxyLeavesLoopbackAlone", "http_proxy", TProxy::Malformed, nullptr, "127.0.0.2",
     "127.0.0.2", QMessageBox::Yes, false, true, false},
    {"AMalformedProxyFailsWithOneMessage", "http_proxy", TProxy::Malformed, nullptr, "0.0.0.0",
     "127.0.0.1", QMessageBox::Yes, true, false, false},
};

class ConnectionProxy : public ::testing::TestWithParam<TProxyCase>
{
protected:
    void SetUp() override
    {
        InitFolders();
        QFile::remove(SettingsFileName);
        GlobalConnection = &Connection;
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        QFile::remove(SettingsFileName);
    }

    TConnection Connection;
};

// Only this machine skips the proxy, by the same rule that lets it be spoken to in clear without
// a question; everything else goes the way the environment says, and is asked about first.
TEST_P(ConnectionProxy, OnlyThisMachineSkipsTheProxy)
{
    const TProxyCase &param = GetParam();
    TestServer server;
    TestServerOptions options;
    options.host = QString::fromLatin1(param.ServerAddress);
    ASSERT_TRUE(server.start(options)) << server.errorString().toStdString();
    ASSERT_TRUE(server.loadFixtures(Fixtures));
    RawSocketServer proxy;
    ASSERT_TRUE(proxy.Start(u"127.0.0.1"_s, [](int, const QByteArray &) {}));

    TEnvironment environment;
    environment.Set(param.Variable, param.Proxy == TProxy::Logger
                                        ? "http://127.0.0.1:" + QByteArray::number(proxy.Port())
                                        : QByteArray("http://[::1"));
    if (param.NoProxy)
        environment.Set("no_proxy", param.NoProxy);

    MessageRecorder messages(param.Answer);
    TConnectionSettings settings = Connection.Settings();
    settings.Host = QString::fromLatin1(param.Host);
    settings.Port = server.port();
    settings.User = u"Sys"_s;
    settings.Password = u"secret"_s;
    EXPECT_EQ(Logon(settings, false), param.LogsOn) << messages.lastMessage().toStdString();

    EXPECT_EQ(messages.questions().size(), param.Asked ? 1 : 0);
    if (param.Asked)
        EXPECT_EQ(messages.lastDefaultButton(), QMessageBox::No);
    EXPECT_EQ(server.requestCount(), param.LogsOn ? 1 : 0);
    if (param.ProxyHearsIt) {
        EXPECT_TRUE(proxy.Received().contains("PASSWORD=secret"));
    } else {
        EXPECT_EQ(proxy.Connections(), 0);
        EXPECT_TRUE(proxy.Received().isEmpty()) << proxy.Received().toStdString();
    }
    // A failure the user did not choose is told in one message.
    const bool refused = param.Asked && param.Answer == QMessageBox::No;
    EXPECT_EQ(messages.messages().size(), param.LogsOn || refused ? 0 : 1)
        << messages.messages().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionProxy, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
