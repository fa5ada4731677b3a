/*
 * Prompts for the field name and the kind of a field filter. LoadFilter keeps a guarded pointer to
 * the filter and copies its reference and kind into the controls; ButtonOkClick checks the name
 * and only then writes both back. A refused name leaves the dialog open and the filter untouched.
 */
#include "EditorFieldFilterReference.h"

#include "IntFieldFilter.h"
#include "Language.h"
#include "RequestLine.h"
#include "UtilMessage.h"

#include <QHBoxLayout>

TEditorFieldFilterReferenceForm::TEditorFieldFilterReferenceForm()
    : TEditorForm(QStringLiteral("EditorFieldFilterReferenceForm"), QStringLiteral("Reference"),
                  false)
{
    FEditField = new QLineEdit(PanelClient());
    FEditField->setObjectName(QStringLiteral("EditField"));
    ClientLayout()->addWidget(FEditField);
    auto *kinds = new QWidget(PanelClient());
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 4, 0, 0);
    FEditNumber = new QRadioButton(Ln(QStringLiteral("Number")), kinds);
    FEditNumber->setObjectName(QStringLiteral("EditNumber"));
    FEditText = new QRadioButton(Ln(QStringLiteral("Text")), kinds);
    FEditText->setObjectName(QStringLiteral("EditText"));
    kindsLayout->addWidget(FEditNumber);
    kindsLayout->addWidget(FEditText);
    kindsLayout->addStretch();
    ClientLayout()->addWidget(kinds);
    ClientLayout()->addStretch();
    // The two buttons share a parent and so exclude each other. Number is the choice until
    // LoadFilter sets another.
    FEditNumber->setChecked(true);
    setFixedSize(300, 140);
    BindEditKeys({FEditField});
    FormCreate();
    FEditField->setFocus();
}

void TEditorFieldFilterReferenceForm::LoadFilter(TIntFieldFilter *filter)
{
    FFilter = filter;
    if (!filter)
        return;
    FEditField->setText(filter->Reference());
    FEditField->selectAll();
    (filter->FilterKind() == fkText ? FEditText : FEditNumber)->setChecked(true);
}

void TEditorFieldFilterReferenceForm::ButtonOkClick()
{
    const QString field = FEditField->text();
    // Trimming serves this test only: a name with outer spaces passes and is stored with them.
    if (field.trimmed().isEmpty()) {
        ShowError(Ln(QStringLiteral("Field is empty.")));
        return;
    }
    // The field goes into the filter's request line as it is: a line break in it would start a
    // request line of its own.
    if (HasLineBreak(field)) {
        ShowError(Ln(QStringLiteral("Field must not contain line breaks.")));
        return;
    }
    // The guarded pointer is null when no filter was loaded or when it was destroyed while the
    // dialog was open; the dialog then ends as cancelled.
    if (!FFilter) {
        done(mrCancel);
        return;
    }
    FFilter->SetReference(field);
    if (FEditNumber->isChecked())
        FFilter->SetFilterKind(fkNumber);
    else if (FEditText->isChecked())
        FFilter->SetFilterKind(fkText);
    done(mrOk);
}
