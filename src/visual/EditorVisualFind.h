#pragma once

#include "EditorVisualChoice.h"

#include <QPointer>
#include <QTabWidget>

// Lists the calculations whose Field nodes read a field and shows the chosen one.
class TEditorVisualFindForm : public TEditorVisualChoiceForm
{
    Q_OBJECT

public:
    TEditorVisualFindForm();
    // The tab control (the editor's, with a canvas on every page) must outlive the dialog.
    void LoadField(const QString &field, QTabWidget *tabControl);
    void ButtonOkClick() override;
    QListWidget *ListFields() const { return Choices(); }

private:
    QPointer<QTabWidget> FTabControl;
    QString FField;
};
