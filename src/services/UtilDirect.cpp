#include "UtilDirect.h"

#include "IntDataObject.h"
#include "UtilWorksheet.h"

#include <QPointer>

namespace {

void ChangeDivisionOf(QObject *iComponent, TDivision iDivision)
{
    if (IIntDataObject *dataObject = qobject_cast<IIntDataObject *>(iComponent))
        dataObject->ChangeDivision(iDivision);
}

} // namespace

void SetObjectDivision(QObject *iObject, const QString &iName, TDivision iDivision)
{
    const QObject *worksheet = WorksheetOf(iObject);
    if (!worksheet)
        return;
    if (!iName.isEmpty()) {
        ChangeDivisionOf(FindWorksheetComponent(worksheet, iName), iDivision);
        return;
    }
    // A data object that re-queries may change the worksheet; treat only those still there.
    QList<QPointer<QObject>> components;
    for (QObject *component : WorksheetComponents(worksheet))
        components.append(component);
    for (const QPointer<QObject> &component : components)
        ChangeDivisionOf(component, iDivision);
}

TVariant GetDirectValue(const QObject *iWorksheet, const QString &iName, TDirectKind iKind,
                        const QString &iField, const QStringList &iFilters, bool iUseName)
{
    IIntDataObject *dataObject =
        qobject_cast<IIntDataObject *>(FindWorksheetComponent(iWorksheet, iName));
    if (!dataObject)
        return TVariant::Null();
    return dataObject->DirectValue(iKind, iField, iFilters, iUseName);
}
