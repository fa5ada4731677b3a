#pragma once

#include "EditorFrame.h"

#include <QMenuBar>
#include <QPlainTextEdit>

// The multi-line text editor of a string-list property (and of a worksheet's notes). Read-only
// when asked or when the property has no setter: then only "Close" and "Open" (which then only
// shows a file) remain.
class TEditorStringsForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorStringsForm();
    // name: the property name (the caption, untranslated); object: the object whose property is
    // edited, or none; strings: the lines, written back on OK when there is no setter to use.
    void LoadStrings(const QString &name, QObject *object, QStringList *strings, bool readOnly);
    void ButtonOkClick() override;

    QPlainTextEdit *Memo() const { return FMemo; }
    bool ReadOnly() const { return FReadOnly; }
    QString File() const { return FFile; }
    // The two file commands, with the file chosen already (the menu items ask for it).
    bool OpenFile(const QString &path);
    bool SaveFile(const QString &path);

private:
    void BuildMenu();
    void MenuOpenClick();
    void MenuSaveAsClick();

    QPointer<QMenuBar> FMenuBar;
    QPointer<QPlainTextEdit> FMemo;
    QPointer<QObject> FObject;
    QStringList *FStrings = nullptr;
    QString FName;
    QString FFile;
    bool FReadOnly = false;
};
