/*
 * Lists the subtables of an object's table and hands the selected one, or an empty text for none,
 * to ApplyChoice for the object's "Subtable". LoadSubtable has to run first, since it sets the
 * object both buttons act on.
 */
#include "AppSubtableReference.h"

#include "Language.h"
#include "UtilLookup.h"
#include "UtilMessage.h"

#include <QListWidget>
#include <QVariant>

TAppSubtableReferenceForm::TAppSubtableReferenceForm()
    : TAppChooserForm(QStringLiteral("AppSubtableReferenceForm"), QStringLiteral("Subtable"), true)
{
    FListSubtables = AddList(QStringLiteral("ListSubtables"));
    FormCreate();
}

void TAppSubtableReferenceForm::LoadSubtable(QObject *object, QObject *sender)
{
    FObject = object;
    WatchSender(sender, object);
    QStringList subtables;
    const QString table = PropertyText(object, "Table");
    if (!table.isEmpty())
        LoadSubtables(table, subtables);
    // Runs for an object without a table too, then with an empty list.
    FillList(FListSubtables, subtables, PropertyText(object, "Subtable"), true);
}

void TAppSubtableReferenceForm::ButtonOkClick()
{
    const QString subtable = SelectedData(FListSubtables);
    // Without a selection the property stays as it is.
    if (subtable.isEmpty()) {
        ShowError(Ln(QStringLiteral("No subtable selected.")));
        return;
    }
    ApplyChoice(FObject, "Subtable", subtable, subtable);
}

void TAppSubtableReferenceForm::ButtonNoneClick()
{
    ApplyChoice(FObject, "Subtable", QString(), Ln(QStringLiteral("Subtable")));
}
