#include "IntTableFilter.h"

#include "FilterDialogs.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "UtilParse.h"
#include "UtilWorksheet.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Runs the change inside an update of the collections, so that the layout is redone once.
template<typename TChange>
void InsideUpdates(std::initializer_list<TCollection *> collections, TChange change)
{
    for (TCollection *collection : collections)
        collection->BeginUpdate();
    change();
    for (TCollection *collection : collections)
        collection->EndUpdate();
}

} // namespace

void EqualSizes(TCellSizeCollection *collection)
{
    const int count = collection->Count();
    for (int i = 0; i < count; ++i) {
        TCellSizeItem *item = collection->SizeItem(i);
        item->SetSizeStyle(TCellSizeItem::Percent);
        item->SetValue(100.0 / count);
    }
}

TIntTableFilter::TIntTableFilter(QWidget *parent)
    : TIntGrid(parent)
{
    SetExpandStyle(AddRows);
}

TIntTableFilter::~TIntTableFilter() = default;

void TIntTableFilter::SetOrientation(TFilterOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    if (!FReadingText)
        ArrangeFilters(value == foHorizontal);
}

QList<QWidget *> TIntTableFilter::Members() const
{
    QList<QWidget *> members;
    const TControlCollection *controls = ControlCollection();
    for (int i = 0; i < controls->Count(); ++i) {
        if (QWidget *control = controls->ControlItem(i)->Control())
            members.append(control);
    }
    return members;
}

void TIntTableFilter::Init()
{
    SetAlign(Client);
    InsideUpdates({ColumnCollection(), RowCollection()}, [this] {
        ColumnCollection()->Clear();
        RowCollection()->Clear();
        ColumnCollection()->AddSize(TCellSizeItem::Percent, 100);
    });
}

bool TIntTableFilter::AfterDrop()
{
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    if (!editors || !editors->EditTableReference(this))
        return false;
    return editors->EditTableFilterReference(this);
}

int TIntTableFilter::FindFilter(const QString &iDimension) const
{
    const QString dimension = iDimension.toUpper();
    const QList<QWidget *> members = Members();
    for (int i = 0; i < members.size(); ++i) {
        const QString own = MemberDimension(members.at(i));
        if (!own.isNull() && own.toUpper() == dimension)
            return i;
    }
    return -1;
}

TIntFilterControl *TIntTableFilter::AddFilter(const QString &iDimension, const QString &iTree)
{
    if (FindFilter(iDimension) >= 0)
        return nullptr;
    // The worksheet owns the member, as any filter it holds; the container is its parent.
    TIntListFilter *filter = nullptr;
    if (iTree.isEmpty())
        filter = new TIntItemsFilter(this);
    else
        filter = new TIntTreeFilter(this);
    filter->setObjectName(UniqueComponentName(filter));
    filter->Init();
    filter->SetReference(iTree.isEmpty() ? iDimension : iDimension + u'=' + iTree);
    const bool horizontal = FOrientation == foHorizontal;
    TCellSizeCollection *sizes = horizontal ? ColumnCollection() : RowCollection();
    InsideUpdates({sizes, ControlCollection()}, [&] {
        AddControlExpanding(filter);
        EqualSizes(sizes);
    });
    filter->show();
    return filter;
}

void TIntTableFilter::DeleteFilter(int iIndex)
{
    const QList<QWidget *> members = Members();
    if (iIndex < 0 || iIndex >= members.size())
        return;
    const bool horizontal = FOrientation == foHorizontal;
    TCellSizeCollection *sizes = horizontal ? ColumnCollection() : RowCollection();
    InsideUpdates({sizes, ControlCollection()}, [&] {
        QWidget *member = members.at(iIndex);
        TControlItem *gone = FindControl(member);
        const int cell = gone ? (horizontal ? gone->Column() : gone->Row()) : iIndex;
        RemoveControl(member);
        delete member; // the filter tells the worksheet's data objects that it is gone
        if (cell < sizes->Count())
            sizes->Delete(cell);
        // The members behind it close the gap.
        const TControlCollection *controls = ControlCollection();
        for (int i = 0; i < controls->Count(); ++i) {
            TControlItem *item = controls->ControlItem(i);
            if (horizontal && item->Column() > cell)
                item->SetColumn(item->Column() - 1);
            else if (!horizontal && item->Row() > cell)
                item->SetRow(item->Row() - 1);
        }
    });
}

