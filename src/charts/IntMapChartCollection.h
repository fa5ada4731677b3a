#pragma once

#include "UtilCollection.h"

#include <QString>
#include <QStringList>

class TIntMapChartArea;

// The area entries of a map chart, which owns the collection; its edits repaint the map.
class TIntMapChartCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TIntMapChartCollection(QObject *owner);

    QObject *Owner() const { return parent(); }
    TIntMapChartArea *Items(int index) const;
    TIntMapChartArea *Add();
    // The first entry whose item equals the text without regard to case (upper-cased with the
    // user's locale, neither trimmed); -1 when none.
    int FindItem(const QString &item) const;
    // Moves the entry of the item to the point, or appends one; the entry keeps its letter
    // case. Then the map repaints.
    void AddEditItem(const QString &item, int x, int y);
    // Deletes the entry of the item and repaints; nothing (no repaint) when there is none.
    void DeleteItem(const QString &item);
    // Deletes every entry whose item the list lacks (the list's own lookup); no repaint.
    void CheckItems(const QStringList &list);
    // The owning map chart repaints from its current reply.
    void CheckUpdate();

protected:
    TCollectionItem *CreateItem() override;
};
