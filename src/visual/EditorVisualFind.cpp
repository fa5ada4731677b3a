/*
 * Lists the pages of a tab control whose canvas finds a given field in use, and on OK switches to
 * the chosen page. An entry remembers its page by index, so pages must not be added, removed or
 * moved between LoadField and OK.
 */
#include "EditorVisualFind.h"

#include "Language.h"
#include "UtilMessage.h"
#include "VisualGroup.h"

namespace {

constexpr int TabRole = Qt::UserRole;

} // namespace

TEditorVisualFindForm::TEditorVisualFindForm()
    : TEditorVisualChoiceForm(QStringLiteral("EditorVisualFindForm"), QStringLiteral("Find"),
                              QStringLiteral("ListFields"), 272)
{
    // The confirming button reads "Select" here.
    ButtonOk()->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonOk()->setText(QStringLiteral("Select"));
    FormCreate();
}

void TEditorVisualFindForm::LoadField(const QString &field, QTabWidget *tabControl)
{
    FField = field;
    FTabControl = tabControl;
    setWindowTitle(Ln(QStringLiteral("Find")) + u": " + field);
    ListFields()->clear();
    // A null tab control ends the loop at once; the list stays empty and OK reports that nothing
    // is selected.
    for (int i = 0; tabControl && i < tabControl->count(); ++i) {
        auto *group = qobject_cast<TVisualGroup *>(tabControl->widget(i));
        if (!group || !group->FindUsedField(field))
            continue;
        auto *entry = new QListWidgetItem(tabControl->tabText(i), ListFields());
        // Row and page differ once a page is skipped: if only pages 1 and 3 use the field, row 1
        // must open page 3.
        entry->setData(TabRole, i);
    }
    if (ListFields()->count() > 0)
        ListFields()->setCurrentRow(0);
}

void TEditorVisualFindForm::ButtonOkClick()
{
    const QListWidgetItem *entry = ListFields()->currentItem();
    if (!entry) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    if (FTabControl)
        FTabControl->setCurrentIndex(entry->data(TabRole).toInt());
    done(mrOk);
}
