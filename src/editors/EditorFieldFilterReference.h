#pragma once

#include "EditorFrame.h"

#include <QLineEdit>
#include <QRadioButton>

class TIntFieldFilter;

// The field picker of a field filter: the name of the field it filters, typed, and whether its
// values are numbers or texts. A fixed prompt; OK writes both through the filter's setters.
class TEditorFieldFilterReferenceForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorFieldFilterReferenceForm();
    void LoadFilter(TIntFieldFilter *filter);
    void ButtonOkClick() override;

    QLineEdit *EditField() const { return FEditField; }
    QRadioButton *EditNumber() const { return FEditNumber; }
    QRadioButton *EditText() const { return FEditText; }

private:
    QPointer<TIntFieldFilter> FFilter;
    QPointer<QLineEdit> FEditField;
    QPointer<QRadioButton> FEditNumber;
    QPointer<QRadioButton> FEditText;
};
