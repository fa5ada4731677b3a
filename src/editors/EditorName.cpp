/*
 * Renames one object: LoadName shows its current name fully selected, and the OK handler has
 * CheckName judge the typed text and assigns it when no refusal comes back. CheckName is static
 * and changes nothing, so a name can be judged without a dialog. The object is held by a guarded
 * pointer; if it is destroyed while the dialog is open, OK ends as Cancel.
 */
#include "EditorName.h"

#include "ComponentProperties.h"
#include "Language.h"
#include "UtilMessage.h"

#include <QRegularExpression>

TEditorNameForm::TEditorNameForm()
    : TEditorForm(QStringLiteral("EditorNameForm"), QStringLiteral("Name"), false)
{
    FEditName = new QLineEdit(PanelClient());
    FEditName->setObjectName(QStringLiteral("EditName"));
    ClientLayout()->addWidget(FEditName);
    ClientLayout()->addStretch();
    setFixedSize(300, 110);
    BindEditKeys({FEditName});
    FormCreate();
    FEditName->setFocus();
}

void TEditorNameForm::LoadName(QObject *component)
{
    FComponent = component;
    FEditName->setText(component ? component->objectName() : QString());
    FEditName->selectAll();
}

QString TEditorNameForm::CheckName(const QObject *component, const QString &name)
{
    // Letters and digits are ASCII here: "Label_1" passes, "1Label" and "Label 1" fail.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        return LnFormat(QStringLiteral("\"%s\" is not a valid component name."), {name});
    const QObject *owner = ComponentOwner(component);
    // The owner's own name counts as taken too: under an owner called Sheet1, "sheet1" is refused.
    if (owner && name.compare(owner->objectName(), Qt::CaseInsensitive) == 0)
        return LnFormat(QStringLiteral("A component named %s already exists."), {name});
    if (owner && FindOwnedComponent(owner, name, component))
        return LnFormat(QStringLiteral("A component named %s already exists."), {name});
    return {};
}

void TEditorNameForm::ButtonOkClick()
{
    const QString name = FEditName->text();
    if (name.isEmpty()) {
        ShowError(Ln(QStringLiteral("Name is empty.")));
        return;
    }
    if (!FComponent) {
        done(mrCancel);
        return;
    }
    const QString refused = CheckName(FComponent, name);
    if (!refused.isEmpty()) {
        // Returning without done() keeps the dialog open, so the name can be corrected.
        ShowError(refused);
        return;
    }
    FComponent->setObjectName(name);
    done(mrOk);
}
