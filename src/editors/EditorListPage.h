#pragma once

#include "EditorContent.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <functional>

// One list of a content editor with its menu bar and the same commands as a pop-up menu: one
// line per entry, the Delete key acts as the "Delete" command. The editor fills it; the page
// tells it when the user selects another line.
class TEditorListPage : public QWidget
{
    Q_OBJECT

public:
    // menuName, listName, popupName: the component names of the menu bar, list and pop-up.
    TEditorListPage(const QString &menuName, const QString &listName, const QString &popupName,
                    QWidget *parent = nullptr);

    // Adds a command to the menu bar and the pop-up menu (translated text); separator: the
    // pop-up menu shows a separator after it.
    QAction *AddCommand(const QString &text, const std::function<void()> &run,
                        bool separator = false);
    // The command the Delete key runs.
    void SetDeleteCommand(const std::function<void()> &run) { FDelete = run; }

    QListWidget *List() const { return FList; }
    QMenuBar *MenuBar() const { return FMenuBar; }
    QMenu *Popup() const { return FPopup; }
    // The command of that (untranslated) text; null when there is none.
    QAction *Command(const QString &text) const;

    // The selected line, -1 for none.
    int Selected() const;
    // Refills the list with the lines and selects the line at select (none when out of range),
    // without telling of the selection.
    void Fill(const QStringList &lines, int select);
    bool Filling() const { return FFilling; }

signals:
    // The user selected another line (or none).
    void SelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> FMenuBar;
    QPointer<QListWidget> FList;
    QPointer<QMenu> FPopup;
    std::function<void()> FDelete;
    bool FFilling = false;
};

// Where First, Up, Down and Last move the entry at index among count entries; -1 when it cannot
// move that way (no entry, or already there).
enum class TListMove
{
    First,
    Up,
    Down,
    Last
};
int MoveTarget(TListMove move, int index, int count);
// Adds "First", "Up", "Down" and "Last" to the page, each calling move with its direction.
void AddMoveCommands(TEditorListPage *page, const std::function<void(TListMove)> &move);

// A content editor with one list of objects (pages, items, member filters): the line of the
// inspector's object is selected, the selected line's object is shown in the inspector.
class TEditorSingleListForm : public TEditorContentForm
{
    Q_OBJECT

public:
    // name: the form's component name; the list page's component names.
    TEditorSingleListForm(const QString &name, const QString &menuName, const QString &listName,
                          const QString &popupName);

    TEditorListPage *Page() const { return FPage; }

protected:
    // The objects listed, in order, and the line of one.
    virtual QList<QObject *> Entries() const = 0;
    virtual QString EntryText(const QObject *entry) const = 0;

    void Reload() override;
    void FormActivate() override;
    void SyncInspector();
    // Shows the object in the inspector (none: nothing), reloads and flags the worksheet.
    void ShowEntry(QObject *entry);

private:
    QPointer<TEditorListPage> FPage;
};

// Brings the open editor of class T for the object to the front, or opens a new one loaded by
// load.
template<class T>
void ShowContentEditor(QObject *object, const std::function<void(T *)> &load)
{
    if (!object)
        return;
    if (T *open = TEditorContentForm::OpenEditorOf<T>(object)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new T;
    load(form);
    form->show();
}
