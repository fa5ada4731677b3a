/*
 * Fills the inherited reference list with the items and tree filters found under the object's
 * component owner, then selects the filter that is currently set.
 */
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
    // A drill-down fills only filters on items: the items filter and the tree filter.
    for (const TNamedObject &entry : filters) {
        // An entry without an object is skipped. inherits() also admits classes derived from the
        // two named here.
        if (entry.Object &&
            (entry.Object->inherits("TIntItemsFilter") || entry.Object->inherits("TIntTreeFilter")))
            AddItem(entry.Text, entry.Object->objectName());
    }
    SelectName(filter, true);
}
