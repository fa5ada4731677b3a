/*
 * Shows the full text of one cell in a memo, either in a desktop window with File and Edit menus
 * or on a phone page with two buttons. Both forms build their widgets in the constructor and get
 * their content from one LoadText call, which for a read-only text also deletes the widgets that
 * could change it; a later call does not bring them back. An edit leaves the two in different
 * ways: the desktop form keeps the memo's text as a result for its opener, while the phone page
 * remembers object, column and row and writes the cell itself.
 */
#include "TextDialog.h"

#include "IntTable.h"
#include "Language.h"
#include "UtilFile.h"
#include "UtilInput.h"
#include "UtilMessage.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *NewButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QPlainTextEdit *NewMemo(QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(u"Memo"_s);
    return memo;
}

} // namespace

// QSaveFile collects the text in a temporary file and replaces the target only in commit(), so a
// failure at any of the three steps leaves an existing file as it was. The chain stops at the
// first step that fails, and message gets that step's error; on success message is not touched. An
// empty text writes 0 bytes, which is not below 0, and so gives an empty file.
bool WriteTextFile(const QString &path, const QString &text, QString &message)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        message = file.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Desktop

TDesktopTextForm::TDesktopTextForm()
    : TDesktopForm(u"DesktopTextForm"_s, true)
{
    setWindowTitle(u"Strings"_s);
    resize(520, 420);
    auto *layout = new QVBoxLayout(this);

    FMemo = NewMemo(this);
    FMenuBar = new QMenuBar(this);
    FMenuBar->setObjectName(u"MenuBar"_s);
    QMenu *file = FMenuBar->addMenu(u"File"_s);
    file->setObjectName(u"MenuFile"_s);
    FMenuFileOpen = file->addAction(u"Open"_s, QKeySequence(Qt::CTRL | Qt::Key_O), this,
                                    &TDesktopTextForm::MenuFileOpenClick);
    FMenuFileOpen->setObjectName(u"MenuFileOpen"_s);
    FMenuFileSaveAs = file->addAction(u"Save As"_s, QKeySequence(Qt::CTRL | Qt::Key_S), this,
                                      &TDesktopTextForm::MenuFileSaveAsClick);
    FMenuFileSaveAs->setObjectName(u"MenuFileSaveAs"_s);
    QMenu *edit = FMenuBar->addMenu(u"Edit"_s);
    edit->setObjectName(u"MenuEdit"_s);
    FMenuEditUndo = AddEditAction(edit, u"MenuEditUndo"_s, u"Undo"_s, QKeySequence::Undo,
                                  &QPlainTextEdit::undo);
    FMenuEditLine = edit->addSeparator();
    FMenuEditLine->setObjectName(u"MenuEditLine"_s);
    FMenuEditCut =
        AddEditAction(edit, u"MenuEditCut"_s, u"Cut"_s, QKeySequence::Cut, &QPlainTextEdit::cut);
    FMenuEditCopy = AddEditAction(edit, u"MenuEditCopy"_s, u"Copy"_s, QKeySequence::Copy,
                                  &QPlainTextEdit::copy);
    FMenuEditPaste = AddEditAction(edit, u"MenuEditPaste"_s, u"Paste"_s, QKeySequence::Paste,
                                   &QPlainTextEdit::paste);
    // Removes only the selection, through the text cursor, so Undo can bring it back; without a
    // selection nothing changes. QPlainTextEdit::clear would empty the whole memo, which is why
    // this command does not go through AddEditAction.
    FMenuEditClear = edit->addAction(u"Clear"_s, this, [this] {
        FMemo->setFocus();
        FMemo->textCursor().removeSelectedText();
    });
    FMenuEditClear->setObjectName(u"MenuEditClear"_s);
    FMenuEditSelectAll = AddEditAction(edit, u"MenuEditSelectAll"_s, u"Select All"_s,
                                       QKeySequence::SelectAll, &QPlainTextEdit::selectAll);
    layout->setMenuBar(FMenuBar);
    layout->addWidget(FMemo, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FButtonCancel = NewButton(this, u"ButtonCancel"_s, u"Cancel"_s);
    FButtonOk = NewButton(this, u"ButtonOk"_s, u"OK"_s);
    buttons->addWidget(FButtonCancel);
    buttons->addWidget(FButtonOk);
    layout->addLayout(buttons);
    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopTextForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesktopTextForm::ButtonCancelClick);
    FormCreate();
}

// The memo's slot comes in as a member pointer, so one lambda serves every command that maps
// straight to a QPlainTextEdit slot. The memo is looked up when the command runs, and it gets the
// focus first so that the user can go on typing there.
QAction *TDesktopTextForm::AddEditAction(QMenu *menu, const QString &name, const QString &text,
                                         const QKeySequence &keys, void (QPlainTextEdit::*slot)())
{
    QAction *action = menu->addAction(text, keys, this, [this, slot] {
        FMemo->setFocus();
        (FMemo->*slot)();
    });
    action->setObjectName(name);
    return action;
}

