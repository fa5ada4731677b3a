/*
 * Lists the pages of a tab control and lets the user add, delete and reorder them. The control
 * itself holds the pages: Entries and EntryText read them from it, and the commands change the
 * control and then call ShowEntry with a page or null. The control is held through a guarded
 * pointer, so a command does nothing once the control is gone.
 */
#include "EditorTabControl.h"

#include "EditorString.h"
#include "IntTabControl.h"
#include "Language.h"
#include "UtilDesign.h"
#include "WorkInspector.h"

TEditorTabControlForm::TEditorTabControlForm()
    : TEditorSingleListForm(QStringLiteral("EditorTabControlForm"), QStringLiteral("MenuBarTabs"),
                            QStringLiteral("ListTabs"), QStringLiteral("PopupTabs"))
{
    Page()->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    Page()->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteClick(); }, true);
    AddMoveCommands(Page(), [this](TListMove move) { MoveClick(move); });
    Page()->SetDeleteCommand([this] { DeleteClick(); });
}

void TEditorTabControlForm::LoadTabControl(TIntTabControl *control)
{
    FTabControl = control;
    LoadObject(control);
}

QList<QObject *> TEditorTabControlForm::Entries() const
{
    QList<QObject *> pages;
    // The pointer is part of the loop condition, so a missing control gives an empty list.
    for (int i = 0; FTabControl && i < FTabControl->PageCount(); ++i)
        pages.append(FTabControl->Page(i));
    return pages;
}

QString TEditorTabControlForm::EntryText(const QObject *entry) const
{
    const auto *page = qobject_cast<const TIntTab *>(entry);
    return page ? page->Text() : QString();
}

void TEditorTabControlForm::NewClick()
{
    if (!FTabControl)
        return;
    QString caption;
    // The modal dialog runs its own event loop, in which the control can be destroyed, so the
    // pointer is tested again before use.
    if (!EditStringModal(QStringLiteral("Caption"), Ln(QStringLiteral("New")), false, caption) ||
        !FTabControl)
        return;
    ShowEntry(FTabControl->CreateTab(caption));
}

void TEditorTabControlForm::DeleteClick()
{
    const int index = Page()->Selected();
    if (!FTabControl || index < 0 || index >= FTabControl->PageCount())
        return;
    // The inspector and the editors of the objects on the page let go of them before the page
    // is freed.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->ClearAll(false);
    CloseContentEditorsWithin(FTabControl->Page(index));
    FTabControl->DeletePage(index);
    // Deleting page 2 shows page 1. Deleting page 0 passes null, even when other pages remain.
    ShowEntry(index > 0 ? FTabControl->Page(index - 1) : nullptr);
}

void TEditorTabControlForm::MoveClick(TListMove move)
{
    const int index = Page()->Selected();
    // A negative target means that there is nothing to move, either because the control is gone or
    // because MoveTarget finds no place for the page.
    const int target = FTabControl ? MoveTarget(move, index, FTabControl->PageCount()) : -1;
    if (target < 0)
        return;
    FTabControl->MovePage(index, target);
    // The saved order changed: the worksheet must be saved again.
    ShowEntry(nullptr);
}

void OpenTabControlEditor(TIntTabControl *control)
{
    ShowContentEditor<TEditorTabControlForm>(
        control, [control](TEditorTabControlForm *form) { form->LoadTabControl(control); });
}
