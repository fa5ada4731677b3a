#pragma once

#include "DialogFrame.h"
#include "SettingsFilesDialog.h"

#include <QPointer>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

// The desktop dialogs of the saved views: the named views in a list with "Delete" in the menu
// bar and the pop-up menu, "OK" and "Cancel". The open dialog applies the chosen view; the save
// dialog writes the worksheet's view under the name in its edit.
class TDesktopSettingsForm : public TDesktopForm
{
    Q_OBJECT

public:
    void LoadFrame(TIntFrame *frame);
    void Load(TIntFrame *frame) { LoadFrame(frame); }

    void MenuFilesDeleteClick();
    void ButtonCancelClick() override;

    TSettingsFilesDialog &Dialog() { return FDialog; }
    QTreeWidget *TreeFiles() const { return FTreeFiles; }
    QMenuBar *MenuBarFiles() const { return FMenuBarFiles; }
    QMenu *PopupFiles() const { return FPopupFiles; }
    // The text of the selected item; empty when none.
    QString SelectedName() const;

protected:
    TDesktopSettingsForm(const QString &name, const QString &caption);
    void FillFiles();
    virtual void TreeFilesClick(QTreeWidgetItem *) {}

    TSettingsFilesDialog FDialog;
    QPointer<QMenuBar> FMenuBarFiles;
    QPointer<QMenu> FPopupFiles;
    QPointer<QTreeWidget> FTreeFiles;
    QPointer<QWidget> FPanelName; // holds the save dialog's name edit
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};

class TDesktopLoadSettingsForm : public TDesktopSettingsForm
{
    Q_OBJECT

public:
    TDesktopLoadSettingsForm();
    void ButtonOkClick() override;
};

class TDesktopSaveSettingsForm : public TDesktopSettingsForm
{
    Q_OBJECT

public:
    TDesktopSaveSettingsForm();
    void ButtonOkClick() override;
    QLineEdit *EditName() const { return FEditName; }

protected:
    void TreeFilesClick(QTreeWidgetItem *item) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QLineEdit> FEditName;
};
