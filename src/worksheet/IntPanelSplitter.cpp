/*
 * Resizes a neighbouring control while dragged. The press records the pointer position and the
 * neighbour's width, and each move computes the new width from these two, so errors do not add up.
 * The neighbour is looked up again for each event, so no pointer to it is kept.
 */
#include "IntPanelSplitter.h"

#include <QMouseEvent>
#include <QPainter>

TIntPanelSplitter::TIntPanelSplitter(QWidget *parent)
    : TControl(parent)
{
    SetAlign(Left);
    Size()->SetWidth(8);
    setCursor(Qt::SplitHCursor);
}

TControl *TIntPanelSplitter::Target() const
{
    if (!parentWidget())
        return nullptr;
    TControl *target = nullptr;
    // Later matches overwrite earlier ones, so the last one listed before the splitter wins.
    for (QObject *child : parentWidget()->children()) {
        if (child == this)
            break;
        auto *control = qobject_cast<TControl *>(child);
        if (control && !control->isHidden() &&
            (control->Align() == MostLeft || control->Align() == Left))
            target = control;
    }
    return target;
}

void TIntPanelSplitter::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(width() / 2, 0, width() / 2, height());
}

void TIntPanelSplitter::mousePressEvent(QMouseEvent *event)
{
    // Global, because the splitter itself can shift as its neighbour's width changes.
    FPressX = event->globalPosition().x();
    FStartWidth = Target() ? Target()->Size()->Width() : 0;
    TControl::mousePressEvent(event);
}

void TIntPanelSplitter::mouseMoveEvent(QMouseEvent *event)
{
    TControl *target = Target();
    if (!target || !(event->buttons() & Qt::LeftButton))
        return;
    // Pressed at 300 with a width of 200, a move to 350 gives 250; a move to 50 gives -50, which
    // is raised to FMinSize.
    const double width = std::max(FMinSize, FStartWidth + event->globalPosition().x() - FPressX);
    target->Size()->SetWidth(width);
}
