/*
 * Writes numbers as text by a mask, in two stages. TakeApart cuts the mask at its semicolons and
 * parses each section into TNumberMask::TParts; Format then writes a value from those parts
 * without looking at the mask again. For a finite value and a non-empty mask, Format picks a
 * section by sign, rounds to that section's decimals, changes to the zero section when no non-zero
 * digit is left, and writes the digits. FormatNumber and FormatNumberFixed run both stages per
 * call, while TNumberMask keeps the parts for reuse.
 */
#include "UtilFormat.h"

#include <QList>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// One section of a mask, taken apart.
struct TMaskSection
{
    QString Prefix;     // literal text before the first digit place
    QString Suffix;     // literal text after the first digit place
    // As an example, "#,##0.0#" gives IntegerMin 1, DecimalMin 1 and DecimalMax 2, with Grouping
    // set.
    int IntegerMin = 0; // digits always written before the point
    int DecimalMin = 0; // digits always written after the point
    int DecimalMax = 0; // digit places after the point
    bool Grouping = false;
    // Set by a digit place or by the point. While it is false the section is literal text, and
    // WriteSection leaves the number out.
    bool HasDigits = false;
};

// Splits the mask at the ";" that stand outside quotes.
QStringList SplitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // The quotes stay in the section text, because ParseSection needs them to tell
            // literals from digit places. A quote that is not closed keeps the rest of the mask,
            // semicolons included, in this section.
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

TMaskSection ParseSection(const QString &givenSection)
{
    TMaskSection section;
    bool inDecimals = false;
    bool zeroSeen = false;
    int integerFromZero = 0;
    for (qsizetype i = 0; i < givenSection.size(); ++i) {
        const QChar c = givenSection.at(i);
        QString literal;
        if (c == u'"' || c == u'\'') {
            const qsizetype end = givenSection.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? givenSection.size() : end;
            literal = givenSection.mid(i + 1, stop - i - 1);
            // An unclosed quote runs to the end of the section. Otherwise i lands on the closing
            // quote and the loop's own step passes it.
            i = stop;
        } else if (c == u'0' || c == u'#') {
            section.HasDigits = true;
            if (inDecimals) {
                ++section.DecimalMax;
                // The last 0 sets the minimum, so a # before it counts too: ".#0" always writes
                // two decimals.
                if (c == u'0')
                    section.DecimalMin = section.DecimalMax;
            } else {
                // From the first 0 on, a # counts as well: "#0##" gives IntegerMin 3.
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen)
                    ++integerFromZero;
            }
            continue;
        } else if (c == u'.' && !inDecimals) {
            inDecimals = true;
            section.HasDigits = true;
            continue;
        } else if (c == u',' && !inDecimals) {
            section.Grouping = true;
            continue;
        } else {
            literal = c;
        }
        if (section.HasDigits)
            section.Suffix += literal;
        else
            section.Prefix += literal;
    }
    section.IntegerMin = integerFromZero;
    return section;
}

// The decimal digits of a finite, non-negative value, rounded to decimals places: the integer
// digits (without leading zeros, possibly empty) and exactly decimals fraction digits. The value
// is first taken to 15 significant digits, so 2.675 rounds as the 2.675 the user sees.
void RoundedDigits(double value, int decimals, TFormatRounding rounding, std::string &integer,
                   std::string &fraction)
{
    // The text is at most 21 characters long (15 digits, point and exponent), so to_chars cannot
    // run out of room.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    // 2.675 arrives as 2.67500000000000e+00, so point is 1. 0.00123 has exponent -3 and point -2:
    // two zeros go in front, and the digits then start right after the decimal point.
    long long point = std::stoll(text.substr(e + 1)) + 1; // digits before the decimal point
    if (point < 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    // The number of digits that survive. For 2.675 with 2 decimals it is 3; the next digit is 5,
    // and 267 becomes 268 under either rounding.
    const long long keep = point + decimals;
    if (keep < static_cast<long long>(digits.size())) {
        const std::size_t k = static_cast<std::size_t>(keep);
        const char next = digits[k];
        bool up = next > '5' || (next == '5' && rounding == frHalfAwayFromZero);
        // A 5 is a tie only when nothing but zeros follows. With no digit kept (k is 0) the digit
        // before it counts as even, so 0.5 goes to 0.
        if (next == '5' && rounding == frHalfEven) {
            const bool restNonZero = digits.find_first_not_of('0', k + 1) != std::string::npos;
            const bool lastOdd = k > 0 && ((digits[k - 1] - '0') % 2) == 1;
            up = restNonZero || lastOdd;
        }
        digits.resize(k);
        if (up) {
            // The carry runs through trailing nines: 9.995 with 2 decimals turns 999 into 000, the
            // new leading 1 makes 1000 and point becomes 2, which reads 10.00.
            std::size_t i = k;
            while (i > 0 && digits[i - 1] == '9') {
                digits[i - 1] = '0';
                --i;
            }
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Computed after the carry, which may have moved point. Large values run short of digits: 1e20
    // has 15 digits but point 21, so six zeros are added even without decimals.
    const std::size_t wanted = static_cast<std::size_t>(point + decimals);
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    integer = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
    // A lone 0 is erased too, which leaves integer empty. AllZero relies on that, and WriteSection
    // puts back the zeros the mask asks for.
    const std::size_t first = integer.find_first_not_of('0');
    integer.erase(0, first == std::string::npos ? integer.size() : first);
}

bool AllZero(const std::string &integer, const std::string &fraction)
{
    return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

QString WriteSection(const TMaskSection &section, const std::string &givenInteger,
                     const std::string &givenFraction, const QString &decimal, const QString &group)
{
    if (!section.HasDigits)
        return section.Prefix + section.Suffix;
    // Padding comes before grouping, so the added zeros are grouped as well: 5 under "0,000" gives
    // 0,005.
    std::string integer = givenInteger;
    if (static_cast<int>(integer.size()) < section.IntegerMin)
        integer.insert(0, static_cast<std::size_t>(section.IntegerMin) - integer.size(), '0');
    QString text = section.Prefix;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (section.Grouping && i > 0 && (integer.size() - i) % 3 == 0)
            text += group;
        text += QChar::fromLatin1(integer[i]);
    }
    std::string fraction = givenFraction;
    // DecimalMin is not negative, so the size test also keeps back() away from an empty string.
    // Under "0.0#" the fraction 50 shrinks to 5, and 00 to 0.
    while (static_cast<int>(fraction.size()) > section.DecimalMin && fraction.back() == '0')
        fraction.pop_back();
    // The decimal separator goes with the fraction: 2 under "0.##" is written without one.
    if (!fraction.empty())
        text += decimal + QString::fromLatin1(fraction.data(), fraction.size());
    return text + section.Suffix;
}

// The sign is taken off first so that the given minus text can stand in for it. From 1e15 on, the
// digits turn to exponent form, as in 1e+15.
QString GeneralText(double value, const QString &decimal, const QString &minus)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                      std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'.', decimal);
    return value < 0 ? minus + text : text;
}

} // namespace

