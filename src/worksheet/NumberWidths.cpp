#include "NumberWidths.h"

#include "TableGrid.h"
#include "UtilDrawText.h"
#include "UtilFormat.h"

#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int LargestExponent = 307;
constexpr int PlaceCount = 2 * (LargestExponent + 1);
constexpr int ExponentBias = 1023;

// What places a number by its size with no logarithm and no branch a cell's random digits would
// mispredict: the powers of ten 10^0 .. 10^(LargestExponent + 1), the sizes from which a number
// is near the next power, and for each binary exponent of a number of 1 or more the decimal
// exponent of its power of two.
struct TPlaceTables
{
    std::array<double, LargestExponent + 2> Powers{};
    std::array<double, LargestExponent + 1> Nears{};
    std::array<std::int16_t, ExponentBias + 1> Decimals{};

    TPlaceTables()
    {
        for (std::size_t e = 0; e < Powers.size(); ++e)
            Powers[e] = std::pow(10.0, static_cast<double>(e));
        for (std::size_t e = 0; e < Nears.size(); ++e)
            Nears[e] = 9.5 * Powers[e];
        std::size_t e = 0;
        for (std::size_t binary = 0; binary < Decimals.size(); ++binary) {
            const double power = std::ldexp(1.0, static_cast<int>(binary));
            while (e + 1 < Nears.size() && Powers[e + 1] <= power)
                ++e;
            Decimals[binary] = static_cast<std::int16_t>(e);
        }
    }
};

const TPlaceTables &PlaceTables()
{
    static const TPlaceTables tables;
    return tables;
}

// The place of a number among the numbers of its sign and count of integer digits, whose texts
// through one mask have the same characters but for the digits; -1 for a number whose text is
// written on its own: below 1 in size, not finite or beyond 10^307. A number so near the next
// power of ten that rounding may carry it into the next count (from 9.5 times a power of ten) is
// marked near, by PlaceCount more: its text has the characters of its place or of the next.
int NumberPlace(double value, const TPlaceTables &tables)
{
    const double size = std::fabs(value);
    if (!(size >= 1) || size >= 1e307)
        return -1;
    // A size between two powers of two is of the decimal exponent of the lower one, or of the
    // next: the power of ten above that is more than twice the lower power of two.
    const auto binary =
        static_cast<std::size_t>((std::bit_cast<std::uint64_t>(size) >> 52) & 0x7ff) - ExponentBias;
    std::size_t e = static_cast<std::size_t>(tables.Decimals[binary]);
    e += static_cast<std::size_t>(size >= tables.Powers[e + 1]);
    const int place = static_cast<int>(e) + (LargestExponent + 1) * static_cast<int>(value < 0);
    return place + PlaceCount * static_cast<int>(size >= tables.Nears[e]);
}

// Whether a number of that mark (NumberPlace) may have a text of the characters of the place.
bool InPlace(int mark, int place)
{
    if (mark < PlaceCount)
        return mark == place;
    // A near number is of its own place or of the next of its sign (below 10^307, a near number
    // never reaches the last place).
    return mark - PlaceCount == place || mark - PlaceCount + 1 == place;
}

