/*
 * Converts node colours between enum, text and ARGB value through two tables indexed by the enum's
 * number, so their order must follow the enum. Numbers outside the enum and unknown texts fall
 * back to the default colour.
 */
#include "VisualColorStandIn.h"

#include <array>

namespace {

constexpr std::array<const char16_t *, 9> Keys = {
    u"Default", u"Blue", u"Green", u"Magenta", u"Orange", u"Purple", u"Red", u"Teal", u"Yellow"};
constexpr std::array<quint32, 9> Values = {0xFFDDA000, 0xFF0078D4, 0xFF107C10,
                                           0xFFB4009E, 0xFFD83B01, 0xFF5C2D91,
                                           0xFFE81123, 0xFF008272, 0xFFDDA000};

} // namespace

QString ItemColorText(TMainColor color)
{
    const int index = int(color);
    return QString::fromUtf16(Keys.at(index >= 0 && index <= 8 ? index : 0));
}

TMainColor ParseItemColor(const QString &text)
{
    for (int i = 0; i < int(Keys.size()); ++i) {
        // The match is exact and case-sensitive: "blue" yields mcDefault.
        if (text == QStringView(Keys.at(i)))
            return TMainColor(i);
    }
    return mcDefault;
}

quint32 ItemColorValue(TMainColor color)
{
    const int index = int(color);
    return index >= 1 && index <= 7 ? Values.at(index) : 0xFFDDA000;
}
