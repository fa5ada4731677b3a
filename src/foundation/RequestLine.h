#pragma once

#include <QString>
#include <QStringList>

// The one guard of request lines. The channel joins a request's lines with CR LF, and the server
// takes any line separator as the end of a line: a value that held one would end its line early
// and start a keyword line of its own. Every text that becomes part of a request line is made
// safe by one of the helpers below, and the command refuses, unsent, any line that still holds
// a separator (see TCommand::Run).

// CR, LF, VT, FF, NEL (U+0085), LINE SEPARATOR (U+2028) and PARAGRAPH SEPARATOR (U+2029), and
// NUL, which ends the line for a server that reads it as a C string. A tab is no line separator.
bool IsLineSeparator(QChar c);

// Whether the text holds a line separator. Values that must reach the server exactly as typed,
// such as names and passwords, are refused rather than changed.
bool HasLineBreak(const QString &text);

// The index of the first line that holds a line separator, -1 when none does.
qsizetype FindBrokenLine(const QStringList &lines);

// The text as one line of a request, as the search boxes take it: every run of line separators
// and tabs becomes one space.
QString RequestLineText(const QString &text);

// A typed cell value as the server reads it back: a tab becomes "&#9;", every line break "&#10;"
// (a CR LF pair and each of the other separators alike) except a lone CR, which becomes "&#13;",
// and a NUL, which is left out;
// "=", "[" and "]" become "&#61;", "&#91;" and "&#93;". "&" itself is not escaped.
QString EscapeInputText(const QString &text);

// How a line is named in a message: its keyword (the part before "="), cut at its first line
// separator and shortened to a readable length.
QString RequestLineName(const QString &line);

// "The request was not sent: its line %s holds a line break.", translated, for the line.
QString BrokenLineMessage(const QString &line);
