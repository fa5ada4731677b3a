/*
 * Draws a series' point marker on a transparent image, its shape laid out from the edges and
 * centre of one box; LineRuns gives the result to a line as its light marker.
 */
#include "PlotMarker.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

QImage MarkerImage(const TPlotSeries &series)
{
    // A size below one pixel, zero or negative included, counts as one, so the box always has an
    // area.
    const QSizeF size(std::max(series.MarkerWidth, 1.0), std::max(series.MarkerHeight, 1.0));
    const int pen = series.MarkerPenWidth;
    // Room for the pen and one pixel more on each side: width 7 with pen 1 gives 11 pixels, the
    // box running from 2 to 9.
    QImage image(QSize(qCeil(size.width()) + 2 * pen + 2, qCeil(size.height()) + 2 * pen + 2),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(pen + 1, pen + 1), size);
    // Qt still draws a thin line with a pen of width 0, so no outline needs NoPen.
    painter.setPen(pen > 0 ? QPen(Qt::black, pen) : QPen(Qt::NoPen));
    painter.setBrush(series.Color);
    const QPointF c = box.center();
    const double l = box.left();
    const double r = box.right();
    const double t = box.top();
    const double b = box.bottom();
    switch (series.Marker) {
    case TPlotMarker::Rectangle:
        painter.drawRect(box);
        break;
    case TPlotMarker::Circle:
        painter.drawEllipse(box);
        break;
    case TPlotMarker::Triangle:
        painter.drawPolygon(QPolygonF({QPointF(c.x(), t), QPointF(r, b), QPointF(l, b)}));
        break;
    case TPlotMarker::DownTriangle:
        painter.drawPolygon(QPolygonF({QPointF(l, t), QPointF(r, t), QPointF(c.x(), b)}));
        break;
    case TPlotMarker::Diamond:
        painter.drawPolygon(QPolygonF(
            {QPointF(c.x(), t), QPointF(r, c.y()), QPointF(c.x(), b), QPointF(l, c.y())}));
        break;
    case TPlotMarker::Cross:
    case TPlotMarker::DiagCross:
    case TPlotMarker::Star: {
        // Lines in the colour (the pen's width, at least 2).
        painter.setPen(QPen(series.Color, std::max(pen, 2)));
        // A star passes this test and the next, so it gets all four lines.
        if (series.Marker != TPlotMarker::DiagCross) {
            painter.drawLine(QPointF(c.x(), t), QPointF(c.x(), b));
            painter.drawLine(QPointF(l, c.y()), QPointF(r, c.y()));
        }
        if (series.Marker != TPlotMarker::Cross) {
            painter.drawLine(QPointF(l, t), QPointF(r, b));
            painter.drawLine(QPointF(l, b), QPointF(r, t));
        }
        break;
    }
    }
    painter.end();
    return image;
}
