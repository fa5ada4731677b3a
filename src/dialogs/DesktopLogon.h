#pragma once

#include "DialogFrame.h"
#include "LogonControls.h"

#include <QMenu>
#include <QPointer>

class QAction;

class QPushButton;

// The desktop logon dialog: edits the global connection with a list of recent connections and
// logs on with it. Fixed size, centred, no stored geometry.
class TDesktopLogonForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopLogonForm();

    // Fills the controls from the global connection and focuses the password edit (its text
    // selected) when a user name is set, else the user edit.
    void LoadConnection();

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    // Rebuilds the recent-connections menu and pops it up below the "Recent" button.
    void ButtonRecentClick();
    // "Clear List": empties the recent list and its sections of the settings file.
    void PopupRecentClearClick();
    // Puts the recent entry into the controls; nothing is sent.
    void PopupRecentItemClick(int index);

    QMenu *PopupRecent() const { return FPopupRecent; }
    const TLogonControls &Controls() const { return FControls; }

private:
    void RebuildRecentMenu();

    TLogonControls FControls;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<QPushButton> FButtonRecent;
    QPointer<QMenu> FPopupRecent;
    QPointer<QAction> FPopupRecentClearLine;
    QPointer<QAction> FPopupRecentClear;
};
