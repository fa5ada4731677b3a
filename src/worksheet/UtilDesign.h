#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class TIntFrame;
class TIntGrid;
class TIntImage;

// What the worksheet objects need of the designer around them (the tabs of open worksheets, the
// designer's drops, the property editors). Those parts live in higher libraries and register
// themselves at start-up; without them the objects do nothing beyond their own work.

// The tabs of open worksheets.
class IDesignTabs
{
public:
    virtual ~IDesignTabs() = default;
    // Flags the focused worksheet as modified (only for a designer on the desktop layout).
    virtual void AddModified() = 0;
    // Shows or hides the phone's tab strip.
    virtual void CheckTabs() = 0;
    // The worksheet on the shown tab; none when no tab is shown.
    virtual TIntFrame *FocusedFrame() const = 0;
    // The main window's side-panel buttons of the phone layout: the fly-out button, and the pair
    // that narrows and widens the panel.
    virtual void ShowPanelButtons(bool panel, bool decInc) = 0;
};
void SetDesignTabs(IDesignTabs *tabs);
IDesignTabs *DesignTabs();
// DesignTabs()->AddModified() when there is one.
void DesignAddModified();

// The property editors that the objects open.
class IWorksheetEditors
{
public:
    virtual ~IWorksheetEditors() = default;
    // The modal text dialog: caption (untranslated), text, whether an empty text is allowed.
    // True on OK with the text in result.
    virtual bool EditString(const QString &caption, const QString &text, bool allowEmpty,
                            QString &result) = 0;
    // The modal picture editor of an image; true when the picture was changed.
    virtual bool EditImage(TIntImage *image) = 0;
    // Shows the layout editor of a cell layout (not modal; one per layout).
    virtual void OpenGridEditor(TIntGrid *grid) = 0;
    // The inspector re-reads its rows.
    virtual void UpdateInspector() = 0;
};
void SetWorksheetEditors(IWorksheetEditors *editors);
IWorksheetEditors *WorksheetEditors();

// The content editors that stay open beside a worksheet (the editors of a table's, tree's,
// chart's ... content). They hold objects of the focused worksheet, so whatever rebuilds or frees
// those objects (undo, redo, paste, clear, closing a tab) closes them first. Their keeper (the
// inspector's list of open editors) registers itself at start-up; without one there is nothing to
// close.
class IContentEditors
{
public:
    virtual ~IContentEditors() = default;
    // Closes every open content editor; they let go of their objects before this returns.
    virtual void CloseEditors() = 0;
};
void SetContentEditors(IContentEditors *editors);
IContentEditors *ContentEditors();
// ContentEditors()->CloseEditors() when there is one.
void CloseContentEditors();

// What is being dragged onto a worksheet: an item of the database panel, of the worksheet-files
// panel or of the objects panel, or an object of a worksheet that the designer moves.
struct TDragItem
{
    enum TSource
    {
        Nothing,
        DatabaseItem,
        FileItem,
        ObjectKind,
        Control
    };
    TSource Source = Nothing;
    int Kind = -1; // database item kind, or file item tag
    QString Name;
    QString ParentName;
    QString GrandparentName;
    QString Text;     // file item text
    QString Path;     // file item path below "App"
    QString KindName; // objects panel: Label, Grid, Table …
    QPointer<QWidget> Dragged;
};

// The drag data the panels and the designer put on a drag; ReadDragItem reads it back.
QMimeData *NewDragData(const TDragItem &item);
TDragItem ReadDragItem(const QMimeData *data);

// The database item kinds that a container accepts.
QList<int> FrameDatabaseKinds();   // 13, 31, 32, 33, 36
QList<int> ControlDatabaseKinds(); // 13, 15, 30, 31, 32, 33, 36
inline constexpr int FileItemTag = 61;

// The rule of one drop target: its own condition first, then the dragged thing by its source.
struct TDropRule
{
    bool Condition = true;
    QList<int> DatabaseKinds;
    bool Files = false;
    bool Objects = false;
    QString Option; // "DropToGrid" …: existing objects with that IntOption
};
bool AcceptsDrop(const TDropRule &rule, const TDragItem &item, const QWidget *target);

// The designer's drops (Part of the workbench). Registered at start-up.
class IDesignDrop
{
public:
    virtual ~IDesignDrop() = default;
    virtual void DropDatabaseItem(QWidget *target, int kind, const QString &name,
                                  const QString &parentName, const QString &grandparentName,
                                  const QPointF &point) = 0;
    virtual void DropFileItem(TIntGrid *grid, const QString &text, const QString &path,
                              const QPointF &point) = 0;
    virtual void DropObjectKind(QWidget *target, const QString &kindName, const QPointF &point) = 0;
    virtual void DropMoveControl(QWidget *control, QWidget *target, const QPointF &point) = 0;
};
void SetDesignDrop(IDesignDrop *drop);
IDesignDrop *DesignDrop();

// Hands an accepted drop to the designer: database item, file item (only onto a cell layout),
// objects-panel item, or an object being moved.
void DispatchDrop(QWidget *target, const TDragItem &item, const QPointF &point);

// Answers a drag or drop event: accepted with the copy action, or ignored. Gives accepted.
bool AnswerDrop(QDropEvent *event, bool accepted);

// Drag events of a drop target: accept with Copy when the rule holds; drop: dispatch.
void DesignDragMove(QDragMoveEvent *event, const TDropRule &rule, QWidget *target);
void DesignDrop(QDropEvent *event, const TDropRule &rule, QWidget *target);
// A drop that the object takes itself: accepted with Copy when the rule holds and the object's
// handler takes the item, ignored otherwise.
void DesignDropItem(QDropEvent *event, const TDropRule &rule, QWidget *target,
                    const std::function<bool(const TDragItem &)> &drop);

// The shared mouse press of placed objects on the desktop layout: true when the press ends here
// (right button or Ctrl in design mode, or a Shift-click that toggled the selection).
bool DesignMousePress(QWidget *control, QMouseEvent *event);
// The designer's drag of a placed object (Ctrl held): selects it and starts dragging it with a
// picture of it; true when it did.
bool DesignSelectControl(QWidget *control, Qt::KeyboardModifiers modifiers);
// Right button in design mode: the object becomes the selection; true when it did.
bool DesignSelectClick(QWidget *control, Qt::MouseButton button);

// The Margin property: true when all four outer margins are 2.
class TControl;
bool ControlMargin(const TControl *control);
void SetControlMargin(TControl *control, bool value);

// Tells the designer selection that the object has new bounds.
void DesignControlResize(QWidget *control);

// The double-click text edit of labels, buttons and tiles: in design mode on the desktop
// layout, the text dialog under the caption (untranslated); OK sets the text, refreshes the
// inspector and flags the worksheet as modified. True when the text was changed.
bool DesignEditText(QWidget *control, const QString &text,
                    const std::function<void(const QString &)> &apply,
                    const QString &caption = QStringLiteral("Text"));

// The designer pop-up menu of the main window, shown for a worksheet object. The main window
// registers it; AttachDesignerPopup makes the object show it on its context-menu request.
class IDesignerPopup
{
public:
    virtual ~IDesignerPopup() = default;
    virtual void Popup(QWidget *control, const QPoint &globalPosition) = 0;
};
void SetDesignerPopup(IDesignerPopup *popup);
IDesignerPopup *DesignerPopup();
void AttachDesignerPopup(QWidget *control);
