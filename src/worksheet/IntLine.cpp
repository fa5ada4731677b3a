/*
 * Draws one straight line along an edge or the diagonal of its control. A change of line type, or
 * of the stroke's colour or thickness, requests a repaint; setting the present value again does
 * nothing.
 */
#include "IntLine.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TStrokeBrush::TStrokeBrush(QObject *parent)
    : QObject(parent)
{
}

void TStrokeBrush::SetColor(TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    emit Changed();
}

void TStrokeBrush::SetThickness(double value)
{
    if (FThickness == value)
        return;
    FThickness = value;
    emit Changed();
}

TIntLine::TIntLine(QWidget *parent)
    : TControl(parent)
    , FStroke(new TStrokeBrush(this))
{
    connect(FStroke, &TStrokeBrush::Changed, this, qOverload<>(&QWidget::update));
}

void TIntLine::SetLineType(TLineType value)
{
    if (FLineType == value)
        return;
    FLineType = value;
    update();
}

void TIntLine::paintEvent(QPaintEvent *event)
{
    TControl::paintEvent(event);
    const double thickness = FStroke->Thickness();
    // Zero has to be caught here, since Qt draws a pen of width 0 as a one-pixel line.
    if (qAlpha(FStroke->Color()) == 0 || !std::isfinite(thickness) || thickness <= 0)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgba(FStroke->Color()), std::min(thickness, 1000.0)));
    // Half a pixel inwards puts a line of thickness 1 on the middle of the edge pixels: in a
    // 100x20 control, Top runs from (0.5, 0.5) to (99.5, 0.5).
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (FLineType) {
    case Diagonal:
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case Top:
        painter.drawLine(r.topLeft(), r.topRight());
        break;
    case Left:
        painter.drawLine(r.topLeft(), r.bottomLeft());
        break;
    case Bottom:
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case Right:
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    }
}
