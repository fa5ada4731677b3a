/*
 * Draws the grab handles of a selected object and turns dragging them into changes of its cells in
 * the grid that holds it. A press records the grid and the object's starting cells, each mouse
 * move is mapped to a grid cell and handed to the step for the handle's position, and the release
 * flags the worksheet if the cells differ. The steps compute from the starting cells, not from the
 * last step, so an object squeezed during a drag can grow again. After a change the grid is laid
 * out anew before the handles are placed.
 */
#include "DesignCatcher.h"

#include "DesignSelection.h"
#include "DesignTabControl.h"
#include "IntFrame.h"
#include "IntGrid.h"
#include "IntPanel.h"
#include "IntTabControl.h"
#include "UtilComponents.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int RoundEven(double value)
{
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

QColor Argb(quint32 value)
{
    // fromRgba keeps the alpha in the top byte; the QColor constructor taking a QRgb would ignore
    // it.
    return QColor::fromRgba(value);
}

TDesignTabControl *Tabs()
{
    // The global tab control is used only when there is no selection object; a selection without a
    // tab control gives null.
    if (const TDesignSelection *selection = DesignSelection())
        return selection->TabControl();
    return GlobalDesignTabControl;
}

void Triangle(QPainter &painter, const QPointF &a, const QPointF &b, const QPointF &c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    painter.drawPath(path);
}

} // namespace

TDesignCatcher::TDesignCatcher(QWidget *parent)
    : QWidget(parent)
{
    resize(15, 15);
    hide();
    // paintEvent covers the whole widget in both looks, so Qt need not erase the background first.
    setAttribute(Qt::WA_NoSystemBackground);
}

// Edge handles are longer along their edge, 19 by 15 on top and bottom and 15 by 19 at the sides;
// the corner handle is square.
QSize TDesignCatcher::HandleSize(TPosition position)
{
    switch (position) {
    case poTop:
    case poBottom:
        return {19, 15};
    case poLeft:
    case poRight:
        return {15, 19};
    case poMove:
        break;
    }
    return {15, 15};
}

QPoint TDesignCatcher::HandleOffset(TPosition position, const QSize &control, const QSize &handle)
{
    // For an object of 100 by 40, the top handle has dW = 81, so 40.5 rounds to 40 and the offset
    // is (40, 0); the bottom handle gets (40, 25). For an object smaller than the handle the
    // differences are negative and the handle sticks out.
    const int dW = control.width() - handle.width();
    const int dH = control.height() - handle.height();
    switch (position) {
    case poTop:
        return {RoundEven(dW / 2.0), 0};
    case poLeft:
        return {0, RoundEven(dH / 2.0)};
    case poBottom:
        return {RoundEven(dW / 2.0), dH};
    case poRight:
        return {dW, RoundEven(dH / 2.0)};
    case poMove:
        break;
    }
    return {0, 0};
}

void TDesignCatcher::Load(QWidget *control, TPosition position)
{
    FControl = control;
    FPosition = position;
    // The size must be set before Refresh, which reads it to compute the offset.
    resize(HandleSize(position));
    Refresh();
}

void TDesignCatcher::Refresh()
{
    if (!FControl || !parentWidget())
        return;
    const QPoint offset = HandleOffset(FPosition, FControl->size(), size());
    QPoint point;
    // mapTo is valid only towards an ancestor; for an object elsewhere the point goes through
    // screen coordinates.
    if (parentWidget()->isAncestorOf(FControl))
        point = FControl->mapTo(parentWidget(), offset);
    else
        point = parentWidget()->mapFromGlobal(FControl->mapToGlobal(offset));
    if (pos() != point)
        move(point);
    show();
    raise();
}

