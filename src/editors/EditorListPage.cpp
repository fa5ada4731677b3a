/*
 * Provides the list page that content editors share, the index arithmetic for moving an entry, and
 * a form built around one such page. A selection by the user travels from the list through
 * SelectionChanged to SyncInspector, which loads the entry at that row. Reload goes the other way
 * and selects the row of the inspected object. The flag set during Fill keeps a refill from being
 * taken for a selection by the user.
 */
#include "EditorListPage.h"

#include "Language.h"
#include "UtilDesign.h"
#include "WorkInspector.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TEditorListPage::TEditorListPage(const QString &menuName, const QString &listName,
                                 const QString &popupName, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMenuBar = new QMenuBar(this);
    FMenuBar->setObjectName(menuName);
    FMenuBar->setNativeMenuBar(false);
    layout->addWidget(FMenuBar);
    FList = new QListWidget(this);
    FList->setObjectName(listName);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the list's key presses before the list handles them.
    FList->installEventFilter(this);
    layout->addWidget(FList, 1);
    FPopup = new QMenu(this);
    FPopup->setObjectName(popupName);
    // A scroll area reports this point in viewport coordinates, so the viewport, not the list,
    // maps it to the screen.
    connect(FList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { FPopup->popup(FList->viewport()->mapToGlobal(point)); });
    connect(FList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            emit SelectionChanged();
    });
}

QAction *TEditorListPage::AddCommand(const QString &text, const std::function<void()> &run,
                                     bool separator)
{
    auto *action = new QAction(Ln(text), this);
    // The name keeps the untranslated text, so Command finds the action in whatever language the
    // menu is shown.
    action->setObjectName(text);
    connect(action, &QAction::triggered, this, [run] { run(); });
    FMenuBar->addAction(action);
    FPopup->addAction(action);
    if (separator)
        FPopup->addSeparator();
    return action;
}

QAction *TEditorListPage::Command(const QString &text) const
{
    return findChild<QAction *>(text, Qt::FindDirectChildrenOnly);
}

int TEditorListPage::Selected() const
{
    // The current row would not do here, since a list can have a current row without a selected
    // line.
    const QList<QListWidgetItem *> selected = FList->selectedItems();
    return selected.isEmpty() ? -1 : FList->row(selected.first());
}

void TEditorListPage::Fill(const QStringList &lines, int select)
{
    // The blocker below stops the list's own signals; the flag answers Filling for code that asks,
    // such as SyncInspector.
    FFilling = true;
    {
        const QSignalBlocker blocker(FList);
        FList->setUpdatesEnabled(false);
        FList->clear();
        FList->addItems(lines);
        // An index outside the new lines, such as -1, leaves the list without a selection.
        if (select >= 0 && select < FList->count())
            FList->setCurrentRow(select);
        FList->setUpdatesEnabled(true);
    }
    FList->viewport()->update();
    FFilling = false;
}

bool TEditorListPage::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed only when a delete command is set; otherwise it goes on to the list.
    if (watched == FList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && FDelete) {
        FDelete();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int MoveTarget(TListMove move, int index, int count)
{
    if (index < 0 || index >= count)
        return -1;
    int target = index;
    switch (move) {
    case TListMove::First:
        target = 0;
        break;
    case TListMove::Up:
        target = index - 1;
        break;
    case TListMove::Down:
        target = index + 1;
        break;
    case TListMove::Last:
        target = count - 1;
        break;
    }
    // Among 3 entries, Last at index 0 gives 2, while Up at 0 gives -1, Down at 2 gives 3 and
    // First at 0 gives 0. The latter three would move nothing or leave the list, so the result is
    // -1.
    return target == index || target < 0 || target >= count ? -1 : target;
}

void AddMoveCommands(TEditorListPage *page, const std::function<void(TListMove)> &move)
{
    page->AddCommand(QStringLiteral("First"), [move] { move(TListMove::First); });
    page->AddCommand(QStringLiteral("Up"), [move] { move(TListMove::Up); });
    page->AddCommand(QStringLiteral("Down"), [move] { move(TListMove::Down); });
    page->AddCommand(QStringLiteral("Last"), [move] { move(TListMove::Last); });
}

TEditorSingleListForm::TEditorSingleListForm(const QString &name, const QString &menuName,
                                             const QString &listName, const QString &popupName)
    : TEditorContentForm(name)
{
    FPage = new TEditorListPage(menuName, listName, popupName, this);
    connect(FPage, &TEditorListPage::SelectionChanged, this, &TEditorSingleListForm::SyncInspector);
    ClientLayout()->addWidget(FPage);
    resize(300, 300);
}

void TEditorSingleListForm::Reload()
{
    QStringList lines;
    int select = -1;
    const TWorkInspector *inspector = WorkInspector();
    const QList<QObject *> entries = Entries();
    for (int i = 0; i < entries.size(); ++i) {
        lines.append(EntryText(entries.at(i)));
        // When the inspected object is not among the entries, select stays -1 and no line is
        // selected.
        if (inspector && entries.at(i) == inspector->InspectedObject())
            select = i;
    }
    FPage->Fill(lines, select);
}

void TEditorSingleListForm::FormActivate()
{
    SyncInspector();
}

void TEditorSingleListForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    if (!inspector || FPage->Filling())
        return;
    // The row is used as an index into a newly fetched list of entries, so Entries must keep the
    // order in which Reload listed them. A row past its end leaves the inspector as it is.
    const int index = FPage->Selected();
    const QList<QObject *> entries = Entries();
    if (index < 0)
        inspector->ClearAll(false);
    else if (index < entries.size())
        inspector->Load(entries.at(index), true);
}

void TEditorSingleListForm::ShowEntry(QObject *entry)
{
    // The inspector must be loaded before Reload, because Reload selects the line of the object
    // the inspector shows.
    if (TWorkInspector *inspector = WorkInspector(); inspector && entry)
        inspector->Load(entry, true);
    Reload();
    DesignAddModified();
}
