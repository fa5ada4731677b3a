#include "Connection.h"

#include "CommandTable.h"
#include "CurlLibrary.h"
#include "Language.h"
#include "RegistryIni.h"
#include "SecretStore.h"
#include "ServerIdentity.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ConnectionSection = QStringLiteral("Connection");

// libcurl is loaded on the first exchange (see CurlLibrary); a handle or list made by it is
// freed through it.
struct CurlDeleter
{
    const TCurlLibrary *Library = nullptr;
    void operator()(CURL *handle) const { Library->EasyCleanup(handle); }
    void operator()(curl_slist *list) const { Library->SlistFreeAll(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;

size_t WriteReply(char *data, size_t size, size_t count, void *stream)
{
    const size_t bytes = size * count;
    // A reply past the limit ends the transfer here: libcurl stops reading and inflating.
    if (!static_cast<TConnectionStream *>(stream)->Write(
            QByteArrayView(data, static_cast<qsizetype>(bytes))))
        return 0;
    return bytes;
}

QString CurlErrorText(const TCurlLibrary &library, CURLcode code, const char *buffer)
{
    const QString detail = QString::fromUtf8(buffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(library.EasyStrerror(code)) : detail;
}

// The body of one request as libcurl reads it. libcurl sends a request again on a new
// connection when a reused one dies before the reply starts; by then the server may have read
// and run the command. Handing out the body through this reader makes such a second attempt
// visible: once any byte of it went to libcurl, the request is not started again.
struct TUpload
{
    QByteArrayView Body;
    qsizetype Handed = 0;
    bool Refused = false;
};

size_t ReadBody(char *buffer, size_t size, size_t count, void *data)
{
    auto *upload = static_cast<TUpload *>(data);
    const qsizetype bytes = std::min<qsizetype>(static_cast<qsizetype>(size * count),
                                                upload->Body.size() - upload->Handed);
    std::memcpy(buffer, upload->Body.data() + upload->Handed, static_cast<size_t>(bytes));
    upload->Handed += bytes;
    return static_cast<size_t>(bytes);
}

// Called before every attempt, on a fresh or a reused connection.
int BeforeRequest(void *data, char *, char *, int, int)
{
    auto *upload = static_cast<TUpload *>(data);
    if (upload->Handed > 0) {
        upload->Refused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// libcurl rewinds the body only for a second attempt; a body that went out is never rewound.
int SeekBody(void *data, curl_off_t offset, int origin)
{
    auto *upload = static_cast<TUpload *>(data);
    if (offset != 0 || origin != SEEK_SET || upload->Handed > 0) {
        upload->Refused = upload->Handed > 0;
        return CURL_SEEKFUNC_FAIL;
    }
    return CURL_SEEKFUNC_OK;
}

} // namespace

QString HostText(const QString &host)
{
    return host.contains(u':') ? u'[' + host + u']' : host;
}

TConnection::TConnection(QObject *owner)
    : QObject(owner)
{
    // Every platform but the named ones keeps the plain user agent.
    FUserAgent = QStringLiteral("App");
    FSettings.Host = QStringLiteral("127.0.0.1");
    FSettings.Tls = false;
    FSettings.User = QStringLiteral("Sys");
    FSettings.Port = DefaultConnectionPort;
    SetTimeout(DefaultConnectionTimeout);
    FSettings.Database = QStringLiteral("Demo");
    FSettings.Worksheet = QStringLiteral("Start");
}

TConnection::~TConnection() = default;

void TConnection::SetTimeout(qint32 seconds)
{
    FSendTimeout = seconds * 1000;
    FResponseTimeout = seconds * 1000;
}

QString TConnection::Url() const
{
    return (FSettings.Tls ? QStringLiteral("https") : QStringLiteral("http")) +
           QStringLiteral("://") + HostText(FSettings.Host) + u':' +
           QString::number(FSettings.Port) + QStringLiteral("/rpc");
}

void TConnection::AssignConnection(const TConnection &connection)
{
    FUid = connection.FUid;
    ApplySettings(connection.Settings());
    FDomain = connection.FDomain;
}

QByteArray TConnection::RequestBody(const QStringList &input, const QString &extraLine)
{
    QString text;
    for (const QString &line : input)
        text += line + CrLf;
    if (!extraLine.isEmpty())
        text += extraLine + CrLf;
    return text.toUtf8();
}

bool TConnection::IsLogonRequest(const QStringList &input)
{
    return QStringView(input.first()).left(7).compare(u"CONNECT", Qt::CaseInsensitive) == 0;
}

// One easy handle keeps its connection (and the TLS session) open between exchanges.
struct TConnection::TSession
{
    const TCurlLibrary *Library = nullptr;
    CurlHandle Handle;
    CurlList Headers;
    QByteArray Url; // the address the handle was made for
    // HTTPS: the kept key the server must show; empty when the server's certificate has to be
    // vouched for by a trusted authority instead.
    QByteArray Key;
    // HTTPS: the settings file keeps an entry for the server that does not read as a key.
    bool KeyDamaged = false;
    // HTTP: the server is this machine, or the user agreed to talk to it in clear.
    bool PlainAgreed = false;
    int KeysGeneration = 0; // ServerKeysGeneration() when the key was read
};

namespace {

// The options every handle to the server shares, the probe's included.
void SetTransportOptions(const TCurlLibrary &library, CURL *curl, const QByteArray &url,
                         const QString &host)
{
    const auto setOption = library.EasySetopt;
    setOption(curl, CURLOPT_URL, url.constData());
    setOption(curl, CURLOPT_SSLVERSION,
              static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
                  static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
    // This machine is reached directly, whatever proxy the environment names: the plain-HTTP
    // question lets it be spoken to in clear by the same rule, so nothing it is sent may pass
    // through another machine. Every other server goes the way the environment says, the
    // user's own no_proxy list included; one that a proxy may carry is asked about as another
    // machine.
    if (IsLoopbackHost(host))
        setOption(curl, CURLOPT_PROXY, "");
    setOption(curl, CURLOPT_NOSIGNAL, 1L);
}

// A certificate is checked against the trusted authorities, or its key against the kept one.
void SetIdentityOptions(const TCurlLibrary &library, CURL *curl, const QByteArray &key)
{
    const auto setOption = library.EasySetopt;
    if (!key.isEmpty()) {
        // The user accepted this server's own key: the authorities have no say, and libcurl
        // ends the handshake before the request when the server shows another key.
        setOption(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        setOption(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        setOption(curl, CURLOPT_PINNEDPUBLICKEY, ServerKeyText(key).toLatin1().constData());
        return;
    }
    setOption(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // OpenSSL's own variables name other trusted authorities than the system's; libcurl, which
    // is built with a fixed file of its own, does not read them.
    const QByteArray file = qgetenv("SSL_CERT_FILE");
    if (!file.isEmpty())
        setOption(curl, CURLOPT_CAINFO, file.constData());
    const QByteArray folder = qgetenv("SSL_CERT_DIR");
    if (!folder.isEmpty())
        setOption(curl, CURLOPT_CAPATH, folder.constData());
}

// The PEM text of the first certificate that libcurl gathered on the handle; empty when none.
QByteArray FirstCertificate(const TCurlLibrary &library, CURL *curl)
{
    curl_certinfo *info = nullptr;
    if (library.EasyGetinfo(curl, CURLINFO_CERTINFO, &info) != CURLE_OK || !info ||
        info->num_of_certs < 1 || !info->certinfo)
        return {};
    constexpr QByteArrayView field = "Cert:";
    for (const curl_slist *item = info->certinfo[0]; item; item = item->next) {
        const QByteArrayView text(item->data);
        if (text.startsWith(field))
            return text.sliced(field.size()).toByteArray();
    }
    return {};
}

} // namespace

TConnection::TSession *TConnection::Session(const TCurlLibrary &library, const QByteArray &url,
                                            const QByteArray &acceptedKey)
{
    // The URL holds the scheme, host and port: any change of them needs a new connection, and so
    // does a change of the key that the server has to show.
    if (FSession && FSession->Url == url && FSession->KeysGeneration == ServerKeysGeneration() &&
        acceptedKey.isEmpty())
        return FSession.get();
    FSession.reset();
    CurlHandle handle(library.EasyInit(), CurlDeleter{&library});
    if (!handle)
        return nullptr;
    auto session = std::make_unique<TSession>();
    session->Library = &library;
    session->Handle = std::move(handle);
    session->Url = url;
    session->KeysGeneration = ServerKeysGeneration();
    if (FSettings.Tls && !acceptedKey.isEmpty()) {
        session->Key = acceptedKey;
    } else if (FSettings.Tls) {
        session->Key = KeptServerKey(FSettings.Host, FSettings.Port);
        session->KeyDamaged =
            session->Key.isEmpty() &&
            KeptServerKeyState(FSettings.Host, FSettings.Port) == TKeptKeyState::Damaged;
    } else {
        session->PlainAgreed = IsLoopbackHost(FSettings.Host) ||
                               PlainConnectionAccepted(FSettings.Host, FSettings.Port);
    }
    session->Headers =
        CurlList(library.SlistAppend(nullptr, "Content-Type: text/plain; charset=utf-8"),
                 CurlDeleter{&library});
    library.SlistAppend(session->Headers.get(), "Accept: application/octet-stream");
    // A large body would otherwise wait for a "100 Continue" the server need not send.
    library.SlistAppend(session->Headers.get(), "Expect:");
    const auto setOption = library.EasySetopt;

    CURL *curl = session->Handle.get();
    SetTransportOptions(library, curl, session->Url, FSettings.Host);
    SetIdentityOptions(library, curl, session->Key);
    setOption(curl, CURLOPT_HTTPHEADER, session->Headers.get());
    setOption(curl, CURLOPT_POST, 1L);
    setOption(curl, CURLOPT_FOLLOWLOCATION, 0L);
    setOption(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    setOption(curl, CURLOPT_WRITEFUNCTION, &WriteReply);
    setOption(curl, CURLOPT_READFUNCTION, &ReadBody);
    setOption(curl, CURLOPT_SEEKFUNCTION, &SeekBody);
    setOption(curl, CURLOPT_PREREQFUNCTION, &BeforeRequest);
    FSession = std::move(session);
    return FSession.get();
}

QByteArray TConnection::ProbeServerKey(const TCurlLibrary &library, const QByteArray &url,
                                       QString &error) const
{
    // A handle of its own that only connects: the handshake shows the certificate, and no byte
    // of a request follows it.
    CurlHandle probe(library.EasyInit(), CurlDeleter{&library});
    if (!probe) {
        error = QStringLiteral("The HTTP client could not be created.");
        return {};
    }
    CURL *curl = probe.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const auto setOption = library.EasySetopt;
    SetTransportOptions(library, curl, url, FSettings.Host);
    setOption(curl, CURLOPT_CONNECT_ONLY, 1L);
    setOption(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    setOption(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    setOption(curl, CURLOPT_CERTINFO, 1L);
    setOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FConnectionTimeout));
    setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(FResponseTimeout));
    setOption(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = library.EasyPerform(curl);
    setOption(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        error = CurlErrorText(library, code, errorBuffer);
        return {};
    }
    const QByteArray key = CertificateKeyHash(CertificateFromPem(FirstCertificate(library, curl)));
    if (key.isEmpty())
        error = QStringLiteral("The server's certificate could not be read.");
    return key;
}

bool TConnection::AskToTrust(const QByteArray &key) const
{
    const QString text =
        LnFormat(QStringLiteral("No trusted authority vouches for the certificate of server %s."),
                 {ServerAddress()}) +
        CrLf + CrLf + Ln(QStringLiteral("Fingerprint of its key (SHA-256):")) + CrLf +
        FingerprintText(key) + CrLf + CrLf + Ln(QStringLiteral("Trust this server and connect?"));
    // The busy glyph would cover the question.
    HideWaitGlyph(true);
    // Enter must not accept a key the user has not read.
    return ConfirmDialog(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool TConnection::AskToSendPlain() const
{
    const QString text = LnFormat(
        QStringLiteral("The connection to %s is not encrypted: the password and every reply can "
                       "be read on the way. Connect anyway?"),
        {ServerAddress()});
    HideWaitGlyph(true);
    return ConfirmDialog(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool TConnection::MaySend(TSession &session, bool ask, TFailure &failure, QString &error)
{
    if (session.KeyDamaged) {
        failure = TFailure::Identity;
        error = LnFormat(QStringLiteral("The certificate kept for server %s is damaged; nothing "
                                        "was sent."),
                         {ServerAddress()}) +
                CrLf + CrLf +
                Ln(QStringLiteral("Choose \"Forget Certificate\" in the logon dialog to be "
                                  "asked about the server's certificate again."));
        return false;
    }
    if (FSettings.Tls || session.PlainAgreed)
        return true;
    // The question comes before any connection; without it nothing goes out in clear.
    if (!ask || !AskToSendPlain()) {
        failure = TFailure::Refused;
        return false;
    }
    AcceptPlainConnection(FSettings.Host, FSettings.Port);
    // The agreement holds for this handle also where no settings file keeps it.
    session.PlainAgreed = true;
    session.KeysGeneration = ServerKeysGeneration();
    return true;
}

QString TConnection::ChangedKeyText(const QByteArray &kept, const QString &now) const
{
    return LnFormat(QStringLiteral("The certificate of server %s has changed. This may not be "
                                   "the server; nothing was sent."),
                    {ServerAddress()}) +
           CrLf + CrLf + Ln(QStringLiteral("Kept fingerprint:")) + CrLf + FingerprintText(kept) +
           CrLf + Ln(QStringLiteral("Fingerprint now:")) + CrLf + now + CrLf + CrLf +
           Ln(QStringLiteral("If the change is expected, choose \"Forget Certificate\" in the "
                             "logon dialog."));
}

int TConnection::Perform(TSession &session, const QByteArray &body, QString &error, bool &sent)
{
    const QByteArray agent = FUserAgent.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TUpload upload{body};
    CURL *curl = session.Handle.get();
    const auto setOption = session.Library->EasySetopt;
    // What can change between exchanges is set every time; the rest stays with the handle.
    setOption(curl, CURLOPT_USERAGENT, agent.constData());
    setOption(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    setOption(curl, CURLOPT_READDATA, &upload);
    setOption(curl, CURLOPT_SEEKDATA, &upload);
    setOption(curl, CURLOPT_PREREQDATA, &upload);
    setOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FConnectionTimeout));
    // libcurl has no separate send time-out: the whole exchange is bounded by the response
    // time-out, which the logon and every user setting change together with the send time-out.
    setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(FResponseTimeout));
    setOption(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    setOption(curl, CURLOPT_WRITEDATA, &FStream);
    // A reply past the limit names its server.
    FStream.SetServer(ServerAddress());

    const CURLcode code = session.Library->EasyPerform(curl);
    // Nothing of this exchange may be used by the next one.
    setOption(curl, CURLOPT_ERRORBUFFER, nullptr);
    setOption(curl, CURLOPT_READDATA, nullptr);
    setOption(curl, CURLOPT_SEEKDATA, nullptr);
    setOption(curl, CURLOPT_PREREQDATA, nullptr);
    setOption(curl, CURLOPT_WRITEDATA, nullptr);
    sent = upload.Handed > 0;
    if (code != CURLE_OK) {
        if (FStream.Overflowed())
            error = FStream.PastLimitText();
        else if (upload.Refused)
            error = QStringLiteral("The connection closed after the command was sent; the "
                                   "command was not sent again.");
        else
            error = CurlErrorText(*session.Library, code, errorBuffer);
        FStream.Clear();
    }
    return code;
}

bool TConnection::Exchange(const QByteArray &body, bool ask, TFailure &failure, QString &error)
{
    FStream.Clear();
    failure = TFailure::Transport;
    // libcurl and its TLS library are loaded and set up on the first exchange, not at start-up;
    // error says why when they cannot be.
    const TCurlLibrary *library = CurlLibrary(error);
    if (!library)
        return false;
    const QByteArray url = Url().toUtf8();
    TSession *session = Session(*library, url);
    if (!session) {
        error = QStringLiteral("The HTTP client could not be created.");
        return false;
    }
    if (!MaySend(*session, ask, failure, error)) {
        FSession.reset();
        return false;
    }
    bool sent = false;
    int code = Perform(*session, body, error, sent);
    if (code == CURLE_PEER_FAILED_VERIFICATION && session->Key.isEmpty() && ask) {
        // No trusted authority vouches for the server and no key of it is kept: the handshake
        // ended before the request. The user sees the server's key and decides.
        FSession.reset();
        const QByteArray key = ProbeServerKey(*library, url, error);
        if (key.isEmpty())
            return false;
        if (!AskToTrust(key)) {
            failure = TFailure::Refused;
            return false;
        }
        KeepServerKey(FSettings.Host, FSettings.Port, key);
        // The key just accepted, also where no settings file keeps it.
        session = Session(*library, url, key);
        if (!session) {
            error = QStringLiteral("The HTTP client could not be created.");
            return false;
        }
        code = Perform(*session, body, error, sent);
    }
    if (code == CURLE_SSL_PINNEDPUBKEYNOTMATCH) {
        const QByteArray kept = session->Key;
        FSession.reset();
        QString probeError;
        const QByteArray now = ProbeServerKey(*library, url, probeError);
        failure = TFailure::Identity;
        // Should the server not show its certificate again, the reason stands for the key.
        error = ChangedKeyText(kept, now.isEmpty() ? probeError : FingerprintText(now));
        return false;
    }
    if (code != CURLE_OK) {
        // A failed exchange may leave the connection in any state: the next one starts afresh.
        FSession.reset();
        // Once the request went out, the server was there: what failed is this one reply.
        if (sent)
            failure = TFailure::NoReply;
        return false;
    }
    return true;
}

bool TConnection::ReadUid(const TCommandTable &table, QString &error)
{
    const TVariant uid = table.FieldValue(QStringLiteral("Uid"));
    if (uid.IsEmpty() || uid.ToText().isEmpty()) {
        error = QStringLiteral("The server's reply holds no logon id.");
        return false;
    }
    FUid = uid.ToText();
    return true;
}

bool TConnection::Send(const QStringList &input, QStringList &output, QStringList &statistic,
                       TCommandTable &table, bool needUid, bool message)
{
    output.clear();
    statistic.clear();
    table.Clear();
    FLastSendEnd = TSendEnd::NotReached;
    if (input.isEmpty()) {
        if (message)
            ShowError(QStringLiteral("Error: Empty command."));
        return false;
    }
    if (needUid && !Active()) {
        if (message)
            ShowError(QStringLiteral("Error: Not connected."));
        return false;
    }
    const bool logon = IsLogonRequest(input);
    // The action this request belongs to already gave up on the server and said so once: its
    // other objects stay empty without a second attempt, wait or message. A logon is the user's
    // own new attempt and always goes out.
    const QString server = ServerAddress();
    if (!logon && TUserAction::ServerLost(server)) {
        if (message)
            TUserAction::TellServerLost(server);
        return false;
    }

    // The logon id line goes out with the request only, never into the caller's lines.
    const QByteArray body = RequestBody(input, needUid ? QStringLiteral("Uid=") + FUid : QString());

    QString error;
    TFailure failure = TFailure::Transport;
    bool read = Exchange(body, message, failure, error);
    if (read) {
        read = FStream.Load(output, statistic, table, &error);
        failure = TFailure::NoReply;
    }
    const bool ok = read && !output.isEmpty() && output.first() == QStringLiteral("OK");
    if (ok && logon)
        read = ReadUid(table, error);
    if (!read) {
        FLastSendEnd = failure == TFailure::NoReply ? TSendEnd::NoReply : TSendEnd::NotReached;
        // A reply broken halfway leaves no half-read table behind: the caller gets nothing of it.
        output.clear();
        statistic.clear();
        table.Clear();
        const QString text = SendFailureText(failure, error, logon);
        // A server that cannot be reached or trusted fails every request alike; one that took
        // the request and gave no readable answer (a time-out, a dropped connection, a reply too
        // large or broken) is not asked again in the same action either, even by a request that
        // stays silent, so that the action waits for it once. A silent request that was not sent
        // may not have asked what a later one asks (whether to trust the server): it leaves the
        // server to the action's other requests.
        if (failure == TFailure::NoReply || message)
            TUserAction::SetServerLost(server, text, message);
        if (message && !text.isEmpty())
            ShowError(text);
        return false;
    }
    FLastSendEnd = TSendEnd::Replied;
    if (!ok) {
        if (message)
            ShowError(output.isEmpty() ? QStringLiteral("Error: No \"OK\"") : output.join(CrLf));
        return false;
    }
    return true;
}

QString TConnection::ServerAddress() const
{
    return ServerKeyAddress(FSettings.Host, FSettings.Port);
}

QString TConnection::SendFailureText(TFailure failure, const QString &error, bool logon)
{
    // The user has just declined to trust the server; an identity message says it all.
    if (failure == TFailure::Identity)
        return error;
    if (failure == TFailure::Refused)
        return QString();
    QString text = Ln(QStringLiteral("Unable to connect to server."));
    if (logon)
        text += u' ' + Ln(QStringLiteral("Please check connection parameters."));
    return text + CrLf + CrLf + error;
}

TConnectionSettings TConnection::Settings() const
{
    // The time-out lives in the channel (it is set there in milliseconds).
    TConnectionSettings settings = FSettings;
    settings.Timeout = Timeout();
    return settings;
}

void TConnection::ApplySettings(const TConnectionSettings &settings)
{
    FSettings = settings;
    SetTimeout(settings.Timeout);
}

TConnectionSettings TConnection::RecentEntry() const
{
    TConnectionSettings entry = Settings();
    if (!FSettings.SavePassword)
        entry.Password.clear();
    return entry;
}

void TConnection::LoadRegistry()
{
    const TRegistryIni ini(SettingsFileName);
    TConnectionSettings current = Settings();
    current.Password.clear();
    ApplySettings(ReadConnectionSettings(ini, ConnectionSection, current, true));
}

void TConnection::ReadSavedPassword()
{
    ApplySettings(::ReadSavedPassword(Settings()));
}

bool TConnection::SaveRegistry() const
{
    TSecretPass pass;
    return SaveRegistry(pass);
}

bool TConnection::SaveRegistry(TSecretPass &pass) const
{
    TRegistryIni ini(SettingsFileName);
    const QSet<QString> named = NamedSecrets(ini);
    pass.Note(ini);
    WriteConnectionSettings(ini, ConnectionSection, Settings(), pass);
    // A password no longer to be saved is forgotten by the secret service too, unless a recent
    // entry still names it.
    ForgetUnnamedSecrets(named, ini);
    return pass.KeptAll();
}

void TConnection::LoadRecentRegistry()
{
    FRecent.Load();
}

bool TConnection::SaveRecentRegistry() const
{
    return FRecent.Save();
}

bool TConnection::AddRecent()
{
    return FRecent.Add(RecentEntry());
}

QList<TConnectionSettings> TConnection::SaveLogon(bool addRecent)
{
    // The connection's section and its recent entry name one secret: one pass keeps it once.
    TSecretPass pass;
    SaveRegistry(pass);
    if (addRecent)
        FRecent.Add(RecentEntry(), pass);
    return FToldPasswords.Untold(pass);
}
