#include "EditorDrilldownReference.h"

#include "ComponentProperties.h"
#include "UtilLookup.h"

TEditorDrilldownReferenceForm::TEditorDrilldownReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorDrilldownReferenceForm"), QStringLiteral("Filter"),
                           QStringLiteral("ListFilters"), QStringLiteral("DrilldownFilter"),
                           QStringLiteral("Nothing selected."), true)
{
}

void TEditorDrilldownReferenceForm::LoadDrilldown(QObject *object, const QString &filter)
{
    SetObject(object, nullptr);
    TNamedObjectList filters;
    LoadFilterNames(ComponentOwner(object), filters);
    for (const TNamedObject &entry : filters) {
        if (entry.Object)
            AddItem(entry.Text, entry.Object->objectName());
    }
    SelectName(filter, true);
}
