// Feeds arbitrary bytes to the readers of a server's identity: the certificate a server shows,
// as PEM and as DER, and the kept keys of the settings file. Besides never crashing, a key found
// must lie within the certificate's bytes, and a kept key must read back as written.
#include "RegistryIni.h"
#include "ServerIdentity.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray key = CertificatePublicKey(bytes);
    if (!key.isEmpty() && !bytes.contains(key))
        std::abort();
    const QByteArray hash = CertificateKeyHash(CertificateFromPem(bytes));
    if (!hash.isEmpty() && hash.size() != 32)
        std::abort();

    TRegistryIni ini{QString()};
    ini.SetText(bytes);
    const QString section = ServerKeysSection();
    for (const QString &address : ini.ReadSection(section)) {
        const QByteArray kept = ParseServerKey(ini.ReadString(section, address, {}));
        if (!kept.isEmpty() && ParseServerKey(ServerKeyText(kept)) != kept)
            std::abort();
        (void)FingerprintText(kept);
    }
    (void)ReadServerKey(ini, QStringLiteral("::1"), 8700);
    return 0;
}
