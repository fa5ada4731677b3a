#pragma once

#include "DialogFrame.h"
#include "InfoLabels.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The phone settings page: the information of the information box, the language choice and,
// for users who may change it, the button that opens the password page.
class TAppSettingsForm : public TAppForm
{
    Q_OBJECT

public:
    TAppSettingsForm();

    // Presets the language and removes the password row for users who may not change their
    // password (and while logged off); the language note then takes its place.
    void LoadSettings();
    // The language chosen (only while the page is shown): set at once, the main window and this
    // page translated again, the id written for the next start, the main window's choice updated.
    void EditLanguageChange(int index);
    // Shows a new password page without waiting.
    void EditPasswordClick();
    void ButtonOkClick();

    const TInfoLabels &Labels() const { return FLabels; }
    QComboBox *EditLanguage() const { return FEditLanguage; }
    QPushButton *EditPassword() const { return FEditPassword; }
    QLabel *LabelInfo() const { return FLabelInfo; }

private:
    void RemovePasswordRow();

    TInfoLabels FLabels;
    QPointer<QFrame> FLineInfos;
    QPointer<QGridLayout> FGrid;
    QPointer<QLabel> FLabelLanguage;
    QPointer<QComboBox> FEditLanguage;
    QPointer<QLabel> FLabelPassword;
    QPointer<QPushButton> FEditPassword;
    QPointer<QLabel> FLabelInfo;
    QPointer<QPushButton> FButtonOk;
    bool FUpdate = false;
};
