/*
 * A fixed-size prompt for one number: LoadDouble fills and selects the spin box, and OK commits
 * the typed text, copies the value to DialogResultDouble and closes with mrOk.
 */
#include "EditorDouble.h"

#include "Language.h"
#include "UtilGlobals.h"

TEditorDoubleForm::TEditorDoubleForm()
    : TEditorForm(QStringLiteral("EditorDoubleForm"), QStringLiteral("Number"), false)
{
    FEditDouble = new QDoubleSpinBox(PanelClient());
    FEditDouble->setObjectName(QStringLiteral("EditDouble"));
    FEditDouble->setDecimals(4);
    FEditDouble->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The limits are those of a signed 32-bit integer although the value is a double; setValue
    // clamps a loaded value that lies outside them.
    FEditDouble->setRange(-2147483648.0, 2147483647.0);
    ClientLayout()->addWidget(FEditDouble);
    ClientLayout()->addStretch();
    setFixedSize(260, 110);
    BindEditKeys({FEditDouble});
    FormCreate();
    FEditDouble->setFocus();
}

void TEditorDoubleForm::LoadDouble(const QString &caption, double value)
{
    setWindowTitle(Ln(caption));
    FEditDouble->setValue(value);
    FEditDouble->selectAll();
}

void TEditorDoubleForm::ButtonOkClick()
{
    // A value still being typed is committed first.
    FEditDouble->interpretText();
    ButtonOk()->setFocus();
    DialogResultDouble = FEditDouble->value();
    done(mrOk);
}
