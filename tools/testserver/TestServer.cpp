/*
 * Runs an HTTP or HTTPS server on a thread of its own, records what arrives and answers POST
 * requests to /rpc from the interceptor, the fixture rules or the fallback, tried in that order.
 * Starting prepares the certificate, routes and port, then waits until the thread listens; each
 * request then goes through handle(), which picks a reply, and answer(), which turns it into a
 * response. Handlers run on the library's worker threads, so rules, call counts, recorded requests
 * and callbacks are guarded by m_mutex. The stop flag has a separate mutex and a condition that
 * wakes delayed replies. m_rules and m_calls run in parallel by index and must change together.
 */
#include "TestServer.h"

#include "SelfSignedCertificate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <httplib.h>
#include <openssl/ssl.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

namespace {

const char *const OctetStream = "application/octet-stream";

// Headers the HTTP library adds to each request itself; the client never sent them.
bool isLibraryHeader(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

// The explicit length keeps zero bytes inside a body.
QByteArray toBytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The port in host byte order, or -1 for another address family, which equals no real port.
int portOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    return -1;
}

// The HTTP library gives a handler no access to its socket. To close a connection without a
// reply, find the socket by its two ports among the process's open descriptors.
int findConnectionSocket(int localPort, int remotePort)
{
    DIR *folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int found = -1;
    while (const dirent *entry = readdir(folder)) {
        bool ok = false;
        const int fd = QByteArray(entry->d_name).toInt(&ok);
        // Skips "." and "..", which are no numbers.
        if (!ok)
            continue;
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Descriptors that are no sockets fail the first call, and a listening socket fails the
        // second because it has no peer.
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
            continue;
        // The order of the ports matters when the client lives in the same process. With the
        // server on 8080 and the client on 50000, the server's end has local 8080 and peer 50000;
        // the client's end has them swapped and does not match.
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            found = fd;
            break;
        }
    }
    closedir(folder);
    return found;
}

void closeConnection(const httplib::Request &request)
{
    const int fd = request.ssl ? SSL_get_fd(request.ssl)
                               : findConnectionSocket(request.local_port, request.remote_port);
    // Only shuts the connection down: the library still owns the descriptor and closes it. Closing
    // it here could let another thread be given the same number before the library closes it
    // again.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

int protocolVersion(TlsProtocol protocol)
{
    return protocol == TlsProtocol::Tls12 ? TLS1_2_VERSION : TLS1_3_VERSION;
}

// The library hands every accepted connection to its task queue: counting there counts the
// connections.
class CountingTaskQueue : public httplib::TaskQueue
{
public:
    explicit CountingTaskQueue(std::shared_ptr<std::atomic<int>> counter)
        : m_counter(std::move(counter))
        , m_pool(CPPHTTPLIB_THREAD_POOL_COUNT)
    {
    }

    void enqueue(std::function<void()> task) override
    {
        // Counted before the task is queued, so a handler already finds its own connection in the
        // count. Three requests over one kept-alive connection add 1, not 3.
        ++*m_counter;
        m_pool.enqueue(std::move(task));
    }
    void shutdown() override { m_pool.shutdown(); }

private:
    std::shared_ptr<std::atomic<int>> m_counter;
    httplib::ThreadPool m_pool;
};

// A body starting with "SET RECORD" gives: Error: No fixture for "SET RECORD". An empty body
// leaves the quotes empty.
FixtureReply noRuleReply(const QStringList &bodyLines)
{
    ReplyItem output;
    output.kind = ReplyItem::Kind::Output;
    const QString word = bodyLines.isEmpty() ? QString() : bodyLines.first();
    output.lines.append(QStringLiteral("Error: No fixture for \"%1\".").arg(word));
    FixtureReply reply;
    reply.items.append(output);
    return reply;
}

} // namespace

// Returns the first match, ignoring case as HTTP header names require. A missing header and an
// empty one both give an empty value; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList RecordedRequest::bodyLines() const
{
    if (body.isEmpty())
        return {};
    QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));
    // A final line end closes the last line and starts no new one: "A\r\nB\r\n" splits into "A",
    // "B" and "", and the last is dropped. Only one is removed, so a blank line at the end of the
    // body is kept.
    if (body.endsWith("\r\n"))
        lines.removeLast();
    return lines;
}

TestServer::TestServer() = default;

TestServer::~TestServer()
{
    // The thread must be joined before its member is destroyed, or std::thread ends the program.
    stop();
}

bool TestServer::start(bool ipv6, bool tls)
{
    TestServerOptions options;
    options.ipv6 = ipv6;
    options.tls = tls;
    return start(options);
}

