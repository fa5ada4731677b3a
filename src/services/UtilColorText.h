#pragma once

#include "UtilTypes.h"

#include <QString>

// The colour text that designers see and type: the colour's name where it has one ("Red",
// "Null"), else "#" and eight hexadecimal digits (alpha first).
QString AlphaColorToString(TAlphaColor color);
// The colour of a name (any case) or of "#" with six or eight hexadecimal digits; opaque black
// for any other text.
TAlphaColor StringToAlphaColor(const QString &text);
// The same, without the fallback: false when the text names no colour.
bool TryStringToAlphaColor(const QString &text, TAlphaColor &color);
