// Feeds arbitrary number masks (they come from stored worksheets) to the number formatter: the
// first eight bytes are the value, the rest, read as UTF-8, is the mask.
#include "UtilFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double value = 1234.5;
    if (size >= sizeof(double)) {
        std::memcpy(&value, data, sizeof(double));
        data += sizeof(double);
        size -= sizeof(double);
    }
    const QString mask =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString a = FormatNumberFixed(mask, value, frHalfAwayFromZero);
    const QString b = FormatNumberFixed(mask, value, frHalfEven);
    const QString c = FormatNumber(mask, -value, frHalfAwayFromZero, QLocale(QLocale::German));
    // Every written character comes from the mask, a digit, a sign or a separator: the text stays
    // bounded by the mask and the value's digits.
    const qsizetype bound = mask.size() * 4 + 420;
    if (a.size() > bound || b.size() > bound || c.size() > bound)
        __builtin_trap();
    return 0;
}
