#pragma once

#include "CommandTable.h"
#include "UtilDivision.h"
#include "UtilVariant.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Dispatching services over the objects of one worksheet: a value division handed to one named
// data object or to all of them, and direct values read from another data object's last reply.
// Both find the object by name among the worksheet's components and reach it through
// IIntDataObject; components of other classes are passed over.

// Hands the division to the component named name of the worksheet that owns object, or, when
// name is empty, to every data object of that worksheet in component order. Nothing happens
// when object has no worksheet or no component bears the name.
void SetObjectDivision(QObject *object, const QString &name, TDivision division);

// The direct value of the data object named name in the worksheet (see
// IIntDataObject::DirectValue); null when no component bears the name or it is no data object.
TVariant GetDirectValue(const QObject *worksheet, const QString &name, TDirectKind kind,
                        const QString &field, const QStringList &filters, bool useName);

// One value of a data object's reply (TCommandTable::DirectValue) for a tile or waterfall. What
// cannot be answered is a text beginning with "#": "#Inactive" for an object without a reply,
// "#FieldNotFound: " and the name of a field the reply lacks, "#WrongField: " and the name of a
// filter field that is no text field. Each filter line is name=value.
TVariant ReplyDirectValue(const TCommandTable &table, bool active, TDirectKind kind,
                          const QString &field, const QStringList &filters, bool useName);

// Tells the objects that read direct values (tiles and waterfalls) of sender's worksheet that the
// data object named name has new data; an empty name means every data object.
void SendDirectRefresh(QObject *sender, const QString &name);
