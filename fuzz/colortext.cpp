// Feeds arbitrary colour texts (the picker's recent colours come from the settings file, and
// designers type them) to the colour text reader: a text it reads must be written back to a text
// that reads as the same colour.
#include "UtilColorText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TAlphaColor color = 0;
    if (!TryStringToAlphaColor(text, color)) {
        if (StringToAlphaColor(text) != 0xFF000000u)
            __builtin_trap();
        return 0;
    }
    TAlphaColor again = 0;
    if (!TryStringToAlphaColor(AlphaColorToString(color), again) || again != color)
        __builtin_trap();
    return 0;
}
