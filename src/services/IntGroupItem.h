#pragma once

#include "UtilCollection.h"

#include <QObject>
#include <QString>

class TIntGroupCollection;

// An item group: restricts a value (a column, a series, a value item) to one item of a
// dimension, to one node of a dimension's tree, or to whatever a worksheet filter selects.
class TIntGroupItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Dimension READ Dimension WRITE SetDimension)
    Q_PROPERTY(QString Tree READ Tree WRITE SetTree)
    Q_PROPERTY(QString Item READ Item WRITE SetItem)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

public:
    explicit TIntGroupItem(TIntGroupCollection *collection = nullptr);

    QString Dimension() const { return FDimension; }
    void SetDimension(const QString &value) { FDimension = value; }
    QString Tree() const { return FTree; }
    void SetTree(const QString &value) { FTree = value; }
    QString Item() const { return FItem; }
    void SetItem(const QString &value) { FItem = value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString &value) { FFilter = value; }

    // The group's part of a request line, with a leading ",": ",[Dimension].[Tree].[Item]" for a
    // tree node, ",[Dimension].[Item]" for an item, or "," and the query line of the filter of
    // sender's worksheet named by Filter. Empty when there is nothing to send.
    QString CommandText(const QObject *sender) const;
    // Copies the four names from another group; any other source: nothing.
    void Assign(const QObject *givenSource);

private:
    QString FDimension;
    QString FTree;
    QString FItem;
    QString FFilter;
};
