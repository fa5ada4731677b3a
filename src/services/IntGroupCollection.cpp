#include "IntGroupCollection.h"

namespace {

bool NamesFilter(const TIntGroupItem *iItem, const QString &iName)
{
    return !iItem->Filter().isEmpty() && iItem->Filter().toUpper() == iName.toUpper();
}

} // namespace

TIntGroupCollection::TIntGroupCollection(QObject *iOwner)
    : TCollection(iOwner)
{
}

TCollectionItem *TIntGroupCollection::CreateItem()
{
    return new TIntGroupItem(this);
}

TIntGroupItem *TIntGroupCollection::Items(int iIndex) const
{
    return static_cast<TIntGroupItem *>(Item(iIndex));
}

TIntGroupItem *TIntGroupCollection::Add()
{
    return static_cast<TIntGroupItem *>(TCollection::Add());
}

void TIntGroupCollection::Assign(const QObject *iSource)
{
    const TIntGroupCollection *source = qobject_cast<const TIntGroupCollection *>(iSource);
    if (!source || source == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
    EndUpdate();
}

bool TIntGroupCollection::FindFilter(const QString &iName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (NamesFilter(Items(i), iName))
            return true;
    }
    return false;
}

bool TIntGroupCollection::DeleteFilter(const QString &iName)
{
    bool deleted = false;
    for (int i = Count() - 1; i >= 0; --i) {
        if (NamesFilter(Items(i), iName)) {
            Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

QString TIntGroupCollection::CommandText(const QObject *iSender) const
{
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += Items(i)->CommandText(iSender);
    return text;
}
