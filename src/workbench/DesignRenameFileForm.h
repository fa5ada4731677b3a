#pragma once

#include "DialogFrame.h"

#include <QPointer>

#include <QLineEdit>
#include <QPushButton>

// The modal dialog that renames a worksheet file or folder on the server. The opener creates
// it, calls LoadFile, runs exec() and frees it; OK sends "RENAME FILE" and closes only when the
// server accepted the new name.
class TDesignRenameFileForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesignRenameFileForm();

    // root: the root folder ("App"); file: the path of the file or folder below it.
    void LoadFile(const QString &root, const QString &file);

    void ButtonOkClick() override;
    void ButtonCancelClick() override;

    // Why the new name cannot be sent (translated), or empty when it can: it must not be blank
    // and must not hold "=", "[" or "]", which would break the request line.
    static QString CheckNewName(const QString &name);

    QLineEdit *EditDirectory() const { return FEditDirectory; }
    QLineEdit *EditOld() const { return FEditOld; }
    QLineEdit *EditNew() const { return FEditNew; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }
    QString Root() const { return FRoot; }
    QString Directory() const { return FDirectory; }
    QString File() const { return FFile; }
    // The path below the root that the file or folder has after OK: its folder and the new name.
    QString NewFile() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString FRoot;
    QString FDirectory;
    QString FFile;
    QPointer<QLineEdit> FEditDirectory;
    QPointer<QLineEdit> FEditOld;
    QPointer<QLineEdit> FEditNew;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
};
