#pragma once

#include <QString>

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;

// Shared rules of the dialogs, side panels and editors for their lists, trees and menus.

// The item data role under which list and tree items keep the index of their image in the
// main window's shared image list (folders 41, worksheet files 17).
inline constexpr int ImageIndexRole = 0x0100 + 41; // Qt::UserRole + 41
inline constexpr int FolderImageIndex = 41;
inline constexpr int FileImageIndex = 17;

// Gives a tree item (its first column) image `index` of the main window's image list: the index
// under ImageIndexRole and the image as its icon, once the main window is there.
void SetTreeItemImage(QTreeWidgetItem *item, int index);
// The image index a tree item (its first column) carries; -1 when it has none.
int TreeItemImage(const QTreeWidgetItem *item);

// Sorts the list's items by their text, without regard to case (locale-aware).
void SortListText(QListWidget *list);
// Removes every item and resets the list's search box (the first line edit inside the list),
// showing every item again.
void ClearListView(QListWidget *list);
// Unchecks every checked item but the given one, whose own state stays: called when an item gets
// checked, it makes the list a single-choice list.
void UncheckOtherItems(QListWidget *list, const QListWidgetItem *item);

// Sorts every level of the tree by item text, without regard to case.
void SortTreeText(QTreeWidget *tree);
// Sorts every level with other items first, then folders (image 41), then files (image 17),
// each group by text without regard to case.
void SortTreeFile(QTreeWidget *tree);

// Shows or hides the item; it is enabled only when it is not a separator ("-") and the global
// connection is logged on.
void UpdateMenuItem(QAction *item, bool visible);
// UpdateMenuItem with visible true for every item of the bar and, recursively, its sub-items.
void UpdateMenuBar(QMenuBar *bar);
// Sets visible and enabled, each only when it differs from the item's current value.
void SetMenuItemState(QAction *item, bool visible, bool enabled);
// The item's image from the database node kind of a field: 13 (dimension) image 36, 15 (number
// field) image 51, 30 (text field) image 53, any other kind no image.
void SetMenuItemImage(QAction *item, int kind);
// Checks the one direct sub-item whose text equals the text (both trimmed, case ignored) and
// unchecks the others.
void CheckMenuItems(QMenu *parent, const QString &text);