// A running server is stopped first, so this also restarts. Rules, recorded requests and callbacks
// survive a restart, while the connection count begins again at zero.
bool TestServer::start(const TestServerOptions &options)
{
    stop();
    {
        std::lock_guard lock(m_stopMutex);
        // stop() has just set this flag; left set, it would cut every delayed reply short.
        m_stopping = false;
    }
    m_options = options;
    m_host = !options.host.isEmpty() ? options.host
             : options.ipv6          ? QStringLiteral("::1")
                                     : QStringLiteral("127.0.0.1");
    m_error.clear();

    if (options.tls) {
        // The folder is kept as a member because certificatePath() and authorityPath() point into
        // it while the server runs.
        m_certificateFolder = std::make_unique<QTemporaryDir>();
        const SelfSignedCertificate certificate =
            SelfSignedCertificate::create(m_certificateFolder->path(), options.authority);
        if (!certificate.error.isEmpty()) {
            m_error = certificate.error;
            resetTls();
            return false;
        }
        auto server = std::make_unique<httplib::SSLServer>(
            QFile::encodeName(certificate.certificatePath).constData(),
            QFile::encodeName(certificate.keyPath).constData());
        // The constructor cannot return a failure, so a certificate or key that does not load
        // shows only here.
        if (!server->is_valid()) {
            m_error = QStringLiteral("the TLS server does not accept the certificate");
            resetTls();
            return false;
        }
        m_authorityPath = certificate.authorityPath;
        m_keySha256 = certificate.keySha256;
        // Equal minimum and maximum pin the server to a single TLS version.
        SSL_CTX_set_min_proto_version(server->ssl_context(), protocolVersion(options.tlsMin));
        SSL_CTX_set_max_proto_version(server->ssl_context(), protocolVersion(options.tlsMax));
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }

    const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    };
    // The route does not decide the outcome: handle() tests method and path itself, so the same
    // handler serves the routes below.
    m_server->Post("/rpc", handler);
    // Everything else is recorded too, and answered "404 Not Found".
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Patch(".*", handler);
    m_server->Delete(".*", handler);
    m_server->Options(".*", handler);
    // An idle kept-alive connection occupies a worker thread, so it is given up after one second.
    m_server->set_keep_alive_timeout(1);
    // A reply goes out as it is written: with Nagle's algorithm its body would wait for the
    // client's delayed acknowledgement of the headers on a kept-alive connection.
    m_server->set_tcp_nodelay(true);
    // A client may send all its requests over one connection.
    m_server->set_keep_alive_max_count(100000);
    *m_connections = 0;
    // The library takes ownership of the queue and deletes it. The counter is shared, so it stays
    // valid for whichever side lives longer.
    m_server->new_task_queue = [counter = m_connections] { return new CountingTaskQueue(counter); };
    // Without the library's SO_REUSEPORT, so a port in use is refused as with any real server.
    m_server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        // Lets a restart bind a port whose old connections are still in their closing wait.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    const std::string host = m_host.toStdString();
    int port = options.port;
    // Port 0 asks the system for a free port, and the call returns the number chosen. The other
    // call only reports success, so its failure is mapped to -1 for the common check below.
    if (options.port == 0)
        port = m_server->bind_to_any_port(host);
    else if (!m_server->bind_to_port(host, options.port))
        port = -1;
    if (port <= 0) {
        m_error = QStringLiteral("cannot listen on %1 port %2").arg(m_host).arg(options.port);
        m_server.reset();
        resetTls();
        return false;
    }
    m_port = quint16(port);
    // listen_after_bind() blocks until the server stops. The thread holds a plain pointer, so
    // m_server must not be reset before the join.
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Returning only once the server runs lets a caller connect or stop at once. The wait polls
    // each millisecond and gives up after ten seconds.
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_server->is_running())
        return true;
    stop();
    m_error = QStringLiteral("the server did not start listening");
    return false;
}

// Harmless when nothing runs, which start() and the destructor rely on. The order matters: wake
// delayed replies, stop the library, join the thread, and only then destroy the server it uses.
void TestServer::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    // Without this wake-up a handler inside waitOrStop() would sit out its whole delay, and the
    // join below would wait for it.
    m_stopSignal.notify_all();
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
    resetTls();
    m_port = 0;
}

void TestServer::resetTls()
{
    // Destroying the QTemporaryDir deletes the folder with its PEM files, so paths handed out
    // earlier no longer lead to a file.
    m_certificateFolder.reset();
    m_authorityPath.clear();
    m_keySha256.clear();
}

bool TestServer::isRunning() const
{
    return m_server && m_server->is_running();
}

