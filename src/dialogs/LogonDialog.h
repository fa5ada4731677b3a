#pragma once

#include <QString>

class TConnection;
struct TRecent;

// The values the logon dialog edits: the global connection's settings as its controls show them.
struct TLogonValues
{
    QString Host;
    int Port = 0;
    int Timeout = 1;
    bool Tls = false;
    QString User;
    QString Password;
    bool SavePassword = false;
    QString Database;
    QString Worksheet;
    bool Phone = false;
};

// The logic that the desktop logon dialog and the phone logon page share: they fill their
// controls from the global connection, and OK writes the controls into it and logs on.
class TLogonDialog
{
public:
    // The user name that switches debug mode on when logged on with.
    static QString DebugUserName() { return QStringLiteral("VanoTrek"); }
    // The host used when the host edit of the desktop dialog is left empty.
    static QString DefaultHost() { return QStringLiteral("127.0.0.1"); }

    // The controls' values from the global connection (defaults when there is none).
    static TLogonValues LoadConnection();

    // OK: logs off, writes the values into the global connection and logs on. Success: debug
    // mode follows the user name, the connection is saved and, on the desktop, becomes the
    // first recent connection. Refusal: the connection returns to its earlier values but stays
    // logged off, since the earlier logon has ended; nothing is saved. In both cases the
    // connection keeps the worksheet as typed. On the desktop an empty host becomes
    // DefaultHost() in the values before anything else. Phone: the phone flag is written too.
    static bool Confirm(TLogonValues &values, bool desktop);

    // The user name to log on with for the typed text, and whether it is the debug user: the
    // debug user's name (trimmed, any case) logs on with the first three characters as typed.
    static QString LogonUserName(const QString &typed, bool &debug);

    // The menu text of a recent connection: user@database, host:port (IPv6 host in brackets).
    static QString RecentCaption(const TRecent &recent);
    // Puts the recent entry into the values (not the phone flag); false for an index outside
    // the recent list.
    static bool ApplyRecent(int index, TLogonValues &values);
    // Empties the recent list and erases it from the settings file.
    static void ClearRecent();
};
