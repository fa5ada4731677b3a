/*
 * Asks for one line of text in a small modal prompt. ButtonOkClick leaves the answer in the shared
 * DialogResultText, and EditStringModal copies it out right after the dialog closes, before
 * another prompt can replace it.
 */
#include "EditorString.h"

#include "Language.h"
#include "UtilGlobals.h"

TEditorStringForm::TEditorStringForm()
    : TEditorForm(QStringLiteral("EditorStringForm"), QStringLiteral("Text"), false)
{
    FEditString = new QLineEdit(PanelClient());
    FEditString->setObjectName(QStringLiteral("EditString"));
    ClientLayout()->addWidget(FEditString);
    ClientLayout()->addStretch();
    setFixedSize(360, 110);
    BindEditKeys({FEditString});
    FormCreate();
    FEditString->setFocus();
}

void TEditorStringForm::LoadString(const QString &caption, const QString &text, bool allowEmpty)
{
    setWindowTitle(Ln(caption));
    FEditString->setText(text);
    FEmpty = allowEmpty;
    FEditString->selectAll();
}

void TEditorStringForm::ButtonOkClick()
{
    const QString text = FEditString->text();
    // A blank text leaves the prompt open unless the caller allowed it.
    if (!FEmpty && text.trimmed().isEmpty())
        return;
    DialogResultText = text;
    done(mrOk);
}

bool EditStringModal(const QString &caption, const QString &text, bool allowEmpty, QString &result)
{
    TEditorStringForm form;
    form.LoadString(caption, text, allowEmpty);
    // On cancel, result keeps the caller's value.
    if (form.exec() != mrOk)
        return false;
    result = DialogResultText;
    return true;
}
