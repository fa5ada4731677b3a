#include "SecretServiceCalls.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace TestSupport {

namespace {

const QString MarkerPrefix = QStringLiteral("org.korvel.TestMarker");

} // namespace

SecretServiceCalls::~SecretServiceCalls()
{
    if (FMonitor.state() != QProcess::NotRunning) {
        FMonitor.kill();
        FMonitor.waitForFinished(5000);
    }
}

bool SecretServiceCalls::Start()
{
    FMonitor.setProcessChannelMode(QProcess::MergedChannels);
    FMonitor.start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--session"),
         QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Service'"),
         QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Collection'"),
         QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Item'"),
         QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Prompt'"),
         QStringLiteral("type='method_call',interface='org.freedesktop.DBus',"
                        "member='NameHasOwner'")});
    if (!FMonitor.waitForStarted(10000))
        return false;
    // The monitor listens once it prints a call made after its start.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (Sync())
            return true;
    }
    return false;
}

bool SecretServiceCalls::Sync()
{
    const QString marker = MarkerPrefix + QString::number(++FMarker);
    QDBusConnection::sessionBus().interface()->isServiceRegistered(marker);
    const QByteArray printed = '"' + marker.toUtf8() + '"';
    const QDeadlineTimer deadline(2000);
    while (!FOutput.contains(printed) && !deadline.hasExpired()) {
        FMonitor.waitForReadyRead(100);
        FOutput += FMonitor.readAll();
    }
    return FOutput.contains(printed);
}

QStringList SecretServiceCalls::Calls()
{
    // A marker that does not show in time leaves calls unseen: the count is then not to be
    // trusted, and an empty list with a note would hide that.
    if (!Sync())
        return {QStringLiteral("(the bus monitor fell behind)")};
    static const QRegularExpression call(
        QStringLiteral(R"(interface=org\.freedesktop\.Secret\.(\w+); member=(\w+))"));
    QStringList calls;
    auto match = call.globalMatch(QString::fromUtf8(FOutput.mid(FCleared)));
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        calls.append(found.captured(1) + u'.' + found.captured(2));
    }
    return calls;
}

void SecretServiceCalls::Clear()
{
    Sync();
    FCleared = FOutput.size();
}

} // namespace TestSupport
