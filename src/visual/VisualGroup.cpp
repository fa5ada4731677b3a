/*
 * Keeps a canvas of nodes and the links between them, and turns mouse gestures, drops and
 * clipboard text into changes of both. A press picks one of three states (moving, linking,
 * selecting), moves update it, and the release applies the result and ends it. Connections exist
 * twice: as link objects on the canvas and as source ids in the nodes' inputs. InputIds copies
 * links into inputs before nodes are written as text, and LinkItems rebuilds links from inputs
 * after text is read. Nodes report no moves, so code that places them must refresh the scene
 * rectangle and repaint.
 */
#include "VisualGroup.h"

#include "Language.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilValue.h"
#include "VisualEditorHost.h"
#include "VisualEntryTree.h"
#include "VisualItem.h"
#include "VisualScript.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

using namespace VisualGeometry;

namespace {

QColor Argb(quint32 value)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
    return QColor::fromRgba(value);
}

// How many nodes stand exactly on each place, so that the overlap shift needs no scan of the
// whole canvas per node.
class TPlaces
{
public:
    explicit TPlaces(const QList<TVisualItem *> &items)
    {
        for (const TVisualItem *item : items)
            Add(item->pos());
    }
    void Add(QPointF place) { ++FCounts[Key(place)]; }
    void Remove(QPointF place)
    {
        // An entry is erased at count 0 because Taken only asks whether the key exists. With two
        // nodes on one place, removing one leaves the place taken.
        const auto found = FCounts.find(Key(place));
        if (found != FCounts.end() && --found.value() == 0)
            FCounts.erase(found);
    }
    bool Taken(QPointF place) const { return FCounts.contains(Key(place)); }

private:
    // Coordinates are compared exactly, so nodes half a unit apart do not count as overlapping.
    static QPair<double, double> Key(QPointF place) { return {place.x(), place.y()}; }
    QHash<QPair<double, double>, int> FCounts;
};

// The node's place with negative coordinates made 0, moved on by (24, 24) while taken.
QPointF FreePlace(const TPlaces &places, QPointF place)
{
    // With (-5, 10) the search starts at (0, 10) and, if that is taken, tries (24, 34), then (48,
    // 58). It ends because only finitely many places are taken.
    place = QPointF(std::max(place.x(), 0.0), std::max(place.y(), 0.0));
    while (places.Taken(place))
        place += QPointF(TVisualGroup::GridStep, TVisualGroup::GridStep);
    return place;
}

void CheckPlace(TPlaces &places, TVisualItem *item)
{
    // The node's own entry must go first, or it would find its place taken by itself and move on
    // each call. Its position must therefore be in the counts when this is called.
    places.Remove(item->pos());
    item->setPos(FreePlace(places, item->pos()));
    places.Add(item->pos());
}

