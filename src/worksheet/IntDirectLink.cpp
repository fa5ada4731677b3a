/*
 * Reads a value of another worksheet object through GetDirectValue and keeps it with its display
 * text until the next matching Update.
 */
#include "IntDirectLink.h"

#include "UtilDirect.h"
#include "UtilFormat.h"

TIntDirectLink::TIntDirectLink(QObject *parent)
    : QObject(parent)
{
}

void TIntDirectLink::Update(const QString &name)
{
    if (FKind == dkNone || FName.isEmpty())
        return;
    if (!name.isEmpty() && name.trimmed().compare(FName.trimmed(), Qt::CaseInsensitive) != 0)
        return;
    FValue = GetDirectValue(FOwner, FName, FKind, FField, FFilters, FUseName);
    // The number format applies to numeric values only; anything else shows its plain text.
    FText = FValue.IsNumeric() ? FormatNumber(FFormat, FValue.ToDouble()) : FValue.ToText();
}

QString TIntDirectLink::Caption() const
{
    if (FKind == dkNone)
        return {};
    return FName + u'=' + FField;
}
