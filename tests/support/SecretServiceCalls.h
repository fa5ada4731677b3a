#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace TestSupport {

// Watches the private session bus that tests/support/with-secret-service.sh starts for the calls
// the program makes to the desktop's secret service, by a bus monitor of its own. A count of
// calls, not a measure of time: it holds also where no keyring prompt can show.
class SecretServiceCalls
{
public:
    SecretServiceCalls() = default;
    ~SecretServiceCalls();
    SecretServiceCalls(const SecretServiceCalls &) = delete;
    SecretServiceCalls &operator=(const SecretServiceCalls &) = delete;

    // Starts the monitor and waits until it listens; false when it cannot.
    bool Start();
    // The calls to the secret service ("Service.SearchItems", "Collection.CreateItem"...) seen
    // since the start or the last Clear, once the monitor has seen every call made before.
    QStringList Calls();
    void Clear();

private:
    // Makes a call of its own and waits until the monitor has printed it.
    bool Sync();

    QProcess FMonitor;
    QByteArray FOutput;
    qsizetype FCleared = 0;
    int FMarker = 0;
};

// The keyring that tests/support/with-secret-service.sh unlocks, locked and unlocked again on the
// private session bus, as the desktop locks it when the screen locks. Unlocking takes the
// keyring's password, so no prompt is needed. False when the service refused.
bool LockTestKeyring();
bool UnlockTestKeyring();

} // namespace TestSupport