QString TestServer::errorString() const
{
    return m_error;
}

quint16 TestServer::port() const
{
    return m_port;
}

QString TestServer::host() const
{
    return m_host;
}

bool TestServer::tls() const
{
    return m_options.tls;
}

int TestServer::connectionCount() const
{
    return *m_connections;
}

QString TestServer::url() const
{
    const QString authority =
        m_host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host;
    return (m_options.tls ? QStringLiteral("https://") : QStringLiteral("http://")) + authority +
           QLatin1Char(':') + QString::number(m_port) + QStringLiteral("/rpc");
}

QString TestServer::certificatePath() const
{
    if (!m_certificateFolder)
        return {};
    // The name must stay the same as the one SelfSignedCertificate::create() writes.
    return QDir(m_certificateFolder->path()).filePath(QStringLiteral("server-certificate.pem"));
}

QString TestServer::authorityPath() const
{
    return m_authorityPath;
}

QByteArray TestServer::publicKeySha256() const
{
    return m_keySha256;
}

// Adds the rules that were parsed even when the text also has errors. New rules go behind the
// existing ones, and since the first match wins, earlier rules take precedence. The error list is
// replaced, not extended.
bool TestServer::loadFixtures(const QString &text, const QString &source)
{
    // Parsing happens before the lock is taken, so requests are not held up by it.
    const FixtureParseResult result = parseFixtures(text, source);
    QMutexLocker lock(&m_mutex);
    m_errors = result.errorTexts();
    for (const FixtureRule &rule : result.rules) {
        m_rules.append(rule);
        m_calls.append(0);
    }
    return result.ok();
}

bool TestServer::loadFixtureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMutexLocker lock(&m_mutex);
        m_errors = QStringList{QStringLiteral("%1: cannot read the file").arg(path)};
        return false;
    }
    return loadFixtures(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

// Files load in name order, which decides precedence between their rules. A bad file does not stop
// the rest, and a folder without fixture files counts as success.
bool TestServer::loadFixtureFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        QMutexLocker lock(&m_mutex);
        m_errors = QStringList{QStringLiteral("%1: no such folder").arg(folder)};
        return false;
    }
    QStringList errors;
    bool ok = true;
    const QStringList names =
        dir.entryList({QStringLiteral("*.fixture")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        if (!loadFixtureFile(dir.filePath(name)))
            ok = false;
        // Each load replaces m_errors, so its texts are collected before the next one. The lock is
        // taken only after the loop because the calls in it lock the same non-recursive mutex.
        errors.append(fixtureErrors());
    }
    QMutexLocker lock(&m_mutex);
    m_errors = errors;
    return ok;
}

QStringList TestServer::fixtureErrors() const
{
    QMutexLocker lock(&m_mutex);
    return m_errors;
}

void TestServer::addRule(const FixtureRule &rule)
{
    QMutexLocker lock(&m_mutex);
    m_rules.append(rule);
    // Each rule needs its own counter at the same index, starting at zero.
    m_calls.append(0);
}

void TestServer::addRawReply(const QString &command, const QByteArray &body, int status)
{
    addRule(FixtureRule::rawReply(command, body, status));
}

void TestServer::clearRules()
{
    QMutexLocker lock(&m_mutex);
    m_rules.clear();
    m_calls.clear();
}

int TestServer::ruleCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_rules.size());
}

// Shows what the rules would answer next without using up a call: the count is read but not
// raised. The interceptor and the fallback are not asked.
std::optional<FixtureReply> TestServer::ruleReply(const QStringList &bodyLines) const
{
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules.at(i).matchesRequest(bodyLines))
            return m_rules.at(i).replyForCall(m_calls.at(i));
    }
    return std::nullopt;
}

// A request already being handled may still use the interceptor it copied earlier.
void TestServer::setInterceptor(Interceptor interceptor)
{
    QMutexLocker lock(&m_mutex);
    m_interceptor = std::move(interceptor);
}

void TestServer::setFallback(Interceptor fallback)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = std::move(fallback);
}

// Returns a list of its own, so the caller can walk it while new requests come in.
QList<RecordedRequest> TestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

qsizetype TestServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

// A default-constructed request stands for "none yet".
RecordedRequest TestServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

void TestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

// Switching recording off keeps the requests already stored.
void TestServer::setRecording(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_recording = on;
}

void TestServer::setLogger(Logger logger)
{
    QMutexLocker lock(&m_mutex);
    m_logger = std::move(logger);
}

