/*
 * Counts the program's calls to the desktop's secret service by reading the output of a
 * dbus-monitor child process, and locks or unlocks the test keyring by direct D-Bus calls. The
 * monitor prints with a delay, so Sync makes a harmless call with a unique name and reads until
 * that name appears; calls the bus handled earlier are then in FOutput as well. Start must succeed
 * before Calls or Clear can tell anything.
 */
#include "SecretServiceCalls.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace {

// A secret as the Secret Service's calls carry it: session, parameters, value, content type.
struct TSecretValue
{
    QDBusObjectPath Session;
    QByteArray Parameters;
    QByteArray Value;
    QString ContentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const TSecretValue &secret)
{
    // The order of the fields is the wire format of the structure, so both operators and the
    // service must agree on it.
    argument.beginStructure();
    argument << secret.Session << secret.Parameters << secret.Value << secret.ContentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TSecretValue &secret)
{
    argument.beginStructure();
    argument >> secret.Session >> secret.Parameters >> secret.Value >> secret.ContentType;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro must stand outside any namespace and before the first QVariant::fromValue of the type.
Q_DECLARE_METATYPE(TSecretValue)

namespace TestSupport {

namespace {

const QString MarkerPrefix = QStringLiteral("org.korvel.TestMarker");

const QString SecretsName = QStringLiteral("org.freedesktop.secrets");
const QString SecretsPath = QStringLiteral("/org/freedesktop/secrets");
// The keyring that gnome-keyring-daemon --unlock makes, where the default alias points.
const QString LoginKeyring = QStringLiteral("/org/freedesktop/secrets/collection/login");
// The password that with-secret-service.sh gives it.
const QByteArray KeyringPassword = "korvel-test";

QDBusMessage CallSecrets(const QString &interface, const QString &member,
                         const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(SecretsName, SecretsPath, interface, member);
    call.setArguments(arguments);
    // Blocks for up to 20 seconds; a timeout comes back as an error message, which the callers
    // tell by its type.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

} // namespace

bool LockTestKeyring()
{
    const QDBusMessage reply =
        CallSecrets(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                    {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(LoginKeyring)})});
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool UnlockTestKeyring()
{
    // Without this registration QtDBus cannot marshal the structure, and the unlock call would not
    // be sent.
    qDBusRegisterMetaType<TSecretValue>();
    const QDBusMessage session =
        CallSecrets(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                    {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    // The reply carries two values, the algorithm's output and the path of the session; only the
    // path is used below.
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 2)
        return false;
    TSecretValue master;
    master.Session = session.arguments().at(1).value<QDBusObjectPath>();
    master.Value = KeyringPassword;
    master.ContentType = QStringLiteral("text/plain");
    // gnome-keyring's own way to unlock with the password, made for tests and tools that
    // cannot answer a prompt.
    const QDBusMessage reply = CallSecrets(
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"),
        {QVariant::fromValue(QDBusObjectPath(LoginKeyring)), QVariant::fromValue(master)});
    return reply.type() == QDBusMessage::ReplyMessage;
}

SecretServiceCalls::~SecretServiceCalls()
{
    // The monitor runs until it is stopped, so it is killed here and given up to 5 seconds to go.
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
    // A marker sent before the monitor listens is never printed, so each round sends a new one. A
    // round waits up to 2 seconds, so the last may end a little after the deadline.
    while (!deadline.hasExpired()) {
        if (Sync())
            return true;
    }
    return false;
}

bool SecretServiceCalls::Sync()
{
    const QString marker = MarkerPrefix + QString::number(++FMarker);
    // The answer does not matter: the question itself sends the NameHasOwner call that the monitor
    // prints.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(marker);
    // The quotes belong to the search text, or marker 1 would be found in the output of marker 10.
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
    // A line with "interface=org.freedesktop.Secret.Service; member=SearchItems" becomes
    // "Service.SearchItems". The markers go to another interface and so do not match.
    static const QRegularExpression call(
        QStringLiteral(R"(interface=org\.freedesktop\.Secret\.(\w+); member=(\w+))"));
    QStringList calls;
    // Reading starts at the last Clear and moves nothing, so a second Calls repeats the earlier
    // entries and adds the new ones.
    auto match = call.globalMatch(QString::fromUtf8(FOutput.mid(FCleared)));
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        calls.append(found.captured(1) + u'.' + found.captured(2));
    }
    return calls;
}

void SecretServiceCalls::Clear()
{
    // Calls made before Clear must be in FOutput first, or they would be printed behind the new
    // start and counted later.
    Sync();
    FCleared = FOutput.size();
}

} // namespace TestSupport
