/*
 * Fills the picker from the database's table captions; the caption only helps the user, while the
 * bare table name is kept beside it for selection.
 */
#include "EditorTableReference.h"

#include "UtilList.h"
#include "UtilLookup.h"

TEditorTableReferenceForm::TEditorTableReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorTableReferenceForm"), QStringLiteral("Table"),
                           QStringLiteral("ListTables"), QStringLiteral("Table"),
                           QStringLiteral("Nothing selected."), false)
{
}

void TEditorTableReferenceForm::LoadTable(QObject *object, const QString &table)
{
    SetObject(object, nullptr);
    List()->clear();
    for (const TTableCaption &entry : LoadTableCaptions()) {
        // Table "Sales" with caption "Revenue" is shown as "Sales (Revenue)", without a caption as
        // "Sales".
        AddItem(entry.Caption.isEmpty() ? entry.Table : entry.Table + u" (" + entry.Caption + u')',
                entry.Table);
    }
    SortListText(List());
    SelectName(table);
}
