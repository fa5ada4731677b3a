#pragma once

#include "ConnectionSettings.h"
#include "ConnectionStream.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TCommandTable;

// The host as an address writes it: an IPv6 host (it holds ":") in brackets.
QString HostText(const QString &host);

using TRecentArray = QList<TConnectionSettings>;

struct TCurlLibrary;

// The one channel between the client and the analytics server: where the server is, who is
// logged on, and the request/reply exchange itself. A request is the command's text lines posted
// to "/rpc"; the reply is the binary stream that TConnectionStream reads. The settings it was
// logged on with and the recent connections are values of their own (ConnectionSettings.h) that
// it keeps beside the channel.
//
// The exchange is synchronous on the calling (GUI) thread: it blocks until the reply is read or a
// time-out ends it, so no second request can start while one runs.
class TConnection : public QObject
{
    Q_OBJECT

public:
    explicit TConnection(QObject *owner = nullptr);
    ~TConnection() override;

    // Logon id given by the server; empty when logged off.
    QString Uid() const { return FUid; }
    void SetUid(const QString &uid) { FUid = uid; }
    QString Host() const { return FSettings.Host; }
    void SetHost(const QString &host) { FSettings.Host = host; }
    qint32 Port() const { return FSettings.Port; }
    void SetPort(qint32 port) { FSettings.Port = port; }
    bool Tls() const { return FSettings.Tls; }
    void SetTls(bool tls) { FSettings.Tls = tls; }
    QString User() const { return FSettings.User; }
    void SetUser(const QString &user) { FSettings.User = user; }
    QString Password() const { return FSettings.Password; }
    void SetPassword(const QString &password) { FSettings.Password = password; }
    bool SavePassword() const { return FSettings.SavePassword; }
    void SetSavePassword(bool savePassword) { FSettings.SavePassword = savePassword; }
    QString Database() const { return FSettings.Database; }
    void SetDatabase(const QString &database) { FSettings.Database = database; }
    QString Worksheet() const { return FSettings.Worksheet; }
    void SetWorksheet(const QString &worksheet) { FSettings.Worksheet = worksheet; }
    bool Phone() const { return FSettings.Phone; }
    void SetPhone(bool phone) { FSettings.Phone = phone; }
    bool Sys() const { return FSys; }
    void SetSys(bool sys) { FSys = sys; }
    bool Admin() const { return FAdmin; }
    void SetAdmin(bool admin) { FAdmin = admin; }
    bool Designer() const { return FDesigner; }
    void SetDesigner(bool designer) { FDesigner = designer; }
    QString Domain() const { return FDomain; }
    void SetDomain(const QString &domain) { FDomain = domain; }
    const TRecentArray &Recent() const { return FRecent.Items(); }
    TRecentArray &Recent() { return FRecent.Items(); }
    // The reply buffer; its limit bounds the size of every reply, counted after inflating, and the
    // memory of the table it becomes.
    TConnectionStream &Stream() { return FStream; }

    // Logged on: the logon id is not empty.
    bool Active() const { return !FUid.isEmpty(); }

    // Seconds; reading gives the send time-out, writing sets the send and the response time-out.
    qint32 Timeout() const { return FSendTimeout / 1000; }
    void SetTimeout(qint32 seconds);
    // Milliseconds.
    qint32 SendTimeout() const { return FSendTimeout; }
    qint32 ResponseTimeout() const { return FResponseTimeout; }
    qint32 ConnectionTimeout() const { return FConnectionTimeout; }
    QString UserAgent() const { return FUserAgent; }

    // The address every request is posted to; an IPv6 host is put in brackets.
    QString Url() const;
    // The server as messages name it: host and port.
    QString ServerAddress() const;

    // One exchange: posts input (plus the logon id line when needUid) and reads the reply into
    // output, statistic and table. True only when the reply was read and its first output line
    // is "OK". With message every failure is explained in one message box; without it failures
    // are silent.
    bool Send(const QStringList &input, QStringList &output, QStringList &statistic,
              TCommandTable &table, bool needUid, bool message);

    // How the last Send ended: its reply was read (the server accepted or refused the request);
    // the request reached the server but no readable reply came back (a time-out, a reply too
    // large or broken, the connection closed); or the request never reached the server (no
    // connection, a server not trusted, nothing to send or no logon).
    enum class TSendEnd
    {
        Replied,
        NoReply,
        NotReached
    };
    TSendEnd LastSendEnd() const { return FLastSendEnd; }

    // Copies the logon id and the connection's settings (not the rights, not the recent list).
    void AssignConnection(const TConnection &connection);

