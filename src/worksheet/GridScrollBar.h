#pragma once

#include <QScrollBar>

// The scroll bar of a table grid. A worksheet shows many tables whose bars look alike (same size,
// range and position), and the style's gradients and lines cost far more than copying a picture:
// the bar keeps what the style drew for each look in Qt's pixmap cache and copies it. While the
// mouse is over the bar or presses it, and with a style that may draw more than the style option
// tells (style sheets, animated styles), it paints as every scroll bar does.
class TGridScrollBar : public QScrollBar
{
public:
    TGridScrollBar(Qt::Orientation orientation, QWidget *parent);

    // Whether the next paint copies the picture kept for the bar's look.
    bool PaintsFromCache() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool FPressed = false;
};
