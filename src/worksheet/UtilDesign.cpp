/*
 * Holds the registration points through which worksheet objects reach the designer, and carries
 * drags and drops onto those objects. A drag starts as a TDragItem that NewDragData packs into
 * mime data; at the target, ReadDragItem unpacks it, AcceptsDrop checks it against the target's
 * rule, and DispatchDrop hands it to the registered IDesignDrop. The registered pointers are
 * shared state that starts null, and the functions here that call through them check for null
 * first. The remaining functions handle mouse presses, margins, text editing and the context menu
 * of placed objects.
 */
#include "UtilDesign.h"

#include "IntControl.h"
#include "IntGrid.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"

#include <QDrag>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>

namespace {

const QString DragFormat = QStringLiteral("application/x-korvel-drag");

// Plain pointers that nothing here deletes: whoever registers an object keeps it alive or sets
// null before it goes. A later registration replaces the earlier one.
IDesignTabs *Tabs = nullptr;
IWorksheetEditors *Editors = nullptr;
IDesignDrop *Drop = nullptr;
IDesignerPopup *Popup = nullptr;
IContentEditors *ContentEditorsKeeper = nullptr;

// Drag data that also carries the object being moved.
class TControlMimeData : public QMimeData
{
public:
    // Becomes null by itself when the widget is destroyed during the drag, which ReadDragItem
    // relies on.
    QPointer<QWidget> Dragged;
};

// Writing and reading both go through these names, so a renamed tag stays consistent between
// NewDragData and ReadDragItem.
QString SourceName(TDragItem::TSource source)
{
    switch (source) {
    case TDragItem::DatabaseItem:
        return QStringLiteral("Database");
    case TDragItem::FileItem:
        return QStringLiteral("File");
    case TDragItem::ObjectKind:
        return QStringLiteral("Object");
    case TDragItem::Control:
        return QStringLiteral("Control");
    case TDragItem::Nothing:
        break;
    }
    return QString();
}

} // namespace

void SetDesignTabs(IDesignTabs *tabs)
{
    Tabs = tabs;
}

IDesignTabs *DesignTabs()
{
    return Tabs;
}

void DesignAddModified()
{
    if (Tabs)
        Tabs->AddModified();
}

void SetWorksheetEditors(IWorksheetEditors *editors)
{
    Editors = editors;
}

IWorksheetEditors *WorksheetEditors()
{
    return Editors;
}

void SetContentEditors(IContentEditors *editors)
{
    ContentEditorsKeeper = editors;
}

IContentEditors *ContentEditors()
{
    return ContentEditorsKeeper;
}

void CloseContentEditors()
{
    if (ContentEditorsKeeper)
        ContentEditorsKeeper->CloseEditors();
}

void SetDesignDrop(IDesignDrop *drop)
{
    Drop = drop;
}

IDesignDrop *DesignDrop()
{
    return Drop;
}

// The caller takes over the new object, usually by giving it to a QDrag. The widget pointer
// travels only as a member of that object, never in the bytes.
QMimeData *NewDragData(const TDragItem &item)
{
    auto *data = new TControlMimeData;
    data->Dragged = item.Dragged;
    // One JSON array of texts: a name may hold any character, line breaks included, without
    // moving the fields after it.
    const QJsonArray fields{SourceName(item.Source),
                            QString::number(item.Kind),
                            item.Name,
                            item.ParentName,
                            item.GrandparentName,
                            item.Text,
                            item.Path,
                            item.KindName};
    // ReadDragItem finds the fields by position, 0 for the source up to 7 for KindName, so a new
    // field or another order needs a change there and in its count of eight.
    data->setData(DragFormat, QJsonDocument(fields).toJson(QJsonDocument::Compact));
    return data;
}

