#include "IntFilterCollection.h"

#include "IntDataObject.h"
#include "IntFilter.h"
#include "UtilWorksheet.h"

TIntFilterItem::TIntFilterItem(TIntFilterCollection *iCollection)
    : TCollectionItem(iCollection)
{
}

void TIntFilterItem::SetName(const QString &iName)
{
    const QString name = iName.trimmed();
    if (name == FName)
        return;
    FName = name;
    const TCollection *collection = Collection();
    if (!collection)
        return;
    if (IIntDataObject *owner = qobject_cast<IIntDataObject *>(collection->parent()))
        owner->CheckConnect();
}

void TIntFilterItem::CreateName(const QString &iName)
{
    FName = iName;
}

TIntFilterCollection::TIntFilterCollection(QObject *iOwner)
    : TCollection(iOwner)
{
}

TCollectionItem *TIntFilterCollection::CreateItem()
{
    return new TIntFilterItem(this);
}

TIntFilterItem *TIntFilterCollection::Items(int iIndex) const
{
    return static_cast<TIntFilterItem *>(Item(iIndex));
}

TIntFilterItem *TIntFilterCollection::Add()
{
    return static_cast<TIntFilterItem *>(TCollection::Add());
}

int TIntFilterCollection::FindName(const QString &iName) const
{
    const QString name = iName.toUpper();
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Name().toUpper() == name)
            return i;
    }
    return -1;
}

bool TIntFilterCollection::DeleteName(const QString &iName)
{
    const QString name = iName.toUpper();
    bool deleted = false;
    for (int i = Count() - 1; i >= 0; --i) {
        if (Items(i)->Name().toUpper() == name) {
            Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

void TIntFilterCollection::CopyNames(QStringList &iList, const QString &iColor) const
{
    iList.clear();
    for (int i = 0; i < Count(); ++i)
        iList.append(Items(i)->Name() + u'=' + iColor);
}

IIntFilter *TIntFilterCollection::FindFilter(const QString &iName) const
{
    QObject *owner = Owner();
    if (!owner || !owner->isWidgetType())
        return nullptr;
    const QObject *worksheet = WorksheetOf(owner);
    if (!worksheet)
        return nullptr;
    const QString wanted = iName.trimmed().toUpper();
    for (int i = 0; i < Count(); ++i) {
        IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(worksheet, Items(i)->Name()));
        if (filter && filter->Reference().trimmed().toUpper() == wanted)
            return filter;
    }
    return nullptr;
}
