#include "LogonDialog.h"

#include "Connection.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <memory>

TLogonValues TLogonDialog::LoadConnection()
{
    TLogonValues values;
    if (!GlobalConnection)
        return values;
    const TConnection &connection = *GlobalConnection;
    values.Host = connection.Host();
    values.Port = connection.Port();
    values.Timeout = connection.Timeout();
    values.Tls = connection.Tls();
    values.User = connection.User();
    values.Password = connection.Password();
    values.SavePassword = connection.SavePassword();
    values.Database = connection.Database();
    values.Worksheet = connection.Worksheet();
    values.Phone = connection.Phone();
    return values;
}

QString TLogonDialog::LogonUserName(const QString &typed, bool &debug)
{
    debug = typed.trimmed().toUpper() == DebugUserName().trimmed().toUpper();
    return debug ? typed.left(3) : typed;
}

bool TLogonDialog::Confirm(TLogonValues &values, bool desktop)
{
    if (!GlobalConnection)
        return false;
    if (desktop && values.Host.trimmed().isEmpty())
        values.Host = DefaultHost();

    TConnection &connection = *GlobalConnection;
    const auto previous = std::make_unique<TConnection>();
    previous->AssignConnection(connection);

    Logoff();

    bool debug = false;
    connection.SetHost(values.Host);
    connection.SetPort(values.Port);
    connection.SetTimeout(values.Timeout);
    connection.SetTls(values.Tls);
    connection.SetUser(LogonUserName(values.User, debug));
    connection.SetPassword(values.Password);
    connection.SetSavePassword(values.SavePassword);
    connection.SetDatabase(values.Database);
    connection.SetWorksheet(values.Worksheet);
    if (!desktop)
        connection.SetPhone(values.Phone);

    const bool success = Logon(true);
    if (success) {
        DebugMode = debug;
    } else {
        // The earlier logon ended with the Logoff above: its id is dead on the server, so the
        // connection goes back to its earlier settings but stays logged off.
        connection.AssignConnection(*previous);
        connection.SetUid(QString());
    }
    connection.SetWorksheet(values.Worksheet);

    if (success) {
        connection.SaveRegistry();
        if (desktop)
            connection.AddRecent();
    }
    return success;
}

QString TLogonDialog::RecentCaption(const TRecent &recent)
{
    return ConnectionCaption(recent.User, recent.Database, recent.Host, recent.Port, false);
}

bool TLogonDialog::ApplyRecent(int index, TLogonValues &values)
{
    if (!GlobalConnection || index < 0 || index >= GlobalConnection->Recent().size())
        return false;
    const TRecent &recent = GlobalConnection->Recent().at(index);
    values.Host = recent.Host;
    values.Port = recent.Port;
    values.Timeout = recent.Timeout;
    values.Tls = recent.Tls;
    values.User = recent.User;
    values.Password = recent.Password;
    values.SavePassword = recent.SavePassword;
    values.Database = recent.Database;
    values.Worksheet = recent.Worksheet;
    return true;
}

void TLogonDialog::ClearRecent()
{
    if (!GlobalConnection)
        return;
    GlobalConnection->ClearRecent();
    GlobalConnection->SaveRecentRegistry();
}
