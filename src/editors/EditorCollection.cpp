#include "EditorCollection.h"

#include "ClassRegistry.h"
#include "UtilCollection.h"
#include "UtilDesign.h"
#include "WorkInspector.h"

namespace {

// A new item starts with the declared defaults of its class, which may differ from what its
// constructor sets.
void ApplyDeclaredDefaults(QObject *item)
{
    for (const TPublishedProperty &property : PublishedProperties(item->metaObject())) {
        if (property.HasDefault && property.Writable)
            item->metaObject()->property(property.Index).write(item, property.Default);
    }
}

} // namespace

TEditorCollectionForm::TEditorCollectionForm()
    : TEditorContentForm(QStringLiteral("EditorCollectionForm"))
{
    FPage = new TEditorListPage(QStringLiteral("MenuBarItems"), QStringLiteral("ListItems"),
                                QStringLiteral("PopupItems"), this);
    FPage->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    FPage->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteClick(); }, true);
    AddMoveCommands(FPage, [this](TListMove move) { MoveClick(move); });
    FPage->SetDeleteCommand([this] { DeleteClick(); });
    connect(FPage, &TEditorListPage::SelectionChanged, this, &TEditorCollectionForm::SyncInspector);
    ClientLayout()->addWidget(FPage);
    resize(300, 300);
}

void TEditorCollectionForm::LoadCollection(const QString &caption, TCollection *collection)
{
    FCollection = collection;
    LoadObject(collection);
    setWindowTitle(caption);
}

QString TEditorCollectionForm::ItemText(const TCollection *collection, int index)
{
    const int attributes = collection->AttributeCount();
    if (attributes <= 0) {
        const TCollectionItem *item = collection->Item(index);
        return QString::number(index) + QStringLiteral(" - ") +
               (item ? item->DisplayName() : QString());
    }
    QStringList parts;
    for (int i = 0; i < attributes; ++i)
        parts.append(collection->AttributeName(i) + QStringLiteral(": ") +
                     collection->AttributeValue(i, index));
    return parts.join(QStringLiteral(", "));
}

void TEditorCollectionForm::Reload()
{
    QStringList lines;
    int select = -1;
    if (FCollection) {
        const TWorkInspector *inspector = WorkInspector();
        for (int j = 0; j < FCollection->Count(); ++j) {
            lines.append(ItemText(FCollection, j));
            if (inspector && FCollection->Item(j) == inspector->InspectedObject())
                select = j;
        }
    }
    FPage->Fill(lines, select);
}

void TEditorCollectionForm::FormActivate()
{
    SyncInspector();
}

void TEditorCollectionForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    if (!inspector || !FCollection || FPage->Filling())
        return;
    const int index = FPage->Selected();
    if (index < 0)
        inspector->ClearAll(false);
    else if (index < FCollection->Count())
        inspector->Load(FCollection->Item(index), true);
}

void TEditorCollectionForm::NewClick()
{
    if (!FCollection)
        return;
    FCollection->BeginUpdate();
    TCollectionItem *item = FCollection->Add();
    ApplyDeclaredDefaults(item);
    FCollection->EndUpdate();
    if (TWorkInspector *inspector = WorkInspector())
        inspector->Load(item, true);
    Reload();
    DesignAddModified();
}

void TEditorCollectionForm::DeleteClick()
{
    const int index = FPage->Selected();
    if (!FCollection || index < 0 || index >= FCollection->Count())
        return;
    TWorkInspector *inspector = WorkInspector();
    // The inspector lets go of the item before it is freed.
    if (inspector)
        inspector->ClearAll(false);
    FCollection->BeginUpdate();
    FCollection->Delete(index);
    FCollection->EndUpdate();
    if (inspector && index > 0 && index - 1 < FCollection->Count())
        inspector->Load(FCollection->Item(index - 1), true);
    Reload();
    DesignAddModified();
}

void TEditorCollectionForm::MoveClick(TListMove move)
{
    const int index = FPage->Selected();
    const int target = FCollection ? MoveTarget(move, index, FCollection->Count()) : -1;
    if (target < 0)
        return;
    FCollection->Move(index, target);
    Reload();
    // The saved order changed: the worksheet must be saved again.
    DesignAddModified();
}

void OpenCollectionEditor(const QString &caption, TCollection *collection)
{
    if (!collection)
        return;
    if (auto *open = TEditorContentForm::OpenEditorOf<TEditorCollectionForm>(collection)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new TEditorCollectionForm;
    form->LoadCollection(caption, collection);
    form->show();
}
