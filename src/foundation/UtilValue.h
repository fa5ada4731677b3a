#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUuid>

#include <bitset>
#include <functional>

// How the program writes and reads its values in requests and stored worksheets. Numbers, dates
// and times use the fixed format of AppFormatSettings whatever the user's locale.

namespace ValueEnums {
Q_NAMESPACE

// The date calculation of a value column or series.
enum TDateCalc : int
{
    dcNone,
    dcYear,
    dcYearToDate,
    dcRolling,
    dcOffsetYear,
    dcOffsetYearToDate
};
Q_ENUM_NS(TDateCalc)

} // namespace ValueEnums

using ValueEnums::TDateCalc;
using enum ValueEnums::TDateCalc;

// A set of the characters 0 to 255.
using TCharSet = std::bitset<256>;

// Booleans.
QString BoolToText(bool value); // "True" or "False"
// True for "TRUE", "T", "YES", "Y", "ON" and "1" (trimmed, any case); every other text is false.
bool TextToBool(const QString &text);

// Whether `text` holds `subText` at the 1-based `position`, compared case-insensitively.
bool TextAtPos(const QString &subText, const QString &text, qsizetype position);
// Whether the whole text is a decimal 32-bit integer (an optional sign and digits).
bool IsIntegerText(const QString &text);
// False for every character above 255, otherwise the character's bit.
bool CharInSet(QChar c, const TCharSet &set);
// Whether the text occurs, case-insensitively, inside any line of the list; never for "".
bool ContainsAnyText(const QString &text, const QStringList &list);
// Replaces the destination's lines by the source's.
void AssignStrings(QStringList &destination, const QStringList &source);

// Cuts the text at every occurrence of the separator (matched case-insensitively) into `list`.
// A text ending in the separator gives no empty last piece; one starting with it gives an empty
// first piece unless skipEmpty. Nothing for an empty text or separator.
void SplitText(const QString &text, QStringList &list, const QString &separator, bool trim,
               bool skipEmpty);
// SplitText at TAB, untrimmed, empty pieces kept.
void SplitTabs(const QString &text, QStringList &list);

class TVariant;

// Numbers in the fixed format: "." as decimal point, no grouping, up to 15 significant digits
// and an exponent ("1E20", "1.5E-7") only for very large or small magnitudes.
QString FloatToText(double value);
// Reads a number in the fixed format (surrounding blanks allowed); false when it is not one.
bool TryTextToFloat(const QString &text, double &value);
// TryTextToFloat, or `fallback` when the text is not a number.
double TextToFloat(const QString &text, double fallback = 0.0);
QString IntToText(qint64 value);
// The value as a number; 0 for an empty or null value and for one that is no number.
double VariantToDouble(const TVariant &value);

// Stored numbers come from outside (worksheet texts, settings, replies). One that becomes a
// pixel size, a count or an index is taken through SaneInt: rounded to the nearest whole number
// and kept within -SaneLimit .. SaneLimit; not finite gives 0.
inline constexpr double SaneLimit = 1.0e7;
int SaneInt(double value);

// Base64 (MIME alphabet, one line) of the text's UTF-8 bytes; "" for "".
QString EncodeBase64Text(const QString &text);
// The reverse; "" for "" and for a text that is not Base64.
QString DecodeBase64Text(const QString &text);

// A new random GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
QString NewGuidString();
// Makes NewGuidString repeatable for tests: the source hands out the GUIDs from now on; an empty
// source gives random ones again.
void SetGuidSource(const std::function<QUuid()> &source);
// NewGuidString without braces and hyphens: 32 hexadecimal digits.
QString NewGuidName();

// Dates "YYYY-MM-DD" and times "HH:NN:SS:ZZZ".
QString DateToText(const QDate &date);
QString TimeToText(const QTime &time);
QString DateTimeToText(const QDateTime &dateTime); // date, a blank, time
// Exactly ten characters: four digits, "-", two digits, "-", two digits.
bool IsDateText(const QString &text);
// IsDateText and a valid calendar date.
bool TextToDate(const QString &text, QDate &date);
// "HH:NN:SS:ZZZ" (or "HH:NN:SS") forming a valid time.
bool TextToTime(const QString &text, QTime &time);

// Shows one line of a date list: name and caption split at the first "=".
using TDateDisplay = std::function<QString(const QString &name, const QString &caption)>;
// For more than two lines whose keys are consecutive days: the display of the first line,
// " .. " and the display of the last; otherwise false and an empty text.
bool DateRangeText(const QStringList &list, const TDateDisplay &display, QString &text);

// The keyword of a date calculation; "None" for a value outside the enumeration.
QString DateCalcToText(TDateCalc value);

// Name=value lists: the value of the first line whose name (before "=") equals `name` without
// regard to case, or the fallback when there is none.
QString ReadStringValue(const QStringList &list, const QString &name, const QString &fallback);
bool ReadBoolValue(const QStringList &list, const QString &name, bool fallback);
