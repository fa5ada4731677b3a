/*
 * Keeps the settings of one value series and tells its grid when a change calls for new data. Most
 * setters go through Change, which ignores equal values, stores the new one and then calls the
 * grid's CheckConnect; Init, Assign and UpdateColorSchema write the fields directly and trigger
 * nothing. The grid is looked up through the owning collection on each use, so a series outside a
 * grid still works but notifies nobody.
 */
#include "IntSparkItem.h"
#include "UtilDataObject.h"

#include "IntSpark.h"
#include "IntSparkCollection.h"
#include "UtilVisual.h"

TIntSparkItem::TIntSparkItem(TCollection *collection)
    : TCollectionItem(collection)
    , FGroups(new TIntGroupCollection(this))
{
}

TIntSpark *TIntSparkItem::Grid() const
{
    TCollection *collection = Collection();
    return collection ? qobject_cast<TIntSpark *>(collection->parent()) : nullptr;
}

bool TIntSparkItem::Reading() const
{
    const TIntSpark *grid = Grid();
    return grid && grid->Reading();
}

// The series must already be in its collection, as its Index picks the default colour. Without a
// grid the colours stay NoColor, which the chart replaces with the scheme's colour.
void TIntSparkItem::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
                         const QString &caption)
{
    const TIntSpark *grid = Grid();
    const TAlphaColor color = grid ? grid->DefaultColor(Index()) : NoColor;
    FUid = NewGuidName();
    FKind = kind;
    FFieldCalc = calc;
    FField = field;
    FColor = color;
    FMinColor = color;
    FMaxColor = color;
    FNegativeColor = color;
    FFieldCaption = caption.isEmpty() ? field : caption;
}

void TIntSparkItem::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntSparkItem *>(source);
    if (!other || other == this)
        return;
    FKind = other->FKind;
    FField = other->FField;
    FFieldCalc = other->FFieldCalc;
    FDateCalc = other->FDateCalc;
    FDateOffset = other->FDateOffset;
    // Copies the contents into this series' own collection; the pointer itself stays, since the
    // collection is a child of its series.
    FGroups->Assign(other->FGroups);
    FDivision = other->FDivision;
    FDivisionFixed = other->FDivisionFixed;
    FColor = other->FColor;
    FVisible = other->FVisible;
}

void TIntSparkItem::UpdateColorSchema()
{
    const TIntSpark *grid = Grid();
    if (!grid)
        return;
    const TAlphaColor color = grid->DefaultColor(Index());
    FColor = color;
    FMinColor = color;
    FMaxColor = color;
    FNegativeColor = color;
}

void TIntSparkItem::CheckConnect()
{
    if (TIntSpark *grid = Grid())
        grid->CheckConnect();
}

// A date calculation or offset counts as grouping too: an offset of -1 with an empty collection
// gives true.
bool TIntSparkItem::HasGroups() const
{
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
}

QString TIntSparkItem::RequestLine() const
{
    if (!IsDouble())
        return QString();
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, HasGroups(),
                           FDateOffset, FDateCalc, FGroups},
                          Grid());
}

// Stores before notifying, so that CheckConnect already finds the new value in the series.
template<typename T>
void TIntSparkItem::Change(T &field, const T &value)
{
    if (value == field)
        return;
    field = value;
    CheckConnect();
}

void TIntSparkItem::SetKind(TFieldKind value)
{
    if (value != fkDouble && value != fkCalcDouble)
        return;
    Change(FKind, value);
}

void TIntSparkItem::SetField(const QString &givenValue)
{
    // Trimmed before the comparison, so added outer spaces alone cause no re-query.
    Change(FField, givenValue.trimmed());
}

void TIntSparkItem::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    TIntSpark *grid = Grid();
    if (grid && !grid->Reading()) {
        QStringList script = grid->VisualScript();
        // Has to run while FFieldCaption still holds the old caption, which is the name to be
        // replaced in the script. During reading the script is left alone.
        ReplaceVisualGroup(script, FFieldCaption, value);
        grid->StoreVisualScript(script);
    }
    FFieldCaption = value;
    CheckConnect();
}

// Ignored for a calculated field, so when both change, Kind has to be set to fkDouble first. The
// date setters follow the same rule.
void TIntSparkItem::SetFieldCalc(TFieldCalc value)
{
    if (FKind == fkDouble)
        Change(FFieldCalc, value);
}

void TIntSparkItem::SetDateCalc(TDateCalc value)
{
    if (FKind == fkDouble)
        Change(FDateCalc, value);
}

void TIntSparkItem::SetDateOffset(int value)
{
    if (FKind == fkDouble)
        Change(FDateOffset, value);
}

void TIntSparkItem::SetDivision(TDivision value)
{
    if (!IsDouble() || value == FDivision)
        return;
    FDivision = value;
    if (!Update)
        CheckConnect();
}

// Stored without a re-query, unlike the division itself.
void TIntSparkItem::SetDivisionFixed(bool value)
{
    if (IsDouble())
        FDivisionFixed = value;
}

void TIntSparkItem::SetColor(TAlphaColor value)
{
    Change(FColor, value);
}

void TIntSparkItem::SetMinColor(TAlphaColor value)
{
    Change(FMinColor, value);
}

void TIntSparkItem::SetMaxColor(TAlphaColor value)
{
    Change(FMaxColor, value);
}

void TIntSparkItem::SetNegativeColor(TAlphaColor value)
{
    Change(FNegativeColor, value);
}

void TIntSparkItem::SetVisible(bool value)
{
    Change(FVisible, value);
}

QStringList TIntSparkItem::VisualScript() const
{
    const TIntSpark *grid = Grid();
    return grid ? grid->VisualScript() : QStringList();
}
