/*
 * Manages the groups of one value and joins their restrictions into request text. Each group
 * builds its own part; the collection adds only order, copying and lookup by filter name.
 */
#include "IntGroupCollection.h"

namespace {

bool NamesFilter(const TIntGroupItem *item, const QString &name)
{
    // Groups without a filter have an empty name here; without the first test, an empty search
    // name would match them and DeleteFilter would remove them.
    return !item->Filter().isEmpty() && item->Filter().toUpper() == name.toUpper();
}

} // namespace

TIntGroupCollection::TIntGroupCollection(QObject *owner)
    : TCollection(owner)
{
}

TCollectionItem *TIntGroupCollection::CreateItem()
{
    return new TIntGroupItem(this);
}

TIntGroupItem *TIntGroupCollection::Items(int index) const
{
    return static_cast<TIntGroupItem *>(Item(index));
}

TIntGroupItem *TIntGroupCollection::Add()
{
    return static_cast<TIntGroupItem *>(TCollection::Add());
}

void TIntGroupCollection::Assign(const QObject *givenSource)
{
    const TIntGroupCollection *source = qobject_cast<const TIntGroupCollection *>(givenSource);
    // Assigning to itself must stop here, as Clear would empty the source before it is copied.
    if (!source || source == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
    EndUpdate();
}

bool TIntGroupCollection::FindFilter(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (NamesFilter(Items(i), name))
            return true;
    }
    return false;
}

bool TIntGroupCollection::DeleteFilter(const QString &name)
{
    bool deleted = false;
    for (int i = Count() - 1; i >= 0; --i) {
        if (NamesFilter(Items(i), name)) {
            Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

QString TIntGroupCollection::CommandText(const QObject *sender) const
{
    QString text;
    // Each non-empty part brings its own leading comma, so a group with nothing to send leaves no
    // gap.
    for (int i = 0; i < Count(); ++i)
        text += Items(i)->CommandText(sender);
    return text;
}