// Must run before the form is shown to the user, since it decides which widgets remain. Setting
// the text after setReadOnly works because that flag stops only the user's edits, not
// setPlainText.
void TDesktopTextForm::LoadText(const QString &caption, const QString &text, bool readOnly)
{
    setWindowTitle(caption);
    FReadOnly = readOnly;
    if (readOnly) {
        FMemo->setReadOnly(true);
        // Deleting the button also takes it out of its layout and turns the QPointer null, so
        // ButtonOk() returns null from here on.
        delete FButtonOk;
        FButtonCancel->setText(Ln(u"Close"_s));
        // Save As, Copy and Select All stay because they leave the text alone. The separator goes
        // together with Undo, as nothing would stand above it.
        for (QAction *action : {FMenuFileOpen.data(), FMenuEditUndo.data(), FMenuEditLine.data(),
                                FMenuEditCut.data(), FMenuEditPaste.data(), FMenuEditClear.data()})
            delete action;
    }
    FMemo->setPlainText(text);
}

void TDesktopTextForm::ButtonOkClick()
{
    // The method is public, so it can be called even though a read-only form has no OK button; the
    // result then stays empty.
    if (FReadOnly)
        return;
    // Stored before done(), because the opener reads ResultText() once the dialog has ended. After
    // Cancel it is still empty.
    FResult = FMemo->toPlainText();
    done(mrOk);
}

void TDesktopTextForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopTextForm::MenuFileOpenClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      Ln(u"Text File"_s) + u" (*.txt);;"_s +
                                                          Ln(u"All Files"_s) + u" (*.*)"_s);
    if (!path.isEmpty())
        OpenFile(path);
}

// Uses a dialog object because the static getSaveFileName takes no default suffix: with it, a
// typed "notes" becomes "notes.txt". The proposed name is that of the file last opened or saved,
// if there was one.
void TDesktopTextForm::MenuFileSaveAsClick()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"txt"_s);
    dialog.setNameFilter(Ln(u"Text File"_s) + u" (*.txt)"_s);
    dialog.selectFile(FFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveFile(dialog.selectedFiles().first());
}

// Replaces only the memo's text; the cell changes later, through OK. A file that cannot be read
// leaves both the memo and the remembered name as they were.
void TDesktopTextForm::OpenFile(const QString &path)
{
    QString text;
    QString error;
    if (!ReadTextFile(path, text, error)) {
        ShowError(error);
        return;
    }
    FMemo->setPlainText(text);
    FFile = QFileInfo(path).fileName();
}

void TDesktopTextForm::SaveFile(const QString &path)
{
    QString message;
    if (!WriteTextFile(path, FMemo->toPlainText(), message)) {
        ShowError(message);
        return;
    }
    // Reached only after a successful write, so a failed one does not change the name proposed
    // next time. The folder is dropped: "/data/notes.txt" is kept as "notes.txt".
    FFile = QFileInfo(path).fileName();
    FMemo->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Phone

TAppTextForm::TAppTextForm()
    : TAppForm(u"AppTextForm"_s)
{
    auto *layout = new QVBoxLayout(this);
    FTitle = new QLabel(this);
    FTitle->setObjectName(u"LabelTitle"_s);
    FTitle->setAlignment(Qt::AlignCenter);
    QFont font = FTitle->font();
    font.setBold(true);
    FTitle->setFont(font);
    layout->addWidget(FTitle);
    FMemo = NewMemo(this);
    layout->addWidget(FMemo, 1);
    auto *buttons = new QGridLayout;
    FButtonCancel = NewButton(this, u"ButtonCancel"_s, u"Cancel"_s);
    FButtonOk = NewButton(this, u"ButtonOk"_s, u"OK"_s);
    for (QPushButton *button : {FButtonCancel.data(), FButtonOk.data()})
        button->setMinimumHeight(40);
    buttons->addWidget(FButtonCancel, 0, 0);
    buttons->addWidget(FButtonOk, 0, 1);
    layout->addLayout(buttons);
    connect(FButtonOk, &QPushButton::clicked, this, &TAppTextForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppTextForm::ButtonCancelClick);
    FormCreate();
}

// Column and row are stored as given and used unchanged when OK is clicked. The object is held in
// a QPointer, so it reads as null if it is destroyed while the page is open.
void TAppTextForm::LoadText(QObject *object, int column, int row, const QString &caption,
                            const QString &text, bool readOnly)
{
    FObject = object;
    FColumn = column;
    FRow = row;
    FReadOnly = readOnly;
    WatchObject(object);
    setWindowTitle(caption);
    FTitle->setText(caption);
    if (readOnly) {
        FMemo->setReadOnly(true);
        delete FButtonOk; // the row keeps one column
        FButtonCancel->setText(Ln(u"Close"_s));
    }
    FMemo->setPlainText(text);
}

// A table is written between BeginUpdate and EndUpdate, and any other living object is handed to
// WriteTreeCell. When the object is gone, nothing is written and the page just closes.
void TAppTextForm::ButtonOkClick()
{
    if (FReadOnly)
        return;
    if (auto *table = qobject_cast<TIntTable *>(FObject.data())) {
        table->BeginUpdate();
        WriteTableCell(table, FColumn, FRow, FMemo->toPlainText());
        table->EndUpdate();
    } else if (FObject) {
        WriteTreeCell(FObject, FColumn, FRow, FMemo->toPlainText());
    }
    close();
}

void TAppTextForm::ButtonCancelClick()
{
    close();
}