// A number of the place whose digits fill every place the mask offers: no zero is trimmed.
double PlaceSample(int place)
{
    const bool negative = place > LargestExponent;
    const int e = negative ? place - LargestExponent - 1 : place;
    const double sample = 8.88888888888888 * PlaceTables().Powers[static_cast<std::size_t>(e)];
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

void TNumberWidths::Restart(int columns)
{
    FColumns.assign(static_cast<std::size_t>(std::max(columns, 0)), TWidest());
}

void TNumberWidths::Add(int column, const QString &text, int font)
{
    ++FCount;
    if (!text.isEmpty() && IsNumberText(text))
        Measure(FColumns.at(static_cast<std::size_t>(column)), text, font);
}

void TNumberWidths::Measure(TWidest &widest, const QString &text, int font)
{
    TFontWidths &widths = *FFonts.at(static_cast<std::size_t>(font));
    double width = 0;
    for (const QChar c : text)
        width += CharacterWidth(widths, c);
    if (width > widest.Width && IsNumberText(text)) {
        widest.Width = width;
        widest.Text = text;
        widest.Font = font;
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

double TNumberWidths::PlaceMost(const TNumberMask &mask, int place, TFontWidths &font) const
{
    const QString sample = mask.Format(PlaceSample(place));
    // A sample that is no number (a sign of its own in the mask) bounds nothing: every number of
    // the place is written.
    return IsNumberText(sample) ? Bound(sample, font) : std::numeric_limits<double>::infinity();
}

bool TNumberWidths::MeasurePlace(TWidest &widest, const std::vector<double> &values,
                                 const TNumberMask &mask, int font, int place, double most)
{
    const TPlaceTables &tables = PlaceTables();
    for (const double value : values) {
        if (widest.Width >= most)
            return true;
        if (InPlace(NumberPlace(value, tables), place))
            Measure(widest, mask.Format(value), font);
    }
    return widest.Width >= most;
}

// Of the numbers whose texts differ only in their digits (the same sign, the same count of
// integer digits), a sample that fills every digit place gives the most any of them can take,
// and a number that takes that most ends the search of its place; with fixed decimals, where
// digits are equally wide, the first number does. The numbers below 1 in size or not finite are
// written each, once a value.
//
// Usually the largest number of each sign is of the place whose texts are widest, so only the
// largest places are searched, found in one plain reading of the numbers; the other places are
// searched only when that does not show the widest.
void TNumberWidths::AddNumbers(int column, const std::vector<double> &values,
                               const TNumberMask &mask, int font)
{
    FCount += static_cast<qint64>(values.size());
    TWidest &widest = FColumns.at(static_cast<std::size_t>(column));
    double positive = 0;
    double negative = 0;
    QSet<quint64> written;
    for (const double value : values) {
        const double size = std::fabs(value);
        if (size >= 1 && size < 1e307) {
            const bool below = value < 0;
            positive = std::max(positive, below ? 0.0 : size);
            negative = std::max(negative, below ? size : 0.0);
            continue;
        }
        const auto bits = std::bit_cast<quint64>(value);
        if (!written.contains(bits)) {
            written.insert(bits);
            Measure(widest, mask.Format(value), font);
        }
    }
    if (!MeasureLargestPlaces(widest, values, mask, font, {positive, -negative}))
        MeasureEveryPlace(widest, values, mask, font);
}

// The largest number's place bounds every number of its sign when no place of fewer digits can
// take more (true of the usual masks). A largest number near the next power of ten is written
// itself: if rounding carries any number into the next count of digits, it carries the largest,
// to the same text.
bool TNumberWidths::MeasureLargestPlaces(TWidest &widest, const std::vector<double> &values,
                                         const TNumberMask &mask, int font,
                                         const std::array<double, 2> &largest)
{
    TFontWidths &widths = *FFonts.at(static_cast<std::size_t>(font));
    const TPlaceTables &tables = PlaceTables();
    std::vector<std::pair<double, int>> bounds; // the most of each largest place, and the place
    for (const double value : largest) {
        const int mark = NumberPlace(value, tables);
        if (mark < 0)
            continue; // no number of that sign
        const int place = mark % PlaceCount;
        if (mark >= PlaceCount)
            Measure(widest, mask.Format(value), font);
        const double most = PlaceMost(mask, place, widths);
        if (!std::isfinite(most))
            return false;
        const int lowest = place > LargestExponent ? LargestExponent + 1 : 0;
        for (int fewer = lowest; fewer < place; ++fewer) {
            if (PlaceMost(mask, fewer, widths) > most)
                return false;
        }
        bounds.emplace_back(most, place);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    return std::all_of(bounds.begin(), bounds.end(), [&](const std::pair<double, int> &bound) {
        return MeasurePlace(widest, values, mask, font, bound.second, bound.first);
    });
}

// Every place of the numbers, widest first: a place whose most is no more than the widest number
// found ends the search. A number near the next power of ten counts in its place and in the
// next, where a rounding may carry it.
void TNumberWidths::MeasureEveryPlace(TWidest &widest, const std::vector<double> &values,
                                      const TNumberMask &mask, int font)
{
    TFontWidths &widths = *FFonts.at(static_cast<std::size_t>(font));
    const TPlaceTables &tables = PlaceTables();
    std::array<bool, PlaceCount + 1> present{};
    for (const double value : values) {
        const int mark = NumberPlace(value, tables);
        if (mark < 0)
            continue;
        const int near = static_cast<int>(mark >= PlaceCount);
        const int place = mark - PlaceCount * near;
        present[static_cast<std::size_t>(place)] = true;
        present[static_cast<std::size_t>(place + near)] = true;
    }
    std::vector<std::pair<double, int>> bounds; // the most of each place, and the place
    for (int place = 0; place < PlaceCount; ++place) {
        if (present[static_cast<std::size_t>(place)])
            bounds.emplace_back(PlaceMost(mask, place, widths), place);
    }
    std::sort(bounds.begin(), bounds.end(), std::greater<>());
    for (const auto &[most, place] : bounds) {
        if (most <= widest.Width)
            break;
        MeasurePlace(widest, values, mask, font, place, most);
    }
}

double TNumberWidths::ColumnWidth(int column) const
{
    const TWidest &widest = FColumns.at(static_cast<std::size_t>(column));
    if (widest.Font < 0)
        return 0;
    const QFontMetricsF &metrics = FFonts.at(static_cast<std::size_t>(widest.Font))->Metrics;
    return TTableGrid::ColumnWidthFor(
        std::max(widest.Width, metrics.horizontalAdvance(widest.Text)));
}
