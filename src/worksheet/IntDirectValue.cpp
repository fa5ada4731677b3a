/*
 * Turns a reference to another data object into a signed number that a collection can add up, and
 * copies such references between items.
 */
#include "IntDirectValue.h"

#include "IntDirectValueCollection.h"
#include "UtilDirect.h"

TIntDirectValue::TIntDirectValue(TIntDirectValueCollection *collection)
    : TCollectionItem(collection)
{
}

double TIntDirectValue::DoubleValue(const QObject *worksheet) const
{
    const TVariant value = GetDirectValue(worksheet, FName, FKind, FField, FFilters, FUseName);
    if (!value.IsNumeric())
        return 0;
    const double number = value.ToDouble();
    // With Invert a value of 5 is returned as -5, so a sum subtracts it.
    return FInvert ? -number : number;
}

void TIntDirectValue::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntDirectValue *>(source);
    if (!other)
        return;
    FName = other->FName;
    FKind = other->FKind;
    FField = other->FField;
    FFilters = other->FFilters;
    FUseName = other->FUseName;
    FInvert = other->FInvert;
}