TDragItem ReadDragItem(const QMimeData *data)
{
    TDragItem item;
    if (!data || !data->hasFormat(DragFormat))
        return item;
    // Anything but an array of eight texts (damaged, or from another program) carries nothing.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(DragFormat), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return item;
    // The item is filled only after every check has passed, so each early return gives the
    // default: source Nothing and Kind -1, which AcceptsDrop refuses.
    const QJsonArray fields = document.array();
    QStringList lines;
    for (const QJsonValue &field : fields) {
        // A bare JSON number is refused too: the kind must arrive as "13", not 13.
        if (!field.isString())
            return item;
        lines.append(field.toString());
    }
    if (lines.size() != 8)
        return item;
    const QString source = lines.at(0);
    if (source == SourceName(TDragItem::DatabaseItem))
        item.Source = TDragItem::DatabaseItem;
    else if (source == SourceName(TDragItem::FileItem))
        item.Source = TDragItem::FileItem;
    else if (source == SourceName(TDragItem::ObjectKind))
        item.Source = TDragItem::ObjectKind;
    else if (source == SourceName(TDragItem::Control))
        item.Source = TDragItem::Control;
    bool ok = false;
    const int kind = lines.at(1).toInt(&ok);
    // A kind that is no integer gives -1 but keeps the other fields; "36" gives 36.
    item.Kind = ok ? kind : -1;
    item.Name = lines.at(2);
    item.ParentName = lines.at(3);
    item.GrandparentName = lines.at(4);
    item.Text = lines.at(5);
    item.Path = lines.at(6);
    item.KindName = lines.at(7);
    // The cast succeeds only on the very object NewDragData made. Data that arrives as bytes alone
    // leaves Dragged null, and a Control item then turns into Nothing below.
    if (const auto *control = dynamic_cast<const TControlMimeData *>(data))
        item.Dragged = control->Dragged;
    if (item.Source == TDragItem::Control && !item.Dragged)
        item.Source = TDragItem::Nothing; // the object is gone
    return item;
}

// A subset of ControlDatabaseKinds, which adds 15 and 30: an item of kind 15 is refused under this
// list and accepted under the other.
QList<int> FrameDatabaseKinds()
{
    return {13, 31, 32, 33, 36};
}

QList<int> ControlDatabaseKinds()
{
    return {13, 15, 30, 31, 32, 33, 36};
}

// A default rule accepts nothing, since its kinds and option are empty and its flags false; a
// target must name what it takes.
bool AcceptsDrop(const TDropRule &rule, const TDragItem &item, const QWidget *target)
{
    if (!rule.Condition)
        return false;
    switch (item.Source) {
    case TDragItem::DatabaseItem:
        return rule.DatabaseKinds.contains(item.Kind);
    case TDragItem::FileItem:
        return rule.Files && item.Kind == FileItemTag;
    case TDragItem::ObjectKind:
        return rule.Objects && !item.KindName.isEmpty();
    case TDragItem::Control: {
        if (rule.Option.isEmpty() || !item.Dragged || item.Dragged == target)
            return false;
        // An object cannot be dropped into itself.
        for (const QWidget *w = target; w; w = w->parentWidget()) {
            // The walk climbs from the target to its top parent. With a label inside a grid,
            // dragging the grid onto the label meets the grid one step up and is refused, as the
            // grid would otherwise end up inside its own child.
            if (w == item.Dragged)
                return false;
        }
        return HasIntOption(item.Dragged, rule.Option);
    }
    case TDragItem::Nothing:
        break;
    }
    return false;
}

// Doesn't check the rule again, so call it only after AcceptsDrop has agreed.
void DispatchDrop(QWidget *target, const TDragItem &item, const QPointF &point)
{
    if (!Drop || !target)
        return;
    switch (item.Source) {
    case TDragItem::DatabaseItem:
        Drop->DropDatabaseItem(target, item.Kind, item.Name, item.ParentName, item.GrandparentName,
                               point);
        break;
    case TDragItem::FileItem:
        if (auto *grid = qobject_cast<TIntGrid *>(target))
            Drop->DropFileItem(grid, item.Text, item.Path, point);
        break;
    case TDragItem::ObjectKind:
        Drop->DropObjectKind(target, item.KindName, point);
        break;
    case TDragItem::Control:
        // The object may have been destroyed since the item was read.
        if (item.Dragged)
            Drop->DropMoveControl(item.Dragged, target, point);
        break;
    case TDragItem::Nothing:
        break;
    }
}

