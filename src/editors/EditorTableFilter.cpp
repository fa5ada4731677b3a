#include "EditorTableFilter.h"

#include "EditorTableFilterReference.h"
#include "IntItemsFilter.h"
#include "IntTableFilter.h"
#include "IntTreeFilter.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "WorkInspector.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace {

constexpr int TreeKind = 36;

} // namespace

TEditorTableFilterForm::TEditorTableFilterForm()
    : TEditorContentForm(QStringLiteral("EditorTableFilterForm"))
{
    FPage = new TEditorListPage(QStringLiteral("MenuBarFilters"), QStringLiteral("ListFilters"),
                                QStringLiteral("PopupFilters"), this);
    QAction *added = FPage->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    // The pop-up menu offers what acts on a line.
    FPage->Popup()->removeAction(added);
    FPage->AddCommand(QStringLiteral("Delete"), [this] { DeleteClick(); });
    FPage->AddCommand(QStringLiteral("Up"), [this] { MoveClick(true); });
    FPage->AddCommand(QStringLiteral("Down"), [this] { MoveClick(false); });
    FPage->SetDeleteCommand([this] { DeleteClick(); });
    connect(FPage, &TEditorListPage::SelectionChanged, this,
            &TEditorTableFilterForm::SyncInspector);
    FPage->List()->setAcceptDrops(true);
    FPage->List()->viewport()->setAcceptDrops(true);
    FPage->List()->viewport()->installEventFilter(this);
    ClientLayout()->addWidget(FPage);
    resize(300, 300);
}

void TEditorTableFilterForm::LoadTableFilter(TIntTableFilter *container)
{
    FTableFilter = container;
    LoadObject(container);
}

QString TEditorTableFilterForm::MemberText(const QObject *member)
{
    const QString name = member->objectName();
    if (const auto *tree = qobject_cast<const TIntTreeFilter *>(member)) {
        QString dimension, treeName;
        SplitKeyValue(tree->Reference(), dimension, treeName);
        if (!dimension.isEmpty())
            return name + QStringLiteral(" (") + dimension + QStringLiteral(", ") + treeName + u')';
        return name;
    }
    if (const auto *items = qobject_cast<const TIntItemsFilter *>(member)) {
        if (!items->Reference().isEmpty())
            return name + QStringLiteral(" (") + items->Reference() + u')';
    }
    return name;
}

void TEditorTableFilterForm::Reload()
{
    QStringList lines;
    int select = -1;
    if (FTableFilter) {
        const TWorkInspector *inspector = WorkInspector();
        const QList<QWidget *> members = FTableFilter->Members();
        for (int i = 0; i < members.size(); ++i) {
            lines.append(MemberText(members.at(i)));
            if (inspector && members.at(i) == inspector->InspectedObject())
                select = i;
        }
    }
    FPage->Fill(lines, select);
}

void TEditorTableFilterForm::FormActivate()
{
    SyncInspector();
}

void TEditorTableFilterForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    if (!inspector || !FTableFilter || FPage->Filling())
        return;
    const int index = FPage->Selected();
    if (index < 0)
        inspector->ClearAll(false);
    else if (index < FTableFilter->MemberCount())
        inspector->Load(FTableFilter->Member(index), true);
}

void TEditorTableFilterForm::ShowMember(QObject *member)
{
    if (member) {
        if (TWorkInspector *inspector = WorkInspector())
            inspector->Load(member, true);
    }
    Reload();
    DesignAddModified();
}

void TEditorTableFilterForm::NewClick()
{
    if (!FTableFilter)
        return;
    TEditorTableFilterReferenceForm chooser;
    chooser.LoadTableFilter(FTableFilter);
    if (chooser.exec() != mrOk)
        return;
    ShowMember(DialogResultObject);
}

void TEditorTableFilterForm::DeleteClick()
{
    const int index = FPage->Selected();
    if (!FTableFilter || index < 0)
        return;
    FTableFilter->DeleteFilter(index);
    if (TWorkInspector *inspector = WorkInspector()) {
        inspector->ClearAll(false);
        const int count = FTableFilter->MemberCount();
        if (count > 0)
            inspector->Load(FTableFilter->Member(std::min(index, count - 1)), true);
    }
    Reload();
    DesignAddModified();
}

void TEditorTableFilterForm::MoveClick(bool up)
{
    const int index = FPage->Selected();
    if (!FTableFilter ||
        MoveTarget(up ? TListMove::Up : TListMove::Down, index, FTableFilter->MemberCount()) < 0)
        return;
    FTableFilter->MoveFilter(index, up);
    Reload();
    // The saved order changed: the worksheet must be saved again.
    DesignAddModified();
}

bool TEditorTableFilterForm::DropDatabaseItem(int kind, const QString &name,
                                              const QString &parentName)
{
    if (!FTableFilter || (kind != TIntTableFilter::DimensionKind && kind != TreeKind))
        return false;
    const QString dimension = kind == TreeKind ? parentName : name;
    const QString tree = kind == TreeKind ? name : QString();
    if (FTableFilter->FindFilter(dimension) >= 0) {
        ShowError(Ln(QStringLiteral("Filter already exists.")));
        return false;
    }
    QStringList dimensions;
    LoadTableDimensionsDate(FTableFilter->Table(), dimensions, true);
    if (!std::any_of(dimensions.cbegin(), dimensions.cend(),
                     [&dimension](const QString &own) { return SameTextNoCase(own, dimension); })) {
        ShowError(Ln(QStringLiteral("Dimension not in table.")));
        return false;
    }
    QObject *member = FTableFilter->AddFilter(dimension, tree);
    if (!member)
        return false;
    ShowMember(member);
    return true;
}

bool TEditorTableFilterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FPage->List()->viewport())
        return TEditorContentForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const TDragItem item = ReadDragItem(drag->mimeData());
        const bool accepted =
            item.Source == TDragItem::DatabaseItem &&
            (item.Kind == TIntTableFilter::DimensionKind || item.Kind == TreeKind);
        drag->setAccepted(accepted);
        if (accepted)
            drag->setDropAction(Qt::CopyAction);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const TDragItem item = ReadDragItem(drop->mimeData());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (item.Source == TDragItem::DatabaseItem)
            DropDatabaseItem(item.Kind, item.Name, item.ParentName);
        return true;
    }
    default:
        return TEditorContentForm::eventFilter(watched, event);
    }
}

void OpenTableFilterEditor(TIntTableFilter *container)
{
    if (!container)
        return;
    if (auto *open = TEditorContentForm::OpenEditorOf<TEditorTableFilterForm>(container)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new TEditorTableFilterForm;
    form->LoadTableFilter(container);
    form->show();
}
