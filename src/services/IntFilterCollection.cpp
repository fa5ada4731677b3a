#include "IntFilterCollection.h"

#include "IntDataObject.h"
#include "IntFilter.h"
#include "UtilFilter.h"
#include "UtilWorksheet.h"

TIntFilterItem::TIntFilterItem(TIntFilterCollection *iCollection)
    : QObject(iCollection)
{
}

TIntFilterCollection *TIntFilterItem::Collection() const
{
    return qobject_cast<TIntFilterCollection *>(parent());
}

void TIntFilterItem::SetName(const QString &iName)
{
    const QString name = iName.trimmed();
    if (name == FName)
        return;
    FName = name;
    const TIntFilterCollection *collection = Collection();
    if (!collection)
        return;
    if (IIntDataObject *owner = qobject_cast<IIntDataObject *>(collection->Owner()))
        owner->CheckConnect();
}

void TIntFilterItem::CreateName(const QString &iName)
{
    FName = iName;
}

TIntFilterCollection::TIntFilterCollection(QObject *iOwner)
    : QObject(iOwner)
    , FOwner(iOwner)
{
}

TIntFilterCollection::~TIntFilterCollection()
{
    Clear();
}

TIntFilterItem *TIntFilterCollection::Items(int iIndex) const
{
    if (iIndex < 0 || iIndex >= FItems.size())
        return nullptr;
    return FItems.at(iIndex);
}

TIntFilterItem *TIntFilterCollection::Add()
{
    auto *item = new TIntFilterItem(this);
    FItems.append(item);
    return item;
}

void TIntFilterCollection::Delete(int iIndex)
{
    if (iIndex < 0 || iIndex >= FItems.size())
        return;
    delete FItems.takeAt(iIndex);
}

void TIntFilterCollection::Clear()
{
    while (!FItems.isEmpty())
        delete FItems.takeLast();
}

int TIntFilterCollection::FindName(const QString &iName) const
{
    const QString name = iName.toUpper();
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems.at(i)->Name().toUpper() == name)
            return i;
    }
    return -1;
}

bool TIntFilterCollection::DeleteName(const QString &iName)
{
    const QString name = iName.toUpper();
    bool deleted = false;
    for (int i = FItems.size() - 1; i >= 0; --i) {
        if (FItems.at(i)->Name().toUpper() == name) {
            Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

void TIntFilterCollection::CopyNames(QStringList &iList, const QString &iColor) const
{
    iList.clear();
    for (const TIntFilterItem *item : FItems)
        iList.append(item->Name() + u'=' + iColor);
}

IIntFilter *TIntFilterCollection::FindFilter(const QString &iName) const
{
    QObject *worksheet = WorksheetOf(FOwner);
    if (!worksheet || !FOwner || !FOwner->isWidgetType())
        return nullptr;
    const QString wanted = iName.trimmed().toUpper();
    for (const TIntFilterItem *item : FItems) {
        QObject *component = FindWorksheetComponent(worksheet, item->Name());
        IIntFilter *filter = qobject_cast<IIntFilter *>(component);
        if (!filter)
            continue;
        QString reference;
        if (GetFilterReference(component, reference) && reference.trimmed().toUpper() == wanted)
            return filter;
    }
    return nullptr;
}