    // The connection's settings and the recent connections in the settings file; each opens the
    // file, works and writes it back. Missing sections or keys leave the current values. A
    // password kept by the desktop's secret service is not read by the loads (see
    // ReadSavedPassword).
    // The saves return false when a password that was to be saved could not be kept by the
    // desktop's secret service (and so is in no file either).
    void LoadRegistry();
    bool SaveRegistry() const;
    void LoadRecentRegistry();
    bool SaveRecentRegistry() const;
    // Empties the recent list in memory only.
    void ClearRecent() { FRecent.Clear(); }
    // Puts the current connection first in the recent list (dropping its earlier entries, keeping
    // ten at most) and saves the list.
    bool AddRecent();
    // After a successful logon: SaveRegistry and, with addRecent, AddRecent, with the password
    // given to the secret service once for both. The logons whose password is now kept nowhere
    // and whose loss this connection has not reported yet: the caller tells the user of them.
    QList<TConnectionSettings> SaveLogon(bool addRecent);
    // Reads the saved password from the secret service when it is not read yet (settings read
    // from the file leave it there until a logon needs it); waits for the service.
    void ReadSavedPassword();
    // The connection's settings (everything a recent entry holds, the password included) and
    // the reverse.
    TConnectionSettings Settings() const;
    void ApplySettings(const TConnectionSettings &settings);
    // The current connection as a recent entry; the password only when it is to be saved.
    TConnectionSettings RecentEntry() const;

private:
    // The HTTP handle kept from one exchange to the next, so its connection stays open.
    struct TSession;

    // Why an exchange failed: the server was not reached (error holds libcurl's reason), the
    // request reached it but its reply did not come back whole (error says why), the server's
    // identity (error is the whole message for the user), or the user would not trust the server
    // or not send in clear, or could not be asked (nothing more to say).
    enum class TFailure
    {
        Transport,
        NoReply,
        Identity,
        Refused
    };

    // Posts the body and fills the reply buffer; false with the reason on a failure. A server
    // whose certificate no trusted authority vouches for and whose key is not kept yet gets the
    // body only when ask is set and the user accepts its key.
    bool Exchange(const QByteArray &body, bool ask, TFailure &failure, QString &error);
    // One attempt on the kept handle; error holds the reason of a failure, and sent whether any
    // of the request went out to the server.
    int Perform(TSession &session, const QByteArray &body, QString &error, bool &sent);
    // The kept handle, built anew when there is none, when it was made for another address or
    // when the kept server keys changed since. An HTTPS handle takes the server's kept key, or
    // the accepted key when one is given (always a new handle).
    TSession *Session(const TCurlLibrary &library, const QByteArray &url,
                      const QByteArray &acceptedKey = {});
    // The hash of the key of the server's certificate, read by a connection that sends nothing;
    // empty with the reason when it cannot be read.
    QByteArray ProbeServerKey(const TCurlLibrary &library, const QByteArray &url,
                              QString &error) const;
    // Shows the server's key and asks whether to trust it.
    bool AskToTrust(const QByteArray &key) const;
    // Asks whether to talk to a server that is not this machine over plain HTTP (No the
    // default).
    bool AskToSendPlain() const;
    // Refuses a server whose kept key or plain-HTTP agreement says no, before anything goes out;
    // asks (when ask is set) about a plain-HTTP server that is not agreed to yet. False with the
    // failure and its reason when nothing may be sent.
    bool MaySend(TSession &session, bool ask, TFailure &failure, QString &error);
    // The message for a server whose key is not the kept one; now is the fingerprint it shows.
    QString ChangedKeyText(const QByteArray &kept, const QString &now) const;
    // The one message of a failed exchange or an unreadable reply; empty when there is nothing
    // to say.
    static QString SendFailureText(TFailure failure, const QString &error, bool logon);
    bool ReadUid(const TCommandTable &table, QString &error);
    bool SaveRegistry(TSecretPass &pass) const;
    // The request's lines, each ended by CR LF, and then the extra line when there is one.
    static QByteArray RequestBody(const QStringList &input, const QString &extraLine);
    static bool IsLogonRequest(const QStringList &input);

    TConnectionSettings FSettings;
    TRecentConnections FRecent;
    TToldPasswords FToldPasswords;

    QString FUid;
    bool FSys = false;
    bool FAdmin = false;
    bool FDesigner = false;
    QString FDomain;
    TConnectionStream FStream;
    std::unique_ptr<TSession> FSession;
    TSendEnd FLastSendEnd = TSendEnd::NotReached;

    QString FUserAgent;
    qint32 FConnectionTimeout = 10000;
    qint32 FSendTimeout = 0;
    qint32 FResponseTimeout = 0;
};
