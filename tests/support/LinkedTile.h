#pragma once

#include "IntTile.h"

// A tile whose first text reads a direct value of the named data object (its `kind` of `field`):
// what it shows is what the last direct refresh for that object told it, so a test sees the
// refresh messages an object sends through a real receiver.
inline TIntTile *NewLinkedTile(QWidget *parent, const QString &dataObject, TDirectKind kind,
                               const QString &field = QString())
{
    auto *tile = new TIntTile(parent);
    tile->TextLink(0)->SetName(dataObject);
    tile->TextLink(0)->SetKind(kind);
    if (!field.isEmpty())
        tile->TextLink(0)->SetField(field);
    return tile;
}
