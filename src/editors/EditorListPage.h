#pragma once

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
