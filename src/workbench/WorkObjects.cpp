/*
 * Fills a tree panel from a constant palette of object kinds and starts a drag for the selected
 * kind. UpdateObjects writes a tag and a tag text into each node, and startDrag reads them back:
 * the tag decides whether a node can be dragged, and the tag text travels as the kind's name.
 * ObjectKindCaption searches the same palette by image, so captions and tree cannot drift apart.
 */
#include "WorkObjects.h"

#include "Connection.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "WorkFiles.h"

#include <QDrag>
#include <QMenuBar>

namespace {

constexpr int GroupTag = 17;

struct TPaletteItem
{
    const char16_t *Text;
    int Image;
    const char16_t *Kind;
};

struct TPaletteGroup
{
    const char16_t *Text;
    int Tag;
    const char16_t *TagString;
    std::initializer_list<TPaletteItem> Items;
};

const std::initializer_list<TPaletteGroup> &Palette()
{
    static const std::initializer_list<TPaletteGroup> palette = {
        {u"Filter",
         GroupTag,
         u"Filter",
         {{u"Items Filter", 35, u"ItemsFilter"},
          {u"Tree Filter", 35, u"TreeFilter"},
          {u"Attributes Filter", 35, u"AttributesFilter"},
          {u"Field Filter", 35, u"FieldFilter"},
          {u"Table Filter", 35, u"TableFilter"}}},
        {u"Data",
         0,
         u"",
         {{u"Value", 33, u"Value"},
          {u"Table", 14, u"Table"},
          {u"Chart", 43, u"Chart"},
          {u"Tree", 15, u"Tree"},
          {u"Map Chart", 16, u"MapChart"},
          {u"Spark", 48, u"Spark"}}},
        {u"Worksheet",
         GroupTag,
         u"Worksheet",
         {{u"Grid", 54, u"Grid"},
          {u"Tabs", 32, u"TabControl"},
          {u"Label", 13, u"Label"},
          {u"Image", 55, u"Image"},
          {u"Waterfall", 93, u"Waterfall"}}},
        {u"Navigation",
         GroupTag,
         u"Navigation",
         {{u"Button", 42, u"Button"}, {u"Tile", 21, u"Tile"}}},
    };
    return palette;
}

} // namespace

QString ObjectKindCaption(int image)
{
    for (const TPaletteGroup &group : Palette()) {
        for (const TPaletteItem &item : group.Items) {
            // The first match in palette order wins: all filter kinds share image 35, so 35 gives
            // "Items Filter". The text is returned as the palette holds it, without the Ln that
            // the tree's nodes pass through.
            if (item.Image == image)
                return QString::fromUtf16(item.Text);
        }
    }
    return {};
}

TWorkObjects::TWorkObjects(QWidget *parent)
    : TPanelTree(parent)
{
    setObjectName(QStringLiteral("WorkObjects"));
}

void TWorkObjects::UpdateObjects()
{
    // The earlier state is put back at the end, so a caller that had already switched updates off
    // keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    clear();
    for (const TPaletteGroup &group : Palette()) {
        QTreeWidgetItem *node =
            NewPanelItem(this, nullptr, Ln(QString::fromUtf16(group.Text)), group.Tag,
                         QString::fromUtf16(group.TagString), FolderImageIndex);
        for (const TPaletteItem &item : group.Items)
            NewPanelItem(this, node, Ln(QString::fromUtf16(item.Text)), ObjectKindTag,
                         QString::fromUtf16(item.Kind), item.Image);
    }
    expandAll();
    setUpdatesEnabled(updates);
}

void TWorkObjects::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    const QList<QTreeWidgetItem *> selected = selectedItems();
    const QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    // Group nodes carry tag 17 or 0, so only a node with ObjectKindTag (62) gets past this test.
    if (!item || item->data(0, ItemTagRole).toInt() != ObjectKindTag)
        return;
    TDragItem dragged;
    dragged.Source = TDragItem::ObjectKind;
    dragged.KindName = item->data(0, ItemTagStringRole).toString();
    // Qt disposes of the drag object, and the drag takes ownership of its mime data, so nothing is
    // deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(NewDragData(dragged));
    drag->setPixmap(item->icon(0).pixmap(16, 16));
    // Only a copy is offered, whatever the view supports, and the result is ignored: a drop leaves
    // the palette's node in place.
    drag->exec(Qt::CopyAction);
}
