#include "PlotTextRoom.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTransform>

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

QList<bool> TextsKeptApart(const QList<TPlacedText> &texts, const QList<QRectF> &fixed)
{
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Equal values keep the order the texts came in.
    std::stable_sort(order.begin(), order.end(), [&texts](qsizetype a, qsizetype b) {
        return texts.at(a).Value > texts.at(b).Value;
    });
    QList<bool> kept(texts.size(), false);
    QList<QRectF> taken = fixed;
    for (const qsizetype i : std::as_const(order)) {
        const QRectF &box = texts.at(i).Box;
        if (box.isEmpty())
            continue;
        if (std::any_of(taken.cbegin(), taken.cend(),
                        [&box](const QRectF &other) { return other.intersects(box); }))
            continue;
        kept[i] = true;
        taken.append(box);
    }
    return kept;
}

QStringList DistinctTexts(const QStringList &texts)
{
    QStringList distinct;
    distinct.reserve(texts.size());
    QHash<QString, int> seen;
    for (const QString &text : texts) {
        int &count = seen[text];
        distinct.append(count == 0 ? text : text + QString(count, QChar(0x200B)));
        ++count;
    }
    return distinct;
}

QStringList CategoryTexts(const QStringList &texts, const QFont &font, double room)
{
    // The library pads each text on both sides.
    constexpr double Padding = 8;
    const QFontMetricsF metrics(font);
    QStringList fitted;
    fitted.reserve(texts.size());
    for (const QString &text : texts) {
        // With no room even for a letter the slot shows the mark of a cut text.
        const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(room - Padding, 0.0));
        fitted.append(cut.isEmpty() ? QString(QChar(0x2026)) : cut);
    }
    return DistinctTexts(fitted);
}

double CategoryTextRoom(bool upright, int angle, double slot, double across)
{
    const double turned = qDegreesToRadians(double(angle));
    // How far the text reaches across the axis for each unit of its length.
    const double acrossShare = upright ? std::abs(std::cos(turned)) : std::abs(std::sin(turned));
    if (acrossShare < 0.5)
        return slot / std::sqrt(1 - acrossShare * acrossShare);
    return across / 3 / acrossShare;
}

QPointF AlongAngle(double angle, double length)
{
    const double turned = qDegreesToRadians(angle);
    return {length * std::sin(turned), -length * std::cos(turned)};
}

QRectF SliceCaptionBox(QPieSlice::LabelPosition position, double middle, const QPointF &centre,
                       double radius, double arm, const QSizeF &size)
{
    if (position == QPieSlice::LabelOutside) {
        // The arm leaves the slice a little beyond its edge; it never points straight down, and
        // the caption stands on its end, to the right on the right half and to the left on the
        // left.
        constexpr double Gap = 5;
        double angle = std::fmod(middle, 360.0);
        if (angle < 0)
            angle += 360;
        if (angle > 170 && angle < 180)
            angle = 170;
        if (angle > 180 && angle < 190)
            angle = 190;
        const QPointF start = centre + AlongAngle(middle, radius + Gap);
        const QPointF end = start + AlongAngle(angle, arm);
        const double left = angle < 180 ? end.x() : end.x() - size.width();
        return {QPointF(left, end.y() - size.height()), size};
    }
    QRectF box(QPointF(), size);
    box.moveCenter(centre + AlongAngle(middle, radius / 2));
    if (position != QPieSlice::LabelInsideNormal)
        return box;
    // Turned along the slice's middle (whichever way up, the box is the same).
    QTransform around;
    around.translate(box.center().x(), box.center().y());
    around.rotate(middle - 90);
    around.translate(-box.center().x(), -box.center().y());
    return around.mapRect(box);
}
