#include "SecretStore.h"

#include "UtilMessage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <qt6keychain/keychain.h>

#include <dlfcn.h>

#include <memory>
#include <optional>

namespace {

// Every secret of the program is filed under this service name.
const QString ServiceName = QStringLiteral("Korvel");
const QString SecretsBusName = QStringLiteral("org.freedesktop.secrets");
// How long the service may take to answer; a prompt that nobody can see ends here.
constexpr int AnswerWaitMs = 10000;
// How long the caller waits beyond that for the service's thread to hand back its answer.
constexpr int HandBackWaitMs = 5000;

// The secret service library answers through glib's main context. The program runs Qt's own
// event loop (it turns the glib one off at start-up), so nothing would ever iterate that context
// and a job would never finish: the service's thread gives itself a context of its own and
// iterates it, through functions found at run time because the program does not link glib.
struct TGlib
{
    using TNew = void *(*)();
    using TPush = void (*)(void *context);
    using TIteration = int (*)(void *context, int mayBlock);
    TNew ContextNew = nullptr;
    TPush PushThreadDefault = nullptr;
    TPush PopThreadDefault = nullptr;
    TPush Unref = nullptr;
    TIteration Iteration = nullptr;

    TGlib()
    {
        ContextNew = reinterpret_cast<TNew>(dlsym(RTLD_DEFAULT, "g_main_context_new"));
        PushThreadDefault =
            reinterpret_cast<TPush>(dlsym(RTLD_DEFAULT, "g_main_context_push_thread_default"));
        PopThreadDefault =
            reinterpret_cast<TPush>(dlsym(RTLD_DEFAULT, "g_main_context_pop_thread_default"));
        Unref = reinterpret_cast<TPush>(dlsym(RTLD_DEFAULT, "g_main_context_unref"));
        Iteration = reinterpret_cast<TIteration>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
    }
    bool Usable() const
    {
        return ContextNew && PushThreadDefault && PopThreadDefault && Unref && Iteration;
    }
};

enum class TSecretAction
{
    Probe,
    Store,
    Load,
    Remove
};

// One question to the service and its answer; shared by the caller and the service's thread,
// since a caller that gave up must not leave the thread writing into a request that is gone.
struct TSecretRequest
{
    TSecretAction Action = TSecretAction::Probe;
    QString Key;
    QString Secret;

    bool Done = false;
    bool Ok = false;
    QKeychain::Error Error = QKeychain::NoError;
};

bool AskSecretService()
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

// The thread that speaks to the secret service. The caller waits for its answer on a wait
// condition and runs nothing meanwhile: no timer, no reply of the server channel, no user event
// of the program can run inside a settings save. The jobs, their D-Bus replies and the glib
// context all live on this thread.
class TSecretThread : public QThread
{
public:
    TSecretThread() { setObjectName(QStringLiteral("SecretService")); }

    // Hands the request to the thread and waits until it is answered; false when the thread
    // did not hand back an answer in time (its fields then stay the thread's).
    bool Run(const std::shared_ptr<TSecretRequest> &request)
    {
        // One caller at a time: the thread holds one request.
        QMutexLocker caller(&FCallers);
        QMutexLocker lock(&FMutex);
        FQueue = request;
        FWake.wakeOne();
        QDeadlineTimer deadline(AnswerWaitMs + HandBackWaitMs);
        while (!request->Done) {
            if (!FDone.wait(&FMutex, deadline))
                break;
        }
        if (FQueue == request)
            FQueue.reset();
        return request->Done;
    }

