#pragma once

#include "UtilColor.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class IVisualEditor;
class QMimeData;

class TVisualItem;

// One link: from the source node's output (index 3) to an input anchor of the target.
class TVisualLink
{
public:
    TVisualItem *SourceItem = nullptr;
    TVisualItem *DestItem = nullptr;
    int SourceIndex = -1;
    int DestIndex = -1;

    bool SameLink(const TVisualItem *source, int sourceIndex, const TVisualItem *dest,
                  int destIndex) const;
    bool SameSource(const TVisualItem *source, int sourceIndex) const;
    bool SameDestination(const TVisualItem *dest, int destIndex) const;
    bool SameSourceOrDest(const TVisualItem *source, int sourceIndex, const TVisualItem *dest,
                          int destIndex) const;
};

// The line shown while a link is dragged.
class TMoveLink : public QGraphicsLineItem
{
public:
    TMoveLink();
    void SetSource(QPointF point);
    void SetDest(QPointF point);
    QPointF Source() const { return FSource; }
    QPointF Dest() const { return FDest; }

private:
    QPointF FSource;
    QPointF FDest;
};

// The dotted rectangle shown while a selection is dragged.
class TMoveSelect : public QGraphicsRectItem
{
public:
    TMoveSelect();
    void SetSource(QPointF point);
    void SetDest(QPointF point);

private:
    QPointF FSource;
    QPointF FDest;
};

// The canvas of one calculated field: its nodes and links on a scene, with selection, moving,
// linking, grid alignment and the editor's clipboard. Nodes sit at their positions in scene
// units; the grid runs on scene multiples of 24 and scrolls with the content. Selection, moving,
// the rubber band and linking are handled here rather than by the scene, whose rules differ.
class TVisualGroup : public QGraphicsView
{
    Q_OBJECT

public:
    enum TMoveState
    {
        msNone,
        msItem,
        msLink,
        msSelect
    };

    static constexpr int GridStep = 24;

    // The editor is not owned and must outlive the canvas.
    explicit TVisualGroup(IVisualEditor *editor, QWidget *parent = nullptr);
    ~TVisualGroup() override;

    IVisualEditor *Editor() const { return FEditor; }
    QObject *Frame() const { return FFrame.data(); }
    void SetFrame(QObject *frame) { FFrame = frame; }
    QString Field() const { return FField; }
    void SetField(const QString &field) { FField = field; }
    const QStringList &Infos() const { return FInfos; }
    void SetInfos(const QStringList &infos) { FInfos = infos; }
    const QStringList &UsedFields() const { return FUsedFields; }
    const QList<TVisualItem *> &Items() const { return FItems; }
    const std::vector<std::unique_ptr<TVisualLink>> &Links() const { return FLinks; }
    TMoveState MoveState() const { return FMoveState; }
    // The pop-up menu of the canvas and its nodes (not owned).
    void SetPopupMenu(QMenu *menu) { FPopup = menu; }
    // The node under the last pop-up, if any.
    TVisualItem *PopupItem() const { return FPopupItem; }

    // A new node of the canvas, initialised, not yet placed in the list; without a fresh id
    // when its reader supplies one.
    TVisualItem *NewItem(const QString &name, const QString &caption, int count,
                         bool freshId = true);
    // Appends a node (the canvas owns it from now on).
    void AddItem(TVisualItem *item);
    // Deletes the node's links, then the node.
    void DeleteItem(TVisualItem *item);
    void AddLink(std::unique_ptr<TVisualLink> link);
    void DeleteLink(TVisualLink *link);
    // Makes the link from the source's output to the target's anchor, as a drag ending there
    // does; dragging an existing link again removes it.
    void DragLink(TVisualItem *from, int fromIndex, TVisualItem *to, int toIndex);

    int SelectedCount() const;
    void SelectAll(bool update = true);
    void SelectNone(bool update = true);

    void StartMove(TVisualItem *item, bool shift, QPointF scenePoint);
    void StartLink(TVisualItem *item, int pointIndex);

    // Moves the node on by (24, 24) while another node holds exactly its place.
    void CheckPosition(TVisualItem *item);
    // CheckPosition for every selected node.
    void CheckPosition();
    void AlignToGrid(bool selected);

    void ChangeIds();
    void InputIds();
    void LinkItems();
    int OutputCount() const;

    void LoadUsedFields();
    bool FindUsedField(const QString &field);

    // Appends the lines of the group: "GROUP", "GROUPINFOS" and every node.
    void SaveVisual(QStringList &list);
    void ItemsToList(QStringList &list);
    void ListToItems(const QStringList &list);

    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDuplicate();
    void DoClear();
    void DoColor(TMainColor color);

    // The topmost node at a point of the scene, or none.
    TVisualItem *ItemAt(QPointF scenePoint) const;
    // Fits the scene to the nodes, from the origin on.
    void UpdateSceneRect();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    // Opens the dialog of a node just dropped from the command tree once the drop has returned
    // and the drag that brought it has ended, so that the dialog's own drags can run.
    void OpenWhenDropped(const TVisualItem *item, const QMimeData *data);
    void OpenDropped(const TVisualItem *dropped, const QString &id);
    void AutomaticAlign();
    void DeleteSelected();
    void EndMove();
    void Repaint();

    IVisualEditor *FEditor;
    QPointer<QObject> FFrame;
    QString FField;
    QStringList FUsedFields;
    QStringList FInfos;
    QList<TVisualItem *> FItems;
    std::vector<std::unique_ptr<TVisualLink>> FLinks;
    TMoveState FMoveState = msNone;
    TVisualItem *FMoveItem = nullptr;
    int FMoveIndex = -1;
    QPointF FMovePoint;
    std::unique_ptr<TMoveSelect> FMoveSelect;
    std::unique_ptr<TMoveLink> FMoveLink;
    QPointer<QMenu> FPopup;
    TVisualItem *FPopupItem = nullptr;
};
