#pragma once

#include <QString>

// The nine item colours of calculation nodes, until the shared item colours reach this branch.
enum TMainColor : int
{
    mcDefault,
    mcBlue,
    mcGreen,
    mcMagenta,
    mcOrange,
    mcPurple,
    mcRed,
    mcTeal,
    mcYellow
};

QString ItemColorText(TMainColor color);
TMainColor ParseItemColor(const QString &text);
quint32 ItemColorValue(TMainColor color);
