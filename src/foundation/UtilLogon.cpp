#include "UtilLogon.h"

#include "Command.h"
#include "CommandTable.h"
#include "Connection.h"
#include "Language.h"
#include "Messenger.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"

namespace {

constexpr int LogonTimeout = 15;

// The value of the named field in the reply's first record; empty when the field or the record
// is missing or the value is null.
TVariant FirstRecordValue(const TCommandTable &table, const QString &name)
{
    const int field = table.FindFieldIndex(name);
    if (field < 0 || table.RecordCount() == 0)
        return TVariant();
    return table.GetValue(0, field);
}

// A right may come as a Boolean, a number or a text such as "True".
bool RightOf(const TVariant &value)
{
    if (value.IsBoolean())
        return value.AsBoolean();
    if (value.IsNumeric())
        return value.ToDouble() != 0;
    return TextToBool(value.ToText());
}

void TakeLogonReply(TConnection &connection, const TCommandTable &table)
{
    const TVariant domain = FirstRecordValue(table, QStringLiteral("Domain"));
    if (!domain.IsEmpty())
        connection.SetDomain(domain.ToText());
    const TVariant worksheet = FirstRecordValue(table, QStringLiteral("Worksheet"));
    if (connection.Worksheet().isEmpty() && !worksheet.IsEmpty())
        connection.SetWorksheet(worksheet.ToText());
    const TVariant sys = FirstRecordValue(table, QStringLiteral("Sys"));
    const TVariant admin = FirstRecordValue(table, QStringLiteral("Admin"));
    const TVariant designer = FirstRecordValue(table, QStringLiteral("Designer"));
    if (!sys.IsEmpty() && !admin.IsEmpty() && !designer.IsEmpty()) {
        connection.SetSys(RightOf(sys));
        connection.SetAdmin(RightOf(admin));
        connection.SetDesigner(RightOf(designer));
    }
}

} // namespace

bool Logon(const TConnectionSettings &given, bool broadcast)
{
    if (!GlobalConnection)
        return false;
    // Settings read from the file may still leave their saved password with the secret service.
    const TConnectionSettings settings = ReadSavedPassword(given);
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

void Disconnect(bool broadcast)
{
    if (!GlobalConnection || !GlobalConnection->Active())
        return;
    TCommand command(true);
    command.Run(QStringLiteral("DISCONNECT"), false);
    GlobalConnection->SetUid(QString());
    if (broadcast)
        SendGlobalKind(mkDatabaseLogoff);
}

bool CheckAlive()
{
    if (!GlobalConnection || !GlobalConnection->Active())
        return false;
    TCommand command(true);
    bool alive = false;
    {
        // The server itself is asked, also when an earlier request of the same action could not
        // reach it or went unanswered: only its answer, or its absence now, tells whether the
        // logon still stands. The check speaks to nobody, and adds nothing to what the action met.
        const TUserAction::TServerQuestion question;
        alive = command.Run(QStringLiteral("ALIVE"), false);
    }
    if (alive) {
        // The server answers again: the action's later requests go out to it.
        TUserAction::ForgetServerLost();
        return true;
    }
    // The server got the question but its answer did not come back whole (a time-out, a reply
    // past the limit, a broken reply): nothing says that the logon is gone, and it stays.
    const TConnection::TSendEnd end = GlobalConnection->LastSendEnd();
    if (end == TConnection::TSendEnd::NoReply)
        return true;
    // Refused by the server, or the server cannot be reached: the logon has ended.
    if (end == TConnection::TSendEnd::NotReached)
        TUserAction::SetServerLost(GlobalConnection->ServerAddress(), QString(), true);
    GlobalConnection->SetUid(QString());
    SendGlobalKind(mkDatabaseLogoff);
    return false;
}

QString ConnectionCaption(const QString &user, const QString &database, const QString &host,
                          int port, bool givenLong)
{
    const QString address = HostText(host) + u':' + QString::number(port);
    if (!givenLong)
        return user + u'@' + database + QStringLiteral(", ") + address;
    return Ln(QStringLiteral("User")) + QStringLiteral(": ") + user + QStringLiteral(", ") +
           Ln(QStringLiteral("Database")) + QStringLiteral(": ") + database + QStringLiteral(", ") +
           Ln(QStringLiteral("Host")) + QStringLiteral(": ") + address;
}

bool CanChangePassword(bool active, const QString &domain, const QString &user)
{
    if (!active || !domain.isEmpty())
        return false;
    const QString upper = user.toUpper();
    return upper != QStringLiteral("SYS") && upper != QStringLiteral("DEMO");
}

bool CanChangePassword()
{
    return GlobalConnection &&
           CanChangePassword(GlobalConnection->Active(), GlobalConnection->Domain(),
                             GlobalConnection->User());
}
