/*
 * Converts booleans, numbers, GUIDs, dates and times to and from text, and splits and searches
 * lists of strings. The strict readers check the shape of a text first and its value second, and
 * they write their result parameter only on success, so a caller's variable keeps its old content
 * after a failure. The list functions build on the same readers, taking each line apart into a
 * name and a value. The only state kept between calls is the replaceable source of GUIDs.
 */
#include "UtilValue.h"

#include "UtilParse.h"
#include "UtilVariant.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rejecting group separators makes a text such as "1,234" fail, where the plain C locale would
// read it as 1234.
QLocale fixedLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Takes only the ASCII digits, not those of other scripts. An empty text passes, so callers check
// the length themselves.
bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The index of the first line whose name equals `name` without regard to case, or -1.
qsizetype indexOfName(const QStringList &list, const QString &name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (KeyOf(list.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool TextToBool(const QString &text)
{
    const QString word = TrimText(text).toUpper();
    return word == u"TRUE" || word == u"T" || word == u"YES" || word == u"Y" || word == u"ON" ||
           word == u"1";
}

bool TextAtPos(const QString &subText, const QString &text, qsizetype position)
{
    // With "bc" in "abc" at position 2, 3 < 2 + 2 - 1 is false, so the two characters from index 1
    // are compared. An empty subText matches at every position from 1 to one past the end.
    if (position < 1 || text.size() < subText.size() + position - 1)
        return false;
    return QStringView(text)
               .mid(position - 1, subText.size())
               .compare(subText, Qt::CaseInsensitive) == 0;
}

bool IsIntegerText(const QString &text)
{
    bool ok = false;
    QStringView digits(text);
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    // The conversion below would accept surrounding blanks, so the characters are checked first.
    if (digits.isEmpty() || !allDigits(digits))
        return false;
    // Read as 64 bits so that the range can be tested: "2147483648" converts and is then refused,
    // while a number too long even for 64 bits clears ok.
    const qlonglong value = text.toLongLong(&ok);
    return ok && value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}

bool CharInSet(QChar c, const TCharSet &set)
{
    // The size test comes first because test() throws for a position outside the set.
    return c.unicode() < set.size() && set.test(c.unicode());
}

bool ContainsAnyText(const QString &text, const QStringList &list)
{
    if (text.isEmpty())
        return false;
    for (const QString &line : list) {
        if (line.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void AssignStrings(QStringList &destination, const QStringList &source)
{
    destination = source;
}

void SplitText(const QString &text, QStringList &list, const QString &separator, bool trim,
               bool skipEmpty)
{
    // The list is emptied before the text is read, so neither text nor separator may refer to one
    // of its lines.
    list.clear();
    if (text.isEmpty() || separator.isEmpty())
        return;
    const auto addPiece = [&](const QString &raw) {
        // Trimming comes before the test for emptiness, so with both options a piece of blanks
        // alone is skipped too.
        const QString piece = trim ? TrimText(raw) : raw;
        if (!piece.isEmpty() || !skipEmpty)
            list.append(piece);
    };
    qsizetype start = 0;
    qsizetype pos = text.indexOf(separator, 0, Qt::CaseInsensitive);
    while (pos >= 0) {
        addPiece(text.mid(start, pos - start));
        start = pos + separator.size();
        pos = text.indexOf(separator, start, Qt::CaseInsensitive);
    }
    // "a;;b;" cut at ";" gives "a", "" and "b": after the last separator start equals the size,
    // and no piece follows.
    if (start < text.size())
        addPiece(text.mid(start));
}

void SplitTabs(const QString &text, QStringList &list)
{
    SplitText(text, list, QStringLiteral("\t"), false, false);
}

QString FloatToText(double value)
{
    // One way of writing numbers program-wide: the one of the shared value type.
    return DoubleToVariantText(value);
}

bool TryTextToFloat(const QString &text, double &value)
{
    bool ok = false;
    const double parsed = fixedLocale().toDouble(TrimText(text), &ok);
    // The conversion also accepts words for infinity and not-a-number, so what FloatToText writes
    // for such values does not read back.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double TextToFloat(const QString &text, double fallback)
{
    double value = fallback;
    return TryTextToFloat(text, value) ? value : fallback;
}

double VariantToDouble(const TVariant &value)
{
    return value.ToDouble();
}

QString IntToText(qint64 value)
{
    return QString::number(value);
}

QString EncodeBase64Text(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString DecodeBase64Text(const QString &text)
{
    QByteArray data;
    for (const QChar c : text) {
        // Refused before the cast to char below, which would cut U+0141 down to 0x41, a valid "A".
        if (c.unicode() > 0x7f)
            return {};
        if (!c.isSpace()) // the MIME form may be broken into lines
            data.append(char(c.unicode()));
    }
    if (data.isEmpty())
        return {};
    // Decoding stops at the first bad character instead of skipping it, so a damaged text gives
    // nothing rather than wrong bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QString::fromUtf8(*decoded);
}

int SaneInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Clamping before rounding keeps the result within int. Halves round away from zero: 2.5 gives
    // 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(std::clamp(value, -SaneLimit, SaneLimit)));
}

namespace {

std::function<QUuid()> &GuidSource()
{
    static std::function<QUuid()> source;
    return source;
}

} // namespace

void SetGuidSource(const std::function<QUuid()> &source)
{
    GuidSource() = source;
}

QString NewGuidString()
{
    // The source is asked anew for each GUID; an empty function means a random one.
    const QUuid id = GuidSource() ? GuidSource()() : QUuid::createUuid();
    return id.toString(QUuid::WithBraces).toUpper();
}

QString NewGuidName()
{
    // Takes a random GUID directly, so a source set with SetGuidSource has no effect here.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString DateToText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeToText(const QTime &time)
{
    // Milliseconds follow a colon, not a point: "09:05:07:030". An invalid time gives an empty
    // text.
    return time.toString(QStringLiteral("HH:mm:ss:zzz"));
}

QString DateTimeToText(const QDateTime &dateTime)
{
    return DateToText(dateTime.date()) + u' ' + TimeToText(dateTime.time());
}

bool IsDateText(const QString &text)
{
    // The length is tested first, which keeps the fixed positions below within the text.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    const QStringView view(text);
    return allDigits(view.mid(0, 4)) && allDigits(view.mid(5, 2)) && allDigits(view.mid(8, 2));
}

bool TextToDate(const QString &text, QDate &date)
{
    if (!IsDateText(text))
        return false;
    const QStringView view(text);
    const QDate parsed(view.mid(0, 4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt());
    // "2023-02-29" has the right shape but is refused here.
    if (!parsed.isValid())
        return false;
    date = parsed;
    return true;
}

bool TextToTime(const QString &text, QTime &time)
{
    // Unlike TextToDate, this accepts surrounding blanks. Only lengths 8 and 12 go on, so the
    // fixed positions below exist.
    const QString trimmed = TrimText(text);
    const bool withMilliseconds = trimmed.size() == 12;
    if (!withMilliseconds && trimmed.size() != 8)
        return false;
    const QStringView view(trimmed);
    if (view.at(2) != u':' || view.at(5) != u':' || (withMilliseconds && view.at(8) != u':'))
        return false;
    if (!allDigits(view.mid(0, 2)) || !allDigits(view.mid(3, 2)) || !allDigits(view.mid(6, 2)) ||
        (withMilliseconds && !allDigits(view.mid(9, 3))))
        return false;
    const QTime parsed(view.mid(0, 2).toInt(), view.mid(3, 2).toInt(), view.mid(6, 2).toInt(),
                       withMilliseconds ? view.mid(9, 3).toInt() : 0);
    if (!parsed.isValid())
        return false;
    time = parsed;
    return true;
}

bool DateRangeText(const QStringList &list, const TDateDisplay &display, QString &text)
{
    text.clear();
    if (list.size() <= 2)
        return false;
    QDate previous;
    for (const QString &line : list) {
        QDate date;
        if (!TextToDate(KeyOf(line), date))
            return false;
        // The first line has no predecessor to check. Calendar days are added, so 2024-02-28,
        // 2024-02-29 and 2024-03-01 are a range; a repeated or descending date ends the attempt.
        if (previous.isValid() && previous.addDays(1) != date)
            return false;
        previous = date;
    }
    const auto show = [&display](const QString &line) {
        QString name;
        QString caption;
        SplitKeyValue(line, name, caption);
        // Without a display function the name itself, the date, is shown.
        return display ? display(name, caption) : name;
    };
    text = show(list.first()) + QStringLiteral(" .. ") + show(list.last());
    return true;
}

QString DateCalcToText(TDateCalc value)
{
    switch (value) {
    case dcNone:
        return QStringLiteral("None");
    case dcYear:
        return QStringLiteral("Year");
    case dcYearToDate:
        return QStringLiteral("YearToDate");
    case dcRolling:
        return QStringLiteral("Rolling");
    case dcOffsetYear:
        return QStringLiteral("OffsetYear");
    case dcOffsetYearToDate:
        return QStringLiteral("OffsetYearToDate");
    }
    // Reached only by a number cast to the type that matches no enumerator.
    return QStringLiteral("None");
}

QString ReadStringValue(const QStringList &list, const QString &name, const QString &fallback)
{
    const qsizetype index = indexOfName(list, name);
    return index < 0 ? fallback : ValueOf(list.at(index));
}

bool ReadBoolValue(const QStringList &list, const QString &name, bool fallback)
{
    const qsizetype index = indexOfName(list, name);
    // The fallback stands in only for a missing line: one that is present with an unknown word
    // gives false, even when the fallback is true.
    return index < 0 ? fallback : TextToBool(ValueOf(list.at(index)));
}
