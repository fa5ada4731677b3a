#pragma once

#include "EditorFrame.h"

#include <QLineEdit>

// The rename dialog of a worksheet object: its name must be a valid identifier that no other
// object of the same worksheet has.
class TEditorNameForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorNameForm();
    void LoadName(QObject *component);
    void ButtonOkClick() override;
    QLineEdit *EditName() const { return FEditName; }

    // Why the component cannot be called so (translated), or empty when it can.
    static QString CheckName(const QObject *component, const QString &name);

private:
    QPointer<QLineEdit> FEditName;
    QPointer<QObject> FComponent;
};
