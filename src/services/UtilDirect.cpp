#include "UtilDirect.h"

#include "UtilParse.h"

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

TVariant ReplyDirectValue(const TCommandTable &table, bool active, TDirectKind kind,
                          const QString &field, const QStringList &filters, bool useName)
{
    if (!active)
        return TVariant(QStringLiteral("#Inactive"));
    int index = -1;
    if (kind != dkCount) {
        index = table.FindFieldIndex(field);
        if (index < 0)
            return TVariant(u"#FieldNotFound: " + field);
    }
    TFieldFilterArray filterArray;
    for (const QString &line : filters) {
        QString name;
        QString text;
        SplitKeyValue(line, name, text);
        const int filterIndex = table.FindFieldIndex(name);
        if (filterIndex < 0)
            return TVariant(u"#FieldNotFound: " + name);
        if (table.Fields().at(filterIndex).FieldType != ftString)
            return TVariant(u"#WrongField: " + name);
        filterArray.append({filterIndex, text});
    }
    TVariant value;
    table.DirectValue(kind, index, filterArray, useName, value);
    return value;
}
