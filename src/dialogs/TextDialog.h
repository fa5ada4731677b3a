#pragma once

#include "DialogFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

// Writes the text as UTF-8; false with the error's own message in message.
bool WriteTextFile(const QString &path, const QString &text, QString &message);

// The desktop text dialog: the full text of one cell of a text column in a memo, with File
// (Open, Save As) and Edit commands. When the cell may be edited, OK hands the memo's text to
// the opener, which writes the cell; a read-only text has only "Close".
class TDesktopTextForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopTextForm();

    void LoadText(const QString &caption, const QString &text, bool readOnly);
    // The memo's text after OK.
    QString ResultText() const { return FResult; }

    void ButtonOkClick() override;
    void ButtonCancelClick() override;
    void MenuFileOpenClick();
    void MenuFileSaveAsClick();
    // Opens and saves without the file dialogs (what the commands do once a file is chosen).
    void OpenFile(const QString &path);
    void SaveFile(const QString &path);

    QPlainTextEdit *Memo() const { return FMemo; }
    QMenuBar *MenuBar() const { return FMenuBar; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }
    QString FileName() const { return FFile; }

private:
    QAction *AddEditAction(QMenu *menu, const QString &name, const QString &text,
                           const QKeySequence &keys, void (QPlainTextEdit::*slot)());

    QPointer<QMenuBar> FMenuBar;
    QPointer<QAction> FMenuFileOpen;
    QPointer<QAction> FMenuFileSaveAs;
    QPointer<QAction> FMenuEditUndo;
    QPointer<QAction> FMenuEditLine;
    QPointer<QAction> FMenuEditCut;
    QPointer<QAction> FMenuEditCopy;
    QPointer<QAction> FMenuEditPaste;
    QPointer<QAction> FMenuEditClear;
    QPointer<QAction> FMenuEditSelectAll;
    QPointer<QPlainTextEdit> FMemo;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QString FFile;
    bool FReadOnly = false;
    QString FResult;
};

// The phone text page: the memo with "Cancel" and "OK" side by side; OK writes the cell itself.
class TAppTextForm : public TAppForm
{
    Q_OBJECT

public:
    TAppTextForm();

    void LoadText(QObject *object, int column, int row, const QString &caption, const QString &text,
                  bool readOnly);

    void ButtonOkClick();
    void ButtonCancelClick();

    QPlainTextEdit *Memo() const { return FMemo; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }

private:
    QPointer<QLabel> FTitle;
    QPointer<QPlainTextEdit> FMemo;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<QObject> FObject;
    int FColumn = -1;
    int FRow = -1;
    bool FReadOnly = false;
};
