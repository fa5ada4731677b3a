/*
 * Makes tree entries draggable and reads them back where they are dropped. The tree packs its
 * first dragged entry into a mime object as typed members, and DraggedVisualEntry recovers them by
 * casting, so this works only within the same process.
 */
#include "VisualEntryTree.h"

#include "EditorVisual.h"

namespace {

const QString EntryFormat = QStringLiteral("application/x-korvel-visual-entry");

} // namespace

TVisualEntryTree::TVisualEntryTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QStringList TVisualEntryTree::mimeTypes() const
{
    return {EntryFormat};
}

QMimeData *TVisualEntryTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty() || !items.first())
        return nullptr;
    const QTreeWidgetItem *item = items.first();
    auto *data = new TVisualEntryData;
    data->Tree = this;
    data->Value = item->data(0, VisualValueRole).toString();
    data->Text = item->text(0);
    data->Tag = item->data(0, VisualTagRole).toInt();
    data->Folder = !item->parent();
    // The receiver reads the members, not these bytes; they give the drag the format announced by
    // mimeTypes.
    data->setData(EntryFormat, data->Value.toUtf8());
    return data;
}

void TVisualEntryTree::startDrag(Qt::DropActions supportedActions)
{
    // The drag runs its own event loop until the drop is done; whatever a drop leaves to do
    // afterwards waits for its end.
    FDragging = true;
    QTreeWidget::startDrag(supportedActions);
    FDragging = false;
    emit DragFinished();
}

std::optional<TVisualDropEntry> DraggedVisualEntry(const QMimeData *data, const QTreeWidget *fields,
                                                   const QTreeWidget *commands)
{
    const auto *entry = qobject_cast<const TVisualEntryData *>(data);
    // A destroyed tree leaves a null pointer here, which would otherwise equal a null fields or
    // commands argument.
    if (!entry || entry->Folder || !entry->Tree ||
        (entry->Tree != fields && entry->Tree != commands))
        return std::nullopt;
    return TVisualDropEntry{entry->Tree == commands, entry->Value, entry->Text, entry->Tag};
}
