/*
 * Arranges filter widgets along one column or one row of a grid and keeps sizes, cells and control
 * order in step. Structural changes run inside paired BeginUpdate and EndUpdate calls on the
 * collections they touch. A member's index counts the widgets in control order; finding, deleting,
 * moving and querying share that order, so with AllFilters off a move also changes which filters
 * narrow a member. Between Loading and Loaded a new orientation is only stored, and the cells stay
 * as they are.
 */
#include "IntTableFilter.h"

#include "FilterDialogs.h"
#include "IntFrame.h"
#include "IntItemsFilter.h"
#include "IntTreeFilter.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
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
    // Every collection is held before the change starts and released only after it ends, so sizes
    // and cells that disagree halfway are not laid out.
    for (TCollection *collection : collections)
        collection->BeginUpdate();
    change();
    for (TCollection *collection : collections)
        collection->EndUpdate();
}

} // namespace

void EqualSizes(TCellSizeCollection *collection)
{
    // Four entries get 25 each, three get 33.33. An empty collection skips the loop, so nothing is
    // divided by zero.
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
    // Matches the initial orientation foVertical; ArrangeFilters switches the style when the
    // orientation changes.
    SetExpandStyle(AddRows);
}

TIntTableFilter::~TIntTableFilter() = default;

void TIntTableFilter::SetOrientation(TFilterOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    // While the text is read, rearranging would overwrite cells that are still being filled in.
    if (!FReadingText)
        ArrangeFilters(value == foHorizontal);
}