struct TNumberMask::TParts
{
    bool General = false; // an empty mask
    TMaskSection Positive;
    TMaskSection Negative;
    TMaskSection Zero;
    // While false, Negative is a copy of Positive and Format puts Minus in front.
    bool HasNegative = false;
    TFormatRounding Rounding = frHalfAwayFromZero;
    QString Decimal;
    QString Group;
    QString Minus;
};

namespace {

std::unique_ptr<const TNumberMask::TParts> TakeApart(const QString &mask, TFormatRounding rounding,
                                                     const QString &decimal, const QString &group,
                                                     const QString &minus)
{
    auto parts = std::make_unique<TNumberMask::TParts>();
    parts->General = mask.isEmpty();
    parts->Rounding = rounding;
    parts->Decimal = decimal;
    parts->Group = group;
    parts->Minus = minus;
    // The sections keep their defaults here, since Format deals with General before it reads them.
    if (parts->General)
        return parts;
    const QStringList sections = SplitSections(mask);
    parts->Positive = ParseSection(sections.value(0));
    // An empty section counts as missing: 0.0;;"-" keeps the minus sign for negative numbers and
    // writes a dash for zero.
    parts->HasNegative = sections.size() > 1 && !sections.at(1).isEmpty();
    const bool hasZero = sections.size() > 2 && !sections.at(2).isEmpty();
    parts->Negative = parts->HasNegative ? ParseSection(sections.at(1)) : parts->Positive;
    parts->Zero = hasZero ? ParseSection(sections.at(2)) : parts->Positive;
    return parts;
}

QString Format(const TNumberMask::TParts &parts, double value)
{
    // These two tests must come before RoundedDigits, which looks for an exponent that the text of
    // such values lacks.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (parts.General)
        return GeneralText(value, parts.Decimal, parts.Minus);

    const bool isNegative = value < 0;
    const TMaskSection &chosen = isNegative ? parts.Negative : parts.Positive;
    std::string integer;
    std::string fraction;
    // Zero is judged on the rounded digits: -0.004 under "0.00" leaves none but zeros. The digits
    // are then made afresh, as the zero section may have a different number of decimals.
    RoundedDigits(std::fabs(value), chosen.DecimalMax, parts.Rounding, integer, fraction);
    if (AllZero(integer, fraction)) {
        // A value that rounds to nothing is shown as zero, without a sign.
        RoundedDigits(0.0, parts.Zero.DecimalMax, parts.Rounding, integer, fraction);
        return WriteSection(parts.Zero, integer, fraction, parts.Decimal, parts.Group);
    }
    const QString text = WriteSection(chosen, integer, fraction, parts.Decimal, parts.Group);
    return isNegative && !parts.HasNegative ? parts.Minus + text : text;
}

} // namespace

TNumberMask::TNumberMask(const QString &mask, TFormatRounding rounding, const QLocale &locale)
    : FParts(TakeApart(mask, rounding, locale.decimalPoint(), locale.groupSeparator(),
                       locale.negativeSign()))
{
}

// Defined here because unique_ptr needs the complete TParts to delete it, and the header only
// declares that type.
TNumberMask::~TNumberMask() = default;

QString TNumberMask::Format(double value) const
{
    // The leading :: is needed: a plain Format would find this member instead of the function
    // above.
    return ::Format(*FParts, value);
}

QString FormatNumber(const QString &mask, double value, TFormatRounding rounding,
                     const QLocale &locale)
{
    return TNumberMask(mask, rounding, locale).Format(value);
}

QString FormatNumberFixed(const QString &mask, double value, TFormatRounding rounding)
{
    // The temporary parts live until the whole expression ends, so the reference stays valid
    // during the call.
    return ::Format(
        *TakeApart(mask, rounding, QStringLiteral("."), QStringLiteral(","), QStringLiteral("-")),
        value);
}
