#pragma once

#include "UtilCollection.h"

class TIntColorRange;

// The colour ranges of a map chart, which owns the collection; tried in order, the first
// matching range wins.
class TIntColorRangeCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntColorRangeCollection(QObject *owner);

    QObject *Owner() const { return parent(); }
    TIntColorRange *Items(int index) const;
    TIntColorRange *Add();

protected:
    TCollectionItem *CreateItem() override;
};
