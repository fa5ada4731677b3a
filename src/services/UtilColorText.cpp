/*
 * Converts between colour values and the text designers type, adding or removing the "cla" prefix
 * of the names TextForm knows and handling "#" digits itself.
 */
#include "UtilColorText.h"

#include "TextForm.h"

TAlphaColor StringToAlphaColor(const QString &text)
{
    TAlphaColor color = 0xFF000000;
    return TryStringToAlphaColor(text, color) ? color : 0xFF000000;
}

QString AlphaColorToString(TAlphaColor color)
{
    const QString form = ColorToTextForm(color);
    if (form.startsWith(QLatin1String("cla")))
        return form.mid(3);
    return u'#' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool TryStringToAlphaColor(const QString &text, TAlphaColor &color)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'#')) {
        const QString digits = trimmed.mid(1);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || (digits.size() != 6 && digits.size() != 8))
            return false;
        // Six digits carry no alpha, so FF is set on top: "#336699" gives 0xFF336699. Eight digits
        // are taken as they are.
        color = digits.size() == 6 ? (0xFF000000u | value) : value;
        return true;
    }
    // The prefix is added below, so a name is accepted only without it.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("cla"), Qt::CaseInsensitive))
        return false;
    const std::optional<quint32> named = TextFormToColor(QLatin1String("cla") + trimmed);
    if (!named)
        return false;
    color = *named;
    return true;
}
