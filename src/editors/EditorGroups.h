#pragma once

#include "EditorFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>

class TIntGroupCollection;

// The item groups of a column, series or value item: items of a dimension of the object's
// table, nodes of its trees and worksheet filters on the left, the chosen groups on the right.
// OK rebuilds the group list from the right-hand entries; Cancel leaves it untouched.
class TEditorGroupsForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorGroupsForm();
    void LoadGroups(QObject *object, TIntGroupCollection *groups);

    void ButtonOkClick() override;

    // A dimension (or time conversion) or a tree chosen from the menus.
    void ChooseDimension(const QString &dimension);
    void ChooseTree(const QString &tree);
    // Adds the selected node of a source tree (items, trees or filters) as a group entry.
    void AddFromSource(QTreeWidget *source);
    // Removes every selected entry; the node above the first one removed is selected.
    void DeleteClick();
    // Asks the server for the dimension's items matching the search text.
    void UpdateItems();

    QTreeWidget *TreeItems() const { return FTreeItems; }
    QTreeWidget *TreeTrees() const { return FTreeTrees; }
    QTreeWidget *TreeFilters() const { return FTreeFilters; }
    QTreeWidget *TreeGroups() const { return FTreeGroups; }
    QLineEdit *EditItemsFind() const { return FEditItemsFind; }
    QLabel *LabelDimension() const { return FLabelDimension; }
    QTabWidget *TabControlDimensions() const { return FTabControl; }
    QMenu *MenuDimensions() const { return FMenuDimensions; }
    QMenu *MenuConversions() const { return FMenuConversions; }
    QMenu *MenuTrees() const { return FMenuTrees; }
    // The texts of the group entries, top to bottom.
    QStringList GroupTexts() const;

protected:
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool DimensionValid() const;
    bool TreeValid() const;
    void UpdateDimension();
    void UpdateTrees();
    void FillMenu(QMenu *menu, const QStringList &names, bool dimensions);
    void AddEntry(const QStringList &tag);

    QPointer<QObject> FObject;
    QPointer<TIntGroupCollection> FGroups;
    QString FTable;
    QString FDimension;
    QString FTree;
    QStringList FDimensions;
    QStringList FConversions;
    QStringList FTrees;
    QPointer<QSplitter> FSplitter;
    QPointer<QWidget> FPanelLeft;
    QPointer<QLabel> FLabelDimension;
    QPointer<QMenu> FMenuDimensions;
    QPointer<QMenu> FMenuConversions;
    QPointer<QMenu> FMenuTrees;
    QPointer<QTabWidget> FTabControl;
    QPointer<QLineEdit> FEditItemsFind;
    QPointer<QTreeWidget> FTreeItems;
    QPointer<QTreeWidget> FTreeTrees;
    QPointer<QTreeWidget> FTreeFilters;
    QPointer<QTreeWidget> FTreeGroups;
};

// The text and the tag (kind, then three parts, joined by tabs) of a group entry of that kind
// ("Tree", "Item" or "Filter"), and the tag of a group; an empty tag for a group that is none.
QString GroupEntryText(const QStringList &tag);
QStringList GroupItemTag(const QObject *item);
// Makes the object that owns the groups query again (a column, series or value item).
void ReconnectGroupsOwner(QObject *object);
