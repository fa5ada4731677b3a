#pragma once

#include "DesignSelection.h"
#include "InspectorRows.h"
#include "UtilDesign.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// One row of the inspector: a property of the inspected object or of one of its sub-objects.
class TInspectorItem : public QTreeWidgetItem
{
public:
    QString FPath;     // parent row's path, ".", the property name
    QString FPropName; // the property name
    QString FClassText;
    QPointer<QObject> FRootObject;         // the inspected object when the row was made
    QPointer<QObject> FPathObject;         // the object whose property the row shows
    QPointer<QObject> FItemObject;         // object-typed property: the object it holds
    QPointer<QWidget> FEdit;               // the row's control, or none
    TInspectorRow FRow;                    // what the row was built from
    QTreeWidgetItem *FEmptyItem = nullptr; // the placeholder that makes the row expandable
};

// The property inspector: the tree in the inspector panel that lists the published properties
// of the one selected object, with an editing control on each row. Object-typed properties
// expand into their own properties. Every control writes once per commit (Enter, leaving the
// control, a choice), re-reads the value the object really holds, tells the open content
// editors and flags the worksheet as modified. It also keeps the list of open content editors.
class TWorkInspector : public QTreeWidget, public IDesignInspector, public IContentEditors
{
    Q_OBJECT

public:
    explicit TWorkInspector(QWidget *parent = nullptr);
    ~TWorkInspector() override;

    // The main window's menu item that shows the inspected object's path, and the caption item
    // of the inspector's pop-up menu.
    void SetPathComponent(QAction *action);
    void SetCaptionComponent(QAction *action);

    // IDesignInspector
    void Load(QObject *object) override { Load(object, false); }
    void ClearAll() override { ClearAll(false); }
    // Inspects the object; with editor true (a content editor asks) the selection is emptied
    // first without touching the inspector.
    void Load(QObject *object, bool editor);
    // Inspects nothing; with closeEditors true the content editors are closed first.
    void ClearAll(bool closeEditors);

    QObject *InspectedObject() const { return FInspectedObject; }
    void SetInspectedObject(QObject *object);
    // Lists the inspected object's properties again; with refresh true the expanded rows are
    // expanded again.
    void UpdateInspector(bool refresh = true);
    // An object changed its own properties: the rows and the content editors follow.
    void CheckRefresh(QObject *object);

    // Every property (true) or the catalogue's (false).
    bool All() const { return FAll; }
    void SetAll(bool all);

    // The content editors.
    void AddEditor(QWidget *form);
    void DeleteEditor(QWidget *form);
    void ChangeEditors();
    void CloseEditors() override;
    QList<QWidget *> Editors() const;
    // Opens the dialog of the top-level row of that property name (case and surrounding blanks
    // do not matter).
    void EditItem(const QString &text);

    // The path of the inspected object as the path menu item shows it ("<GridWorksheet/Label1>").
    QString PathText() const;
    // The row of a property path ("TextSettings.Font.Size"); null when it is not listed.
    TInspectorItem *FindRow(const QString &path) const;
    QList<TInspectorItem *> TopRows() const;
    // Expands or collapses a row as the user does.
    void ExpandRow(TInspectorItem *row, bool expand);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadObject(QObject *object, TInspectorItem *parent);
    TInspectorItem *NewRow(const TInspectorRow &spec, QObject *object, TInspectorItem *parent);
    QWidget *NewControl(TInspectorItem *row);
    void ShowValue(TInspectorItem *row);
    void RowExpanded(QTreeWidgetItem *item);
    void RowCollapsed(QTreeWidgetItem *item);
    void CollapseDeselected(QTreeWidgetItem *selected);
    void PaintBranch();
    void UpdatePath();
    void UpdateCaption();
    int ControlWidth() const;

    // The writers.
    void WriteValue(TInspectorItem *row, const QVariant &value);
    // After a write: the row of the path, when it still shows the object, shows what the object
    // holds; the content editors follow (changeEditors) and the worksheet is flagged.
    void AfterWrite(const QString &path, const QObject *object, bool changeEditors);
    // The row of the path when it still shows that object; null after a rebuild for another.
    TInspectorItem *LiveRow(const QString &path, const QObject *object) const;
    void PickerClick(TInspectorItem *row);
    bool PickerAllowed(const TInspectorItem *row) const;
    void OpenComboEdit(TInspectorItem *row);

    QPointer<QAction> FPathComponent;
    QPointer<QAction> FCaptionComponent;
    QPointer<QObject> FInspectedObject;
    QList<QPointer<QWidget>> FEditors;
    bool FAll = false;
    bool FDebugDialog = false;
    bool FBuilding = false;
};

// The program's inspector: the one the design selection keeps in step; null when none.
TWorkInspector *WorkInspector();

// Puts the program's inspector into the inspector panel's body and wires it: the selection keeps
// it in step, it keeps the content editors, shows the path in the path item and the class in the
// pop-up menu's caption item, and the pop-up menu's "Default" and "All" switch its property set.
TWorkInspector *InstallWorkInspector(QWidget *body, QAction *path, QAction *caption);
