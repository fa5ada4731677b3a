#include "PlotTextRoom.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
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

QStringList CategoryTexts(const QStringList &texts, const QFont &font, double slot)
{
    // The library pads each text on both sides.
    constexpr double Padding = 8;
    const QFontMetricsF metrics(font);
    QStringList fitted;
    fitted.reserve(texts.size());
    for (const QString &text : texts) {
        // With no room even for a letter the slot shows the mark of a cut text.
        const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(slot - Padding, 0.0));
        fitted.append(cut.isEmpty() ? QString(QChar(0x2026)) : cut);
    }
    return DistinctTexts(fitted);
}
