#pragma once

#include "EditorFrame.h"

#include <QListWidget>
#include <QPointer>
#include <QStringList>

// What the server-object pickers share: a list of names to choose one from, each item carrying
// the chosen name as item data (the text may differ). OK writes the choice into the object,
// flags the worksheet and closes with OK; "None", where offered, writes an empty text. A picker
// opened by a worksheet button that replaces its text tells the button the choice.
class TEditorReferenceForm : public TEditorForm
{
    Q_OBJECT

public:
    // name: the form's component name; caption; listName: the list's component name;
    // property: the property written and the key of the item data; nothing: the message when OK
    // finds no item selected; none: whether "None" is offered.
    TEditorReferenceForm(const QString &name, const QString &caption, const QString &listName,
                         const QString &property, const QString &nothing, bool none);

    QListWidget *List() const { return FList; }
    QObject *Object() const { return FObject; }
    // The chosen name of the selected item; empty when none is selected.
    QString SelectedName() const;

    void ButtonOkClick() override;
    void ButtonNoneClick() override;

protected:
    void SetObject(QObject *object, QObject *sender);
    // Adds an item: its text and the name it stands for.
    void AddItem(const QString &text, const QString &name);
    // Fills the list with the names sorted without regard to case, each once.
    void AddSortedNames(const QStringList &names);
    // Selects the item of that name (exactly, or without regard to case and surrounding blanks).
    void SelectName(const QString &name, bool ignoreCase = false);
    // Writes the chosen name (empty for none) into the object.
    virtual void WriteChoice(const QString &name);
    // A text property of the object, read by name.
    QString ObjectText(const QString &property) const;
    QString Property() const { return FProperty; }

private:
    QPointer<QListWidget> FList;
    QPointer<QObject> FObject;
    QPointer<QObject> FSender;
    QString FProperty;
    QString FNothing;
};

// The names sorted without regard to case (locale-aware), each once.
QStringList SortedNamesNoCase(const QStringList &names);
