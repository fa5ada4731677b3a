#pragma once

#include "IntGroupItem.h"
#include "UtilCollection.h"

#include <QObject>
#include <QString>

// The item groups of one value (a column, a series, a value item, a map area), which owns the
// collection as its Qt child.
class TIntGroupCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntGroupCollection(QObject *owner);

    QObject *Owner() const { return parent(); }
    // The group at the index; null outside 0..Count-1.
    TIntGroupItem *Items(int index) const;
    TIntGroupItem *Add();

    // From another group collection: clears itself and adds a copy of each group in order; any
    // other source: nothing.
    void Assign(const QObject *givenSource);
    // Whether a group names the filter (compared in upper case, not trimmed).
    bool FindFilter(const QString &name) const;
    // Deletes every group that names the filter; true when one was deleted.
    bool DeleteFilter(const QString &name);
    // The groups' parts of a request line, one after another.
    QString CommandText(const QObject *sender) const;

protected:
    TCollectionItem *CreateItem() override;
};
