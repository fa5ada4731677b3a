/*
 * Sorts lists and trees by collation keys, and sets the state and images of menu and tree items.
 * Both tree sorts go through SortTree and differ only in their key function; items are detached
 * and reattached level by level, so the same objects survive and their noted state can be put
 * back. Menu updates walk from the bar down into the sub-menus and read GlobalConnection at that
 * moment, so a later logon or logoff shows only after another update. Images come from the
 * registered main window host.
 */
#include "UtilList.h"

#include "Connection.h"
#include "UtilForm.h"
#include "UtilGlobals.h"
#include "UtilText.h"

#include <QAction>
#include <QCollatorSortKey>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

using TSortKeyOf = std::function<QString(const QTreeWidgetItem *)>;

QString ItemText(const QTreeWidgetItem *item)
{
    return item->text(0);
}

// "0-", "1-" or "2-" before the text: other items, folders, files.
QString FileKey(const QTreeWidgetItem *item)
{
    // An item without an image index gives -1 and falls into group 0, so images must be set before
    // the tree is sorted.
    const int index = TreeItemImage(item);
    const QChar group = index == FolderImageIndex ? u'1' : index == FileImageIndex ? u'2' : u'0';
    return QString(group) + u'-' + item->text(0);
}

// Stable: items whose keys compare equal keep their order.
template<typename TItem, typename TKey>
void SortByKey(QList<TItem *> &items, const TKey &keyOf)
{
    // Each key is built once per item, not once per comparison.
    QList<std::pair<QCollatorSortKey, TItem *>> keyed;
    keyed.reserve(items.size());
    for (TItem *item : std::as_const(items))
        keyed.append({SortKeyNoCase(keyOf(item)), item});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].second;
}

// Goes below collapsed items too, so an expanded branch hidden inside a collapsed one is also
// remembered.
void RememberExpanded(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &expanded)
{
    if (item->isExpanded())
        expanded.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        RememberExpanded(item->child(i), expanded);
}

void SortChildren(QTreeWidgetItem *parent, const TSortKeyOf &keyOf)
{
    // The taken children belong to this list until addChildren hands them back. None is deleted,
    // so the pointers SortTree holds stay valid.
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    SortByKey(children, keyOf);
    parent->addChildren(children);
    for (QTreeWidgetItem *child : std::as_const(children)) {
        if (child->childCount() > 0)
            SortChildren(child, keyOf);
    }
}

// Sorting takes the items out and puts them back, which loses the expanded state and the
// current item: both are restored.
void SortTree(QTreeWidget *tree, const TSortKeyOf &keyOf)
{
    if (!tree)
        return;
    QList<QTreeWidgetItem *> expanded;
    QTreeWidgetItem *root = tree->invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i)
        RememberExpanded(root->child(i), expanded);
    // Current item and selection must be read before SortChildren empties the tree.
    QTreeWidgetItem *current = tree->currentItem();
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    SortChildren(root, keyOf);
    for (QTreeWidgetItem *item : std::as_const(expanded))
        item->setExpanded(true);
    if (current)
        tree->setCurrentItem(current);
    // Comes after setCurrentItem, which may itself change the selection.
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
}

bool ConnectionActive()
{
    return GlobalConnection && GlobalConnection->Active();
}

// Accepts both a real Qt separator and an ordinary action whose text is "-".
bool IsSeparator(const QAction *item)
{
    return item->isSeparator() || item->text() == QStringLiteral("-");
}

void UpdateMenuTree(QAction *item)
{
    UpdateMenuItem(item, true);
    if (QMenu *menu = item->menu()) {
        for (QAction *sub : menu->actions())
            UpdateMenuTree(sub);
    }
}

} // namespace

void SortListText(QListWidget *list)
{
    if (!list)
        return;
    QList<QListWidgetItem *> items;
    // takeItem gives up ownership without deleting; addItem below hands each item back to the
    // list.
    while (list->count() > 0)
        items.append(list->takeItem(0));
    SortByKey(items, [](const QListWidgetItem *item) { return item->text(); });
    for (QListWidgetItem *item : std::as_const(items))
        list->addItem(item);
}

void ClearListView(QListWidget *list)
{
    if (!list)
        return;
    // Deletes the items but not the child widgets, so the search box is emptied separately.
    list->clear();
    if (auto *search = list->findChild<QLineEdit *>())
        search->clear();
}

void UncheckOtherItems(QListWidget *list, const QListWidgetItem *item)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *other = list->item(i);
        // The state test also spares items that have no check box: they read as unchecked, and
        // setting a state would give them one.
        if (other != item && other->checkState() != Qt::Unchecked)
            other->setCheckState(Qt::Unchecked);
    }
}

void SortTreeText(QTreeWidget *tree)
{
    SortTree(tree, ItemText);
}

void SortTreeFile(QTreeWidget *tree)
{
    SortTree(tree, FileKey);
}

void UpdateMenuItem(QAction *item, bool visible)
{
    if (!item)
        return;
    SetMenuItemState(item, visible, !IsSeparator(item) && ConnectionActive());
}

void UpdateMenuBar(QMenuBar *bar)
{
    if (!bar)
        return;
    for (QAction *item : bar->actions())
        UpdateMenuTree(item);
}

void SetMenuItemState(QAction *item, bool visible, bool enabled)
{
    if (!item)
        return;
    if (item->isVisible() != visible)
        item->setVisible(visible);
    if (item->isEnabled() != enabled)
        item->setEnabled(enabled);
}

void SetTreeItemImage(QTreeWidgetItem *item, int index)
{
    if (!item)
        return;
    // Stored even without a host or with a negative index, so TreeItemImage and SortTreeFile do
    // not depend on the main window.
    item->setData(0, ImageIndexRole, index);
    if (const IMainWindowHost *host = MainWindowHost(); host && index >= 0)
        item->setIcon(0, QIcon(host->MenuImage(index)));
}

int TreeItemImage(const QTreeWidgetItem *item)
{
    const QVariant image = item ? item->data(0, ImageIndexRole) : QVariant();
    // The validity test tells a stored index 0 from no index, since toInt would give 0 for both.
    return image.isValid() ? image.toInt() : -1;
}

void SetMenuItemImage(QAction *item, int kind)
{
    if (!item)
        return;
    const int image = kind == 13 ? 36 : kind == 15 ? 51 : kind == 30 ? 53 : -1;
    item->setProperty(MenuImageIndexProperty, image);
    IMainWindowHost *host = MainWindowHost();
    // Unlike SetTreeItemImage, this removes an earlier icon when the kind has no image or no host
    // is registered.
    item->setIcon(image >= 0 && host ? QIcon(host->MenuImage(image)) : QIcon());
}

void CheckMenuItems(QMenu *parent, const QString &text)
{
    if (!parent)
        return;
    const QString wanted = text.trimmed().toUpper();
    for (QAction *item : parent->actions()) {
        const bool checked = item->text().trimmed().toUpper() == wanted;
        // Must precede setChecked, as an action that is not checkable does not show a check. Only
        // a matching item is made checkable.
        if (checked && !item->isCheckable())
            item->setCheckable(true);
        item->setChecked(checked);
    }
}
