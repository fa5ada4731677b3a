#pragma once

#include "RequestLine.h" // the guards of the request lines these values go back into
#include "UtilTypes.h"

#include <QString>

// Reading back the key=[value] convention of requests and stored properties: keyword lines
// KEY=value, values in square brackets, the parts of a compound value joined by "].[" and list
// items joined by ",". A separator inside "[" "]" belongs to the value; brackets do not nest and
// there are no escapes (writers escape what needs it, and it stays escaped here).

// One row per list item, one string per dotted part.
using TParseArray = QList<TStringArray>;

// The text without the characters up to and including the space (control characters too) at
// both ends.
QString TrimText(const QString &text);

// Splits at the first "="; without "=" the key is the whole text and the value empty.
void SplitKeyValue(const QString &text, QString &key, QString &value);
// The part before the first "=", the whole text when it has none.
QString KeyOf(const QString &text);
// The part after the first "=", empty when it has none.
QString ValueOf(const QString &text);
// The part after the first "=" when there is one, otherwise the whole text.
QString ValueOrText(const QString &text);

// The text trimmed; when it then begins with "[" and ends with "]", that one pair is removed and
// the rest trimmed again.
QString StripBrackets(const QString &text);

// Splits at `separator` outside brackets into trimmed, bracket-stripped pieces (empty pieces
// count). A text made only of blanks, "." , "[" and "]" gives false and no items.
bool SplitBracketed(const QString &text, QChar separator, TStringArray &items);

// A ","-separated list; false (and no items) for a blank text.
bool SplitList(const QString &text, TStringArray &items);
TStringArray SplitList(const QString &text);

// A ","-separated list of "."-separated compound values, one row per item; items without
// content are skipped.
void SplitDottedList(const QString &text, TParseArray &rows);
TParseArray SplitDottedList(const QString &text);

// Splits at every TAB; true only with exactly three parts, otherwise three empty texts.
bool SplitThree(const QString &text, QString &first, QString &second, QString &third);
