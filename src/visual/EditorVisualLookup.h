#pragma once

#include "EditorFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

class TVisualItem;

// Condition data of ListLookups' entries.
inline constexpr int LookupKindRole = Qt::UserRole;
inline constexpr int LookupParam1Role = Qt::UserRole + 1;
inline constexpr int LookupParam2Role = Qt::UserRole + 2;
inline constexpr int LookupParam3Role = Qt::UserRole + 3;

// Sets up a Lookup node: the table, field, calculation, date calculation and offset of the value
// it takes from another table, and its conditions (transfers, lookup items and tree nodes,
// worksheet filters, attributes and text fields), which OK writes into the node.
class TEditorVisualLookupForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualLookupForm();
    // The entries are the editor's dimension and text field entries; the node must outlive the
    // dialog.
    void LoadLookup(const QList<QTreeWidgetItem *> &dimensionItems,
                    const QList<QTreeWidgetItem *> &stringItems, TVisualItem &visualItem);
    void ButtonOkClick() override;

    QComboBox *EditTable() const { return FEditTable; }
    QComboBox *EditField() const { return FEditField; }
    QComboBox *EditValueCalc() const { return FEditValueCalc; }
    QComboBox *EditDateCalc() const { return FEditDateCalc; }
    QSpinBox *EditDateOffset() const { return FEditDateOffset; }
    QLineEdit *EditFind() const { return FEditFind; }
    QTabWidget *TabControlDimensions() const { return FTabControlDimensions; }
    QTreeWidget *TreeTransfers() const { return FTreeTransfers; }
    QTreeWidget *TreeAttributes() const { return FTreeAttributes; }
    QTreeWidget *TreeStrings() const { return FTreeStrings; }
    QTreeWidget *TreeItems() const { return FTreeItems; }
    QTreeWidget *TreeTrees() const { return FTreeTrees; }
    QTreeWidget *TreeFilters() const { return FTreeFilters; }
    QListWidget *ListLookups() const { return FListLookups; }
    QString LookupDimension() const { return FLookupDimension; }
    QString LookupTree() const { return FLookupTree; }
    QString VisualDimension() const { return FVisualDimension; }
    // A menu by name: "MenuItemsDimensions", "MenuTreesTrees", "MenuAttributesDimensions", ...
    QMenu *Menu(const QString &name) const;

    // Adds the condition of a tree's entry, as a double click or a drop on the list does.
    void AddCondition(QTreeWidget *tree, const QTreeWidgetItem *entry);
    // Removes the selected condition and selects the one before it.
    void MenuLookupsDeleteClick();
    void ChooseLookupDimension(const QString &dimension);
    void ChooseLookupTree(const QString &tree);
    void ChooseVisualDimension(const QString &dimension);

protected:
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *NewTree(const QString &name);
    QWidget *NewTab(const QString &name, const QString &caption, QWidget *bar, QWidget *top,
                    QTreeWidget *tree);
    void FillFields(bool preselect);
    void UpdateLookupDimensions();
    void UpdateLookupMenus();
    void UpdateItems();
    void UpdateTrees();
    void UpdateAttributes();
    bool LookupDimensionValid() const;
    void InsertCondition(const QString &kind, const QString &param1, const QString &param2,
                         const QString &param3);
    void LoadConditions();
    void EditTableChange();

    QPointer<QComboBox> FEditTable;
    QPointer<QComboBox> FEditField;
    QPointer<QComboBox> FEditValueCalc;
    QPointer<QComboBox> FEditDateCalc;
    QPointer<QSpinBox> FEditDateOffset;
    QPointer<QLineEdit> FEditFind;
    QPointer<QSplitter> FSplitterLeft;
    QPointer<QTabWidget> FTabControlDimensions;
    QPointer<QTreeWidget> FTreeTransfers;
    QPointer<QTreeWidget> FTreeAttributes;
    QPointer<QTreeWidget> FTreeStrings;
    QPointer<QTreeWidget> FTreeItems;
    QPointer<QTreeWidget> FTreeTrees;
    QPointer<QTreeWidget> FTreeFilters;
    QPointer<QListWidget> FListLookups;

    // The stored width of the condition tabs, applied when the dialog first shows.
    int FTabWidth = 360;
    bool FSized = false;
    TVisualItem *FVisualItem = nullptr;
    // Whether the user changed the date offset since it was loaded from the node.
    bool FDateOffsetEdited = false;
    QString FLookupDimension;
    QString FLookupTree;
    QString FVisualDimension;
    QStringList FLookupDimensions;
    QStringList FLookupConversions;
    QStringList FLookupTrees;
    QStringList FVisualDimensions;
    // Stored items and attributes the list cannot show; OK writes them back after the shown ones.
    QStringList FUnshownItems;
    QStringList FUnshownAttributes;
};