QList<QWidget *> TIntTableFilter::Members() const
{
    QList<QWidget *> members;
    const TControlCollection *controls = ControlCollection();
    for (int i = 0; i < controls->Count(); ++i) {
        // Items without a widget are skipped, so an index into this list can differ from the index
        // in the control collection. Callers therefore get the control item through FindControl.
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
    // Without registered editors the result is false. The second dialog opens only after the first
    // is confirmed, and its answer becomes the result.
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    if (!editors || !editors->EditTableReference(this))
        return false;
    return editors->EditTableFilterReference(this);
}

int TIntTableFilter::FindFilter(const QString &givenDimension) const
{
    const QString dimension = givenDimension.toUpper();
    const QList<QWidget *> members = Members();
    for (int i = 0; i < members.size(); ++i) {
        const QString own = MemberDimension(members.at(i));
        // Other kinds of members yield a null string, which Qt treats as equal to an empty one;
        // without the null check a search for an empty dimension would find them.
        if (!own.isNull() && own.toUpper() == dimension)
            return i;
    }
    return -1;
}

TIntFilterControl *TIntTableFilter::AddFilter(const QString &dimension, const QString &tree)
{
    // Tested before anything is created, so a refused duplicate leaves no widget behind.
    if (FindFilter(dimension) >= 0)
        return nullptr;
    // The worksheet owns the member, as any filter it holds; the container is its parent.
    TIntListFilter *filter = nullptr;
    if (tree.isEmpty())
        filter = new TIntItemsFilter(this);
    else
        filter = new TIntTreeFilter(this);
    filter->setObjectName(UniqueComponentName(filter));
    filter->Init();
    // Dimension "Region" with tree "Geo" gives the reference "Region=Geo".
    filter->SetReference(tree.isEmpty() ? dimension : dimension + u'=' + tree);
    const bool horizontal = FOrientation == foHorizontal;
    TCellSizeCollection *sizes = horizontal ? ColumnCollection() : RowCollection();
    InsideUpdates({sizes, ControlCollection()}, [&] {
        AddControlExpanding(filter);
        // Comes after the control is added so that its new line counts: two rows of 50 become
        // three of 33.33.
        EqualSizes(sizes);
    });
    // Qt keeps a child created after its parent became visible hidden until it is shown itself.
    filter->show();
    return filter;
}

void TIntTableFilter::DeleteFilter(int index)
{
    const QList<QWidget *> members = Members();
    if (index < 0 || index >= members.size())
        return;
    QWidget *member = members.at(index);
    // A damaged text can place a widget that holds this container in one of its cells; freeing
    // it would free the container too.
    if (member->isAncestorOf(this))
        return;
    const bool horizontal = FOrientation == foHorizontal;
    TCellSizeCollection *sizes = horizontal ? ColumnCollection() : RowCollection();
    InsideUpdates({sizes, ControlCollection()}, [&] {
        TControlItem *gone = FindControl(member);
        // The cell is read before RemoveControl, while the control item can still be found; the
        // index stands in when there is no item.
        const int cell = gone ? (horizontal ? gone->Column() : gone->Row()) : index;
        RemoveControl(member);
        delete member; // the filter tells the worksheet's data objects that it is gone
        if (cell < sizes->Count())
            sizes->Delete(cell);
        // The members behind it close the gap.
        const TControlCollection *controls = ControlCollection();
        // Deleting row 1 of rows 0 to 3 turns rows 2 and 3 into 1 and 2, in line with the sizes
        // that moved up.
        for (int i = 0; i < controls->Count(); ++i) {
            TControlItem *item = controls->ControlItem(i);
            if (horizontal && item->Column() > cell)
                item->SetColumn(item->Column() - 1);
            else if (!horizontal && item->Row() > cell)
                item->SetRow(item->Row() - 1);
        }
    });
}

void TIntTableFilter::MoveFilter(int index, bool up)
{
    const QList<QWidget *> members = Members();
    // Up from index 0 gives -1 and down from the last gives the member count; both are rejected
    // below.
    const int other = up ? index - 1 : index + 1;
    if (index < 0 || index >= members.size() || other < 0 || other >= members.size())
        return;
    TControlItem *first = FindControl(members.at(index));
    TControlItem *second = FindControl(members.at(other));
    if (!first || !second)
        return;
    // The two items keep their cells and exchange their controls: the members swap cells and
    // places in the order.
    InsideUpdates({ControlCollection()}, [&] {
        // Kept aside because the next line replaces it. For a moment both items hold the same
        // control, which the surrounding update covers.
        QWidget *control = first->Control();
        first->SetControl(second->Control());
        second->SetControl(control);
    });
}

void TIntTableFilter::Query(const QObject *sender, QStringList &list) const
{
    // With members A, B, C and sender B, A and C are asked when AllFilters is on, only A when it
    // is off. A sender that is no member stops nothing, so the whole list is walked.
    for (QWidget *member : Members()) {
        if (member == sender) {
            if (!FAllFilters)
                return;
            continue;
        }
        // Only items and tree filters narrow the other members' dialogs.
        if (MemberDimension(member).isNull())
            continue;
        if (const IIntFilter *filter = qobject_cast<IIntFilter *>(member))
            filter->Query(list);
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
    // Set before the base class starts, so an orientation arriving from then on is only stored.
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
        // The target lines must exist before members move into them. Their size of 0 is temporary,
        // as EqualSizes sets the shares below.
        while (grow->Count() < shrink->Count())
            grow->AddSize(TCellSizeItem::Percent, 0);
        const TControlCollection *controls = ControlCollection();
        for (int i = controls->Count() - 1; i >= 0; --i) {
            TControlItem *item = controls->ControlItem(i);
            // Read before either setter runs, since one of them overwrites it. Going horizontal,
            // the member in row 2 lands in column 2, row 0.
            const int place = horizontal ? item->Row() : item->Column();
            item->SetColumn(horizontal ? place : 0);
            item->SetRow(horizontal ? 0 : place);
        }
        // Surplus lines go only after the members have left them; one line stays and gets 100
        // percent.
        while (shrink->Count() > 1)
            shrink->Delete(shrink->Count() - 1);
        if (shrink->Count() == 0)
            shrink->AddSize(TCellSizeItem::Percent, 100);
        EqualSizes(grow);
        EqualSizes(shrink);
    });
    // Filters added later extend the grid in the new direction.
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
    // Other drags, and database items of another kind, give a null name, which the drag and drop
    // handlers take as a refusal.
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
    AnswerDrop(event, !DraggedDimension(event->mimeData()).isEmpty());
}

void TIntTableFilter::dropEvent(QDropEvent *event)
{
    const QString dimension = DraggedDimension(event->mimeData());
    if (!AnswerDrop(event, !dimension.isEmpty()))
        return;
    // A dimension that already has a member adds nothing, so the worksheet is not flagged
    // modified.
    if (!AddFilter(dimension, QString()))
        return;
    if (auto *frame = qobject_cast<TIntFrame *>(WorksheetOf(this)))
        frame->AddModified();
}
