/*
 * Fills the shared reference picker with the subtables of the table named in the edited object's
 * "Table" property, and preselects the object's current subtable.
 */
#include "EditorSubtableReference.h"

#include "UtilLookup.h"

TEditorSubtableReferenceForm::TEditorSubtableReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorSubtableReferenceForm"),
                           QStringLiteral("Subtable"), QStringLiteral("ListSubtables"),
                           QStringLiteral("Subtable"), QStringLiteral("No subtable selected."),
                           true)
{
}

void TEditorSubtableReferenceForm::LoadSubtable(QObject *object, QObject *sender)
{
    // The object has to be set first, since ObjectText takes only a property name.
    SetObject(object, sender);
    const QString table = ObjectText(QStringLiteral("Table"));
    if (table.isEmpty())
        return;
    QStringList names;
    LoadSubtables(table, names);
    AddSortedNames(names);
    SelectName(ObjectText(QStringLiteral("Subtable")));
}
