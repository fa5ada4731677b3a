#pragma once

#include "DialogFrame.h"
#include "FieldFilterDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>

class QPushButton;
class TIntFieldFilter;

// The phone field filter page: an operator list and one value editor (a number box or a text
// line, by the filter's kind), with None, Cancel and OK. Shown without waiting; it frees itself
// when closed, and closes when its filter goes away.
class TAppFieldFilterForm : public TAppForm
{
    Q_OBJECT

public:
    // The designed distance between the two value editors.
    static constexpr int EditorDistance = 40;

    TAppFieldFilterForm();

    // Loads the filter; always true.
    bool LoadFilter(TIntFieldFilter *filter);

    void ButtonOkClick();
    void ButtonCancelClick();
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
    QPointer<QWidget> FGridPanelButtons;
    QPointer<QPushButton> FButtonNone;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<TFieldFilterDialog> FDialog;
};
