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
// when the server does not answer. With broadcast the end is announced as mkDatabaseLogoff.
void Disconnect(bool broadcast);
// Asks the server with "ALIVE" whether it still knows the logon id. False when the logon is found
// lost, refused by the server or the server cannot be reached: the logon is then cleared and
// announced. An answer that did not come back whole (a time-out, a reply too large or broken)
// leaves the logon as it is, and true. The server is asked also when the open user action gave
// up on it; its answer lets the action's later requests go out again, and its silence changes
// nothing of what the action met.
bool CheckAlive();

// Users of a domain and the users SYS and DEMO (in any letter case) cannot change their password
// from the client; nobody can while logged off.
bool CanChangePassword(bool active, const QString &domain, const QString &user);
// The same for the global connection.
bool CanChangePassword();

// "user@database, host:port", or with givenLong the translated "User: …, Database: …, Host: …". An
// IPv6 host is put in brackets.
QString ConnectionCaption(const QString &user, const QString &database, const QString &host,
                          int port, bool givenLong);
