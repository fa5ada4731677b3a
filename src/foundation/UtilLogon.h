#pragma once

#include "ConnectionSettings.h"

#include <QString>

// Logging the global connection on and off, and telling the whole program about it.

// Closes a running logon and sends "CONNECT" with the settings' user, password and database
// to the settings' server. Only when the server accepts does the global connection take the
// settings, and the logon id, domain, start worksheet and rights from the reply; a refusal
// (shown to the user) leaves its settings as they were. With broadcast a success is announced
// as mkDatabaseLogon.
bool Logon(const TConnectionSettings &settings, bool broadcast);
// Logs on again with the global connection's own settings.
bool Logon(bool broadcast);
// Ends the logon and announces it.
void Logoff();
// Ends the logon, if there is one: "DISCONNECT" is sent silently and the logon id cleared, also
// when the server does not answer. With iBroadcast the end is announced as mkDatabaseLogoff.
void Disconnect(bool iBroadcast);
// Whether the server still knows the logon id; a lost logon is cleared and announced.
bool CheckAlive();

// "user@database, host:port", or with iLong the translated "User: …, Database: …, Host: …". An
// IPv6 host is put in brackets.
QString ConnectionCaption(const QString &iUser, const QString &iDatabase, const QString &iHost,
                          int iPort, bool iLong);
