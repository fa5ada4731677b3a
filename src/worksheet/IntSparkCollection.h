#pragma once

#include "IntSparkItem.h"
#include "UtilCollection.h"

#include <QString>

// The value series of a sparkline grid, which owns the collection as its Qt child.
class TIntSparkCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntSparkCollection(QObject *owner = nullptr);

    // The series at the index; null outside 0..Count-1.
    TIntSparkItem *Items(int index) const;
    TIntSparkItem *Add();
    // The first series whose Field (or FieldCaption) equals the text without regard to case; -1
    // when none.
    int FindField(const QString &field) const;
    int FindCaption(const QString &caption) const;

protected:
    TCollectionItem *CreateItem() override;
};
