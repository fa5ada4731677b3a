#pragma once

#include "DialogFrame.h"
#include "FieldFilterDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>

class QPushButton;
class TIntFieldFilter;

// The desktop field filter dialog: an operator list and one value editor (a number box or a
// text line, by the filter's kind), with None, OK and Cancel. It opens at the filter button and
// stays on top; it keeps no geometry.
class TDesktopFieldFilterForm : public TDesktopForm
{
    Q_OBJECT

public:
    // The designed distance between the two value editors.
    static constexpr int EditorDistance = 32;

    TDesktopFieldFilterForm();

    // Loads the filter; always true.
    bool LoadFilter(TIntFieldFilter *filter);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void ButtonNoneClick();

    TFieldFilterDialog &Dialog() { return *FDialog; }
    QComboBox *EditCompare() const { return FEditCompare; }
    QDoubleSpinBox *EditDouble() const { return FEditDouble; }
    QLineEdit *EditString() const { return FEditString; }

private:
    QPointer<QWidget> FPanelClient;
    QPointer<QComboBox> FEditCompare;
    QPointer<QDoubleSpinBox> FEditDouble;
    QPointer<QLineEdit> FEditString;
    QPointer<QWidget> FPanelBottom;
    QPointer<QPushButton> FButtonNone;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<TFieldFilterDialog> FDialog;
};
