/*
 * Turns one group into its part of a request line, taking the first form that applies: tree node,
 * plain item, then filter. A filter is looked up by name at call time, so the text follows its
 * current selection.
 */
#include "IntGroupItem.h"

#include "IntFilter.h"
#include "IntGroupCollection.h"
#include "UtilWorksheet.h"

TIntGroupItem::TIntGroupItem(TIntGroupCollection *collection)
    : TCollectionItem(collection)
{
}

QString TIntGroupItem::CommandText(const QObject *sender) const
{
    QString text;
    // A tree name alone decides this form, even with an empty item: D and T give ",[D].[T].[]".
    if (!FTree.isEmpty()) {
        text = u'[' + FDimension + u"].[" + FTree + u"].[" + FItem + u']';
    } else if (!FItem.isEmpty()) {
        text = u'[' + FDimension + u"].[" + FItem + u']';
    } else if (!FFilter.isEmpty() && sender) {
        const QObject *owner = PlacedOnWorksheet(sender);
        const IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(owner, FFilter));
        if (filter)
            text = filter->QueryLine();
    }
    return text.isEmpty() ? text : u',' + text;
}

void TIntGroupItem::Assign(const QObject *givenSource)
{
    const TIntGroupItem *source = qobject_cast<const TIntGroupItem *>(givenSource);
    if (!source)
        return;
    FDimension = source->FDimension;
    FTree = source->FTree;
    FItem = source->FItem;
    FFilter = source->FFilter;
}