    // Ends the thread once it has answered what it holds.
    void Quit()
    {
        QMutexLocker lock(&FMutex);
        FQuit = true;
        FWake.wakeOne();
    }

protected:
    void run() override
    {
        const TGlib glib;
        void *context = glib.Usable() ? glib.ContextNew() : nullptr;
        if (context)
            glib.PushThreadDefault(context);
        QMutexLocker lock(&FMutex);
        while (!FQuit) {
            if (!FQueue) {
                FWake.wait(&FMutex);
                continue;
            }
            const std::shared_ptr<TSecretRequest> request = std::move(FQueue);
            lock.unlock();
            Answer(*request, glib, context);
            lock.relock();
            request->Done = true;
            FDone.wakeAll();
        }
        lock.unlock();
        if (context) {
            glib.PopThreadDefault(context);
            glib.Unref(context);
        }
    }

private:
    static void Answer(TSecretRequest &request, const TGlib &glib, void *context)
    {
        QKeychain::Job *job = nullptr;
        switch (request.Action) {
        case TSecretAction::Probe:
            request.Ok = AskSecretService();
            return;
        case TSecretAction::Store: {
            auto *write = new QKeychain::WritePasswordJob(ServiceName);
            write->setTextData(request.Secret);
            job = write;
            break;
        }
        case TSecretAction::Load:
            job = new QKeychain::ReadPasswordJob(ServiceName);
            break;
        case TSecretAction::Remove:
            job = new QKeychain::DeletePasswordJob(ServiceName);
            break;
        }
        job->setKey(request.Key);
        if (!RunJob(job, glib, context)) {
            request.Error = QKeychain::OtherError;
            return;
        }
        request.Error = job->error();
        request.Ok = request.Error == QKeychain::NoError;
        if (request.Ok && request.Action == TSecretAction::Load)
            request.Secret = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
        delete job;
    }

    // Starts the job and runs this thread's events and glib context until it finished; false
    // when it did not in time, and then it is left to delete itself when it does.
    static bool RunJob(QKeychain::Job *job, const TGlib &glib, void *context)
    {
        job->setAutoDelete(false);
        bool finished = false;
        QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
        job->start();
        const QDeadlineTimer deadline(AnswerWaitMs);
        while (!finished && !deadline.hasExpired()) {
            // The events of this thread only: the job's own and its D-Bus replies.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (context)
                glib.Iteration(context, 0);
            if (!finished)
                QThread::msleep(1);
        }
        if (!finished) {
            QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
            job->setAutoDelete(true);
        }
        return finished;
    }

    QMutex FCallers;
    QMutex FMutex;
    QWaitCondition FWake;
    QWaitCondition FDone;
    std::shared_ptr<TSecretRequest> FQueue;
    bool FQuit = false;
};

// The one thread of the running program; it ends with the application object.
TSecretThread *SecretThread()
{
    static TSecretThread *thread = [] {
        auto *made = new TSecretThread;
        made->start();
        qAddPostRoutine([] {
            TSecretThread *ending = SecretThread();
            ending->Quit();
            // A thread still waiting for the service is left to the end of the process.
            if (ending->wait(QDeadlineTimer(AnswerWaitMs + HandBackWaitMs)))
                delete ending;
        });
        return made;
    }();
    return thread;
}

std::shared_ptr<TSecretRequest> Ask(TSecretAction action, const QString &key = {},
                                    const QString &secret = {})
{
    auto request = std::make_shared<TSecretRequest>();
    request->Action = action;
    request->Key = key;
    request->Secret = secret;
    // A locked keyring may keep the caller waiting for its prompt: the window shows that it
    // waits.
    std::optional<TQuietWaitGlyph> glyph;
    if (action != TSecretAction::Probe)
        glyph.emplace();
    if (SecretThread()->Run(request))
        return request;
    auto unanswered = std::make_shared<TSecretRequest>();
    unanswered->Error = QKeychain::OtherError;
    return unanswered;
}

} // namespace

bool SecretServiceRuns()
{
    static const bool runs = Ask(TSecretAction::Probe)->Ok;
    return runs;
}

bool StoreSecret(const QString &key, const QString &secret)
{
    return SecretServiceRuns() && Ask(TSecretAction::Store, key, secret)->Ok;
}

bool LoadSecret(const QString &key, QString &secret)
{
    secret.clear();
    if (!SecretServiceRuns())
        return false;
    const std::shared_ptr<TSecretRequest> request = Ask(TSecretAction::Load, key);
    if (request->Ok)
        secret = request->Secret;
    return request->Ok;
}

bool RemoveSecret(const QString &key)
{
    if (!SecretServiceRuns())
        return true;
    const std::shared_ptr<TSecretRequest> request = Ask(TSecretAction::Remove, key);
    return request->Ok || request->Error == QKeychain::EntryNotFound;
}