bool AnswerDrop(QDropEvent *event, bool accepted)
{
    if (accepted) {
        // The drag may propose Move, as DesignSelectControl allows both; setting Copy before
        // accepting makes the answer the same for each source.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return accepted;
}

void DesignDragMove(QDragMoveEvent *event, const TDropRule &rule, QWidget *target)
{
    AnswerDrop(event, AcceptsDrop(rule, ReadDragItem(event->mimeData()), target));
}

void DesignDrop(QDropEvent *event, const TDropRule &rule, QWidget *target)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    if (AnswerDrop(event, AcceptsDrop(rule, item, target)))
        DispatchDrop(target, item, event->position());
}

void DesignDropItem(QDropEvent *event, const TDropRule &rule, QWidget *target,
                    const std::function<bool(const TDragItem &)> &drop)
{
    const TDragItem item = ReadDragItem(event->mimeData());
    // The handler runs only when the rule holds, and the event is accepted only after the handler
    // took the item. DesignDrop instead answers first and dispatches afterwards.
    if (!AcceptsDrop(rule, item, target) || !drop(item)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Gives true even without a registered selection, so the press still ends here.
bool DesignSelectClick(QWidget *control, Qt::MouseButton button)
{
    if (!DesktopMode || !DesignMode || button != Qt::RightButton)
        return false;
    if (GlobalDesignSelection)
        GlobalDesignSelection->PlaceControl(control);
    return true;
}

bool DesignSelectControl(QWidget *control, Qt::KeyboardModifiers modifiers)
{
    if (!DesktopMode || !DesignMode || !modifiers.testFlag(Qt::ControlModifier))
        return false;
    if (GlobalDesignSelection)
        GlobalDesignSelection->PlaceControl(control);
    TDragItem item;
    item.Source = TDragItem::Control;
    item.Name = control->objectName();
    item.Dragged = control;
    auto *drag = new QDrag(control);
    // The drag takes ownership of the mime data.
    drag->setMimeData(NewDragData(item));
    drag->setPixmap(control->grab());
    // Returns only when the drag is over. The move itself is done on the drop side, so the
    // resulting action isn't needed.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    return true;
}

// The order matters: a right click with Ctrl held selects and starts no drag. The helpers don't
// check the control for null, so it is checked here first.
bool DesignMousePress(QWidget *control, QMouseEvent *event)
{
    if (!DesktopMode || !control || !event)
        return false;
    if (DesignSelectClick(control, event->button()))
        return true;
    if (DesignSelectControl(control, event->modifiers()))
        return true;
    if (GlobalDesignSelection &&
        GlobalDesignSelection->ControlClick(control, event->button(), event->modifiers()))
        return true;
    return false;
}

// Mixed margins such as 2, 2, 2, 0 read as false, and so does a null control.
bool ControlMargin(const TControl *control)
{
    return control && control->Margins()->AllEqual(2);
}

// Overwrites all four margins: a control with margins of 5 gets 0 for false, not its former
// values.
void SetControlMargin(TControl *control, bool value)
{
    if (control)
        control->Margins()->SetAll(value ? 2 : 0);
}

void DesignControlResize(QWidget *control)
{
    if (GlobalDesignSelection)
        GlobalDesignSelection->ControlResize(control);
}

bool DesignEditText(QWidget *control, const QString &text,
                    const std::function<void(const QString &)> &apply, const QString &caption)
{
    if (!control || !DesktopMode || !DesignMode || !Editors)
        return false;
    QString result;
    if (!Editors->EditString(caption, text, false, result))
        return false;
    // Applied before the inspector re-reads its rows, so that it shows the new text.
    apply(result);
    Editors->UpdateInspector();
    // The edit changes the stored worksheet like any other designer change.
    DesignAddModified();
    return true;
}

void SetDesignerPopup(IDesignerPopup *popup)
{
    Popup = popup;
}

IDesignerPopup *DesignerPopup()
{
    return Popup;
}

// The policy doubles as the mark of an attached control. Without this test a second call would
// connect again and open the menu twice per request.
void AttachDesignerPopup(QWidget *control)
{
    if (!control || control->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control](const QPoint &position) {
                         // Popup is looked up at each request, so controls may be attached before
                         // the menu is registered. The control is also the connection's context,
                         // so the captured pointer is not used after its destruction.
                         if (Popup)
                             Popup->Popup(control, control->mapToGlobal(position));
                     });
}
