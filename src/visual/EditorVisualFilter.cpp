/*
 * Lists the filters found for a node's frame, sorted by their text, and writes the chosen filter's
 * name into the node; LoadFilter has to run before OK, which needs the node it stores.
 */
#include "EditorVisualFilter.h"

#include "EditorVisual.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "VisualItem.h"

namespace {

// Holds the filter's name behind the shown text; the name is what the node keeps and what is
// compared.
constexpr int FilterRole = Qt::UserRole;

} // namespace

TEditorVisualFilterForm::TEditorVisualFilterForm()
    : TEditorVisualChoiceForm(QStringLiteral("EditorVisualFilterForm"), QStringLiteral("Filter"),
                              QStringLiteral("ListFilters"), 336)
{
    FormCreate();
}

void TEditorVisualFilterForm::LoadFilter(TVisualItem &item)
{
    FVisualItem = &item;
    ListFilters()->clear();
    for (const TVisualFilter &filter : VisualFiltersOf(item.NodeFrame())) {
        auto *entry = new QListWidgetItem(filter.Text, ListFilters());
        entry->setData(FilterRole, filter.Name);
    }
    SortListText(ListFilters());
    // The node's filter is looked up after the sort, because sorting moves the rows. If several
    // names match, the last one becomes current.
    for (int i = 0; i < ListFilters()->count(); ++i) {
        if (SameTextNoCase(ListFilters()->item(i)->data(FilterRole).toString(),
                           item.Filter().trimmed()))
            ListFilters()->setCurrentRow(i);
    }
}

void TEditorVisualFilterForm::ButtonOkClick()
{
    const QListWidgetItem *entry = ListFilters()->currentItem();
    if (!entry || !FVisualItem) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    FVisualItem->SetFilter(entry->data(FilterRole).toString());
    FVisualItem->update();
    DesignAddModified();
    done(mrOk);
}
