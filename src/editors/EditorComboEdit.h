#pragma once

#include "EditorFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

// A text with suggested values: the format box of an inspector row, edited at a content
// editor's request. OK hands the text to the box, whose own handling writes the property.
class TEditorComboEditForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorComboEditForm();
    void LoadCombo(QObject *object, const QString &name, QComboBox *combo);
    void ButtonOkClick() override;
    QLineEdit *EditText() const { return FEditText; }
    QListWidget *ListCombo() const { return FListCombo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> FEditText;
    QPointer<QListWidget> FListCombo;
    QPointer<QComboBox> FCombo;
};
