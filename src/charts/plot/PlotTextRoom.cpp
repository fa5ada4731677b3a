#include "PlotTextRoom.h"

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
