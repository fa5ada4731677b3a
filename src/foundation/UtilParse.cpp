/*
 * Turns stored key and list text back into its parts by plain scanning. List splitting runs in
 * layers: a bracket-aware cut yields raw pieces, and each piece is then trimmed and loses one
 * outer bracket pair. Compound lists run the cut twice, at commas and then at dots, and strip only
 * after the second cut. The functions share no state, and malformed brackets raise no error.
 */
#include "UtilParse.h"

namespace {

constexpr QChar OpenBracket = u'[';
constexpr QChar CloseBracket = u']';

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// A text without anything but blanks, dots and brackets holds no item.
bool hasContent(const QString &text)
{
    // A comma counts as content, so "," split at commas gives two empty items, while "." or "[]"
    // gives none.
    for (const QChar c : text) {
        if (!isBlank(c) && c != u'.' && c != OpenBracket && c != CloseBracket)
            return true;
    }
    return false;
}

// The raw pieces between the separators that stand outside brackets; the rest after the last
// cut is always a piece, even when empty.
TStringArray cutOutsideBrackets(const QString &text, QChar separator)
{
    TStringArray pieces;
    // One flag is enough because brackets do not nest: in "[a[b],c" the first "]" closes, so the
    // comma cuts. An unclosed "[" keeps the rest of the text in one piece.
    bool inBracket = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!inBracket && c == OpenBracket) {
            inBracket = true;
        } else if (inBracket && c == CloseBracket) {
            inBracket = false;
        } else if (!inBracket && c == separator) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace

QString TrimText(const QString &text)
{
    qsizetype first = 0;
    // For an empty text this is -1, so neither loop reads a character and the result is empty.
    qsizetype last = text.size() - 1;
    while (first <= last && isBlank(text.at(first)))
        ++first;
    while (last >= first && isBlank(text.at(last)))
        --last;
    return text.mid(first, last - first + 1);
}

void SplitKeyValue(const QString &text, QString &key, QString &value)
{
    const qsizetype pos = text.indexOf(u'=');
    if (pos < 0) {
        key = text;
        value.clear();
        return;
    }
    key = text.left(pos);
    value = text.mid(pos + 1);
}

QString KeyOf(const QString &text)
{
    const qsizetype pos = text.indexOf(u'=');
    return pos < 0 ? text : text.left(pos);
}

QString ValueOf(const QString &text)
{
    const qsizetype pos = text.indexOf(u'=');
    return pos < 0 ? QString() : text.mid(pos + 1);
}

QString ValueOrText(const QString &text)
{
    const qsizetype pos = text.indexOf(u'=');
    return pos < 0 ? text : text.mid(pos + 1);
}

QString StripBrackets(const QString &text)
{
    const QString trimmed = TrimText(text);
    // The size test keeps front() and back() off an empty text. Only the outermost characters are
    // compared, so "[a].[b]" becomes "a].[b"; compound values must be cut at the dots first.
    if (trimmed.size() >= 2 && trimmed.front() == OpenBracket && trimmed.back() == CloseBracket)
        return TrimText(trimmed.mid(1, trimmed.size() - 2));
    return trimmed;
}

bool SplitBracketed(const QString &text, QChar separator, TStringArray &items)
{
    items.clear();
    if (!hasContent(text))
        return false;
    const TStringArray pieces = cutOutsideBrackets(text, separator);
    items.reserve(pieces.size());
    for (const QString &piece : pieces)
        items.append(StripBrackets(piece));
    return true;
}

bool SplitList(const QString &text, TStringArray &items)
{
    return SplitBracketed(text, u',', items);
}

TStringArray SplitList(const QString &text)
{
    TStringArray items;
    SplitList(text, items);
    return items;
}

void SplitDottedList(const QString &text, TParseArray &rows)
{
    rows.clear();
    if (text.isEmpty())
        return;
    // The pieces keep their brackets here, so that the second cut can tell a separating dot from
    // one inside a value: "[a.b].[c],[d]" gives the rows "a.b", "c" and "d".
    const TStringArray rawItems = cutOutsideBrackets(text, u',');
    for (const QString &item : rawItems) {
        TStringArray parts;
        if (SplitBracketed(item, u'.', parts))
            rows.append(parts);
    }
}

TParseArray SplitDottedList(const QString &text)
{
    TParseArray rows;
    SplitDottedList(text, rows);
    return rows;
}

bool SplitThree(const QString &text, QString &first, QString &second, QString &third)
{
    // Brackets do not protect a TAB here and nothing is trimmed. Empty parts count, so two TABs
    // alone succeed with three empty texts.
    const QStringList parts = text.split(u'\t');
    if (parts.size() != 3) {
        first.clear();
        second.clear();
        third.clear();
        return false;
    }
    first = parts.at(0);
    second = parts.at(1);
    third = parts.at(2);
    return true;
}
