// Feeds arbitrary bytes, read as UTF-8, to the key=[value] list parser and the value readers.
#include "UtilParse.h"
#include "UtilValue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 becomes U+FFFD here, so any bytes give a text, and the sizes compared below
    // count UTF-16 units, not input bytes.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TStringArray items;
    const bool listed = SplitList(text, items);
    // A refused text must leave the list empty, with no pieces kept from before the refusal.
    if (!listed && !items.isEmpty())
        __builtin_trap();
    for (const QString &item : items) {
        // A bracket pair is removed once at most, so a piece never grows.
        if (item.size() > text.size())
            __builtin_trap();
    }

    const TParseArray rows = SplitDottedList(text);
    for (const TStringArray &row : rows) {
        if (row.isEmpty())
            __builtin_trap();
    }

    QString key;
    QString value;
    SplitKeyValue(text, key, value);
    // The single readers must agree with the joint split on any text.
    if (KeyOf(text) != key || ValueOf(text) != value)
        __builtin_trap();
    // From here on results are dropped, so a call fails only by crashing or hanging.
    ValueOrText(text);
    StripBrackets(text);

    QString first, second, third;
    SplitThree(text, first, second, third);

    QStringList pieces;
    SplitText(text, pieces, QStringLiteral("AND"), true, true);
    SplitTabs(text, pieces);

    TextToBool(text);
    IsIntegerText(text);
    double number = 0;
    TryTextToFloat(text, number);
    QDate date;
    TextToDate(text, date);
    QTime time;
    TextToTime(text, time);
    DecodeBase64Text(text);
    const QStringList lines = text.split(u'\n');
    QString range;
    DateRangeText(lines, {}, range);
    // The key was cut from this same text, so the lookup can meet a line that holds it.
    ReadStringValue(lines, key, QString());
    ReadBoolValue(lines, key, false);
    return 0;
}
