/*
 * Reuses the tree picker for the "Reference" property of a filter. Only the source of the
 * dimensions differs: LoadDimensions, which takes no table; loading, selecting and writing are the
 * base form's.
 */
#include "EditorTreeFilterReference.h"

#include "UtilLookup.h"

TEditorTreeFilterReferenceForm::TEditorTreeFilterReferenceForm()
    : TEditorTreeReferenceForm(QStringLiteral("EditorTreeFilterReferenceForm"),
                               QStringLiteral("Reference"))
{
}

void TEditorTreeFilterReferenceForm::LoadFilter(QObject *filter)
{
    LoadReference(filter, nullptr);
}

QStringList TEditorTreeFilterReferenceForm::Dimensions() const
{
    QStringList names;
    LoadDimensions(names);
    return names;
}
