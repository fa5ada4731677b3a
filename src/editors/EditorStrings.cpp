/*
 * Edits a list of strings as plain text, one string per line, and can load that text from a file
 * or save it to one. LoadStrings takes the lines from the caller's list or from a named property
 * and decides whether the form is read-only. ButtonOkClick splits the text again and stores it
 * through the property or in the list. Opening a file replaces the text in the memo, and the
 * edited object changes no sooner than OK.
 */
#include "EditorStrings.h"

#include "ComponentProperties.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilFile.h"
#include "UtilMessage.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSaveFile>

TEditorStringsForm::TEditorStringsForm()
    : TEditorForm(QStringLiteral("EditorStringsForm"), QStringLiteral("Strings"), true)
{
    FMenuBar = new QMenuBar(this);
    FMenuBar->setObjectName(QStringLiteral("MenuBar"));
    FMenuBar->setNativeMenuBar(false);
    layout()->setMenuBar(FMenuBar);
    FMemo = new QPlainTextEdit(PanelClient());
    FMemo->setObjectName(QStringLiteral("Memo"));
    ClientLayout()->addWidget(FMemo);
    BuildMenu();
    resize(480, 400);
    FormCreate();
}

void TEditorStringsForm::BuildMenu()
{
    // The object names given here matter: LoadStrings finds the actions by them to hide the
    // editing commands, so a renamed action must be renamed there too.
    auto add = [this](QMenu *menu, const QString &name, const QString &text,
                      const std::function<void()> &run, const QKeySequence &key = {}) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    QMenu *file = FMenuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    add(
        file, QStringLiteral("MenuOpen"), QStringLiteral("Open"), [this] { MenuOpenClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_O));
    add(
        file, QStringLiteral("MenuSaveAs"), QStringLiteral("Save As"),
        [this] { MenuSaveAsClick(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu *edit = FMenuBar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    add(edit, QStringLiteral("MenuUndo"), QStringLiteral("Undo"), [this] { FMemo->undo(); });
    edit->addSeparator()->setObjectName(QStringLiteral("MenuUndoLine"));
    add(edit, QStringLiteral("MenuCut"), QStringLiteral("Cut"), [this] { FMemo->cut(); });
    add(edit, QStringLiteral("MenuCopy"), QStringLiteral("Copy"), [this] { FMemo->copy(); });
    add(edit, QStringLiteral("MenuPaste"), QStringLiteral("Paste"), [this] { FMemo->paste(); });
    // Removes the selection, not the whole text. Going through the cursor keeps the step undoable,
    // whereas the memo's own clear() would drop the undo history.
    add(edit, QStringLiteral("MenuClear"), QStringLiteral("Clear"),
        [this] { FMemo->textCursor().removeSelectedText(); });
    add(edit, QStringLiteral("MenuSelectAll"), QStringLiteral("Select All"),
        [this] { FMemo->selectAll(); });
}

void TEditorStringsForm::LoadStrings(const QString &name, QObject *object, QStringList *strings,
                                     bool readOnly)
{
    setWindowTitle(name);
    FName = name;
    FObject = object;
    FStrings = strings;
    const QMetaProperty property = FindMetaProperty(object, name);
    // A property without a setter makes the form read-only even if the caller didn't ask for it.
    FReadOnly = readOnly || (object && property.isValid() && !property.isWritable());
    // The caller's list, when given, is shown instead of the property's value. It is not copied
    // for later, so it must still exist when OK stores the result.
    QStringList lines = strings ? *strings : QStringList();
    if (!strings && property.isValid())
        lines = property.read(object).toStringList();
    FMemo->setPlainText(lines.join(u'\n'));
    if (!FReadOnly)
        return;
    // Nothing turns editing back on, so a form loaded read-only should not be reused for an
    // editable list.
    FMemo->setReadOnly(true);
    // Copy, Select All and the File menu stay available, as they don't alter the edited list.
    for (const char16_t *item :
         {u"MenuUndo", u"MenuUndoLine", u"MenuCut", u"MenuPaste", u"MenuClear"}) {
        if (auto *action = findChild<QAction *>(QString::fromUtf16(item)))
            action->setVisible(false);
    }
    ButtonOk()->hide();
    ButtonCancel()->setText(Ln(QStringLiteral("Close")));
}

void TEditorStringsForm::ButtonOkClick()
{
    if (FReadOnly)
        return;
    // Empty parts are kept: "a", a line break and "b" followed by another line break give three
    // strings, the last one empty. An empty memo gives one empty string, not an empty list.
    const QStringList lines = FMemo->toPlainText().split(u'\n');
    const QMetaProperty property = FindMetaProperty(FObject, FName);
    // The setter is preferred, so that the object can react to the new lines; the caller's list is
    // the fallback.
    if (FObject && property.isWritable())
        property.write(FObject, lines);
    else if (FStrings)
        *FStrings = lines;
    DesignAddModified();
    done(mrOk);
}

// Replaces the whole text and with it the undo history. If reading fails, the error is shown and
// the memo keeps its text. The bare file name is remembered as the suggestion for "Save As".
bool TEditorStringsForm::OpenFile(const QString &path)
{
    QString text;
    QString error;
    if (!ReadTextFile(path, text, error)) {
        ShowError(error);
        return false;
    }
    FMemo->setPlainText(text);
    FFile = QFileInfo(path).fileName();
    return true;
}

bool TEditorStringsForm::SaveFile(const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FMemo->toPlainText().toUtf8()) < 0 ||
        !file.commit()) {
        ShowError(file.errorString());
        return false;
    }
    FFile = QFileInfo(path).fileName();
    FMemo->setFocus();
    return true;
}

void TEditorStringsForm::MenuOpenClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        Ln(QStringLiteral("Text File")) + QStringLiteral(" (*.txt);;") +
            Ln(QStringLiteral("All Files")) + QStringLiteral(" (*)"));
    // The path is empty when the user cancels.
    if (!path.isEmpty())
        OpenFile(path);
}

void TEditorStringsForm::MenuSaveAsClick()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QString(), FFile, Ln(QStringLiteral("Text File")) + QStringLiteral(" (*.txt)"));
    // A name without an extension gets ".txt": "notes" is saved as "notes.txt", while "notes.log"
    // and "notes.TXT" are kept.
    if (!path.isEmpty())
        SaveFile(path.endsWith(u".txt", Qt::CaseInsensitive) || QFileInfo(path).suffix().size()
                     ? path
                     : path + QStringLiteral(".txt"));
}
