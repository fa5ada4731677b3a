/*
 * Holds the value series as typed items over a general collection and finds them by field or
 * caption.
 */
#include "IntSparkCollection.h"

#include <QLocale>

TIntSparkCollection::TIntSparkCollection(QObject *owner)
    : TCollection(owner)
{
}

// The cast holds because CreateItem makes nothing but TIntSparkItem objects.
TIntSparkItem *TIntSparkCollection::Items(int index) const
{
    return static_cast<TIntSparkItem *>(Item(index));
}

TIntSparkItem *TIntSparkCollection::Add()
{
    return static_cast<TIntSparkItem *>(TCollection::Add());
}

TCollectionItem *TIntSparkCollection::CreateItem()
{
    return new TIntSparkItem(this);
}

namespace {

// Both sides are uppercased by the default locale; the getter chooses the text compared. An empty
// text finds the first series whose text is empty.
int FindUpper(const TIntSparkCollection &collection, const QString &text,
              QString (TIntSparkItem::*get)() const)
{
    const QLocale locale;
    const QString find = locale.toUpper(text);
    for (int i = 0; i < collection.Count(); ++i) {
        if (locale.toUpper((collection.Items(i)->*get)()) == find)
            return i;
    }
    return -1;
}

} // namespace

int TIntSparkCollection::FindField(const QString &field) const
{
    return FindUpper(*this, field, &TIntSparkItem::Field);
}

int TIntSparkCollection::FindCaption(const QString &caption) const
{
    return FindUpper(*this, caption, &TIntSparkItem::FieldCaption);
}
