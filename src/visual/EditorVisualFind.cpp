#include "EditorVisualFind.h"

#include "Language.h"
#include "UtilMessage.h"
#include "VisualGroup.h"

namespace {

constexpr int TabRole = Qt::UserRole;

} // namespace

TEditorVisualFindForm::TEditorVisualFindForm()
    : TEditorForm(QStringLiteral("EditorVisualFindForm"), QStringLiteral("Find"), true)
{
    FListFields = new QListWidget(PanelClient());
    FListFields->setObjectName(QStringLiteral("ListFields"));
    ClientLayout()->addWidget(FListFields);
    // The confirming button reads "Select" here.
    ButtonOk()->setObjectName(QStringLiteral("ButtonSelect"));
    ButtonOk()->setText(QStringLiteral("Select"));
    connect(FListFields, &QListWidget::itemDoubleClicked, this,
            &TEditorVisualFindForm::ButtonOkClick);
    resize(272, 394);
    FormCreate();
}

void TEditorVisualFindForm::LoadField(const QString &field, QTabWidget *tabControl)
{
    FField = field;
    FTabControl = tabControl;
    setWindowTitle(Ln(QStringLiteral("Find")) + u": " + field);
    FListFields->clear();
    for (int i = 0; tabControl && i < tabControl->count(); ++i) {
        auto *group = qobject_cast<TVisualGroup *>(tabControl->widget(i));
        if (!group || !group->FindUsedField(field))
            continue;
        auto *entry = new QListWidgetItem(tabControl->tabText(i), FListFields);
        entry->setData(TabRole, i);
    }
    if (FListFields->count() > 0)
        FListFields->setCurrentRow(0);
}

void TEditorVisualFindForm::ButtonOkClick()
{
    const QListWidgetItem *entry = FListFields->currentItem();
    if (!entry) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    if (FTabControl)
        FTabControl->setCurrentIndex(entry->data(TabRole).toInt());
    done(mrOk);
}
