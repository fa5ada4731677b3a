/*
 * Holds the number fields that a key-figure value or map chart requests, and turns each one into a
 * request line. Property setters drop values that are unchanged or do not suit the item's kind,
 * store the rest and mostly ask the holder to re-query. Items reach that holder through their
 * collection's owner, as an interface. The holder's visual script names its groups by item
 * caption, so renaming, copying or deleting an item edits the script as well.
 */
#include "IntValueItem.h"
#include "UtilDataObject.h"

#include "UtilText.h"
#include "UtilValue.h"
#include "UtilVisual.h"

TIntValueItem::TIntValueItem(TIntValueCollection *collection)
    : TCollectionItem(collection)
    , FGroups(new TIntGroupCollection(this))
{
}

IIntValueHost *TIntValueItem::Host() const
{
    // Either cast may yield null: an item without a collection, or an owner that does not expose
    // the interface. Callers then skip the re-query and the script edits.
    const auto *collection = qobject_cast<const TIntValueCollection *>(Collection());
    return collection ? qobject_cast<IIntValueHost *>(collection->Owner()) : nullptr;
}

void TIntValueItem::Init(TFieldKind kind, TFieldCalc calc, const QString &field,
                         const QString &caption)
{
    FUid = NewGuidName();
    FKind = kind;
    FFieldCalc = calc;
    FField = field;
    FFormat = QStringLiteral("#,##0");
    FFieldCaption = caption.isEmpty() ? field : caption;
}

void TIntValueItem::Assign(const QObject *source)
{
    const auto *other = qobject_cast<const TIntValueItem *>(source);
    if (!other || other == this)
        return;
    // Plain members are written past the setters, so their kind checks do not apply and the order
    // does not matter.
    FKind = other->FKind;
    FField = other->FField;
    FFieldCalc = other->FFieldCalc;
    FFormat = other->FFormat;
    FDateCalc = other->FDateCalc;
    FDateOffset = other->FDateOffset;
    FGroups->Assign(other->FGroups);
    FDivision = other->FDivision;
    FDivisionFixed = other->FDivisionFixed;
}

void TIntValueItem::CheckConnect()
{
    if (IIntValueHost *host = Host())
        host->CheckConnect();
}

QString TIntValueItem::RequestLine(const QObject *sender) const
{
    if (!IsDouble())
        return QString();
    // Only fkDouble can take the grouped form. A DateOffset of -1 with no groups already makes
    // HasGroups true, so such an item is sent as grouped, while an fkCalcDouble item with the same
    // offset is not.
    const bool grouped = FKind == fkDouble && HasGroups();
    return ValueFieldLine({FKind, FFieldCalc, FField, FFieldCaption, FDivision, grouped,
                           FDateOffset, FDateCalc, FGroups},
                          sender);
}

void TIntValueItem::SetKind(TFieldKind value)
{
    // A refused kind leaves the old one in place without any signal. Init and Assign bypass this
    // check.
    if (value == FKind || (value != fkDouble && value != fkCalcDouble))
        return;
    FKind = value;
    CheckConnect();
}

void TIntValueItem::SetField(const QString &givenValue)
{
    const QString value = givenValue.trimmed();
    if (value == FField)
        return;
    FField = value;
    CheckConnect();
}

void TIntValueItem::SetFieldCalc(TFieldCalc value)
{
    // An fkCalcDouble item ignores this setter, as it does the date setters, so the kind has to be
    // set first.
    if (value == FFieldCalc || !Aggregated())
        return;
    FFieldCalc = value;
    CheckConnect();
}

void TIntValueItem::SetFieldCaption(const QString &value)
{
    if (value == FFieldCaption)
        return;
    // The script group is renamed while FFieldCaption still holds the old name, which is the key
    // to find it. During loading the script is left alone.
    IIntValueHost *host = Host();
    if (host && !host->ValuesLoading())
        ReplaceVisualGroup(host->ValuesVisualScript(), FFieldCaption, value);
    FFieldCaption = value;
    CheckConnect();
}

void TIntValueItem::SetDateCalc(TDateCalc value)
{
    if (value == FDateCalc || !Aggregated())
        return;
    FDateCalc = value;
    CheckConnect();
}

