#pragma once

#include "DesignTabControl.h"
#include "UtilGlobals.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class TDesignCatcher;

// What the selection needs of the property inspector. The inspector registers itself with the
// selection (SetInspector); without one the selection only keeps its list and handles. The content
// editors it keeps open are closed through CloseContentEditors (UtilDesign.h), as for undo.
class IDesignInspector
{
public:
    virtual ~IDesignInspector() = default;
    // Shows the properties of the one selected object.
    virtual void Load(QObject *object) = 0;
    // Shows no object any more.
    virtual void ClearAll() = 0;
};

// The designer's selection of worksheet objects: which objects are selected (all in one
// container), their grab handles, and the designer clipboard commands. One instance lives from
// start-up to shut-down (GlobalDesignSelection); DesignSelection() gives it with its full type.
//
// Nothing here reports an error: a command that its objects' IntOptions, an empty selection or
// the target refuse does nothing. Only a paste whose text breaks off half way says so.
class TDesignSelection : public IDesignSelection
{
public:
    TDesignSelection();
    ~TDesignSelection() override;
    TDesignSelection(const TDesignSelection &) = delete;
    TDesignSelection &operator=(const TDesignSelection &) = delete;

    // The inspector to keep in step (not owned); nullptr for none.
    void SetInspector(IDesignInspector *inspector) { FInspector = inspector; }
    IDesignInspector *Inspector() const { return FInspector; }
    // The tabs whose focused worksheet the commands act on; by default the program's one tab
    // control (GlobalDesignTabControl).
    void SetTabControl(TDesignTabControl *tabs) { FTabs = tabs; }
    TDesignTabControl *TabControl() const;

    // The selected objects in the order they were added, and their handles.
    QList<QWidget *> Controls() const;
    int Count() const;
    bool IsSelected(const QWidget *control) const;
    QList<TDesignCatcher *> Catchers() const;

    // A click on a worksheet object in design mode: Shift adds or removes it (true), any other
    // click makes it the only selected object (false).
    bool ControlClick(QWidget *control, Qt::MouseButton button,
                      Qt::KeyboardModifiers shift) override;
    bool ControlClick(QWidget *control, Qt::KeyboardModifiers shift);
    // Makes the object the only selected one (a filter of a table filter: the table filter).
    void PlaceControl(QWidget *control) override;
    void AddControl(QWidget *control);
    void RemoveControl(QWidget *control);
    // Drops every selected object that is not in the control's container.
    void CheckControl(QWidget *control);
    // Empties the selection and frees the handles; with inspector true also clears the inspector.
    void Clear() override;
    void Clear(bool inspector);
    // The object has new bounds: its handles follow when it is selected.
    void ControlResize(QWidget *control) override;
    void ShowCatcher() override;
    void HideCatcher();
    void PaintCatcher();
    // Selects the container of the first selected object.
    void SelectParent();

    // The clipboard commands.
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDuplicate();
    void EditClear() override;

    // Whether the command would act now (for enabling menu items and buttons). They test the same
    // conditions as the commands themselves, without acting.
    bool CanSelectParent() const;
    bool CanEditCut() const;
    bool CanEditCopy() const;
    bool CanEditPaste() const;
    bool CanEditDuplicate() const;
    bool CanEditClear() const;

private:
    QList<QPointer<QWidget>> FControls;
    QList<QPointer<TDesignCatcher>> FCatchers;
    IDesignInspector *FInspector = nullptr;
    QPointer<TDesignTabControl> FTabs;

    QList<QObject *> ControlObjects() const;
    void Prune();
    void AddCatchers(QWidget *control);
    void RemoveCatchers(const QWidget *control);
    void FreeCatchers();
    void UpdateInspector();
    void InspectorClearAll();
    QWidget *PasteTarget(int count) const;
    bool CopyToClipboard();
    void AddModified();
    void AddUndo();
    void RefreshTiles();
};

// The program's selection with its full type; nullptr before start-up made it.
TDesignSelection *DesignSelection();

// The designer clipboard's first line: "ControlCount=" and the number of objects. Gives the
// number, or -1 when the clipboard is empty or its first line is not that.
int DesignerClipboardCount(const QStringList &clipboard);

// Selects the object of that name on the worksheet of the control (the control may be the
// worksheet itself), showing the tab pages that hold it. A side panel only empties the selection.
void SelectDesignObject(QWidget *control, const QString &name);

// Ctrl on Windows, Command on macOS: the key that starts dragging an object to another container.
bool IsDragModifier(Qt::KeyboardModifiers shift);
// Whether the Ctrl key is down now.
bool IsControlKeyDown();
