// Feeds arbitrary bytes to the settings-file reader. Besides never crashing, the reader must
// leave a store whose written text reads back to the same text.
#include "RegistryIni.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TRegistryIni ini{QString()};
    ini.SetText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QByteArray written = ini.Text();

    TRegistryIni again{QString()};
    again.SetText(written);
    if (again.Text() != written)
        std::abort();

    // Every key of every section reads back as each type without trouble.
    for (const QString &section : {QStringLiteral("Connection"), QStringLiteral("Frame")}) {
        for (const QString &key : ini.ReadSection(section)) {
            if (ini.ReadString(section, key, {}) != again.ReadString(section, key, {}))
                std::abort();
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0.0);
            (void)ini.ReadBool(section, key, false);
        }
    }
    ini.EraseSection(QStringLiteral("Connection"));
    ini.WriteString(QStringLiteral("Frame"), QStringLiteral("Version"), QStringLiteral("1"));
    return 0;
}
