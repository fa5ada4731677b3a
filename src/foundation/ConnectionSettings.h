#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TRegistryIni;

// Where a server is and who logs on there: what the logon dialog edits, what a logon applies to
// the connection when it succeeds, and what a recent connection and the settings file keep.
struct TConnectionSettings
{
    QString Host;
    qint32 Port = 0;
    bool Tls = false;
    // Seconds.
    qint32 Timeout = 0;
    QString User;
    QString Password;
    bool SavePassword = false;
    QString Database;
    QString Worksheet;
    bool Phone = false;
    // The password was saved in the desktop's secret service and is not read from it yet:
    // settings read from the file leave it there until a logon needs it (ReadSavedPassword),
    // so that no start-up waits for a keyring that may be locked.
    bool PasswordUnread = false;
};

// A new connection's port and time-out (seconds), and those of a recent entry that lacks them.
inline constexpr qint32 DefaultConnectionPort = 8700;
inline constexpr qint32 DefaultConnectionTimeout = 300;

// Where the desktop's secret service keeps the saved password of a logon: user, server and
// database name it, as one user may log on to several servers and databases.
QString PasswordSecretKey(const TConnectionSettings &settings);

// The settings with their saved password read from the secret service, when it was not read
// yet (the service is asked then, and waited for); unchanged otherwise.
TConnectionSettings ReadSavedPassword(const TConnectionSettings &settings);

// One pass over connection sections of the settings file. Every section of one logon (recent
// worksheets of one user, server and database) shares the logon's one secret, so the pass
// writes it once, from the first section, which is the newest: an older section cannot put back
// a password that has since changed. One pass may serve several saves (the connection's own
// section and the recent list after a logon), which then ask the service once.
//
// Where a secret service answers but does not keep a password (a locked keyring whose prompt
// cannot show, a refused prompt, no answer in time), the password stays where it was: a password
// the file held before the pass (older files keep them as Base64) is written back as it was, and
// one it did not hold goes to no file: the user is asked for it at the next logon. After one
// such refusal the pass asks the service no more, so that a save waits for it once at most.
class TSecretPass
{
public:
    // Takes note of the passwords that the file's connection sections hold before the pass
    // writes them; each save of the pass notes the file as it finds it.
    void Note(const TRegistryIni &ini);
    // The password as the file keeps it: nothing where a service keeps it, Base64 where none
    // runs, and as it was (see above) where the service does not keep it. An empty password is
    // not given to the service: a list read while the service was locked must not blank the
    // secrets it holds; a damaged text the file held for the logon stays as it was.
    QString Filed(const TConnectionSettings &settings);
    // The logons whose password was to be saved and that the service did not keep while no file
    // held it, once each, in the order met: they are kept nowhere.
    const QList<TConnectionSettings> &Lost() const { return FLost; }
    bool KeptAll() const { return FLost.isEmpty(); }

private:
    // The text the file held for the logon's password; empty when it held none.
    QString FiledBefore(const QString &key, const QString &password) const;

    QHash<QString, bool> FStored;
    // Per secret key, the password texts the file held (Base64, damaged ones too).
    QHash<QString, QStringList> FFiled;
    bool FServiceRefused = false;
    QList<TConnectionSettings> FLost;
};

// The lost passwords the user was told of. A password kept nowhere stays in memory (the recent
// list, the connection) until the program ends, and every later save fails to keep it again: the
// user hears of each once, and of a logon again only when its password is another one.
class TToldPasswords
{
public:
    // The logons of the pass whose loss the user was not told of yet, noted as told now.
    QList<TConnectionSettings> Untold(const TSecretPass &pass);

private:
    // Per secret key, the password told of.
    QHash<QString, QString> FTold;
};

// What the user is told when the secret service did not keep the password of the logon
// (translated).
QString PasswordNotKeptText(const TConnectionSettings &logon);
// The same for every logon of the list, in one text.
QString PasswordsNotKeptText(const QList<TConnectionSettings> &logons);

// The secrets that the connection sections of the file name: "Connection" and "Recent0" to
// "Recent9", each where it says that its password was saved.
QSet<QString> NamedSecrets(const TRegistryIni &ini);
// Removes from the secret service what before named and the file now does not (a logon dropped
// from the recent list, a password no longer to be saved); false when the service did not
// forget one of them.
bool ForgetUnnamedSecrets(const QSet<QString> &before, const TRegistryIni &ini);

// The section's keys. A password that is to be saved goes to the desktop's secret service and
// the file's "Password" stays empty; without a service that takes it, the file keeps it as
// Base64 of its UTF-8 text.
void WriteConnectionSettings(TRegistryIni &ini, const QString &section,
                             const TConnectionSettings &settings, TSecretPass &pass);
// The section's keys over the defaults; the password is read only when alwaysDecode or the
// section says it was saved: from the file where it holds one (as older files do); one kept by
// the secret service is left there (PasswordUnread).
TConnectionSettings ReadConnectionSettings(const TRegistryIni &ini, const QString &section,
                                           const TConnectionSettings &defaults, bool alwaysDecode);

// The connections logged on to last, newest first, as the settings file keeps them.
class TRecentConnections
{
public:
    const QList<TConnectionSettings> &Items() const { return FItems; }
    QList<TConnectionSettings> &Items() { return FItems; }

    // Replaces the list with the file's (sections "Recent0" to "Recent9").
    void Load();
    // Writes the list; the secrets that no entry (and not the connection's own section) names
    // any more are removed from the secret service. False when a password that was to be saved
    // could not be kept.
    bool Save(TSecretPass &pass) const;
    bool Save() const
    {
        TSecretPass pass;
        return Save(pass);
    }
    // Empties the list in memory only.
    void Clear() { FItems.clear(); }
    // Puts the entry first (dropping earlier entries of the same user, database, worksheet and
    // server, keeping ten at most) and saves the list; false as Save.
    bool Add(const TConnectionSettings &entry, TSecretPass &pass);
    bool Add(const TConnectionSettings &entry)
    {
        TSecretPass pass;
        return Add(entry, pass);
    }

private:
    QList<TConnectionSettings> FItems;
};
