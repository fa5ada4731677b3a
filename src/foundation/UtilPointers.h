#pragma once

#include <QList>
#include <QPointer>

// The objects of a list of guarded pointers that still exist, in list order.
template<class T>
QList<T *> LivePointers(const QList<QPointer<T>> &pointers)
{
    QList<T *> live;
    for (const QPointer<T> &pointer : pointers) {
        if (pointer)
            live.append(pointer.data());
    }
    return live;
}
