#pragma once

#include <QTreeWidget>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// The tree of a side panel that the designer drags items out of onto worksheets: one column, no
// header, single selection; moving items inside the tree by dragging is refused.
class TPanelTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TPanelTree(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// One item of a panel tree: its text, tag (ItemTagRole), tag text (ItemTagStringRole) and image
// from the main window's image list (ImageIndexRole keeps the index). The parent is the tree for
// a top-level item.
QTreeWidgetItem *NewPanelItem(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text,
                              int tag, const QString &tagString, int image);
