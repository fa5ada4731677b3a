#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// The columns that a grid object's stored view settings put in place: each column is remembered
// under its stored index, and the columns then move in the order of those indexes written as
// five-digit texts, so that a grid of any size ends in the stored order.
class TStoredColumnOrder
{
public:
    explicit TStoredColumnOrder(int count)
        : FCount(count)
    {
    }
    // An index below 0 or beyond the last column would move the column out of sight: the
    // column stays where it is.
    void Add(int index, QObject *column);
    // Moves each remembered column to its index.
    void Apply(const std::function<void(QObject *, int)> &move) const;

private:
    int FCount;
    QList<std::pair<QString, QObject *>> FMoves;
};