RecordedRequest TestServer::record(const httplib::Request &request) const
{
    RecordedRequest recorded;
    recorded.method = toBytes(request.method);
    recorded.path = toBytes(request.path);
    recorded.target = toBytes(request.target);
    for (const auto &[name, value] : request.headers) {
        if (!isLibraryHeader(name))
            recorded.headers.append({toBytes(name), toBytes(value)});
    }
    recorded.body = toBytes(request.body);
    // The TLS version stays empty on a plain connection.
    if (request.ssl)
        recorded.tlsVersion = QString::fromLatin1(SSL_get_version(request.ssl));
    return recorded;
}

void TestServer::handle(const httplib::Request &request, httplib::Response &response)
{
    const RecordedRequest recorded = record(request);
    const bool rpc = request.method == "POST" && request.path == "/rpc";
    const QStringList lines = recorded.bodyLines();
    FixtureReply reply;
    QString answeredBy;
    Logger logger;
    Interceptor interceptor;
    Interceptor fallback;
    {
        // The callbacks are copied under the lock and called after it is released. They may
        // therefore call back into this class, for example addRule() or requests(), without a
        // deadlock, and a slow one does not block other requests.
        QMutexLocker lock(&m_mutex);
        if (m_recording)
            m_requests.append(recorded);
        logger = m_logger;
        interceptor = m_interceptor;
        fallback = m_fallback;
    }
    std::optional<FixtureReply> intercepted;
    if (rpc && interceptor)
        intercepted = interceptor(lines);
    if (intercepted) {
        reply = *intercepted;
        answeredBy = QStringLiteral("interceptor");
    } else {
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; rpc && i < m_rules.size(); ++i) {
            if (m_rules.at(i).matchesRequest(lines)) {
                // The count is raised after its value is used, so the first match asks for call 0
                // and the next for call 1. Matching and counting share one lock, so two
                // simultaneous requests cannot get the same number.
                reply = m_rules.at(i).replyForCall(m_calls[i]++);
                answeredBy = m_rules.at(i).source;
                break;
            }
        }
    }
    if (rpc && answeredBy.isEmpty() && fallback) {
        // A fallback that returns nothing leaves the request to the "no rule" reply below.
        if (std::optional<FixtureReply> computed = fallback(lines)) {
            reply = *computed;
            answeredBy = QStringLiteral("database");
        }
    }
    if (!rpc) {
        response.status = 404;
        answeredBy = QStringLiteral("not found");
    } else {
        if (answeredBy.isEmpty()) {
            reply = noRuleReply(lines);
            answeredBy = QStringLiteral("no rule");
        }
        // Runs without the lock, because a delayed reply may wait here for a long time.
        answer(reply, request, response);
    }
    // Called for requests outside /rpc too, and only after any delay has passed.
    if (logger)
        logger(recorded, answeredBy);
}

// True when the full time passed, false when the server is stopping. The predicate ignores
// spurious wake-ups and also catches a stop that came before the wait began.
bool TestServer::waitOrStop(int milliseconds)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopSignal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return m_stopping; });
}

void TestServer::answer(const FixtureReply &reply, const httplib::Request &request,
                        httplib::Response &response)
{
    // The delay is tested first, so a reply can wait and then close the connection. A stop during
    // the delay ends the same way, without a reply.
    if ((reply.delayMs > 0 && !waitOrStop(reply.delayMs)) || reply.closeWithoutReply) {
        closeConnection(request);
        // Fills in the response object only; the connection is already shut down.
        response.status = 500;
        return;
    }
    response.status = reply.status;
    if (reply.encoding == ContentEncoding::Gzip)
        response.set_header("Content-Encoding", "gzip");
    else if (reply.encoding == ContentEncoding::Deflate)
        response.set_header("Content-Encoding", "deflate");

    const QByteArray body = reply.body();
    // Tests whether a value is present, not whether it is zero: 0 is valid and sends the headers
    // without any body byte.
    if (!reply.hangUpAfter) {
        response.set_content(body.constData(), size_t(body.size()), OctetStream);
        return;
    }
    // Announce the whole body, send the first bytes, then give up: the library closes the
    // connection when the content provider fails.
    const auto sent = std::make_shared<std::string>(
        body.constData(), size_t(qMin<qsizetype>(*reply.hangUpAfter, body.size())));
    // With a body of 100 bytes and hangUpAfter 10, the headers announce 100 and 10 are sent; a
    // value above 100 is capped at 100. The provider runs after this method has returned, so it
    // shares ownership of the bytes instead of pointing into the local body.
    response.set_content_provider(size_t(body.size()), OctetStream,
                                  [sent](size_t offset, size_t, httplib::DataSink &sink) {
                                      if (offset == 0 && !sent->empty())
                                          sink.write(sent->data(), sent->size());
                                      return false;
                                  });
}
