#include "Connection.h"

#include "CommandTable.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <curl/curl.h>

#include <memory>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ConnectionSection = QStringLiteral("Connection");

// libcurl wants its global set-up once, before the first handle; it is never undone because
// handles may live until the very end of the program.
void EnsureCurl()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

struct CurlDeleter
{
    void operator()(CURL *iHandle) const { curl_easy_cleanup(iHandle); }
    void operator()(curl_slist *iList) const { curl_slist_free_all(iList); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;

size_t WriteReply(char *iData, size_t iSize, size_t iCount, void *iStream)
{
    const size_t bytes = iSize * iCount;
    static_cast<TConnectionStream *>(iStream)->Write(
        QByteArrayView(iData, static_cast<qsizetype>(bytes)));
    return bytes;
}

QString CurlErrorText(CURLcode iCode, const char *iBuffer)
{
    const QString detail = QString::fromUtf8(iBuffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(iCode)) : detail;
}

} // namespace

QString HostText(const QString &iHost)
{
    return iHost.contains(u':') ? u'[' + iHost + u']' : iHost;
}

TConnection::TConnection(QObject *iOwner)
    : QObject(iOwner)
{
    EnsureCurl();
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

void TConnection::SetTimeout(qint32 iSeconds)
{
    FSendTimeout = iSeconds * 1000;
    FResponseTimeout = iSeconds * 1000;
}

QString TConnection::Url() const
{
    return (FSettings.Tls ? QStringLiteral("https") : QStringLiteral("http")) +
           QStringLiteral("://") + HostText(FSettings.Host) + u':' +
           QString::number(FSettings.Port) + QStringLiteral("/rpc");
}

void TConnection::AssignConnection(const TConnection &iConnection)
{
    FUid = iConnection.FUid;
    ApplySettings(iConnection.Settings());
    FDomain = iConnection.FDomain;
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

bool TConnection::IsLogonRequest(const QStringList &iInput)
{
    return QStringView(iInput.first()).left(7).compare(u"CONNECT", Qt::CaseInsensitive) == 0;
}

bool TConnection::Exchange(const QByteArray &iBody, QString &oError)
{
    FStream.Clear();
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        oError = QStringLiteral("The HTTP client could not be created.");
        return false;
    }
    CurlList headers(curl_slist_append(nullptr, "Content-Type: text/plain; charset=utf-8"));
    curl_slist_append(headers.get(), "Accept: application/octet-stream");
    // A large body would otherwise wait for a "100 Continue" the server need not send.
    curl_slist_append(headers.get(), "Expect:");

    const QByteArray url = Url().toUtf8();
    const QByteArray agent = FUserAgent.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, iBody.constData());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(iBody.size()));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FConnectionTimeout));
    // libcurl has no separate send time-out: the whole exchange is bounded by the response
    // time-out, which the logon and every user setting change together with the send time-out.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(FResponseTimeout));
    curl_easy_setopt(handle, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_3));
    // Servers run with self-made certificates; every certificate is accepted.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &FStream);

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        FStream.Clear();
        oError = CurlErrorText(code, errorBuffer);
        return false;
    }
    return true;
}

bool TConnection::ReadUid(const TCommandTable &iTable, QString &oError)
{
    const TVariant uid = iTable.FieldValue(QStringLiteral("Uid"));
    if (uid.IsEmpty() || uid.ToText().isEmpty()) {
        oError = QStringLiteral("The server's reply holds no logon id.");
        return false;
    }
    FUid = uid.ToText();
    return true;
}

bool TConnection::Send(const QStringList &iInput, QStringList &iOutput, QStringList &iStatistic,
                       TCommandTable &iTable, bool iNeedUid, bool iMessage)
{
    iOutput.clear();
    iStatistic.clear();
    iTable.Clear();
    if (iInput.isEmpty()) {
        if (iMessage)
            ShowError(QStringLiteral("Error: Empty command."));
        return false;
    }
    if (iNeedUid && !Active()) {
        if (iMessage)
            ShowError(QStringLiteral("Error: Not connected."));
        return false;
    }
    const bool logon = IsLogonRequest(iInput);

    // The logon id line goes out with the request only, never into the caller's lines.
    const QByteArray body =
        RequestBody(iInput, iNeedUid ? QStringLiteral("Uid=") + FUid : QString());

    QString error;
    bool read = Exchange(body, error);
    if (read)
        read = FStream.Load(iOutput, iStatistic, iTable, &error);
    const bool ok = read && !iOutput.isEmpty() && iOutput.first() == QStringLiteral("OK");
    if (ok && logon)
        read = ReadUid(iTable, error);
    if (!read) {
        if (iMessage) {
            QString text = Ln(QStringLiteral("Unable to connect to server."));
            if (logon)
                text += u' ' + Ln(QStringLiteral("Please check connection parameters."));
            ShowError(text + CrLf + CrLf + error);
        }
        return false;
    }
    if (!ok) {
        if (iMessage)
            ShowError(iOutput.isEmpty() ? QStringLiteral("Error: No \"OK\"") : iOutput.join(CrLf));
        return false;
    }
    return true;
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

void TConnection::SaveRegistry() const
{
    TRegistryIni ini(SettingsFileName);
    WriteConnectionSettings(ini, ConnectionSection, Settings());
}

void TConnection::LoadRecentRegistry()
{
    FRecent.Load();
}

void TConnection::SaveRecentRegistry() const
{
    FRecent.Save();
}

void TConnection::AddRecent()
{
    FRecent.Add(RecentEntry());
}
