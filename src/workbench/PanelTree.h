#pragma once

#include "Messenger.h"

#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// The tree of a side panel that the designer drags items out of onto worksheets: one column, no
// header, single selection; moving items inside the tree by dragging is refused. It fills itself
// on logon and empties itself on logoff, only for users with the designer right; the panel's
// menu bar is enabled while connected.
class TPanelTree : public QTreeWidget, public IMessengerReceiver
{
    Q_OBJECT

public:
    explicit TPanelTree(QWidget *parent = nullptr);

    void SetMenuBar(QMenuBar *menuBar) { FMenuBar = menuBar; }
    QMenuBar *MenuBar() const { return FMenuBar; }

    void SetMessenger(const TMessenger &messenger) override;

protected:
    // Fills the tree on logon.
    virtual void FillPanel() = 0;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<QMenuBar> FMenuBar;
};

// One item of a panel tree: its text, tag (ItemTagRole), tag text (ItemTagStringRole) and image
// from the main window's image list (ImageIndexRole keeps the index). The parent is the tree for
// a top-level item.
QTreeWidgetItem *NewPanelItem(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text,
                              int tag, const QString &tagString, int image);
