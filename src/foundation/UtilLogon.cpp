#include "UtilLogon.h"

#include "Command.h"
#include "CommandTable.h"
#include "Connection.h"
#include "Language.h"
#include "Messenger.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilValue.h"

namespace {

constexpr int LogonTimeout = 15;

// The logon values go out without brackets or escapes, so a line break would start a request
// line of its own.
bool HasLineBreak(const QString &iValue)
{
    return iValue.contains(u'\r') || iValue.contains(u'\n');
}

// The value of the named field in the reply's first record; empty when the field or the record
// is missing or the value is null.
TVariant FirstRecordValue(const TCommandTable &iTable, const QString &iName)
{
    const int field = iTable.FindFieldIndex(iName);
    if (field < 0 || iTable.RecordCount() == 0)
        return TVariant();
    return iTable.GetValue(0, field);
}

// A right may come as a Boolean, a number or a text such as "True".
bool RightOf(const TVariant &iValue)
{
    if (iValue.IsBoolean())
        return iValue.AsBoolean();
    if (iValue.IsNumeric())
        return iValue.ToDouble() != 0;
    return TextToBool(iValue.ToText());
}

void TakeLogonReply(TConnection &iConnection, const TCommandTable &iTable)
{
    const TVariant domain = FirstRecordValue(iTable, QStringLiteral("Domain"));
    if (!domain.IsEmpty())
        iConnection.SetDomain(domain.ToText());
    const TVariant worksheet = FirstRecordValue(iTable, QStringLiteral("Worksheet"));
    if (iConnection.Worksheet().isEmpty() && !worksheet.IsEmpty())
        iConnection.SetWorksheet(worksheet.ToText());
    const TVariant sys = FirstRecordValue(iTable, QStringLiteral("Sys"));
    const TVariant admin = FirstRecordValue(iTable, QStringLiteral("Admin"));
    const TVariant designer = FirstRecordValue(iTable, QStringLiteral("Designer"));
    if (!sys.IsEmpty() && !admin.IsEmpty() && !designer.IsEmpty()) {
        iConnection.SetSys(RightOf(sys));
        iConnection.SetAdmin(RightOf(admin));
        iConnection.SetDesigner(RightOf(designer));
    }
}

} // namespace

bool Logon(const TConnectionSettings &settings, bool broadcast)
{
    if (!GlobalConnection)
        return false;
    if (HasLineBreak(settings.User) || HasLineBreak(settings.Password) ||
        HasLineBreak(settings.Database)) {
        ShowError(Ln(QStringLiteral("User, password and database must not contain line breaks.")));
        return false;
    }
    Logoff();

    // The logon goes out on a channel of its own with the logon's time-out: the global
    // connection keeps its settings until the server has accepted the new ones.
    TConnection channel;
    channel.ApplySettings(settings);
    channel.SetTimeout(LogonTimeout);
    const QStringList input{QStringLiteral("CONNECT"), QStringLiteral("USER=") + settings.User,
                            QStringLiteral("PASSWORD=") + settings.Password,
                            QStringLiteral("DATABASE=") + settings.Database};
    QStringList output;
    QStringList statistic;
    TCommandTable reply;
    if (!channel.Send(input, output, statistic, reply, false, true))
        return false;
    TConnection &connection = *GlobalConnection;
    connection.ApplySettings(settings);
    connection.SetUid(channel.Uid());
    TakeLogonReply(connection, reply);
    if (broadcast)
        SendGlobalKind(mkDatabaseLogon);
    return true;
}

bool Logon(bool broadcast)
{
    return GlobalConnection && Logon(GlobalConnection->Settings(), broadcast);
}

void Logoff()
{
    Disconnect(true);
}

void Disconnect(bool iBroadcast)
{
    if (!GlobalConnection || !GlobalConnection->Active())
        return;
    TCommand command(true);
    command.Run(QStringLiteral("DISCONNECT"), false);
    GlobalConnection->SetUid(QString());
    if (iBroadcast)
        SendGlobalKind(mkDatabaseLogoff);
}

bool CheckAlive()
{
    if (!GlobalConnection || !GlobalConnection->Active())
        return false;
    TCommand command(true);
    if (command.Run(QStringLiteral("ALIVE"), false))
        return true;
    GlobalConnection->SetUid(QString());
    SendGlobalKind(mkDatabaseLogoff);
    return false;
}

QString ConnectionCaption(const QString &iUser, const QString &iDatabase, const QString &iHost,
                          int iPort, bool iLong)
{
    const QString address = HostText(iHost) + u':' + QString::number(iPort);
    if (!iLong)
        return iUser + u'@' + iDatabase + QStringLiteral(", ") + address;
    return Ln(QStringLiteral("User")) + QStringLiteral(": ") + iUser + QStringLiteral(", ") +
           Ln(QStringLiteral("Database")) + QStringLiteral(": ") + iDatabase +
           QStringLiteral(", ") + Ln(QStringLiteral("Host")) + QStringLiteral(": ") + address;
}
