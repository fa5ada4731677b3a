#pragma once

#include "ConnectionSettings.h"

#include <QString>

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
    static TConnectionSettings LoadConnection();

    // OK: logs off and logs on with the values. Success: the global connection takes them,
    // debug mode follows the user name, the connection is saved and, on the desktop, becomes
    // the first recent connection. Refusal: the connection keeps its earlier settings but stays
    // logged off, since the earlier logon has ended; nothing is saved. In both cases the
    // connection keeps the worksheet as typed. On the desktop an empty host becomes
    // DefaultHost() in the values before anything else, and the connection keeps its phone flag;
    // on the phone it takes the one typed.
    static bool Confirm(TConnectionSettings &values, bool desktop);

    // The user name to log on with for the typed text, and whether it is the debug user: the
    // debug user's name (trimmed, any case) logs on with the first three characters as typed.
    static QString LogonUserName(const QString &typed, bool &debug);

    // The menu text of a recent connection: user@database, host:port (IPv6 host in brackets).
    static QString RecentCaption(const TConnectionSettings &recent);
    // Puts the recent entry into the values (not the phone flag); false for an index outside
    // the recent list.
    static bool ApplyRecent(int index, TConnectionSettings &values);
    // Empties the recent list and erases it from the settings file.
    static void ClearRecent();

    // Whether the settings file keeps an accepted key of the server at the values' host and
    // port (or a damaged one, or the agreement to plain HTTP there), and their removal, so that
    // the next logon there asks again.
    static bool HasServerKey(const TConnectionSettings &values);
    static void ForgetServerKey(const TConnectionSettings &values);
};
