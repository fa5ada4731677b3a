#include "EditorVisualFilter.h"

#include "EditorVisual.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "VisualItem.h"

namespace {

constexpr int FilterRole = Qt::UserRole;

} // namespace

TEditorVisualFilterForm::TEditorVisualFilterForm()
    : TEditorForm(QStringLiteral("EditorVisualFilterForm"), QStringLiteral("Filter"), true)
{
    FListFilters = new QListWidget(PanelClient());
    FListFilters->setObjectName(QStringLiteral("ListFilters"));
    ClientLayout()->addWidget(FListFilters);
    connect(FListFilters, &QListWidget::itemDoubleClicked, this,
            &TEditorVisualFilterForm::ButtonOkClick);
    resize(336, 394);
    FormCreate();
}

void TEditorVisualFilterForm::LoadFilter(TVisualItem &item)
{
    FVisualItem = &item;
    FListFilters->clear();
    for (const TVisualFilter &filter : VisualFiltersOf(item.NodeFrame())) {
        auto *entry = new QListWidgetItem(filter.Text, FListFilters);
        entry->setData(FilterRole, filter.Name);
    }
    SortListText(FListFilters);
    for (int i = 0; i < FListFilters->count(); ++i) {
        if (SameTextNoCase(FListFilters->item(i)->data(FilterRole).toString(),
                           item.Filter().trimmed()))
            FListFilters->setCurrentRow(i);
    }
}

void TEditorVisualFilterForm::ButtonOkClick()
{
    const QListWidgetItem *entry = FListFilters->currentItem();
    if (!entry || !FVisualItem) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    FVisualItem->SetFilter(entry->data(FilterRole).toString());
    FVisualItem->update();
    DesignAddModified();
    done(mrOk);
}
