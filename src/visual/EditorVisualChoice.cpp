/*
 * Builds the single list of a choice dialog and sends a double click through the virtual
 * ButtonOkClick, so the derived dialog's own checks still run.
 */
#include "EditorVisualChoice.h"

TEditorVisualChoiceForm::TEditorVisualChoiceForm(const QString &name, const QString &caption,
                                                 const QString &listName, int width)
    : TEditorForm(name, caption, true)
{
    FChoices = new QListWidget(PanelClient());
    FChoices->setObjectName(listName);
    ClientLayout()->addWidget(FChoices);
    connect(FChoices, &QListWidget::itemDoubleClicked, this, [this] { ButtonOkClick(); });
    resize(width, 394);
}