bool TDesignCatcher::ActiveLook() const
{
    // The tests run from the object to its parent: a tab page is hatched wherever it is, then the
    // container types are ruled out, and last the parent must have worksheet options itself.
    if (!FControl)
        return false;
    if (qobject_cast<const TIntTab *>(FControl))
        return false;
    const QWidget *parent = FControl->parentWidget();
    // A tab page holds its cell layout itself, where the platform puts an inner content control;
    // both are containers whose objects are not laid out in cells.
    if (!parent || qobject_cast<const TIntFrame *>(parent) ||
        qobject_cast<const TIntPanel *>(parent) || qobject_cast<const TIntTab *>(parent))
        return false;
    // The inner content of a scroll box is no worksheet object of its own.
    return HasIntOptions(parent);
}

void TDesignCatcher::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !DesktopMode || !FControl) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The corner handle also serves as a place to click for selecting; when the selection takes
    // the click, no drag begins.
    if (FPosition == poMove && DesignSelectControl(FControl, event->modifiers()))
        return;
    auto *grid = qobject_cast<TIntGrid *>(FControl->parentWidget());
    QRect cells;
    // Without a grid that knows the object there are no cells to change, so FMove stays false and
    // later moves go to the base class.
    if (!grid || !grid->FindControl(FControl, cells))
        return;
    // The undo point must be stored before the first step, because the steps change the layout
    // while the mouse is still down.
    if (TDesignTabControl *tabs = Tabs())
        tabs->AddUndo();
    FMove = true;
    FMoveGrid = grid;
    FMoveRect = cells;
}

void TDesignCatcher::mouseMoveEvent(QMouseEvent *event)
{
    if (!FMove || !FMoveGrid || !FControl) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // The handle itself moves during the drag, so the pointer is taken from its screen position
    // and mapped to the grid, which gives cells independent of the handle.
    MoveStep(FMoveGrid->mapFromGlobal(event->globalPosition()));
}

void TDesignCatcher::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FMove) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    QRect cells;
    // Comparing with the starting cells means that an object dragged away and back does not flag
    // the worksheet.
    if (FMoveGrid && FControl && FMoveGrid->FindControl(FControl, cells) && cells != FMoveRect)
        DesignAddModified();
    FMove = false;
    FMoveGrid = nullptr;
}

void TDesignCatcher::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt's default handler calls mousePressEvent, so the press logic above runs first; the object
    // is checked only afterwards.
    QWidget::mouseDoubleClickEvent(event);
    if (!FControl)
        return;
    // The object handles the double click as if it had been made on it (text edit, editor).
    QMouseEvent forwarded(QEvent::MouseButtonDblClick,
                          FControl->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers());
    // sendEvent delivers before it returns and does not take ownership, so an event on the stack
    // is right here; postEvent would need one on the heap.
    QCoreApplication::sendEvent(FControl, &forwarded);
    event->accept();
}

bool TDesignCatcher::CellFree(int column, int row) const
{
    const TControlCollection *items = FMoveGrid->ControlCollection();
    for (int i = 0; i < items->Count(); ++i) {
        const TControlItem *item = items->ControlItem(i);
        // The dragged object's own cells count as free, otherwise it would block its own resizing
        // and any move that overlaps its old place.
        if (!item->Control() || item->Control() == FControl)
            continue;
        // The end is exclusive: an item at column 2 with span 3 covers columns 2 to 4.
        if (column >= item->Column() && column < item->Column() + item->ColumnSpan() &&
            row >= item->Row() && row < item->Row() + item->RowSpan())
            return false;
    }
    return true;
}

void TDesignCatcher::Changed()
{
    // The grid must place its children first, since the handles take their position from the
    // object's new geometry.
    FMoveGrid->AlignChildren();
    if (TDesignSelection *selection = DesignSelection())
        selection->ShowCatcher();
    else
        Refresh();
}

void TDesignCatcher::MoveStep(const QPointF &point)
{
    // The steps use the item without a null test, so an object that has left the grid during the
    // drag must be stopped here.
    if (!FMoveGrid->FindControl(FControl))
        return;
    switch (FPosition) {
    case poTop:
        StepTop(point);
        break;
    case poLeft:
        StepLeft(point);
        break;
    case poBottom:
        StepBottom(point);
        break;
    case poRight:
        StepRight(point);
        break;
    case poMove:
        StepMove(point);
        break;
    }
}

