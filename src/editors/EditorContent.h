#pragma once

#include "IntEditor.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// What the content editors share (the editors of a table's, tree's, chart's ... content that stay
// open beside the worksheet): they register with the inspector when created, keep their bounds
// per edited class, step aside from editors at the same place, reload when the inspector says
// so, and free themselves when closed. Closed by the user they leave the inspector's list and
// empty the selection; closed by the inspector they leave both to it.
class TEditorContentForm : public QWidget, public IIntEditor
{
    Q_OBJECT

public:
    // name: the form's component name.
    explicit TEditorContentForm(const QString &name);

    // IIntEditor
    void CloseEditor() override;
    void ChangeEditor(QObject *object) override;

    QObject *EditedObject() const { return FObject; }
    QPushButton *ButtonClose() const { return FButtonClose; }
    QVBoxLayout *ClientLayout() const { return FClientLayout; }
    bool InspectorClose() const { return FInspectorClose; }
    // Whether the edited object is the root or lies within it.
    bool EditsWithin(const QObject *root) const;
    // Closes the editor for good, as the inspector does, and takes it off the inspector's list
    // at once (its object is about to go or has gone).
    void CloseForInspector();
    // For openers: the open editor of class T that edits the object, if any.
    template<class T>
    static T *OpenEditorOf(const QObject *object);

protected:
    // The load operation's frame: keeps the object, captions the form with the object's name,
    // restores the bounds (with the tab control's page when given) and reloads.
    void LoadObject(QObject *object, QTabWidget *tabs = nullptr);
    // Fills the editor's lists from the object.
    virtual void Reload() = 0;
    // After an entry was added or copied: the inspector shows it, the lists are refilled (so it
    // is selected) and the worksheet is flagged. Nothing for none.
    void ShowAdded(QObject *entry);
    // The window became active while shown: the editor shows its selection in the inspector.
    virtual void FormActivate() {}
    bool event(QEvent *event) override;

    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QObject> FObject;
    QPointer<QTabWidget> FTabs;
    QPointer<QPushButton> FButtonClose;
    QPointer<QVBoxLayout> FClientLayout;
    bool FInspectorClose = false;
    bool FClosed = false;
};

// Closes the open content editors of the root and of every object within it, before the root
// is freed with them (a tab page deleted in the tab editor).
void CloseContentEditorsWithin(const QObject *root);

template<class T>
T *TEditorContentForm::OpenEditorOf(const QObject *object)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<T *>(window);
        if (editor && editor->EditedObject() == object && !editor->FClosed)
            return editor;
    }
    return nullptr;
}
