// Feeds arbitrary bytes to the readers of a server's identity: the certificate a server shows,
// as PEM and as DER, and the kept keys of the settings file. Besides never crashing, a key found
// must lie within the certificate's bytes, a kept key must read back as written, and an entry
// that does not read as a key must count as damaged, never as no key.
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
        // The entry as the channel reads it for a host and port that name it.
        const qsizetype colon = address.lastIndexOf(u':');
        bool number = false;
        const int port = colon > 0 ? address.sliced(colon + 1).toInt(&number) : 0;
        if (!number || address.startsWith(u'['))
            continue;
        const QString host = address.left(colon);
        if (ServerKeyAddress(host, port).compare(address, Qt::CaseInsensitive) != 0)
            continue;
        const TKeptKeyState state = ReadServerKeyState(ini, host, port);
        if (state == TKeptKeyState::None || (state == TKeptKeyState::Kept) == kept.isEmpty())
            std::abort();
        (void)ReadPlainConnectionAccepted(ini, host, port);
    }
    (void)ReadServerKey(ini, QStringLiteral("::1"), 8700);
    (void)ReadServerKeyState(ini, QStringLiteral("::1"), 8700);
    (void)ReadPlainConnectionAccepted(ini, QStringLiteral("::1"), 8700);
    return 0;
}
