/*
 * Connects objects of one worksheet through IIntDataObject: divisions are pushed to data objects,
 * and single values are pulled from them by name. GetDirectValue only finds the object and
 * forwards the question, while ReplyDirectValue works on a reply table, checking every field
 * before it asks the table. SendDirectRefresh is the opposite direction, telling the readers that
 * new data has arrived.
 */
#include "UtilDirect.h"

#include "Messenger.h"
#include "UtilParse.h"

#include "IntDataObject.h"
#include "UtilWorksheet.h"

#include <QPointer>

namespace {

void ChangeDivisionOf(QObject *component, TDivision division)
{
    // qobject_cast gives null for a null pointer as well as for another class, so a failed name
    // lookup needs no check of its own.
    if (IIntDataObject *dataObject = qobject_cast<IIntDataObject *>(component))
        dataObject->ChangeDivision(division);
}

} // namespace

void SetObjectDivision(QObject *object, const QString &name, TDivision division)
{
    const QObject *worksheet = WorksheetOf(object);
    if (!worksheet)
        return;
    if (!name.isEmpty()) {
        ChangeDivisionOf(FindWorksheetComponent(worksheet, name), division);
        return;
    }
    // A data object that re-queries may change the worksheet; treat only those still there.
    QList<QPointer<QObject>> components;
    for (QObject *component : WorksheetComponents(worksheet))
        components.append(component);
    // A component deleted by an earlier pass reads as null here and is passed over.
    for (const QPointer<QObject> &component : components)
        ChangeDivisionOf(component, division);
}

TVariant GetDirectValue(const QObject *worksheet, const QString &name, TDirectKind kind,
                        const QString &field, const QStringList &filters, bool useName)
{
    IIntDataObject *dataObject =
        qobject_cast<IIntDataObject *>(FindWorksheetComponent(worksheet, name));
    if (!dataObject)
        return TVariant::Null();
    return dataObject->DirectValue(kind, field, filters, useName);
}

TVariant ReplyDirectValue(const TCommandTable &table, bool active, TDirectKind kind,
                          const QString &field, const QStringList &filters, bool useName)
{
    if (!active)
        return TVariant(QStringLiteral("#Inactive"));
    // A count needs no field, so for dkCount the index stays -1 and the field name is not looked
    // up.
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
        // Filters compare text, so the first filter on a non-text field ends the call with its
        // error instead of being skipped, which would give a value over too many rows.
        if (table.Fields().at(filterIndex).FieldType != ftString)
            return TVariant(u"#WrongField: " + name);
        filterArray.append({filterIndex, text});
    }
    TVariant value;
    table.DirectValue(kind, index, filterArray, useName, value);
    return value;
}

void SendDirectRefresh(QObject *sender, const QString &name)
{
    SendLocalMessage(mkDirectRefresh, sender, name,
                     {QStringLiteral("TIntTile"), QStringLiteral("TIntWaterfall")});
}
