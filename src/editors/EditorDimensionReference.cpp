/*
 * Fills the inherited list with the database's dimensions in sorted order and then selects the
 * current one, so the names have to be added before the selection is made.
 */
#include "EditorDimensionReference.h"

#include "UtilLookup.h"

TEditorDimensionReferenceForm::TEditorDimensionReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorDimensionReferenceForm"),
                           QStringLiteral("Dimension"), QStringLiteral("ListDimensions"),
                           QStringLiteral("Reference"), QStringLiteral("Nothing selected."), false)
{
}

void TEditorDimensionReferenceForm::LoadDimension(QObject *object, const QString &dimension)
{
    SetObject(object, nullptr);
    QStringList names;
    LoadDimensions(names);
    AddSortedNames(names);
    SelectName(dimension);
}
