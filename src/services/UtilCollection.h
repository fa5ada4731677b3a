#pragma once

#include <QList>
#include <QObject>
#include <QString>

class TCollection;

// One item of an owned collection (a table's columns, a chart's labels …). Items carry no name;
// their published properties are their stored state, written inside the owner's collection.
class TCollectionItem : public QObject
{
    Q_OBJECT

public:
    explicit TCollectionItem(TCollection *collection = nullptr);
    ~TCollectionItem() override; // leaves its collection

    // The collection that holds the item; null once it has been taken out.
    TCollection *Collection() const;
    // The item's position in its collection, -1 when it is in none.
    int Index() const;
    // The name the designer's collection editor shows: the item's class by default.
    virtual QString DisplayName() const;
};

// An ordered list of items that the collection owns. Subclasses say which item class they hold
// by creating it in CreateItem; the text form reads a stored collection by clearing it and
// adding one item per stored item.
class TCollection : public QObject
{
    Q_OBJECT

public:
    explicit TCollection(QObject *owner = nullptr);
    ~TCollection() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The item at the index; null outside 0..Count-1.
    TCollectionItem *Item(int index) const;
    int IndexOf(const TCollectionItem *item) const;
    // Appends a new item of the collection's item class and returns it.
    TCollectionItem *Add();
    // Frees the item at the index; nothing outside the range.
    void Delete(int index);
    // Frees every item.
    void Clear();
    // Moves the item at the index to the new index (both clamped to the range).
    void Move(int from, int to);
    // Deletes the item at the index as the designer's collection editor asks. A collection whose
    // items others rely on may refuse: it then changes nothing and error tells why.
    virtual bool DesignDelete(int index, QString &error);

    // What the collection tells of its items' attributes for the designer's collection editor:
    // how many it describes (none by default), the name of one and its value for one item.
    virtual int AttributeCount() const { return 0; }
    virtual QString AttributeName(int) const { return QString(); }
    virtual QString AttributeValue(int, int) const { return QString(); }

    // Brackets many changes; Changed is signalled once when the outermost bracket ends.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

signals:
    void Changed();

protected:
    // A new item of the item class with this collection as its Qt parent.
    virtual TCollectionItem *CreateItem() = 0;

private:
    friend class TCollectionItem;
    QList<TCollectionItem *> FItems; // owned through their Qt parent
    int FUpdateCount = 0;

    void Notify();
};