void TIntValueItem::SetDateOffset(int value)
{
    if (value == FDateOffset || !Aggregated())
        return;
    FDateOffset = value;
    CheckConnect();
}

void TIntValueItem::SetFormat(const QString &value)
{
    if (value == FFormat)
        return;
    FFormat = value;
    CheckConnect();
}

void TIntValueItem::SetDivision(TDivision value)
{
    if (value == FDivision || !IsDouble())
        return;
    FDivision = value;
    if (!Update)
        CheckConnect();
}

void TIntValueItem::SetDivisionFixed(bool value)
{
    if (value == FDivisionFixed || !IsDouble())
        return;
    // RequestLine does not use this flag, so no re-query follows; ChangeDivision reads it.
    FDivisionFixed = value;
}

QStringList TIntValueItem::VisualScript() const
{
    IIntValueHost *host = Host();
    // Returns a copy, so changing the result does not alter the holder's script.
    return host ? host->ValuesVisualScript() : QStringList();
}

bool TIntValueItem::HasGroups() const
{
    // A date calculation or offset counts as grouping even when the group collection is empty.
    return FGroups->Count() > 0 || FDateCalc != dcNone || FDateOffset != 0;
}

TIntValueCollection::TIntValueCollection(QObject *owner)
    : TCollection(owner)
{
}

TIntValueItem *TIntValueCollection::Items(int index) const
{
    return qobject_cast<TIntValueItem *>(Item(index));
}

TIntValueItem *TIntValueCollection::Add()
{
    return qobject_cast<TIntValueItem *>(TCollection::Add());
}

void TIntValueCollection::NormaliseLoaded()
{
    for (int i = 0; i < Count(); ++i) {
        if (TIntValueItem *item = Items(i); item->Uid().isEmpty())
            item->SetUid(NewGuidName());
    }
}

int TIntValueCollection::FindField(const QString &field) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextNoCase(Items(i)->Field(), field))
            return i;
    return -1;
}

int TIntValueCollection::FindCaption(const QString &caption) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextNoCase(Items(i)->FieldCaption(), caption))
            return i;
    return -1;
}

TCollectionItem *TIntValueCollection::CreateItem()
{
    return new TIntValueItem(this);
}

TIntValueItem *TIntValueCollection::AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                             const QString &caption)
{
    TIntValueItem *item = Add();
    item->Init(kind, calc, field, caption);
    return item;
}

TIntValueItem *TIntValueCollection::CopyValue(const TIntValueItem *old, const QString &caption,
                                              bool &reading)
{
    TIntValueItem *item = Add();
    item->SetUid(NewGuidName());
    // With a null old this does nothing, and the new item keeps its defaults apart from Uid and
    // caption.
    item->Assign(old);
    reading = true;
    item->SetFieldCaption(caption);
    reading = false;
    IIntValueHost *host = qobject_cast<IIntValueHost *>(Owner());
    if (old && host)
        CopyVisualGroup(host->ValuesVisualScript(), old->FieldCaption(), caption);
    return item;
}

bool TIntValueCollection::DeleteValue(int index)
{
    TIntValueItem *item = Items(index);
    if (!item)
        return false;
    // Must precede Delete, since the caption that names the group is read from the item.
    if (IIntValueHost *host = qobject_cast<IIntValueHost *>(Owner()))
        RemoveVisualGroup(host->ValuesVisualScript(), item->FieldCaption());
    Delete(index);
    return true;
}

bool TIntValueCollection::ChangeDivision(TDivision division)
{
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        TIntValueItem *item = Items(i);
        // Items already at the requested division do not count as changed, so a second call with
        // the same division returns false.
        if (!item->IsDouble() || item->DivisionFixed() || item->Division() == division)
            continue;
        // Update mutes the re-query inside SetDivision. With three items changed, the caller can
        // query once on a true result instead of three times.
        item->Update = true;
        item->SetDivision(division);
        item->Update = false;
        changed = true;
    }
    return changed;
}

QList<TIntGroupCollection *> TIntValueCollection::GroupCollections() const
{
    QList<TIntGroupCollection *> groups;
    // These are the items' own collections, not copies; a pointer is valid only as long as its
    // item exists.
    for (int i = 0; i < Count(); ++i)
        groups.append(Items(i)->Groups());
    return groups;
}
