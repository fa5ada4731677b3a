#include "NumberWidths.h"

#include "TableGrid.h"
#include "UtilDrawText.h"
#include "UtilFormat.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int LargestExponent = 307;

// The powers of ten 10^0 .. 10^(LargestExponent + 1) as doubles.
const std::array<double, LargestExponent + 2> &PowersOfTen()
{
    static const std::array<double, LargestExponent + 2> powers = [] {
        std::array<double, LargestExponent + 2> values{};
        for (std::size_t e = 0; e < values.size(); ++e)
            values[e] = std::pow(10.0, static_cast<double>(e));
        return values;
    }();
    return powers;
}

// The place of a number among the numbers of its sign and count of integer digits, whose texts
// through one mask have the same characters but for the digits (a rounding carries none of
// them into the next count); -1 for a number whose text is written on its own: below 1 in size,
// not finite, beyond 10^307, or so near the next power of ten that rounding may reach it.
int NumberPlace(double value)
{
    const double size = std::fabs(value);
    if (!(size >= 1) || size >= 1e307)
        return -1;
    const auto &powers = PowersOfTen();
    int e = std::clamp(static_cast<int>(std::floor(std::log10(size))), 0, LargestExponent);
    while (e > 0 && size < powers[e])
        --e;
    while (e < LargestExponent && size >= powers[e + 1])
        ++e;
    if (size >= 9.5 * powers[e])
        return -1;
    return (value < 0 ? LargestExponent + 1 : 0) + e;
}

// A number of the place whose digits fill every place the mask offers: no zero is trimmed.
double PlaceSample(int place)
{
    const bool negative = place > LargestExponent;
    const int e = negative ? place - LargestExponent - 1 : place;
    const double sample = 8.88888888888888 * PowersOfTen()[e];
    return negative ? -sample : sample;
}

} // namespace

TNumberWidths::TNumberWidths(const QPaintDevice *device)
    : FDevice(device)
{
}

TNumberWidths::~TNumberWidths() = default;

int TNumberWidths::FontIndex(const QFont &font)
{
    for (std::size_t index = 0; index < FFonts.size(); ++index) {
        if (FFonts[index]->Font == font)
            return static_cast<int>(index);
    }
    // QFontMetricsF takes a non-const device, though it only reads its resolution.
    auto widths = std::make_unique<TFontWidths>(
        TFontWidths{font, QFontMetricsF(font, const_cast<QPaintDevice *>(FDevice)), {}, {}});
    widths->Latin.fill(-1);
    FFonts.push_back(std::move(widths));
    return static_cast<int>(FFonts.size()) - 1;
}

double TNumberWidths::CharacterWidth(TFontWidths &font, QChar c) const
{
    const char16_t code = c.unicode();
    if (code < font.Latin.size()) {
        double &width = font.Latin[code];
        if (width < 0)
            width = font.Metrics.horizontalAdvance(c);
        return width;
    }
    auto found = font.Others.constFind(code);
    if (found == font.Others.cend())
        found = font.Others.insert(code, font.Metrics.horizontalAdvance(c));
    return found.value();
}

void TNumberWidths::Add(const QString &text, int font)
{
    ++FCount;
    if (!text.isEmpty() && IsNumberText(text))
        Measure(text, font);
}

void TNumberWidths::Measure(const QString &text, int font)
{
    TFontWidths &widths = *FFonts.at(static_cast<std::size_t>(font));
    double width = 0;
    for (const QChar c : text)
        width += CharacterWidth(widths, c);
    if (width > FWidest && IsNumberText(text)) {
        FWidest = width;
        FText = text;
        FTextFont = font;
    }
}

double TNumberWidths::Bound(const QString &text, TFontWidths &font) const
{
    double digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digit = std::max(digit, CharacterWidth(font, QChar(c)));
    double width = 0;
    for (const QChar c : text)
        width += c >= u'0' && c <= u'9' ? digit : CharacterWidth(font, c);
    return width;
}

// Of the numbers whose texts differ only in their digits (the same sign, the same count of
// integer digits, no rounding that carries), a sample that fills every digit place gives the
// most any of them can take. Their places are taken widest first: a place whose most is no more
// than the widest number found ends the search, and within a place the first number that takes
// the most ends it. A mask with fixed decimals thus writes a few numbers a place. The other
// numbers (below 1, near a power of ten, not finite) are written each, once a value.
void TNumberWidths::AddNumbers(const std::vector<double> &values, const TNumberMask &mask, int font)
{
    FCount += static_cast<qint64>(values.size());
    TFontWidths &widths = *FFonts.at(static_cast<std::size_t>(font));
    constexpr int PlaceCount = 2 * (LargestExponent + 1);
    std::vector<int> places(values.size());
    std::array<bool, PlaceCount> present{};
    QSet<quint64> written;
    for (std::size_t index = 0; index < values.size(); ++index) {
        const double value = values[index];
        places[index] = NumberPlace(value);
        if (places[index] >= 0) {
            present[static_cast<std::size_t>(places[index])] = true;
            continue;
        }
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (!written.contains(bits)) {
            written.insert(bits);
            Measure(mask.Format(value), font);
        }
    }
    std::vector<std::pair<double, int>> bounds; // the most of each place, and the place
    for (int place = 0; place < PlaceCount; ++place) {
        if (!present[static_cast<std::size_t>(place)])
            continue;
        const QString sample = mask.Format(PlaceSample(place));
        // A sample that is no number (a sign of its own in the mask) bounds nothing: every number
        // of the place is written.
        bounds.emplace_back(IsNumberText(sample) ? Bound(sample, widths)
                                                 : std::numeric_limits<double>::infinity(),
                            place);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    for (const auto &[most, place] : bounds) {
        if (most <= FWidest)
            break;
        for (std::size_t index = 0; index < values.size(); ++index) {
            if (places[index] != place)
                continue;
            Measure(mask.Format(values[index]), font);
            if (FWidest >= most)
                break;
        }
    }
}

double TNumberWidths::ColumnWidth() const
{
    if (FTextFont < 0)
        return 0;
    const QFontMetricsF &metrics = FFonts.at(static_cast<std::size_t>(FTextFont))->Metrics;
    return TTableGrid::ColumnWidthFor(std::max(FWidest, metrics.horizontalAdvance(FText)));
}

void TNumberWidths::Restart()
{
    FWidest = 0;
    FText.clear();
    FTextFont = -1;
}
