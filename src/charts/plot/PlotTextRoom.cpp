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

namespace {

// The library pads each text on both sides.
constexpr double TextPadding = 8;
// The letters a cut text keeps at least before its mark: fewer no longer name the category.
constexpr qsizetype LettersKept = 4;

// Whether the text is a number (digits without letters), which a cut would falsify.
bool NumberLike(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }) &&
           std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// A text whole in its room, cut with the mark while enough letters remain, else left out (empty).
QString FittedText(const QString &text, const QFontMetricsF &metrics, double room)
{
    const double width = std::max(room - TextPadding, 0.0);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (NumberLike(text))
        return {};
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    return cut.size() > LettersKept && cut.endsWith(QChar(0x2026)) ? cut : QString();
}

} // namespace

TCategoryLayout CategoryLayout(const QStringList &texts, const QFont &font, bool upright, int angle,
                               double slot, double across)
{
    const QFontMetricsF metrics(font);
    TCategoryLayout layout;
    layout.Angle = angle;
    const bool levelFits = std::all_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
        return metrics.horizontalAdvance(text) + TextPadding <= slot;
    });
    // Level texts too wide for their slots along a flat axis read upward instead.
    if (!upright && angle == 0 && !levelFits)
        layout.Angle = -90;
    const double turned = qDegreesToRadians(double(layout.Angle));
    // How far a text reaches across the axis for each unit of its length.
    const double acrossShare = upright ? std::abs(std::cos(turned)) : std::abs(std::sin(turned));
    double room = 0;
    if (acrossShare < 0.5) {
        // Along the axis: each text has its category's slot.
        room = slot / std::sqrt(1 - acrossShare * acrossShare);
    } else {
        // Across it: the texts stand a line thick side by side, every Step-th where a slot is
        // thinner than a line.
        const double thickness = metrics.height() / acrossShare;
        if (slot > 0)
            layout.Step = std::max<qsizetype>(1, qsizetype(std::ceil(thickness / slot)));
        else
            layout.Step = std::max<qsizetype>(1, texts.size());
        room = across / 3 / acrossShare;
    }
    QStringList fitted;
    fitted.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        fitted.append(i % layout.Step == 0 ? FittedText(texts.at(i), metrics, room) : QString());
    // A text left out is blank: the library's axis takes no empty name.
    for (QString &text : fitted) {
        if (text.isEmpty())
            text = QString(QChar(0x200B));
    }
    layout.Texts = DistinctTexts(fitted);
    return layout;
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
