#pragma once

#include "DialogFrame.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QListWidgetItem;
class QPushButton;

// The phone page that opens a worksheet file of the server: it browses one folder at a time
// below a root folder, folders and files mixed in the order of their texts; a tap on a folder
// steps into it, "Back" goes one folder up, and OK on a file opens it in a worksheet tab.
class TAppLoadFileForm : public TAppForm
{
    Q_OBJECT

public:
    TAppLoadFileForm();

    // Starts in the folder of the file (a path below the root, "\"-separated; the root itself
    // for an empty one).
    void LoadFile(const QString &root, const QString &file);

    void ButtonFilesBackClick();
    void ButtonFilesRootClick();
    void ButtonOkClick();
    void ButtonCancelClick();

    // The folder names below the root of the folder shown.
    const QStringList &Path() const { return FPath; }
    QListWidget *ListFiles() const { return FListFiles; }
    QLineEdit *EditPath() const { return FEditPath; }

private:
    // Lists the folder shown and shows its path.
    void ListFolder();
    void ListFilesItemClick(QListWidgetItem *item);

    QString FRoot;
    QStringList FPath;
    QPointer<QListWidget> FListFiles;
    QPointer<QLineEdit> FEditPath;
    QPointer<QPushButton> FButtonFilesBack;
    QPointer<QPushButton> FButtonFilesRoot;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
