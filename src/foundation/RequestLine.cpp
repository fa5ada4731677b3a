/*
 * Tells whether text would break a request line and turns typed text into a form that stays on one
 * line. IsLineSeparator is the test behind the check, the flattening, the escaping and the
 * message, so they agree on what ends a line. The checks leave their input as it is, while
 * RequestLineText and EscapeInputText build a new string.
 */
#include "RequestLine.h"

#include "Language.h"
#include "UtilParse.h"

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-16 units before "..." is added, so a shortened name is 43 units long.
constexpr qsizetype LineNameLength = 40;

QString Reference(QChar c)
{
    return u"&#"_s + QString::number(c.unicode()) + u';';
}

} // namespace

bool IsLineSeparator(QChar c)
{
    switch (c.unicode()) {
    case 0x0000:
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool HasLineBreak(const QString &text)
{
    for (const QChar c : text) {
        if (IsLineSeparator(c))
            return true;
    }
    return false;
}

qsizetype FindBrokenLine(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (HasLineBreak(lines.at(i)))
            return i;
    }
    return -1;
}

QString RequestLineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        // A run gives its space at its first character only: "a", CR, LF, tab, "b" becomes "a b".
        // A run at either end also leaves one space, since nothing is trimmed.
        if (c == u'\t' || IsLineSeparator(c)) {
            if (!inBreak)
                line.append(u' ');
            inBreak = true;
            continue;
        }
        inBreak = false;
        line.append(c);
    }
    return line;
}

QString EscapeInputText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The order of the tests matters. The pair comes before the lone CR, or CR LF would give
        // "&#13;&#10;" instead of one "&#10;", and NUL comes before IsLineSeparator, which counts
        // it as a separator too.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            result.append(u"&#10;"_s);
            ++i;
        } else if (c == u'\r' || c == u'\t' || c == u'=' || c == u'[' || c == u']') {
            result.append(Reference(c));
        } else if (c.isNull()) {
            // A NUL in a typed value is nothing the user meant; it would end the line for a
            // server that reads C strings.
            continue;
        } else if (IsLineSeparator(c)) {
            // The server knows the line feed as the line break; the other separators are
            // line breaks too.
            result.append(u"&#10;"_s);
        } else {
            result.append(c);
        }
    }
    return result;
}

QString RequestLineName(const QString &line)
{
    QString name = KeyOf(line);
    // Cutting at the separator keeps the message itself on one line: a name of "AB", LF, "CD" is
    // shown as "AB".
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsLineSeparator(name.at(i))) {
            name.truncate(i);
            break;
        }
    }
    if (name.size() > LineNameLength)
        name = name.left(LineNameLength) + u"..."_s;
    return name;
}

QString BrokenLineMessage(const QString &line)
{
    return LnFormat(u"The request was not sent: its line %s holds a line break."_s,
                    {RequestLineName(line)});
}
