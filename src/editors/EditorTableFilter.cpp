/*
 * Lists the member filters of a table filter and lets the user add, delete and reorder them. New
 * members arrive in two ways. The chooser dialog creates them itself and leaves the last one in
 * the global DialogResultObject, while a drag from the database panel is caught by the event
 * filter on the list's viewport and passed to DropDatabaseItem. Commands change the container and
 * then call ShowEntry with the member to show, or with null.
 */
#include "EditorTableFilter.h"

#include "EditorTableFilterReference.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "WorkInspector.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace {

constexpr int TreeKind = 36;

} // namespace

TEditorTableFilterForm::TEditorTableFilterForm()
    : TEditorSingleListForm(QStringLiteral("EditorTableFilterForm"),
                            QStringLiteral("MenuBarFilters"), QStringLiteral("ListFilters"),
                            QStringLiteral("PopupFilters"))
{
    QAction *added = Page()->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    // The pop-up menu offers what acts on a line.
    Page()->Popup()->removeAction(added);
    Page()->AddCommand(QStringLiteral("Delete"), [this] { DeleteClick(); });
    Page()->AddCommand(QStringLiteral("Up"), [this] { MoveClick(true); });
    Page()->AddCommand(QStringLiteral("Down"), [this] { MoveClick(false); });
    Page()->SetDeleteCommand([this] { DeleteClick(); });
    Page()->List()->setAcceptDrops(true);
    Page()->List()->viewport()->setAcceptDrops(true);
    // An item view receives its drag and drop events on the viewport, so the filter is installed
    // there and not on the list itself.
    Page()->List()->viewport()->installEventFilter(this);
}

void TEditorTableFilterForm::LoadTableFilter(TIntTableFilter *container)
{
    FTableFilter = container;
    LoadObject(container);
}

QString TEditorTableFilterForm::MemberText(const QObject *member)
{
    const QString name = member->objectName();
    if (const auto *tree = qobject_cast<const TIntTreeFilter *>(member)) {
        QString dimension, treeName;
        // A tree filter "Filter1" with the reference "Region=World" gives "Filter1 (Region,
        // World)". Without a dimension only the name is shown.
        SplitKeyValue(tree->Reference(), dimension, treeName);
        if (!dimension.isEmpty())
            return name + QStringLiteral(" (") + dimension + QStringLiteral(", ") + treeName + u')';
        return name;
    }
    if (const auto *items = qobject_cast<const TIntItemsFilter *>(member)) {
        if (!items->Reference().isEmpty())
            return name + QStringLiteral(" (") + items->Reference() + u')';
    }
    return name;
}

QList<QObject *> TEditorTableFilterForm::Entries() const
{
    QList<QObject *> members;
    if (FTableFilter) {
        for (QWidget *member : FTableFilter->Members())
            members.append(member);
    }
    return members;
}

void TEditorTableFilterForm::NewClick()
{
    if (!FTableFilter)
        return;
    TEditorTableFilterReferenceForm chooser;
    chooser.LoadTableFilter(FTableFilter);
    if (chooser.exec() != mrOk)
        return;
    // The chooser sets this global to null in its constructor and to each filter it creates. It is
    // therefore the last one created, or null when OK was pressed with nothing ticked.
    ShowEntry(DialogResultObject);
}

void TEditorTableFilterForm::DeleteClick()
{
    const int index = Page()->Selected();
    if (!FTableFilter || index < 0)
        return;
    FTableFilter->DeleteFilter(index);
    if (TWorkInspector *inspector = WorkInspector())
        inspector->ClearAll(false);
    const int count = FTableFilter->MemberCount();
    // Shows the member that moved into the deleted place, or the new last one. With three members,
    // deleting index 2 leaves a count of 2 and shows min(2, 1) = 1, and deleting the only member
    // shows none.
    ShowEntry(count > 0 ? FTableFilter->Member(std::min(index, count - 1)) : nullptr);
}

void TEditorTableFilterForm::MoveClick(bool up)
{
    const int index = Page()->Selected();
    // MoveTarget is asked only whether the move is possible. MoveFilter then takes the old index
    // and the direction, not the target.
    if (!FTableFilter ||
        MoveTarget(up ? TListMove::Up : TListMove::Down, index, FTableFilter->MemberCount()) < 0)
        return;
    FTableFilter->MoveFilter(index, up);
    // The saved order changed: the worksheet must be saved again.
    ShowEntry(nullptr);
}

bool TEditorTableFilterForm::DropDatabaseItem(int kind, const QString &name,
                                              const QString &parentName)
{
    if (!FTableFilter || (kind != TIntTableFilter::DimensionKind && kind != TreeKind))
        return false;
    // For a tree the dimension is the parent: dropping tree "World" of "Region" adds a filter on
    // "Region" with the tree "World". A dropped dimension is its own name and has no tree.
    const QString dimension = kind == TreeKind ? parentName : name;
    const QString tree = kind == TreeKind ? name : QString();
    // The search goes by dimension alone, so a second tree of a dimension that already has a
    // filter is refused too.
    if (FTableFilter->FindFilter(dimension) >= 0) {
        ShowError(Ln(QStringLiteral("Filter already exists.")));
        return false;
    }
    QStringList dimensions;
    // The panel can offer dimensions that this table does not have, so the name is compared,
    // without regard to case, with the table's own list.
    LoadTableDimensionsDate(FTableFilter->Table(), dimensions, true);
    if (!std::any_of(dimensions.cbegin(), dimensions.cend(),
                     [&dimension](const QString &own) { return SameTextNoCase(own, dimension); })) {
        ShowError(Ln(QStringLiteral("Dimension not in table.")));
        return false;
    }
    QObject *member = FTableFilter->AddFilter(dimension, tree);
    if (!member)
        return false;
    ShowEntry(member);
    return true;
}

bool TEditorTableFilterForm::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other watched objects belong to the base class.
    if (watched != Page()->List()->viewport())
        return TEditorContentForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const TDragItem item = ReadDragItem(drag->mimeData());
        const bool accepted =
            item.Source == TDragItem::DatabaseItem &&
            (item.Kind == TIntTableFilter::DimensionKind || item.Kind == TreeKind);
        drag->setAccepted(accepted);
        if (accepted)
            drag->setDropAction(Qt::CopyAction);
        // Returning true keeps the list's own drag handling from running and changing the answer.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const TDragItem item = ReadDragItem(drop->mimeData());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The kind is tested again in DropDatabaseItem, which also shows the errors for a
        // duplicate or foreign dimension, so its result is not needed here.
        if (item.Source == TDragItem::DatabaseItem)
            DropDatabaseItem(item.Kind, item.Name, item.ParentName);
        return true;
    }
    default:
        return TEditorContentForm::eventFilter(watched, event);
    }
}

void OpenTableFilterEditor(TIntTableFilter *container)
{
    ShowContentEditor<TEditorTableFilterForm>(
        container, [container](TEditorTableFilterForm *form) { form->LoadTableFilter(container); });
}
