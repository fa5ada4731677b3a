#pragma once

#include <QString>

// Logging the global connection on and off, and telling the whole program about it.

// Sends "CONNECT" with the connection's user, password and database (after closing a running
// logon) and takes the logon id, domain, start worksheet and rights from the reply. With
// iBroadcast a success is announced as mkDatabaseLogon. A refusal has been shown to the user.
bool Logon(bool iBroadcast);
// Ends the logon and announces it.
void Logoff();
// Ends the logon, if there is one: "DISCONNECT" is sent silently and the logon id cleared, also
// when the server does not answer. With iBroadcast the end is announced as mkDatabaseLogoff.
void Disconnect(bool iBroadcast);
// Whether the server still knows the logon id; a lost logon is cleared and announced.
bool CheckAlive();

// Users of a domain and the users SYS and DEMO (in any letter case) cannot change their password
// from the client; nobody can while logged off.
bool CanChangePassword(bool active, const QString &domain, const QString &user);
// The same for the global connection.
bool CanChangePassword();

// "user@database, host:port", or with iLong the translated "User: …, Database: …, Host: …". An
// IPv6 host is put in brackets.
QString ConnectionCaption(const QString &iUser, const QString &iDatabase, const QString &iHost,
                          int iPort, bool iLong);
