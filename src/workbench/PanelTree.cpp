/*
 * Drives a drag-only side-panel tree: logon fills it, logoff empties it, and the menu bar is
 * refreshed after either. Its items come from one shared factory, which keeps tags and image index
 * in data roles.
 */
#include "PanelTree.h"

#include "Connection.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "WorkFiles.h"

#include <QDragEnterEvent>

TPanelTree::TPanelTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void TPanelTree::SetMessenger(const TMessenger &messenger)
{
    // Logoff passes this test too, so the connection must still report the designer right when
    // that message arrives.
    if (!GlobalConnection || !GlobalConnection->Designer())
        return;
    switch (messenger.Kind()) {
    case mkDatabaseLogon:
        FillPanel();
        UpdateMenuBar(FMenuBar);
        break;
    case mkDatabaseLogoff:
        clear();
        UpdateMenuBar(FMenuBar);
        break;
    default:
        break;
    }
}

void TPanelTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Refusing the drag here and in the two handlers below leaves the tree a drag source only.
    event->ignore();
}

void TPanelTree::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void TPanelTree::dropEvent(QDropEvent *event)
{
    event->ignore();
}

QTreeWidgetItem *NewPanelItem(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text,
                              int tag, const QString &tagString, int image)
{
    // Either constructor appends the item and gives its ownership to the tree.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, ItemTagRole, tag);
    item->setData(0, ItemTagStringRole, tagString);
    item->setData(0, ImageIndexRole, image);
    IMainWindowHost *host = MainWindowHost();
    // A negative index means no icon.
    if (host && image >= 0)
        item->setIcon(0, QIcon(host->MenuImage(image)));
    return item;
}
