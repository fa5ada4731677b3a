#pragma once

#include "DialogFrame.h"
#include "SettingsFilesDialog.h"

#include <QPointer>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

// The phone pages of the saved views: the named views in a list, "Delete" in the tool bar,
// "OK" and "Cancel"; the save page has the name edit.
class TAppSettingsFilesForm : public TAppForm
{
    Q_OBJECT

public:
    void LoadFrame(TIntFrame *frame);
    void Load(TIntFrame *frame) { LoadFrame(frame); }

    virtual void ButtonOkClick() = 0;
    void ButtonCancelClick() { close(); }
    void ButtonFilesDeleteClick();

    TSettingsFilesDialog &Dialog() { return FDialog; }
    QListWidget *ListFiles() const { return FListFiles; }
    QString SelectedName() const;

protected:
    TAppSettingsFilesForm(const QString &name, const QString &caption);
    void FillFiles();

    TSettingsFilesDialog FDialog;
    QPointer<QListWidget> FListFiles;
    QPointer<QWidget> FPanelName;
    QPointer<QToolButton> FButtonFilesDelete;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};

class TAppLoadSettingsForm : public TAppSettingsFilesForm
{
    Q_OBJECT

public:
    TAppLoadSettingsForm();
    void ButtonOkClick() override;
};

class TAppSaveSettingsForm : public TAppSettingsFilesForm
{
    Q_OBJECT

public:
    TAppSaveSettingsForm();
    void ButtonOkClick() override;
    QLineEdit *EditName() const { return FEditName; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QLineEdit> FEditName;
};
