#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "IntFrame.h"

// What both views of the saved views dialogs do: list the named views in the user's settings
// folder, apply one to a worksheet, save the worksheet's view under a name, delete one. The
// files stay on the user's machine; nothing is sent to the server.
class QPushButton;
class QVBoxLayout;
class QWidget;

// What both layouts show below the list of views: the panel for the save dialogs' name edit
// (hidden until a save dialog puts its edit in) and the OK and Cancel buttons.
struct TSettingsFormBottom
{
    QWidget *PanelName = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
};
// Adds them to the form's layout; the desktop keeps the buttons at the right.
TSettingsFormBottom AddSettingsFormBottom(QWidget *form, QVBoxLayout *layout, bool desktop);

class TSettingsFilesDialog
{
public:
    void LoadFrame(TIntFrame *frame) { FFrame = frame; }
    TIntFrame *Frame() const { return FFrame; }

    // The names of the files directly in the settings folder, in case-insensitive order; none
    // when the folder does not exist.
    static QStringList FileNames();
    // The path of a named view in the settings folder.
    static QString FilePath(const QString &name);

    // Applies the named view to the worksheet; an empty name shows "Nothing selected." and
    // gives false.
    bool Open(const QString &name);
    // Saves the worksheet's view under the name (trimmed); false with a message when the name
    // is empty or no valid file name.
    bool Save(const QString &name);
    // Deletes the named view; a failure is ignored. Nothing for an empty name.
    static void Delete(const QString &name);
    // Whether the name can name a file of its own in the folder.
    static bool ValidFileName(const QString &name);

private:
    QPointer<TIntFrame> FFrame;
};
