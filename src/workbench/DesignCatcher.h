#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class TIntGrid;

// One grab handle of a selected worksheet object: the middle of an edge (resizes the object) or
// its top-left corner (moves it), always in whole cells of the cell layout that holds the
// object and never over a cell that another object covers. Handles of objects that are not in a
// cell layout do not react to dragging; those of objects on a worksheet, side panel, tab page or
// scroll box, and of tab pages, are drawn hatched. The selection creates, places and frees the
// handles; a handle's parent is the focused worksheet tab.
class TDesignCatcher : public QWidget
{
    Q_OBJECT

public:
    enum TPosition
    {
        poTop,
        poLeft,
        poBottom,
        poRight,
        poMove
    };
    Q_ENUM(TPosition)

    explicit TDesignCatcher(QWidget *parent = nullptr);

    // Takes the object and the kind of handle, sizes itself and Refresh.
    void Load(QWidget *control, TPosition position);
    // Places the handle against its edge of the object, shows it and brings it to the front.
    void Refresh();

    QWidget *Control() const { return FControl; }
    TPosition Position() const { return FPosition; }
    bool Moving() const { return FMove; }
    // Whether the handle is drawn solid (it may still not react when its object is not in a cell
    // layout) rather than hatched.
    bool ActiveLook() const;

    // The size of a handle of that kind.
    static QSize HandleSize(TPosition position);
    // The handle's top-left point in its object's coordinates, for an object and a handle of
    // those sizes.
    static QPoint HandleOffset(TPosition position, const QSize &control, const QSize &handle);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> FControl;
    TPosition FPosition = poMove;
    bool FMove = false;
    QPointer<TIntGrid> FMoveGrid;
    QRect FMoveRect; // the object's cells when the drag began (left/top/right/bottom inclusive)

    void MoveStep(const QPointF &point);
    void StepTop(const QPointF &point);
    void StepBottom(const QPointF &point);
    void StepLeft(const QPointF &point);
    void StepRight(const QPointF &point);
    void StepMove(const QPointF &point);
    bool CellFree(int column, int row) const;
    // Walks from the row (rows true) or column `from` one line at a time in the direction `step`
    // (-1 or 1) as far as `to`, while every cell from `first` to `last` across the line is free;
    // gives the last line reached, `from` at least.
    int FreeReach(bool rows, int from, int to, int step, int first, int last) const;
    void Changed();
};
