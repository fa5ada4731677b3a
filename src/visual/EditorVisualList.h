#pragma once

#include "EditorFrame.h"

#include <QPlainTextEdit>
#include <QPointer>

// Edits the value list of a Case, In or Text node, one value a line.
class TEditorVisualListForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualListForm();
    // The list must outlive the dialog; OK writes it.
    void LoadList(const QString &caption, QStringList &list);
    void ButtonOkClick() override;
    QPlainTextEdit *Memo() const { return FMemo; }

private:
    QPointer<QPlainTextEdit> FMemo;
    QStringList *FList = nullptr;
};
