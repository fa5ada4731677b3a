#pragma once

#include "EditorFrame.h"

#include <QDoubleSpinBox>

// The number prompt: one floating number for its opener, handed back in DialogResultDouble.
class TEditorDoubleForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorDoubleForm();
    void LoadDouble(const QString &caption, double value);
    void ButtonOkClick() override;
    QDoubleSpinBox *EditDouble() const { return FEditDouble; }

private:
    QPointer<QDoubleSpinBox> FEditDouble;
};
