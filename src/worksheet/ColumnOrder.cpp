/*
 * Collects columns with their target indexes and hands them out in ascending order.
 */
#include "ColumnOrder.h"

#include <algorithm>

void TStoredColumnOrder::Add(int index, QObject *column)
{
    // Padding makes text order equal number order: "00002" sorts before "00010", whereas "2" would
    // follow "10".
    if (index >= 0 && index < FCount)
        FMoves.append({QString::number(index).rightJustified(5, u'0'), column});
}

void TStoredColumnOrder::Apply(const std::function<void(QObject *, int)> &move) const
{
    QList<std::pair<QString, QObject *>> moves = FMoves;
    std::stable_sort(moves.begin(), moves.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[key, column] : std::as_const(moves))
        move(column, key.toInt());
}