int TDesignCatcher::FreeReach(bool rows, int from, int to, int step, int first, int last) const
{
    int reach = from;
    for (int line = from; (to - line) * step >= 0; line += step) {
        for (int across = first; across <= last; ++across) {
            if (!(rows ? CellFree(across, line) : CellFree(line, across)))
                return reach;
        }
        reach = line;
    }
    return reach;
}

void TDesignCatcher::StepTop(const QPointF &point)
{
    const int L = FMoveRect.left(), R = FMoveRect.right(), B = FMoveRect.bottom();
    const int pointer = FMoveGrid->MouseRow(point.y());
    if (pointer < 0)
        return; // over a gap between rows: the object stays as it is
    // The walk starts at the fixed bottom edge. For an object in rows 2 to 4, a pointer in row 1
    // gives top 1 and span 4 if the way is free; a pointer in row 6 gives top 4 and span 1.
    const int top = FreeReach(true, B, pointer, -1, L, R);
    TControlItem *item = FMoveGrid->FindControl(FControl);
    // Mouse moves within the same row end here, which spares a new layout for each of them.
    if (top == item->Row())
        return;
    item->SetRow(top);
    item->SetColumnSpan(R - L + 1);
    item->SetRowSpan(B - top + 1);
    Changed();
}

void TDesignCatcher::StepBottom(const QPointF &point)
{
    const int L = FMoveRect.left(), R = FMoveRect.right(), T = FMoveRect.top();
    const int pointer = FMoveGrid->MouseRow(point.y());
    if (pointer < 0)
        return;
    const int bottom = FreeReach(true, T, pointer, 1, L, R);
    TControlItem *item = FMoveGrid->FindControl(FControl);
    // The top row stays, so comparing the span alone shows whether anything changes.
    if (item->RowSpan() == bottom - T + 1)
        return;
    item->SetRowSpan(bottom - T + 1);
    Changed();
}

void TDesignCatcher::StepLeft(const QPointF &point)
{
    const int T = FMoveRect.top(), R = FMoveRect.right(), B = FMoveRect.bottom();
    const int pointer = FMoveGrid->MouseColumn(point.x());
    if (pointer < 0)
        return;
    // With rows false the lines are columns, and T to B are the rows that must be free in each.
    // For columns 3 to 5 with column 2 covered, a pointer in column 1 still gives 3.
    const int left = FreeReach(false, R, pointer, -1, T, B);
    TControlItem *item = FMoveGrid->FindControl(FControl);
    if (left == item->Column())
        return;
    item->SetColumn(left);
    item->SetColumnSpan(R - left + 1);
    item->SetRowSpan(B - T + 1);
    Changed();
}

void TDesignCatcher::StepRight(const QPointF &point)
{
    const int L = FMoveRect.left(), T = FMoveRect.top(), B = FMoveRect.bottom();
    const int pointer = FMoveGrid->MouseColumn(point.x());
    if (pointer < 0)
        return;
    // The left column is the fixed edge; a pointer to the left of it leaves a span of 1.
    const int right = FreeReach(false, L, pointer, 1, T, B);
    TControlItem *item = FMoveGrid->FindControl(FControl);
    if (item->ColumnSpan() == right - L + 1)
        return;
    item->SetColumnSpan(right - L + 1);
    Changed();
}

