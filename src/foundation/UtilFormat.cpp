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
    int IntegerMin = 0; // digits always written before the point
    int DecimalMin = 0; // digits always written after the point
    int DecimalMax = 0; // digit places after the point
    bool Grouping = false;
    bool HasDigits = false;
};

// Splits the mask at the ";" that stand outside quotes.
QStringList SplitSections(const QString &iMask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : iMask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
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

TMaskSection ParseSection(const QString &iSection)
{
    TMaskSection section;
    bool inDecimals = false;
    bool zeroSeen = false;
    int integerFromZero = 0;
    for (qsizetype i = 0; i < iSection.size(); ++i) {
        const QChar c = iSection.at(i);
        QString literal;
        if (c == u'"' || c == u'\'') {
            const qsizetype end = iSection.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? iSection.size() : end;
            literal = iSection.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'0' || c == u'#') {
            section.HasDigits = true;
            if (inDecimals) {
                ++section.DecimalMax;
                if (c == u'0')
                    section.DecimalMin = section.DecimalMax;
            } else {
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

// The decimal digits of a finite, non-negative value, rounded to iDecimals places: the integer
// digits (without leading zeros, possibly empty) and exactly iDecimals fraction digits. The value
// is first taken to 15 significant digits, so 2.675 rounds as the 2.675 the user sees.
void RoundedDigits(double iValue, int iDecimals, TFormatRounding iRounding, std::string &iInteger,
                   std::string &iFraction)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), iValue, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    long long point = std::stoll(text.substr(e + 1)) + 1; // digits before the decimal point
    if (point < 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    const long long keep = point + iDecimals;
    if (keep < static_cast<long long>(digits.size())) {
        const std::size_t k = static_cast<std::size_t>(keep);
        const char next = digits[k];
        bool up = next > '5' || (next == '5' && iRounding == frHalfAwayFromZero);
        if (next == '5' && iRounding == frHalfEven) {
            const bool restNonZero = digits.find_first_not_of('0', k + 1) != std::string::npos;
            const bool lastOdd = k > 0 && ((digits[k - 1] - '0') % 2) == 1;
            up = restNonZero || lastOdd;
        }
        digits.resize(k);
        if (up) {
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
    const std::size_t wanted = static_cast<std::size_t>(point + iDecimals);
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    iInteger = digits.substr(0, static_cast<std::size_t>(point));
    iFraction = digits.substr(static_cast<std::size_t>(point));
    const std::size_t first = iInteger.find_first_not_of('0');
    iInteger.erase(0, first == std::string::npos ? iInteger.size() : first);
}

bool AllZero(const std::string &iInteger, const std::string &iFraction)
{
    return iInteger.empty() && iFraction.find_first_not_of('0') == std::string::npos;
}

QString WriteSection(const TMaskSection &iSection, const std::string &iInteger,
                     const std::string &iFraction, const QString &iDecimal, const QString &iGroup)
{
    if (!iSection.HasDigits)
        return iSection.Prefix + iSection.Suffix;
    std::string integer = iInteger;
    if (static_cast<int>(integer.size()) < iSection.IntegerMin)
        integer.insert(0, static_cast<std::size_t>(iSection.IntegerMin) - integer.size(), '0');
    QString text = iSection.Prefix;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (iSection.Grouping && i > 0 && (integer.size() - i) % 3 == 0)
            text += iGroup;
        text += QChar::fromLatin1(integer[i]);
    }
    std::string fraction = iFraction;
    while (static_cast<int>(fraction.size()) > iSection.DecimalMin && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += iDecimal + QString::fromLatin1(fraction.data(), fraction.size());
    return text + iSection.Suffix;
}

QString GeneralText(double iValue, const QString &iDecimal, const QString &iMinus)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(iValue),
                                      std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'.', iDecimal);
    return iValue < 0 ? iMinus + text : text;
}

QString Format(const QString &iMask, double iValue, TFormatRounding iRounding,
               const QString &iDecimal, const QString &iGroup, const QString &iMinus)
{
    if (std::isnan(iValue))
        return QStringLiteral("NAN");
    if (std::isinf(iValue))
        return iValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (iMask.isEmpty())
        return GeneralText(iValue, iDecimal, iMinus);

    const QStringList sections = SplitSections(iMask);
    const TMaskSection positive = ParseSection(sections.value(0));
    const bool hasNegative = sections.size() > 1 && !sections.at(1).isEmpty();
    const bool hasZero = sections.size() > 2 && !sections.at(2).isEmpty();
    const TMaskSection negative = hasNegative ? ParseSection(sections.at(1)) : positive;
    const TMaskSection zero = hasZero ? ParseSection(sections.at(2)) : positive;

    const bool isNegative = iValue < 0;
    const TMaskSection &chosen = isNegative ? negative : positive;
    std::string integer;
    std::string fraction;
    RoundedDigits(std::fabs(iValue), chosen.DecimalMax, iRounding, integer, fraction);
    if (AllZero(integer, fraction)) {
        // A value that rounds to nothing is shown as zero, without a sign.
        RoundedDigits(0.0, zero.DecimalMax, iRounding, integer, fraction);
        return WriteSection(zero, integer, fraction, iDecimal, iGroup);
    }
    const QString text = WriteSection(chosen, integer, fraction, iDecimal, iGroup);
    return isNegative && !hasNegative ? iMinus + text : text;
}

} // namespace

QString FormatNumber(const QString &iMask, double iValue, TFormatRounding iRounding,
                     const QLocale &iLocale)
{
    return Format(iMask, iValue, iRounding, iLocale.decimalPoint(), iLocale.groupSeparator(),
                  iLocale.negativeSign());
}

QString FormatNumberFixed(const QString &iMask, double iValue, TFormatRounding iRounding)
{
    return Format(iMask, iValue, iRounding, QStringLiteral("."), QStringLiteral(","),
                  QStringLiteral("-"));
}