// The four corners and four edge midpoints of a node.
std::array<QPointF, 8> OutlinePoints(const TVisualItem *item)
{
    // The selection rectangle tests only these eight points, so a rectangle crossing a node
    // between them does not select it.
    const QPointF p = item->pos();
    const double w = Width;
    const double h = Height;
    return {p,
            p + QPointF(w / 2, 0),
            p + QPointF(w, 0),
            p + QPointF(0, h / 2),
            p + QPointF(w, h / 2),
            p + QPointF(0, h),
            p + QPointF(w / 2, h),
            p + QPointF(w, h)};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Links and the drag shapes

bool TVisualLink::SameLink(const TVisualItem *source, int sourceIndex, const TVisualItem *dest,
                           int destIndex) const
{
    return SameSource(source, sourceIndex) && SameDestination(dest, destIndex);
}

bool TVisualLink::SameSource(const TVisualItem *source, int sourceIndex) const
{
    return SourceItem == source && SourceIndex == sourceIndex;
}

bool TVisualLink::SameDestination(const TVisualItem *dest, int destIndex) const
{
    return DestItem == dest && DestIndex == destIndex;
}

bool TVisualLink::SameSourceOrDest(const TVisualItem *source, int sourceIndex,
                                   const TVisualItem *dest, int destIndex) const
{
    // DragLink uses this to find the links that compete with a new one for its output or its
    // input.
    return SameSource(source, sourceIndex) || SameDestination(dest, destIndex);
}

TMoveLink::TMoveLink()
{
    setPen(QPen(Argb(LineColor), 2));
    setZValue(1e9);
}

void TMoveLink::SetSource(QPointF point)
{
    FSource = point;
    // The line collapses to a single point until the mouse moves.
    SetDest(point);
}

void TMoveLink::SetDest(QPointF point)
{
    FDest = point;
    setLine(QLineF(FSource, FDest));
}

TMoveSelect::TMoveSelect()
{
    setPen(QPen(Argb(LineColor), 1, Qt::DotLine));
    setBrush(Qt::NoBrush);
    setZValue(1e9);
}

void TMoveSelect::SetSource(QPointF point)
{
    FSource = point;
    SetDest(point);
}

void TMoveSelect::SetDest(QPointF point)
{
    FDest = point;
    // Dragging left or up would give a negative size. From (100, 100) to (40, 60) the result is a
    // 60 by 40 rectangle at (40, 60), which the release then uses as the selection area.
    setRect(QRectF(FSource, FDest).normalized());
}

// ---------------------------------------------------------------------------------------------
// The canvas

TVisualGroup::TVisualGroup(IVisualEditor *editor, QWidget *parent)
    : QGraphicsView(parent)
    , FEditor(editor)
{
    auto *canvas = new QGraphicsScene(this);
    setScene(canvas);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The view's own rubber band and hand scrolling stay off, as the mouse handlers below
    // implement their own gestures.
    setDragMode(NoDrag);
    setBackgroundBrush(Argb(FillColor));
    UpdateSceneRect();
}

// Nodes are not deleted here: the scene owns those added to it and, being a child of the view,
// goes with it.
TVisualGroup::~TVisualGroup()
{
    // The drag shapes leave the scene before it goes.
    FMoveSelect.reset();
    FMoveLink.reset();
    FLinks.clear();
}

// The node is not on the canvas yet. Until AddItem hands it to the list and the scene, the caller
// owns it.
TVisualItem *TVisualGroup::NewItem(const QString &name, const QString &caption, int count,
                                   bool freshId)
{
    auto *item = new TVisualItem(freshId);
    item->SetGroup(this);
    item->Init(name, caption, count);
    return item;
}

void TVisualGroup::AddItem(TVisualItem *item)
{
    item->SetGroup(this);
    // List order matters: ItemAt searches from the back, while saving and the link target search
    // start from the front.
    FItems.append(item);
    scene()->addItem(item);
}

void TVisualGroup::DeleteItem(TVisualItem *item)
{
    // Counting down keeps the remaining indexes valid while DeleteLink erases entries. The links
    // go before the node because DeleteLink still calls both of their ends.
    for (auto i = qsizetype(FLinks.size()) - 1; i >= 0; --i) {
        const TVisualLink *link = FLinks.at(i).get();
        if (link->SourceItem == item || link->DestItem == item)
            DeleteLink(FLinks.at(i).get());
    }
    FItems.removeOne(item);
    if (FPopupItem == item)
        FPopupItem = nullptr;
    // A link drag begun at this node then ends without effect, as DragLink ignores a null start.
    if (FMoveItem == item)
        FMoveItem = nullptr;
    // Deleting a graphics item also takes it out of its scene.
    delete item;
}

void TVisualGroup::AddLink(std::unique_ptr<TVisualLink> link)
{
    FLinks.push_back(std::move(link));
}

void TVisualGroup::DeleteLink(TVisualLink *link)
{
    // Each end is told the id of the other, so this must run while both nodes exist and before
    // their ids change.
    if (link->SourceItem && link->DestItem) {
        link->SourceItem->DeleteLink(link->DestItem->Id());
        link->DestItem->DeleteLink(link->SourceItem->Id());
    }
    // The link is destroyed here; callers must not use the pointer afterwards.
    std::erase_if(FLinks,
                  [link](const std::unique_ptr<TVisualLink> &each) { return each.get() == link; });
}

void TVisualGroup::DragLink(TVisualItem *from, int fromIndex, TVisualItem *to, int toIndex)
{
    // An index of -1 means the mouse was released on the node's body and not on a connection
    // point.
    if (!from || !to || from == to || toIndex == -1)
        return;
    // A drag may start at either end. Exactly one end must be an output; two outputs or two inputs
    // are refused. Dragging from input 1 of B to the output of A gives the same link as dragging
    // the other way.
    const bool fromOutput = fromIndex == OutputIndex;
    if (fromOutput == (toIndex == OutputIndex))
        return;
    TVisualItem *source = fromOutput ? from : to;
    TVisualItem *dest = fromOutput ? to : from;
    const int destIndex = fromOutput ? toIndex : fromIndex;
    for (const auto &link : FLinks) {
        if (link->SameLink(source, OutputIndex, dest, destIndex)) {
            // Drawing an existing link again removes it. The return must follow at once, since the
            // deletion invalidates the loop's iterator and reference.
            DeleteLink(link.get());
            Repaint();
            return;
        }
    }
    // The new link replaces those sharing its output or its input. If A feeds input 0 of B,
    // dragging A's output to input 1 of C removes the link to B.
    for (auto i = qsizetype(FLinks.size()) - 1; i >= 0; --i) {
        if (FLinks.at(i)->SameSourceOrDest(source, OutputIndex, dest, destIndex))
            DeleteLink(FLinks.at(i).get());
    }
    auto link = std::make_unique<TVisualLink>();
    link->SourceItem = source;
    link->SourceIndex = OutputIndex;
    link->DestItem = dest;
    link->DestIndex = destIndex;
    // Only the link object is added here; the source id reaches the destination's input when
    // InputIds next runs.
    AddLink(std::move(link));
    Repaint();
}

int TVisualGroup::SelectedCount() const
{
    return int(std::count_if(FItems.cbegin(), FItems.cend(),
                             [](const TVisualItem *item) { return item->Selected(); }));
}

void TVisualGroup::SelectAll(bool update)
{
    for (TVisualItem *item : std::as_const(FItems))
        item->SetSelected(true);
    if (update)
        Repaint();
}

void TVisualGroup::SelectNone(bool update)
{
    for (TVisualItem *item : std::as_const(FItems))
        item->SetSelected(false);
    if (update)
        Repaint();
}

void TVisualGroup::StartMove(TVisualItem *item, bool shift, QPointF scenePoint)
{
    // With Shift the press only toggles the node. The state stays msNone, so no move starts and
    // the release does nothing.
    if (shift) {
        item->SetSelected(!item->Selected());
        Repaint();
        return;
    }
    if (!item->Selected()) {
        // A single selected node is replaced by the pressed one, but two or more stay selected and
        // the pressed node joins them, so all move together.
        if (SelectedCount() <= 1)
            SelectNone(false);
        item->SetSelected(true);
        Repaint();
    }
    // The point is kept in view coordinates because mouseMoveEvent compares it with the event's
    // position.
    FMovePoint = mapFromScene(scenePoint);
    FMoveState = msItem;
}

void TVisualGroup::StartLink(TVisualItem *item, int pointIndex)
{
    FMoveItem = item;
    FMoveIndex = pointIndex;
    // The canvas owns the shape, not the scene; resetting the pointer deletes it and so takes it
    // off the scene.
    FMoveLink = std::make_unique<TMoveLink>();
    FMoveLink->SetSource(item->ScenePoint(pointIndex));
    scene()->addItem(FMoveLink.get());
    FMoveState = msLink;
    viewport()->setCursor(Qt::CrossCursor);
}

void TVisualGroup::CheckPosition(TVisualItem *item)
{
    TPlaces places(FItems);
    CheckPlace(places, item);
}

void TVisualGroup::CheckPosition()
{
    TPlaces places(FItems);
    // The counts follow each move, so later nodes see earlier results. With A and B both selected
    // at (48, 48), A moves to (72, 72) and B then finds its place free and stays.
    for (TVisualItem *item : std::as_const(FItems)) {
        if (item->Selected())
            CheckPlace(places, item);
    }
}

// Snaps nodes to multiples of GridStep and then separates those that meet. With a step of 24, x =
// 36 is 1.5 steps and becomes 48, while x = 12 is 0.5 steps and becomes 0. Nodes left out still
// count as obstacles.
void TVisualGroup::AlignToGrid(bool selected)
{
    TPlaces places(FItems);
    for (TVisualItem *item : std::as_const(FItems)) {
        if (selected && !item->Selected())
            continue;
        places.Remove(item->pos());
        // Halves go to the even neighbour.
        item->setPos(std::nearbyint(item->x() / GridStep) * GridStep,
                     std::nearbyint(item->y() / GridStep) * GridStep);
        // The snapped place must be counted before CheckPlace, which removes it once. Otherwise
        // that removal would take away the entry of another node standing there, and the two would
        // stay on top of each other.
        places.Add(item->pos());
        CheckPlace(places, item);
    }
    UpdateSceneRect();
    Repaint();
}

// Gives the nodes on the canvas new ids before a paste, so that the ids in the pasted text refer
// to pasted nodes and not to the originals.
void TVisualGroup::ChangeIds()
{
    QHash<QString, QString> renames;
    for (TVisualItem *item : std::as_const(FItems)) {
        const QString fresh = NewGuidString();
        // When several nodes share an id, inputs follow the first one, the same choice LinkItems
        // makes.
        if (!renames.contains(item->Id()))
            renames.insert(item->Id(), fresh);
        item->SetId(fresh);
    }
    // Every input naming a node of the canvas follows it, linked or not: an old id left behind
    // would link the input to a pasted node that carries it.
    for (TVisualItem *item : std::as_const(FItems))
        item->RenameInputIds(renames);
    // Linked inputs are then set from the links themselves, which name the right source even where
    // ids were duplicated.
    InputIds();
}

void TVisualGroup::InputIds()
{
    for (const auto &link : FLinks) {
        if (link->SourceItem && link->DestItem)
            link->DestItem->InputId(link->SourceItem->Id(), link->DestIndex);
    }
}

// Creates the links that the nodes' input ids describe. Existing links are kept and not doubled,
// so it can run after a paste onto a filled canvas.
void TVisualGroup::LinkItems()
{
    QHash<QString, TVisualItem *> byId;
    for (TVisualItem *item : std::as_const(FItems)) {
        if (!byId.contains(item->Id()))
            byId.insert(item->Id(), item);
    }
    using TPair = QPair<const TVisualItem *, const TVisualItem *>;
    // At most one link is added per source and destination: a second input naming the same source
    // is passed over.
    QSet<TPair> linked;
    for (const auto &link : FLinks)
        linked.insert(TPair(link->SourceItem, link->DestItem));
    for (TVisualItem *item : std::as_const(FItems)) {
        for (const TVisualItemInput &input : item->Inputs()) {
            if (input.Id.isEmpty())
                continue;
            TVisualItem *source = byId.value(input.Id);
            // Ids without a node here are skipped, as happens when a node was copied without its
            // source, and so are nodes naming themselves.
            if (!source || source == item || linked.contains(TPair(source, item)))
                continue;
            linked.insert(TPair(source, item));
            auto link = std::make_unique<TVisualLink>();
            link->SourceItem = source;
            link->SourceIndex = OutputIndex;
            link->DestItem = item;
            link->DestIndex = input.PointIndex;
            AddLink(std::move(link));
        }
    }
}

// Counts the nodes whose output feeds nothing. A chain A to B to C gives 1, an empty canvas 0, and
// two nodes feeding each other also 0.
int TVisualGroup::OutputCount() const
{
    QSet<const TVisualItem *> sources;
    for (const auto &link : FLinks)
        sources.insert(link->SourceItem);
    return int(std::count_if(FItems.cbegin(), FItems.cend(), [&sources](const TVisualItem *item) {
        return !sources.contains(item);
    }));
}

void TVisualGroup::LoadUsedFields()
{
    FUsedFields.clear();
    const QString own = FField.trimmed();
    for (const TVisualItem *item : std::as_const(FItems)) {
        if (item->Name().trimmed().toUpper() != u"FIELD")
            continue;
        const QString field = item->Field();
        // The canvas's own field is left out, and so are repeats differing only in case: "Sales"
        // followed by "sales" keeps the first spelling.
        if (field.trimmed().compare(own, Qt::CaseInsensitive) == 0 ||
            FUsedFields.contains(QStringView(field), Qt::CaseInsensitive))
            continue;
        FUsedFields.append(field);
    }
    std::sort(FUsedFields.begin(), FUsedFields.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

bool TVisualGroup::FindUsedField(const QString &field)
{
    // The list is rebuilt on each call, so the answer reflects the current nodes.
    LoadUsedFields();
    return FUsedFields.contains(QStringView(field), Qt::CaseInsensitive);
}

void TVisualGroup::SaveVisual(QStringList &list)
{
    // The nodes write their inputs as ids, so links drawn since the last call must be copied into
    // them first. Lines are appended; the list is not cleared.
    InputIds();
    list.append(u"GROUP=" + FField);
    list.append(u"GROUPINFOS=" + EscapeVisualInfos(FInfos));
    for (const TVisualItem *item : std::as_const(FItems))
        item->SaveVisual(list);
}

void TVisualGroup::ItemsToList(QStringList &list)
{
    InputIds();
    list.clear();
    for (const TVisualItem *item : std::as_const(FItems)) {
        // A selected node keeps the ids of unselected sources in its text; LinkItems passes over
        // those it cannot find.
        if (item->Selected())
            item->SaveVisual(list);
    }
}

void TVisualGroup::ListToItems(const QStringList &list)
{
    if (list.isEmpty())
        return;
    // The order matters: the old nodes need new ids before the pasted ones arrive, and must be
    // deselected because CheckPosition shifts every selected node. Links come last, when all nodes
    // are present.
    ChangeIds();
    SelectNone(false);
    TVisualNodeReader reader(*this, true);
    QStringView value;
    for (const QString &line : list) {
        const TVisualKey key = SplitVisualLine(line, value);
        reader.Read(key, value);
    }
    reader.Finish();
    CheckPosition();
    LinkItems();
    UpdateSceneRect();
    Repaint();
}

void TVisualGroup::DeleteSelected()
{
    // Counting down keeps the indexes valid while DeleteItem shortens the list.
    for (auto i = FItems.size() - 1; i >= 0; --i) {
        if (FItems.at(i)->Selected())
            DeleteItem(FItems.at(i));
    }
    Repaint();
}

void TVisualGroup::DoCut()
{
    if (SelectedCount() == 0)
        return;
    ItemsToList(VisualClipboard);
    DeleteSelected();
}

void TVisualGroup::DoCopy()
{
    if (SelectedCount() > 0)
        ItemsToList(VisualClipboard);
}

void TVisualGroup::DoPaste()
{
    if (!VisualClipboard.isEmpty())
        ListToItems(QStringList(VisualClipboard));
}

void TVisualGroup::DoDuplicate()
{
    if (SelectedCount() == 0)
        return;
    // The clipboard is overwritten, so a later paste inserts these nodes again.
    ItemsToList(VisualClipboard);
    ListToItems(QStringList(VisualClipboard));
}

void TVisualGroup::DoClear()
{
    const int count = SelectedCount();
    if (count == 0)
        return;
    const QString question =
        count == 1 ? QStringLiteral("Delete item?") : QStringLiteral("Delete items?");
    if (ConfirmDialog(Ln(question), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        DeleteSelected();
}

void TVisualGroup::DoColor(TMainColor color)
{
    if (SelectedCount() == 0)
        return;
    for (TVisualItem *item : std::as_const(FItems)) {
        if (item->Selected())
            item->SetColor(color);
    }
    Repaint();
}

TVisualItem *TVisualGroup::ItemAt(QPointF scenePoint) const
{
    // The node made last lies on top.
    for (auto i = FItems.size() - 1; i >= 0; --i) {
        if (FItems.at(i)->PointInItem(scenePoint))
            return FItems.at(i);
    }
    return nullptr;
}

void TVisualGroup::UpdateSceneRect()
{
    // The origin is always included, and each node gets 2 extra units to the right and below. As
    // the rectangle is set explicitly, it does not grow by itself when nodes move.
    QRectF bounds(0, 0, 1, 1);
    for (const TVisualItem *item : std::as_const(FItems))
        bounds |= QRectF(item->pos(), QSizeF(Width + 2, Height + 2));
    setSceneRect(bounds);
}

void TVisualGroup::AutomaticAlign()
{
    // The overlap shift is part of AlignToGrid, so without the setting or an editor, nodes stay
    // exactly where they were put, even on top of each other.
    if (FEditor && FEditor->AutomaticAlign())
        AlignToGrid(true);
}

void TVisualGroup::Repaint()
{
    // Links are painted with the background and not as scene items, so a moved node alone would
    // not refresh them.
    viewport()->update();
}

void TVisualGroup::EndMove()
{
    FMoveSelect.reset();
    FMoveLink.reset();
    FMoveState = msNone;
    viewport()->unsetCursor();
}

// ---------------------------------------------------------------------------------------------
// Mouse, drops and painting

void TVisualGroup::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // A second button pressed during a gesture must not start another one.
    if (FMoveState != msNone)
        return;
    const QPointF point = mapToScene(event->position().toPoint());
    if (TVisualItem *item = ItemAt(point)) {
        // The hit test works in the node's own coordinates. A connection point starts a link; -1,
        // the body, starts a move.
        const int hit = item->LocalHitIndex(point - item->pos());
        if (hit == -1)
            StartMove(item, event->modifiers().testFlag(Qt::ShiftModifier), point);
        else
            StartLink(item, hit);
        return;
    }
    // Any button on the background starts a selection rectangle.
    FMoveState = msSelect;
    FMoveSelect = std::make_unique<TMoveSelect>();
    FMoveSelect->SetSource(point);
    scene()->addItem(FMoveSelect.get());
    viewport()->setCursor(Qt::CrossCursor);
}

void TVisualGroup::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const QPointF point = mapToScene(position);
    switch (FMoveState) {
    case msItem: {
        // The distance in view pixels is applied as scene units, which match as long as the view
        // is not scaled.
        const QPointF delta = QPointF(position) - FMovePoint;
        if (delta.isNull())
            return;
        for (TVisualItem *item : std::as_const(FItems)) {
            if (item->Selected())
                item->moveBy(delta.x(), delta.y());
        }
        FMovePoint = position;
        Repaint();
        break;
    }
    case msLink:
        // The free end stays at least 2 units inside the left and top edges: (-10, 50) becomes (2,
        // 50).
        FMoveLink->SetDest(QPointF(std::max(point.x(), 2.0), std::max(point.y(), 2.0)));
        break;
    case msSelect:
        FMoveSelect->SetDest(point);
        break;
    case msNone:
        break;
    }
}

void TVisualGroup::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    switch (FMoveState) {
    case msItem:
        AutomaticAlign();
        break;
    case msLink: {
        FMoveLink.reset();
        // The target is the first node in list order under the mouse.
        const auto found =
            std::find_if(FItems.cbegin(), FItems.cend(),
                         [point](const TVisualItem *item) { return item->PointInItem(point); });
        TVisualItem *target = found == FItems.cend() ? nullptr : *found;
        if (target && target != FMoveItem)
            DragLink(FMoveItem, FMoveIndex, target, target->LocalHitIndex(point - target->pos()));
        break;
    }
    case msSelect: {
        const QRectF area = FMoveSelect->rect();
        // Every node's state is set anew, so the rectangle replaces the earlier selection, even
        // when Shift is held.
        SelectNone(false);
        for (TVisualItem *item : std::as_const(FItems)) {
            const auto corners = OutlinePoints(item);
            item->SetSelected(std::any_of(corners.cbegin(), corners.cend(),
                                          [&area](QPointF p) { return InRect(area, p); }));
        }
        Repaint();
        break;
    }
    case msNone:
        return;
    }
    EndMove();
    UpdateSceneRect();
}

void TVisualGroup::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    if (TVisualItem *item = ItemAt(point)) {
        // A gesture still running must end before the node handles the double click, which may
        // open a dialog that takes the mouse release.
        EndMove();
        item->DoDblClick(false);
        Repaint();
    }
    event->accept();
}

void TVisualGroup::contextMenuEvent(QContextMenuEvent *event)
{
    FPopupItem = ItemAt(mapToScene(event->pos()));
    if (!FPopup)
        return;
    // Any button starts a gesture, including the one that opens the menu, and the menu's own event
    // loop would take its release.
    EndMove();
    FPopup->exec(event->globalPos());
}

void TVisualGroup::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TVisualGroup::dragMoveEvent(QDragMoveEvent *event)
{
    if (FEditor && FEditor->DropEntry(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TVisualGroup::dropEvent(QDropEvent *event)
{
    const std::optional<TVisualDropEntry> entry =
        FEditor ? FEditor->DropEntry(*event) : std::nullopt;
    // Folders of the field tree are refused here even if the editor offers them as an entry.
    if (!entry || (!entry->Command && entry->Tag == VisualFolderTag)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    TVisualItem *item = nullptr;
    if (entry->Command) {
        item = NewItem(entry->Value, entry->Text, entry->Tag);
    } else {
        item = NewItem(QStringLiteral("Field"), QStringLiteral("Field"), 0);
        item->SetField(entry->Value);
    }
    // The node's centre goes on the drop point.
    const QPointF point = mapToScene(event->position().toPoint());
    // Near the left or top edge the node is held at 0, so its centre then lies off the drop point.
    item->setPos(std::max(point.x() - std::round(Width / 2.0), 0.0),
                 std::max(point.y() - std::round(Height / 2.0), 0.0));
    // Only the new node may be selected, as AutomaticAlign snaps and shifts the selected ones.
    SelectNone(false);
    item->SetSelected(true);
    AddItem(item);
    AutomaticAlign();
    UpdateSceneRect();
    Repaint();
    if (entry->Command)
        OpenWhenDropped(item, event->mimeData());
}

void TVisualGroup::OpenWhenDropped(const TVisualItem *item, const QMimeData *data)
{
    // A dialog run inside the drop would run inside the drag's event loop, where no drag can
    // start: its lists would take no drops.
    const auto *entry = qobject_cast<const TVisualEntryData *>(data);
    const auto *tree = entry ? qobject_cast<const TVisualEntryTree *>(entry->Tree.data()) : nullptr;
    const auto open = [this, item, id = item->Id()] { OpenDropped(item, id); };
    // The queued call runs after startDrag has returned, and the single shot keeps later drags
    // from opening this node again. With this canvas as the receiver, the call is dropped if the
    // canvas goes first.
    if (tree && tree->Dragging())
        connect(tree, &TVisualEntryTree::DragFinished, this, open,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        QMetaObject::invokeMethod(this, open, Qt::QueuedConnection);
}

void TVisualGroup::OpenDropped(const TVisualItem *dropped, const QString &id)
{
    // The node may have gone in the meantime, and its place taken by another: then there is
    // nothing to open.
    const auto found = std::find(FItems.cbegin(), FItems.cend(), dropped);
    // The pointer is only compared until it is found in the list, so a deleted node is never read.
    // The id tells a new node at the same address apart.
    if (found == FItems.cend() || (*found)->Id() != id)
        return;
    (*found)->DoDblClick(true);
    Repaint();
}

void TVisualGroup::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if (FEditor && FEditor->GridVisible()) {
        QPen grid(Argb(GridColor), 0);
        painter->setPen(grid);
        const double step = GridStep;
        // Lines start at the multiple of the step at or before the exposed area: a left edge of 30
        // starts at 24, and one of -10 at -24. The added 0.5 centres a line on its pixel.
        for (double x = std::floor(rect.left() / step) * step; x <= rect.right() + step; x += step)
            painter->drawLine(QPointF(x + 0.5, rect.top()), QPointF(x + 0.5, rect.bottom()));
        for (double y = std::floor(rect.top() / step) * step; y <= rect.bottom() + step; y += step)
            painter->drawLine(QPointF(rect.left(), y + 0.5), QPointF(rect.right(), y + 0.5));
    }
    painter->setPen(QPen(Argb(LineColor), 1.5));
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const auto &link : FLinks) {
        if (!link->SourceItem || !link->DestItem)
            continue;
        const QLineF line(link->SourceItem->ScenePoint(OutputIndex),
                          link->DestItem->ScenePoint(link->DestIndex));
        // Links outside the exposed area are skipped. The margin covers the pen's width and gives
        // horizontal and vertical links an area: from (0, 50) to (100, 50) the height is 0, and an
        // empty rectangle intersects nothing.
        if (QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2).intersects(rect))
            painter->drawLine(line);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}
