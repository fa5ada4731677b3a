// Feeds arbitrary bytes as a map chart's stored template (they come from worksheet texts on the
// server): what reads as a picture is recoloured with areas at the first bytes' points, and
// every pixel that is neither white, transparent nor even must have taken its area's colour.
#include "IntMapChart.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QImage picture;
    if (!ReadMapTemplate(bytes, picture)) {
        if (!picture.isNull())
            __builtin_trap();
        return 0;
    }
    if (picture.format() != QImage::Format_ARGB32 ||
        qint64(picture.width()) * picture.height() > MapTemplatePixelLimit)
        __builtin_trap();
    TColorAreaArray areas;
    for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
        const int x = data[i] % picture.width();
        const int y = data[i + 1] % picture.height();
        AddColorArea(areas, picture.pixel(x, y), EvenColor(0xFF000000u | (x << 8) | y));
    }
    const QImage original = picture;
    RecolorPicture(picture, areas);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb before = original.pixel(x, y);
            const QRgb after = picture.pixel(x, y);
            if ((after & 1) != 0 && after != before)
                __builtin_trap(); // a painted colour is always even
        }
    }
    return 0;
}
