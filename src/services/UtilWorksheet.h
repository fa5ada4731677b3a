#pragma once

#include <QObject>
#include <QString>

// The objects of a worksheet as the worksheet services see them: the worksheet frame owns every
// object placed on it, whichever control the object sits in, and finds them by name.

// Whether the object is a worksheet frame.
bool IsWorksheet(const QObject *object);

// The worksheet frame that owns the object (the object itself when it is a frame); null when
// there is none.
QObject *WorksheetOf(QObject *object);

// The worksheet the object is placed on: as WorksheetOf, but null for a worksheet itself, which
// is not placed on one.
QObject *PlacedOnWorksheet(const QObject *object);

// The components the worksheet owns directly, in ownership order; empty for anything that is
// not a worksheet.
QObjectList WorksheetComponents(const QObject *worksheet);

// The worksheet's component of that name, compared without regard to case; null for an empty
// name, a name no component bears, or when worksheet is not a worksheet.
QObject *FindWorksheetComponent(const QObject *worksheet, const QString &name);
