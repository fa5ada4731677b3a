#pragma once

#include "ConnectionStream.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TCommandTable;

// The host as an address writes it: an IPv6 host (it holds ":") in brackets.
QString HostText(const QString &iHost);

// One entry of the list of recent connections.
struct TRecent
{
    QString Host;
    qint32 Port = 0;
    bool Tls = false;
    qint32 Timeout = 0;
    QString User;
    QString Password;
    bool SavePassword = false;
    QString Database;
    QString Worksheet;
    bool Phone = false;
};
using TRecentArray = QList<TRecent>;

// The one channel between the client and the analytics server: where the server is, who is
// logged on, and the request/reply exchange itself. A request is the command's text lines posted
// to "/rpc"; the reply is the binary stream that TConnectionStream reads.
//
// The exchange is synchronous on the calling (GUI) thread: it blocks until the reply is read or a
// time-out ends it, so no second request can start while one runs.
class TConnection : public QObject
{
    Q_OBJECT

public:
    explicit TConnection(QObject *iOwner = nullptr);
    ~TConnection() override;

    // Logon id given by the server; empty when logged off.
    QString Uid() const { return FUid; }
    void SetUid(const QString &iUid) { FUid = iUid; }
    QString Host() const { return FHost; }
    void SetHost(const QString &iHost) { FHost = iHost; }
    qint32 Port() const { return FPort; }
    void SetPort(qint32 iPort) { FPort = iPort; }
    bool Tls() const { return FTls; }
    void SetTls(bool iTls) { FTls = iTls; }
    QString User() const { return FUser; }
    void SetUser(const QString &iUser) { FUser = iUser; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString &iPassword) { FPassword = iPassword; }
    bool SavePassword() const { return FSavePassword; }
    void SetSavePassword(bool iSavePassword) { FSavePassword = iSavePassword; }
    QString Database() const { return FDatabase; }
    void SetDatabase(const QString &iDatabase) { FDatabase = iDatabase; }
    QString Worksheet() const { return FWorksheet; }
    void SetWorksheet(const QString &iWorksheet) { FWorksheet = iWorksheet; }
    bool Phone() const { return FPhone; }
    void SetPhone(bool iPhone) { FPhone = iPhone; }
    bool Sys() const { return FSys; }
    void SetSys(bool iSys) { FSys = iSys; }
    bool Admin() const { return FAdmin; }
    void SetAdmin(bool iAdmin) { FAdmin = iAdmin; }
    bool Designer() const { return FDesigner; }
    void SetDesigner(bool iDesigner) { FDesigner = iDesigner; }
    QString Domain() const { return FDomain; }
    void SetDomain(const QString &iDomain) { FDomain = iDomain; }
    const TRecentArray &Recent() const { return FRecent; }
    TRecentArray &Recent() { return FRecent; }
    TConnectionStream &Stream() { return FStream; }

    // Logged on: the logon id is not empty.
    bool Active() const { return !FUid.isEmpty(); }

    // Seconds; reading gives the send time-out, writing sets the send and the response time-out.
    qint32 Timeout() const { return FSendTimeout / 1000; }
    void SetTimeout(qint32 iSeconds);
    // Milliseconds.
    qint32 SendTimeout() const { return FSendTimeout; }
    qint32 ResponseTimeout() const { return FResponseTimeout; }
    qint32 ConnectionTimeout() const { return FConnectionTimeout; }
    QString UserAgent() const { return FUserAgent; }

    // The address every request is posted to; an IPv6 host is put in brackets.
    QString Url() const;

    // One exchange: posts iInput (plus the logon id line when iNeedUid) and reads the reply into
    // iOutput, iStatistic and iTable. True only when the reply was read and its first output line
    // is "OK". With iMessage every failure is explained in one message box; without it failures
    // are silent. iInput comes back as it was given, whatever the outcome.
    bool Send(QStringList &iInput, QStringList &iOutput, QStringList &iStatistic,
              TCommandTable &iTable, bool iNeedUid, bool iMessage);

    // Copies the logon id and the connection's settings (not the rights, not the recent list).
    void AssignConnection(const TConnection &iConnection);

    // The connection's settings and the recent connections in the settings file; each opens the
    // file, works and writes it back. Missing sections or keys leave the current values.
    void LoadRegistry();
    void SaveRegistry() const;
    void LoadRecentRegistry();
    void SaveRecentRegistry() const;
    // Empties the recent list in memory only.
    void ClearRecent() { FRecent.clear(); }
    // Puts the current connection first in the recent list (dropping its earlier entries, keeping
    // ten at most) and saves the list.
    void AddRecent();
    // The connection's settings (everything a recent entry holds, the password included) and
    // the reverse.
    TRecent Settings() const;
    void ApplySettings(const TRecent &iSettings);
    // The current connection as a recent entry; the password only when it is to be saved.
    TRecent RecentEntry() const;

private:
    // The HTTP handle kept from one exchange to the next, so its connection stays open.
    struct TSession;

    // Posts the body and fills the reply buffer; false with the reason on a transport failure.
    bool Exchange(const QByteArray &iBody, QString &oError);
    // The kept handle, built anew when there is none or when it was made for another address.
    TSession *Session(const QByteArray &url);
    bool ReadUid(const TCommandTable &iTable, QString &oError);
    static QByteArray RequestBody(const QStringList &iInput);
    static bool IsLogonRequest(const QStringList &iInput);

    QString FUid;
    QString FHost;
    qint32 FPort = 0;
    bool FTls = false;
    QString FUser;
    QString FPassword;
    bool FSavePassword = false;
    QString FDatabase;
    QString FWorksheet;
    bool FPhone = false;
    bool FSys = false;
    bool FAdmin = false;
    bool FDesigner = false;
    QString FDomain;
    TRecentArray FRecent;
    TConnectionStream FStream;
    std::unique_ptr<TSession> FSession;

    QString FUserAgent;
    qint32 FConnectionTimeout = 10000;
    qint32 FSendTimeout = 0;
    qint32 FResponseTimeout = 0;
};