void TIntTableFilter::MoveFilter(int iIndex, bool iUp)
{
    const QList<QWidget *> members = Members();
    const int other = iUp ? iIndex - 1 : iIndex + 1;
    if (iIndex < 0 || iIndex >= members.size() || other < 0 || other >= members.size())
        return;
    TControlItem *first = FindControl(members.at(iIndex));
    TControlItem *second = FindControl(members.at(other));
    if (!first || !second)
        return;
    // The two items keep their cells and exchange their controls: the members swap cells and
    // places in the order.
    InsideUpdates({ControlCollection()}, [&] {
        QWidget *control = first->Control();
        first->SetControl(second->Control());
        second->SetControl(control);
    });
}

void TIntTableFilter::Query(const QObject *iSender, QStringList &iList) const
{
    for (QWidget *member : Members()) {
        if (member == iSender) {
            if (!FAllFilters)
                return;
            continue;
        }
        // Only items and tree filters narrow the other members' dialogs.
        if (MemberDimension(member).isNull())
            continue;
        if (const IIntFilter *filter = qobject_cast<IIntFilter *>(member))
            filter->Query(iList);
    }
}

void TIntTableFilter::OpenEditor()
{
    if (!DesignMode)
        return;
    if (IFilterReferenceEditors *editors = FilterReferenceEditors())
        editors->OpenTableFilterEditor(this);
}

void TIntTableFilter::Loading()
{
    FReadingText = true;
    TIntGrid::Loading();
}

void TIntTableFilter::Loaded()
{
    FReadingText = false;
    TIntGrid::Loaded();
}

void TIntTableFilter::ArrangeFilters(bool horizontal)
{
    TCellSizeCollection *grow = horizontal ? ColumnCollection() : RowCollection();
    TCellSizeCollection *shrink = horizontal ? RowCollection() : ColumnCollection();
    InsideUpdates({ColumnCollection(), RowCollection(), ControlCollection()}, [&] {
        while (grow->Count() < shrink->Count())
            grow->AddSize(TCellSizeItem::Percent, 0);
        const TControlCollection *controls = ControlCollection();
        for (int i = controls->Count() - 1; i >= 0; --i) {
            TControlItem *item = controls->ControlItem(i);
            const int place = horizontal ? item->Row() : item->Column();
            item->SetColumn(horizontal ? place : 0);
            item->SetRow(horizontal ? 0 : place);
        }
        while (shrink->Count() > 1)
            shrink->Delete(shrink->Count() - 1);
        if (shrink->Count() == 0)
            shrink->AddSize(TCellSizeItem::Percent, 100);
        EqualSizes(grow);
        EqualSizes(shrink);
    });
    SetExpandStyle(horizontal ? AddColumns : AddRows);
}

QString TIntTableFilter::MemberDimension(const QObject *member)
{
    if (const auto *items = qobject_cast<const TIntItemsFilter *>(member))
        return items->Reference();
    if (const auto *tree = qobject_cast<const TIntTreeFilter *>(member))
        return tree->Dimension();
    return QString();
}

QString TIntTableFilter::DraggedDimension(const QMimeData *data)
{
    const TDragItem item = ReadDragItem(data);
    if (item.Source != TDragItem::DatabaseItem || item.Kind != DimensionKind)
        return QString();
    return item.Name;
}

void TIntTableFilter::mouseDoubleClickEvent(QMouseEvent *event)
{
    TControl::mouseDoubleClickEvent(event);
    if (DesktopMode)
        OpenEditor();
}

void TIntTableFilter::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TIntTableFilter::dragMoveEvent(QDragMoveEvent *event)
{
    if (DraggedDimension(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TIntTableFilter::dropEvent(QDropEvent *event)
{
    const QString dimension = DraggedDimension(event->mimeData());
    if (dimension.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!AddFilter(dimension, QString()))
        return;
    if (auto *frame = qobject_cast<TIntFrame *>(WorksheetOf(this)))
        frame->AddModified();
}
