#include "SecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <dlfcn.h>

namespace {

// Every secret of the program is filed under this service name.
const QString ServiceName = QStringLiteral("Korvel");
const QString SecretsBusName = QStringLiteral("org.freedesktop.secrets");
constexpr qint64 AnswerWaitMs = 10000;

// The secret service library answers through glib's main context. The program runs Qt's own
// event loop (it turns the glib one off at start-up), so nothing would ever iterate that context
// and a job would never finish: while waiting, the context is iterated here, found at run time
// because the program does not link glib itself.
using TGlibIteration = int (*)(void *context, int mayBlock);

TGlibIteration glibIteration()
{
    static const auto iteration =
        reinterpret_cast<TGlibIteration>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
    return iteration;
}

// Runs the job and waits for its answer; true when it finished without error. A job that did
// not answer in time is left to delete itself when it does.
bool runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < AnswerWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (const TGlibIteration iteration = glibIteration())
            iteration(nullptr, 0);
        if (!finished)
            QThread::msleep(1);
    }
    if (!finished) {
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    return job->error() == QKeychain::NoError;
}

bool askSecretService()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface *busInterface = bus.interface();
    if (busInterface->isServiceRegistered(SecretsBusName).value())
        return true;
    const QStringList activatable = busInterface->activatableServiceNames().value();
    return activatable.contains(SecretsBusName);
}

} // namespace

bool SecretServiceRuns()
{
    static const bool runs = askSecretService();
    return runs;
}

bool StoreSecret(const QString &key, const QString &secret)
{
    if (!SecretServiceRuns())
        return false;
    auto *job = new QKeychain::WritePasswordJob(ServiceName);
    job->setKey(key);
    job->setTextData(secret);
    const bool stored = runJob(job);
    if (!job->autoDelete())
        delete job;
    return stored;
}

bool LoadSecret(const QString &key, QString &secret)
{
    secret.clear();
    if (!SecretServiceRuns())
        return false;
    auto *job = new QKeychain::ReadPasswordJob(ServiceName);
    job->setKey(key);
    const bool loaded = runJob(job);
    if (loaded)
        secret = job->textData();
    if (!job->autoDelete())
        delete job;
    return loaded;
}

bool RemoveSecret(const QString &key)
{
    if (!SecretServiceRuns())
        return true;
    auto *job = new QKeychain::DeletePasswordJob(ServiceName);
    job->setKey(key);
    const bool removed = runJob(job);
    const bool none = removed || job->error() == QKeychain::EntryNotFound;
    if (!job->autoDelete())
        delete job;
    return none;
}
