#include "EditorTabControl.h"

#include "EditorString.h"
#include "IntTabControl.h"
#include "Language.h"
#include "UtilDesign.h"
#include "WorkInspector.h"

TEditorTabControlForm::TEditorTabControlForm()
    : TEditorContentForm(QStringLiteral("EditorTabControlForm"))
{
    FPage = new TEditorListPage(QStringLiteral("MenuBarTabs"), QStringLiteral("ListTabs"),
                                QStringLiteral("PopupTabs"), this);
    FPage->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    FPage->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteClick(); }, true);
    AddMoveCommands(FPage, [this](TListMove move) { MoveClick(move); });
    FPage->SetDeleteCommand([this] { DeleteClick(); });
    connect(FPage, &TEditorListPage::SelectionChanged, this, &TEditorTabControlForm::SyncInspector);
    ClientLayout()->addWidget(FPage);
    resize(300, 300);
}

void TEditorTabControlForm::LoadTabControl(TIntTabControl *control)
{
    FTabControl = control;
    LoadObject(control);
}

void TEditorTabControlForm::Reload()
{
    QStringList lines;
    int select = -1;
    if (FTabControl) {
        const TWorkInspector *inspector = WorkInspector();
        for (int i = 0; i < FTabControl->PageCount(); ++i) {
            lines.append(FTabControl->Page(i)->Text());
            if (inspector && FTabControl->Page(i) == inspector->InspectedObject())
                select = i;
        }
    }
    FPage->Fill(lines, select);
}

void TEditorTabControlForm::FormActivate()
{
    SyncInspector();
}

void TEditorTabControlForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    if (!inspector || !FTabControl || FPage->Filling())
        return;
    const int index = FPage->Selected();
    if (index < 0)
        inspector->ClearAll(false);
    else if (index < FTabControl->PageCount())
        inspector->Load(FTabControl->Page(index), true);
}

void TEditorTabControlForm::NewClick()
{
    if (!FTabControl)
        return;
    QString caption;
    if (!EditStringModal(QStringLiteral("Caption"), Ln(QStringLiteral("New")), false, caption) ||
        !FTabControl)
        return;
    TIntTab *page = FTabControl->CreateTab(caption);
    if (TWorkInspector *inspector = WorkInspector())
        inspector->Load(page, true);
    Reload();
    DesignAddModified();
}

void TEditorTabControlForm::DeleteClick()
{
    const int index = FPage->Selected();
    if (!FTabControl || index < 0 || index >= FTabControl->PageCount())
        return;
    TWorkInspector *inspector = WorkInspector();
    // The inspector lets go of the page before it is freed.
    if (inspector)
        inspector->ClearAll(false);
    FTabControl->DeletePage(index);
    if (inspector && index > 0 && index - 1 < FTabControl->PageCount())
        inspector->Load(FTabControl->Page(index - 1), true);
    Reload();
    DesignAddModified();
}

void TEditorTabControlForm::MoveClick(TListMove move)
{
    const int index = FPage->Selected();
    const int target = FTabControl ? MoveTarget(move, index, FTabControl->PageCount()) : -1;
    if (target < 0)
        return;
    FTabControl->MovePage(index, target);
    Reload();
    // The saved order changed: the worksheet must be saved again.
    DesignAddModified();
}

void OpenTabControlEditor(TIntTabControl *control)
{
    if (!control)
        return;
    if (auto *open = TEditorContentForm::OpenEditorOf<TEditorTabControlForm>(control)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new TEditorTabControlForm;
    form->LoadTabControl(control);
    form->show();
}
