#pragma once

#include "CommandTable.h"
#include "UtilDivision.h"
#include "UtilVariant.h"

#include <QObject>
#include <QString>
#include <QStringList>

// What the worksheet services need of a data object (record table, tree, sparkline grid,
// business chart, key-figure value, map chart). The data objects live in higher libraries and
// implement this interface; the services find them by qobject_cast<IIntDataObject *>, so an
// object of any other class is simply passed over.
class IIntDataObject
{
public:
    virtual ~IIntDataObject() = default;

    // Re-queries the object when it is active (after a property that enters its request
    // changed); nothing when it is not.
    virtual void CheckConnect() = 0;
    // Hands the object a value division; the object decides which of its columns, series or
    // items follow it.
    virtual void ChangeDivision(TDivision division) = 0;
    // One value computed over the object's last reply: field names a result field, filters
    // holds field=value lines, useName compares the items' names rather than their captions.
    // Failures are answered as texts beginning with "#" ("#Inactive", "#FieldNotFound: " ...);
    // an object that gives no direct values answers null.
    virtual TVariant DirectValue(TDirectKind kind, const QString &field, const QStringList &filters,
                                 bool useName) const = 0;
};

#define IIntDataObject_iid "korvel.IIntDataObject"
Q_DECLARE_INTERFACE(IIntDataObject, IIntDataObject_iid)
