#pragma once

#include "IntDirectValue.h"
#include "UtilCollection.h"

#include <QObject>
#include <QString>

// The direct values of one holder (a waterfall subtotal, a tile), which owns the collection as
// its Qt child.
class TIntDirectValueCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntDirectValueCollection(QObject *owner = nullptr);

    // The item at the index; null outside 0..Count-1.
    TIntDirectValue *Items(int index) const;
    TIntDirectValue *Add();

    // Whether an item reads from the object of that name (trimmed, any case): a refresh
    // announced by that object concerns the holder.
    bool HasComponent(const QString &name) const;
    // The sum of the items' values, in order (0 without items).
    double Sum(const QObject *worksheet) const;
    // From another collection of direct values: clears itself and adds a copy of each item;
    // any other source: nothing.
    void Assign(const QObject *source);

protected:
    TCollectionItem *CreateItem() override;
};
