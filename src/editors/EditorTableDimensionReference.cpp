/*
 * Fills the shared reference picker with the dimensions of the table named in the object's "Table"
 * property, and preselects the dimension that the caller passes in, not one read from the object.
 */
#include "EditorTableDimensionReference.h"

#include "UtilLookup.h"

TEditorTableDimensionReferenceForm::TEditorTableDimensionReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorTableDimensionReferenceForm"),
                           QStringLiteral("Dimension"), QStringLiteral("ListDimensions"),
                           QStringLiteral("Reference"), QStringLiteral("Nothing selected."), false)
{
}

void TEditorTableDimensionReferenceForm::LoadDimension(QObject *object, const QString &dimension)
{
    SetObject(object, nullptr);
    QStringList names;
    LoadTableDimensions(ObjectText(QStringLiteral("Table")), names);
    AddSortedNames(names);
    SelectName(dimension);
}
