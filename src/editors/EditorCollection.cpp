/*
 * Edits any collection as a plain list: the list lines are built from the items on each refresh,
 * and the commands add, delete or move items in the live collection. Each command ends in
 * ShowEntry, which is given the item to show next, or null for none. The collection is held by a
 * guarded pointer, so the list is simply empty once it has gone.
 */
#include "EditorCollection.h"

#include "ClassRegistry.h"
#include "UtilCollection.h"
#include "UtilMessage.h"
#include "WorkInspector.h"

namespace {

// A new item starts with the declared defaults of its class, which may differ from what its
// constructor sets.
void ApplyDeclaredDefaults(QObject *item)
{
    for (const TPublishedProperty &property : PublishedProperties(item->metaObject())) {
        // Properties without a declared default keep what the constructor gave them, and read-only
        // ones are skipped.
        if (property.HasDefault && property.Writable)
            item->metaObject()->property(property.Index).write(item, property.Default);
    }
}

} // namespace

TEditorCollectionForm::TEditorCollectionForm()
    : TEditorSingleListForm(QStringLiteral("EditorCollectionForm"), QStringLiteral("MenuBarItems"),
                            QStringLiteral("ListItems"), QStringLiteral("PopupItems"))
{
    Page()->AddCommand(QStringLiteral("New"), [this] { NewClick(); });
    Page()->AddCommand(
        QStringLiteral("Delete"), [this] { DeleteClick(); }, true);
    AddMoveCommands(Page(), [this](TListMove move) { MoveClick(move); });
    Page()->SetDeleteCommand([this] { DeleteClick(); });
}

void TEditorCollectionForm::LoadCollection(const QString &caption, TCollection *collection)
{
    FCollection = collection;
    LoadObject(collection);
    // Set after LoadObject, so the property's name is the title that remains.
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
    // The attribute number is the first argument of AttributeValue and the item the second. Two
    // attributes give a line such as "Name: Qty, Width: 80"; without attributes item 2 reads "2 -
    // " and its display name.
    for (int i = 0; i < attributes; ++i)
        parts.append(collection->AttributeName(i) + QStringLiteral(": ") +
                     collection->AttributeValue(i, index));
    return parts.join(QStringLiteral(", "));
}

QList<QObject *> TEditorCollectionForm::Entries() const
{
    QList<QObject *> items;
    for (int j = 0; FCollection && j < FCollection->Count(); ++j)
        items.append(FCollection->Item(j));
    return items;
}

QString TEditorCollectionForm::EntryText(const QObject *entry) const
{
    const auto *item = qobject_cast<const TCollectionItem *>(entry);
    // The position is asked of the item itself, so the line follows its current place after a
    // move.
    return item && FCollection ? ItemText(FCollection, item->Index()) : QString();
}

void TEditorCollectionForm::NewClick()
{
    if (!FCollection)
        return;
    FCollection->BeginUpdate();
    TCollectionItem *item = FCollection->Add();
    // The defaults are written inside the same update bracket as the add, before the item is
    // shown.
    ApplyDeclaredDefaults(item);
    FCollection->EndUpdate();
    ShowEntry(item);
}

void TEditorCollectionForm::DeleteClick()
{
    const int index = Page()->Selected();
    if (!FCollection || index < 0 || index >= FCollection->Count())
        return;
    // A refused item (a layout's column that holds an object) stays, and so does everything
    // else, the inspector included.
    QString error;
    FCollection->BeginUpdate();
    const bool deleted = FCollection->DesignDelete(index, error);
    // Closed before the result is looked at, so a refused deletion leaves the bracket balanced
    // too.
    FCollection->EndUpdate();
    if (!deleted) {
        ShowError(error);
        return;
    }
    // The inspector's rows let go of the freed item.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->ClearAll(false);
    // The item before the deleted one keeps its index: after deleting row 3, item 2 is shown.
    // Deleting row 0 passes null.
    ShowEntry(index > 0 ? FCollection->Item(index - 1) : nullptr);
}

void TEditorCollectionForm::MoveClick(TListMove move)
{
    const int index = Page()->Selected();
    const int target = FCollection ? MoveTarget(move, index, FCollection->Count()) : -1;
    if (target < 0)
        return;
    FCollection->Move(index, target);
    // The saved order changed: the worksheet must be saved again.
    ShowEntry(nullptr);
}

void OpenCollectionEditor(const QString &caption, TCollection *collection)
{
    ShowContentEditor<TEditorCollectionForm>(collection,
                                             [&caption, collection](TEditorCollectionForm *form) {
                                                 form->LoadCollection(caption, collection);
                                             });
}
