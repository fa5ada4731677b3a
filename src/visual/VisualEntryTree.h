#pragma once

#include "VisualEditorHost.h"

#include <QMimeData>
#include <QPointer>
#include <QTreeWidget>

#include <optional>

// What a drag out of a tree of the calculation editor carries: the tree it left and its entry.
// Whoever takes the drop reads the entry from here, in a real drag as in one a test delivers.
class TVisualEntryData : public QMimeData
{
    Q_OBJECT

public:
    QPointer<const QTreeWidget> Tree;
    QString Value; // the entry's hidden value
    QString Text;
    int Tag = 0;
    bool Folder = false; // a top-level entry: a folder of either tree
};

// A tree of the calculation editor (fields or commands) whose entries are dragged out onto a
// canvas or the calculation tabs, never reordered inside it.
class TVisualEntryTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TVisualEntryTree(QWidget *parent);

    // Whether a drag out of this tree is running: its drop has been delivered or is still to come.
    bool Dragging() const { return FDragging; }

signals:
    // A drag out of this tree has ended, dropped or not; a new drag may start.
    void DragFinished();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool FDragging = false;
};

// The entry a drag carries when it is one below a folder of the field tree or the command tree;
// none for a folder or a drag from anywhere else.
std::optional<TVisualDropEntry> DraggedVisualEntry(const QMimeData *data, const QTreeWidget *fields,
                                                   const QTreeWidget *commands);
