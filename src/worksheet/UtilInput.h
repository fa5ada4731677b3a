#pragma once

#include <QString>

// A value a user typed, made safe to stand in a bracketed request value: tabs and line breaks
// become character references ("&#9;", "&#10;", "&#13;", a CR LF pair one "&#10;"), and so do
// "=", "[" and "]" ("&#61;", "&#91;", "&#93;"). "&" itself stays as it is.
QString EscapeInputText(const QString &text);
