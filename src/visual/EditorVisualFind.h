#pragma once

#include "EditorFrame.h"

#include <QListWidget>
#include <QPointer>
#include <QTabWidget>

// Lists the calculations whose Field nodes read a field and shows the chosen one.
class TEditorVisualFindForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualFindForm();
    // The tab control (the editor's, with a canvas on every page) must outlive the dialog.
    void LoadField(const QString &field, QTabWidget *tabControl);
    void ButtonOkClick() override;
    QListWidget *ListFields() const { return FListFields; }

private:
    QPointer<QListWidget> FListFields;
    QPointer<QTabWidget> FTabControl;
    QString FField;
};
