#pragma once

#include "Fixtures.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QTemporaryDir;
namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray path;                              // without the query
    QByteArray target;                            // as in the request line
    QList<QPair<QByteArray, QByteArray>> headers; // as sent by the client (names as received)
    QByteArray body;                              // the bytes of the body
    QString tlsVersion;                           // "TLSv1.2", "TLSv1.3"; empty without TLS

    // The value of the first header of that name (compared without case); empty when missing.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body as UTF-8 text split at CR LF (the terminator of the last line gives no empty line).
    QStringList bodyLines() const;
};

enum class TlsProtocol
{
    Tls12,
    Tls13
};

struct TestServerOptions
{
    bool ipv6 = false;      // listen on ::1 instead of 127.0.0.1
    bool tls = false;       // HTTPS with a self-signed certificate made at start
    bool authority = false; // with tls: the certificate is signed by a test authority instead
    quint16 port = 0;       // 0: any free port
    QString host;           // empty: the loopback address chosen by `ipv6`
    TlsProtocol tlsMin = TlsProtocol::Tls12;
    TlsProtocol tlsMax = TlsProtocol::Tls13;
};

// The stand-in for the analytics server. It answers POST "/rpc" by its fixture rules and records
// every request. Requests are served on the HTTP library's own threads; every public function
// may be called from any thread.
class TestServer
{
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    bool start(bool ipv6 = false, bool tls = false);
    bool start(const TestServerOptions &options);
    void stop();
    bool isRunning() const;
    QString errorString() const;

    quint16 port() const;
    QString host() const; // "127.0.0.1" or "::1" (without brackets)
    bool tls() const;
    QString url() const;             // e.g. "http://[::1]:40123/rpc"
    QString certificatePath() const; // PEM file of the server certificate (TLS only)
    QString authorityPath() const;   // PEM file of the test authority (TLS with authority only)
    // SHA-256 of the DER form of the certificate's public key (TLS only); a new key every start.
    QByteArray publicKeySha256() const;

    // Fixture rules. A text with errors adds no rule; fixtureErrors() then says why.
    bool loadFixtures(const QString &text, const QString &source = QString());
    bool loadFixtureFile(const QString &path);
    bool loadFixtureFolder(const QString &folder); // every *.fixture file, by name
    QStringList fixtureErrors() const;
    void addRule(const FixtureRule &rule);
    // A rule answering `command` with exactly these bytes (e.g. made with ReplyWriter).
    void addRawReply(const QString &command, const QByteArray &body, int status = 200);
    void clearRules(); // also forgets how often each rule was called
    int ruleCount() const;
    // The reply the rules would give the request now, without counting it as a call; none when
    // no rule matches.
    std::optional<FixtureReply> ruleReply(const QStringList &bodyLines) const;

    // Asked first for every "/rpc" request (on the server's threads, without the server's lock
    // held); a reply it gives answers the request instead of the rules. The sample server's
    // file store answers this way.
    using Interceptor = std::function<std::optional<FixtureReply>(const QStringList &bodyLines)>;
    void setInterceptor(Interceptor interceptor);
    // Asked for every "/rpc" request that no rule answers (on the server's threads, without the
    // server's lock held); a reply it gives answers the request instead of the no-rule reply.
    // The sample database answers the data requests this way.
    void setFallback(Interceptor fallback);

    // The record of received requests.
    QList<RecordedRequest> requests() const;
    qsizetype requestCount() const;
    RecordedRequest lastRequest() const; // empty when none
    void clearRequests();
    void setRecording(bool on); // the sample server turns it off

    // The TCP connections accepted since the start (a kept-alive connection counts once).
    int connectionCount() const;

    // Called on the server's threads after each request was answered (the demo server logs).
    using Logger = std::function<void(const RecordedRequest &request, const QString &answeredBy)>;
    void setLogger(Logger logger);

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    RecordedRequest record(const httplib::Request &request) const;
    bool waitOrStop(int milliseconds);
    void answer(const FixtureReply &reply, const httplib::Request &request,
                httplib::Response &response);
    void resetTls();

    mutable QMutex m_mutex; // guards everything below up to m_logger
    QList<FixtureRule> m_rules;
    QList<int> m_calls;
    QStringList m_errors;
    QList<RecordedRequest> m_requests;
    bool m_recording = true;
    Logger m_logger;
    Interceptor m_interceptor;
    Interceptor m_fallback;

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;

    std::shared_ptr<std::atomic<int>> m_connections = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::unique_ptr<QTemporaryDir> m_certificateFolder;
    QString m_authorityPath;
    QByteArray m_keySha256;
    TestServerOptions m_options;
    QString m_host;
    quint16 m_port = 0;
    QString m_error;
};
