#include "IntGroupItem.h"

#include "IntFilter.h"
#include "IntGroupCollection.h"
#include "UtilWorksheet.h"

TIntGroupItem::TIntGroupItem(TIntGroupCollection *iCollection)
    : TCollectionItem(iCollection)
{
}

QString TIntGroupItem::CommandText(const QObject *iSender) const
{
    QString text;
    if (!FTree.isEmpty()) {
        text = u'[' + FDimension + u"].[" + FTree + u"].[" + FItem + u']';
    } else if (!FItem.isEmpty()) {
        text = u'[' + FDimension + u"].[" + FItem + u']';
    } else if (!FFilter.isEmpty() && iSender) {
        const QObject *owner = PlacedOnWorksheet(iSender);
        const IIntFilter *filter =
            qobject_cast<IIntFilter *>(FindWorksheetComponent(owner, FFilter));
        if (filter)
            text = filter->QueryLine();
    }
    return text.isEmpty() ? text : u',' + text;
}

void TIntGroupItem::Assign(const QObject *iSource)
{
    const TIntGroupItem *source = qobject_cast<const TIntGroupItem *>(iSource);
    if (!source)
        return;
    FDimension = source->FDimension;
    FTree = source->FTree;
    FItem = source->FItem;
    FFilter = source->FFilter;
}
