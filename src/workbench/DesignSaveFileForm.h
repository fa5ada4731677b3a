#pragma once

#include "DesignFileForm.h"

#include <QPointer>

#include <QLineEdit>

// The save dialog: picks the name of a new file ("New") or of a copy ("Save As") below the root
// folder. OK checks the name, asks the server whether the file exists ("CHECK FILE"), refuses an
// existing name for a new file and asks before overwriting one otherwise.
class TDesignSaveFileForm : public TDesignFileForm
{
    Q_OBJECT

public:
    TDesignSaveFileForm();

    // Opens in the folder of the focus path and proposes its last part as the name (selected).
    void LoadFile(const QString &root, const QString &focus, bool saveAs);

    void ButtonOkClick() override;

    bool SaveAs() const { return FSaveAs; }
    QLineEdit *EditName() const { return FEditName; }

    // Why the name cannot be a file name (translated), or empty when it can. The name is
    // already trimmed; blank names are refused before.
    static QString CheckFileName(const QString &name);
    // Whether the server knows the file root\path ("CHECK FILE"); a failed check or a reply
    // without "Exists" counts as not existing.
    static bool FileExists(const QString &root, const QString &path);

protected:
    void FileDoubleClick(QTreeWidgetItem *item) override;

private:
    void TreeFilesClick(QTreeWidgetItem *item);

    bool FSaveAs = false;
    QPointer<QLineEdit> FEditName;
};

// The open dialog (save false) or the save dialog (save true; saveAs: "Save As", else "New")
// below the root, opened in the folder of `path`; true with the chosen path below the root on
// OK. The worksheet tabs ask for their file names through this (the main window forwards
// IDesignTabsHost::AskFileName here).
bool AskServerFileName(const QString &root, const QString &path, bool save, bool saveAs,
                       QString &result);
