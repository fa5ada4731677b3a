#include "LogonDialog.h"

#include "Connection.h"
#include "ServerIdentity.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

TConnectionSettings TLogonDialog::LoadConnection()
{
    if (GlobalConnection) {
        // The dialog shows the saved password: now a logon needs it.
        GlobalConnection->ReadSavedPassword();
        return GlobalConnection->Settings();
    }
    TConnectionSettings values;
    values.Timeout = 1;
    return values;
}

QString TLogonDialog::LogonUserName(const QString &typed, bool &debug)
{
    debug = typed.trimmed().toUpper() == DebugUserName().trimmed().toUpper();
    return debug ? typed.left(3) : typed;
}

bool TLogonDialog::Confirm(TConnectionSettings &values, bool desktop)
{
    if (!GlobalConnection)
        return false;
    if (desktop && values.Host.trimmed().isEmpty())
        values.Host = DefaultHost();

    TConnection &connection = *GlobalConnection;
    bool debug = false;
    TConnectionSettings settings = values;
    settings.User = LogonUserName(values.User, debug);
    if (desktop)
        settings.Phone = connection.Phone();

    // The earlier logon ends whether or not the new one is accepted.
    Logoff();
    const bool success = Logon(settings, true);
    if (success)
        DebugMode = debug;
    connection.SetWorksheet(values.Worksheet);

    if (success) {
        // Once, however many saves the service refused, naming each logon whose password was
        // lost and not reported before.
        const QList<TConnectionSettings> lost = connection.SaveLogon(desktop);
        if (!lost.isEmpty())
            ShowError(PasswordsNotKeptText(lost));
    }
    return success;
}

QString TLogonDialog::RecentCaption(const TConnectionSettings &recent)
{
    return ConnectionCaption(recent.User, recent.Database, recent.Host, recent.Port, false);
}

bool TLogonDialog::ApplyRecent(int index, TConnectionSettings &values)
{
    if (!GlobalConnection || index < 0 || index >= GlobalConnection->Recent().size())
        return false;
    const bool phone = values.Phone;
    // The entry's saved password is read when it is chosen, not when the list is; the list
    // keeps it unread, so that saving the list later asks the service for nothing.
    values = ReadSavedPassword(GlobalConnection->Recent().at(index));
    values.Phone = phone;
    return true;
}

void TLogonDialog::ClearRecent()
{
    if (!GlobalConnection)
        return;
    GlobalConnection->ClearRecent();
    GlobalConnection->SaveRecentRegistry();
}

bool TLogonDialog::HasServerKey(const TConnectionSettings &values)
{
    return ServerIdentityKept(values.Host, values.Port);
}

void TLogonDialog::ForgetServerKey(const TConnectionSettings &values)
{
    ::ForgetServerKey(values.Host, values.Port);
}
