#pragma once

#include "UtilCommand.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The visual script of a data object: the graphs of its calculated fields as name=value lines.
// A "GROUP" line starts the block of one calculated field (its value is the field's caption);
// "ITEM" starts a node (its value is the node's command), followed by "ITEMID", one "ITEMINPUT"
// per input, "ITEMCOLOR", "ITEMX" and "ITEMY"; "GROUPINFOS" is free text. The group routines
// compare the GROUP lines without regard to case; the request compares names exactly.

// Appends the request lines of the script to lines: every line becomes "VISUAL" + name + "=" +
// value, except the layout lines (GROUPINFOS, ITEMCOLOR, ITEMX, ITEMY), which are left out, and
// lines without a name. Names are compared exactly: "item=Field" passes as "VISUALitem=Field" and
// starts no node. Two inputs take the worksheet's filters at request time: the fourth input of a
// "Filter" node names an items or tree filter whose selected item names are sent; the tenth input
// of a "Lookup" node lists filters whose query lines are sent, joined by ",". For an object that
// sits on no worksheet those two inputs add no line.
void AddVisualParameters(const QObject *object, const QStringList &script, QStringList &lines);

// Renames the group: every line GROUP=old (any case) becomes GROUP=new. Nothing for an empty
// caption.
void ReplaceVisualGroup(QStringList &script, const QString &old, const QString &givenNew);
// Appends a copy of the first block of the old group under the new caption. Nothing for an
// empty caption or an unknown group.
void CopyVisualGroup(QStringList &script, const QString &old, const QString &givenNew);
// Deletes every block of the group. Nothing for an empty caption.
void RemoveVisualGroup(QStringList &script, const QString &caption);

// One field a data object offers its calculations: its kind, field, caption and place among the
// fields of its kind.
struct TVisualField
{
    CommandEnums::TFieldKind Kind = CommandEnums::fkNone;
    QString Field;
    QString Caption;
    int Position = 0;
};

// The fields of a data object, in the order its class lists them. Each data object class
// registers its source in its library's registration function; the calculation editor lists
// what the source of the object's class (or of its nearest registered base class) gives.
using TVisualFieldSource = std::function<QList<TVisualField>(const QObject *object)>;
void RegisterVisualFieldSource(const QString &className, const TVisualFieldSource &source);
// Whether a source is registered for exactly that class name.
bool HasVisualFieldSource(const QString &className);
// Registers the source of class T as a function of a T (nothing for another object).
template<class T>
void RegisterVisualFieldsOf(const QString &className, QList<TVisualField> (*fields)(const T &))
{
    RegisterVisualFieldSource(className, [fields](const QObject *object) {
        const auto *typed = qobject_cast<const T *>(object);
        return typed ? fields(*typed) : QList<TVisualField>();
    });
}
// The caption a field is listed under: its own, or its name where it has none.
QString VisualFieldCaption(const QString &field, const QString &caption);
// None for an object whose class has no source.
QList<TVisualField> VisualFieldsOf(const QObject *object);
