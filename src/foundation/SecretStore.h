#pragma once

#include <QString>

// The desktop's secret service (the freedesktop Secret Service over the session bus, as GNOME
// Keyring and KWallet offer it), where a saved password is kept instead of the settings file.

// Whether a secret service answers on the session bus (asked once per run).
bool SecretServiceRuns();

// Each call waits for the service's answer (ten seconds at most) without running anything of the
// calling thread meanwhile: no timer, queued call, reply or user event of the program.

// Keeps the secret under the key; false when the service refused or did not answer.
bool StoreSecret(const QString &key, const QString &secret);
// The secret kept under the key; false (and an empty secret) when there is none or the service
// did not answer.
bool LoadSecret(const QString &key, QString &secret);
// Forgets the secret kept under the key; true when none is kept any more.
bool RemoveSecret(const QString &key);
