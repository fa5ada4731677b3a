#pragma once

#include "UtilCollection.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IIntFilter;
class TIntFilterCollection;

// One entry of a data object's filter list: the component name of a filter object in the same
// worksheet.
class TIntFilterItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)

public:
    explicit TIntFilterItem(TIntFilterCollection *collection = nullptr);

    QString Name() const { return FName; }
    // Trims the name; when it differs from the stored one it is stored and the data object that
    // owns the collection is asked to reconnect (it re-queries only when it is active).
    void SetName(const QString &givenName);
    // Stores the name as it is, without trimming and without reconnecting.
    void CreateName(const QString &name);

private:
    QString FName;
};

// The ordered names of the filters a data object obeys; the order is the order in which the
// filters' lines enter a request. Duplicate names are allowed. The data object is the owner
// (the Qt parent) and frees the collection with itself.
class TIntFilterCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntFilterCollection(QObject *owner);

    QObject *Owner() const { return parent(); }

    // The entry at the index; null outside 0..Count-1.
    TIntFilterItem *Items(int index) const;
    // Appends a new entry with an empty name and returns it.
    TIntFilterItem *Add();

    // Index of the first entry whose Name equals givenName without regard to case (no trimming);
    // -1 when none.
    int FindName(const QString &givenName) const;
    // Deletes every entry whose Name equals givenName without regard to case; true when at least
    // one was deleted.
    bool DeleteName(const QString &givenName);
    // Clears list, then adds one line Name "=" color per entry, in order.
    void CopyNames(QStringList &list, const QString &color) const;
    // The first named filter of the owner's worksheet whose reference equals name (trimmed,
    // any case); null when none qualifies or the owner is not a control placed on a worksheet.
    IIntFilter *FindFilter(const QString &name) const;

protected:
    TCollectionItem *CreateItem() override;
};