void TDesignCatcher::StepMove(const QPointF &point)
{
    const QPoint cell = FMoveGrid->MouseCell(point);
    // The pointer's cell becomes the object's new top-left cell, so it has to exist and be free;
    // otherwise the object stays put.
    if (cell.x() < 0 || cell.y() < 0 || !CellFree(cell.x(), cell.y()))
        return;
    const int lastRow = FMoveGrid->RowCollection()->Count() - 1;
    const int lastColumn = FMoveGrid->ColumnCollection()->Count() - 1;
    const int col = cell.x(), row = cell.y();
    int rows = 1, cols = 1;
    bool blocked = false;
    // Looks for the room at the new place, row by row, up to the starting size or the grid's edge,
    // and ends at the first covered cell. With a starting size of 3 columns by 2 rows and the
    // third cell of the second row covered, the last free cell seen leaves rows = 2 and cols = 2.
    // A covered cell in the first row leaves a single row.
    for (int r = row; r <= std::min(row + FMoveRect.height() - 1, lastRow) && !blocked; ++r) {
        for (int c = col; c <= std::min(col + FMoveRect.width() - 1, lastColumn); ++c) {
            if (!CellFree(c, r)) {
                blocked = true;
                break;
            }
            rows = r - row + 1;
            cols = c - col + 1;
        }
    }
    TControlItem *item = FMoveGrid->FindControl(FControl);
    if (col == item->Column() && row == item->Row())
        return;
    // Spans that shrink are set before the move, so the old span never sits at the new cell, where
    // it could cover another object or run past the last line. Spans that grow are set after it.
    if (rows < item->RowSpan())
        item->SetRowSpan(rows);
    if (cols < item->ColumnSpan())
        item->SetColumnSpan(cols);
    item->SetColumn(col);
    item->SetRow(row);
    item->SetRowSpan(rows);
    item->SetColumnSpan(cols);
    Changed();
}

void TDesignCatcher::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int w = width(), h = height();
    const bool active = ActiveLook();
    if (active) {
        painter.fillRect(rect(), Argb(LineColor));
    } else {
        QPixmap hatch(w, h);
        hatch.fill(Argb(LineColor));
        QPainter lines(&hatch);
        lines.setPen(QPen(Argb(FillColor), 1));
        // Line i joins the points 8 * i along the top and left sides, so the last must reach the
        // far corner: for 19 by 15, 4.75 rounds up to 5 lines, and 8 * 5 = 40 exceeds 19 + 15.
        const int count = static_cast<int>(std::ceil(2.0 * std::max(w, h) / 8.0));
        for (int i = 1; i <= count; ++i)
            lines.drawLine(8 * i, 0, 0, 8 * i);
        // The inner painter must finish before the pixmap is drawn, as a pixmap should not be read
        // while it is being painted on.
        lines.end();
        painter.drawPixmap(0, 0, hatch);
    }
    if (!active)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Argb(FillColor), 1));
    painter.setBrush(Argb(FillColor));
    // Centres are kept as fractions, 9.5 for a width of 19, so the arrows are symmetric;
    // antialiasing smooths the half pixels.
    const double cx = w / 2.0, cy = h / 2.0;
    switch (FPosition) {
    case poTop:
        Triangle(painter, {cx, 5}, {cx - 5, 10}, {cx + 5, 10});
        break;
    case poLeft:
        Triangle(painter, {5, cy}, {10, cy + 5}, {10, cy - 5});
        break;
    case poBottom:
        Triangle(painter, {cx, h - 5.0}, {cx + 5, h - 10.0}, {cx - 5, h - 10.0});
        break;
    case poRight:
        Triangle(painter, {w - 5.0, cy}, {w - 10.0, cy - 5}, {w - 10.0, cy + 5});
        break;
    // The corner handle shows a cross with an arrow head at each end, as it moves the object both
    // ways.
    case poMove:
        painter.drawLine(QPointF(cx, 2), QPointF(cx, h - 2.0));
        painter.drawLine(QPointF(2, cy), QPointF(w - 2.0, cy));
        Triangle(painter, {cx, 1}, {cx - 3, 4}, {cx + 3, 4});
        Triangle(painter, {1, cy}, {4, cy + 3}, {4, cy - 3});
        Triangle(painter, {cx, h - 1.0}, {cx + 3, h - 4.0}, {cx - 3, h - 4.0});
        Triangle(painter, {w - 1.0, cy}, {w - 4.0, cy - 3}, {w - 4.0, cy + 3});
        break;
    }
}
