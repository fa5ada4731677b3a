/*
 * Builds the dialog that edits the group entries of a table or tree column, value item, spark item
 * or chart series. Three source lists on the left (items, trees, filters) feed one list on the
 * right by drag or double click. Each entry travels as a tag of four strings (kind and up to three
 * values), stored tab-joined on its list node; the same tag gives the line's text, the duplicate
 * check and the values written back. LoadGroups fills the lists from the object's table and its
 * group collection, and the chosen dimension and tree decide what the left side offers. Edits stay
 * in the list until ButtonOkClick rebuilds the collection from it.
 */
#include "EditorGroups.h"

#include "IntChartSeries.h"
#include "IntGroupCollection.h"
#include "IntGroupItem.h"
#include "IntSparkItem.h"
#include "IntTableColumn.h"
#include "IntTreeColumn.h"
#include "IntValueItem.h"
#include "Language.h"
#include "LookupTrees.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLookup.h"
#include "UtilText.h"
#include "UtilWorksheet.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// Width of the left panel when no stored width exists or the program is not in desktop mode.
constexpr int DefaultDimensionsWidth = 250;
constexpr int MaxItems = 1000;
constexpr int TreeNodeImage = 41;
constexpr int ItemImage = 50;
constexpr int FilterImage = 35;
const QString DimensionsWidthKey = QStringLiteral("DimensionsWidth");
// Serves both as the tab control's object name and as its settings section, so changing it loses
// the stored tab.
const QString TabSection = QStringLiteral("TabControlDimensions");

// The tag goes into the user role of column 0, where Tag reads it back. The image index is stored
// even without a main window host; only the icon needs the host. A negative image leaves both out.
// It is also handed to the fill functions as their node factory.
QTreeWidgetItem *NewNode(const QString &text, const QString &tag, int image)
{
    auto *node = new QTreeWidgetItem(QStringList(text));
    node->setData(0, Qt::UserRole, tag);
    if (image >= 0) {
        node->setData(0, ImageIndexRole, image);
        if (IMainWindowHost *host = MainWindowHost())
            node->setIcon(0, QIcon(host->MenuImage(image)));
    }
    return node;
}

QString Tag(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidget *NewTree(const QString &name, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    return tree;
}

// A source list: its nodes are dragged out, never moved inside it.
QTreeWidget *NewSourceTree(const QString &name, QWidget *parent)
{
    QTreeWidget *tree = NewTree(name, parent);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    return tree;
}

// Hands the page's layout back through the reference, so the caller can go on adding widgets to
// it.
QWidget *NewPage(QWidget *parent, QVBoxLayout *&layout)
{
    auto *page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return page;
}

QMenuBar *NewMenuBar(const QString &name, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    bar->setObjectName(name);
    // Keeps the bar inside its page on platforms that would otherwise move it to the system's
    // global menu bar.
    bar->setNativeMenuBar(false);
    return bar;
}

QAction *NewAction(const QString &text, QObject *parent)
{
    auto *action = new QAction(Ln(text), parent);
    // The untranslated text serves as the object name, so the action can be found under the same
    // name in every language.
    action->setObjectName(text);
    return action;
}

// The string "Table" of the object or of the first object above it that publishes one.
QString OwnerTable(const QObject *object)
{
    for (; object; object = object->parent()) {
        const QVariant table = object->property("Table");
        // A "Table" property of another type, such as an object pointer, does not count and the
        // search goes on with the parent. An empty string does count and ends the search.
        if (table.isValid() && table.canConvert<QString>() && table.typeId() == QMetaType::QString)
            return table.toString();
    }
    return QString();
}

bool SameTag(const QStringList &a, const QStringList &b)
{
    // Missing parts read as empty, so a tag of two parts equals the same tag padded to four. Case
    // and outer blanks are ignored: "Item, Region, north" matches "Item, region, North ".
    for (int i = 0; i < 4; ++i) {
        if (a.value(i).trimmed().compare(b.value(i).trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

int ImageOfKind(const QString &kind)
{
    if (kind == u"Tree")
        return TreeNodeImage;
    return kind == u"Item" ? ItemImage : FilterImage;
}

} // namespace

// The tag Tree, Region, Geo, North gives "Region: Geo (North)", Item, Region, North gives "Region:
// North", and a filter shows just its name. The list is sorted by these texts.
QString GroupEntryText(const QStringList &tag)
{
    const QString kind = tag.value(0);
    if (kind == u"Tree")
        return tag.value(1) + u": " + tag.value(2) + u" (" + tag.value(3) + u')';
    if (kind == u"Item")
        return tag.value(1) + u": " + tag.value(2);
    return tag.value(1);
}

// Turns a stored group into its tag, the reverse of what ButtonOkClick does. Null, another type of
// object or a group with nothing set gives an empty tag, which LoadGroups leaves out.
QStringList GroupItemTag(const QObject *item)
{
    const auto *group = qobject_cast<const TIntGroupItem *>(item);
    if (!group)
        return {};
    // The tree is tested first because a tree group has an item as well; testing the item first
    // would turn it into a plain item entry.
    if (!group->Tree().isEmpty())
        return {QStringLiteral("Tree"), group->Dimension(), group->Tree(), group->Item()};
    if (!group->Item().isEmpty())
        return {QStringLiteral("Item"), group->Dimension(), group->Item(), QString()};
    if (!group->Filter().isEmpty())
        return {QStringLiteral("Filter"), group->Filter(), QString(), QString()};
    return {};
}

// Calls CheckConnect through the concrete class, found by trying each cast in turn. Null or an
// object of another class is left alone.
void ReconnectGroupsOwner(QObject *object)
{
    if (auto *column = qobject_cast<TIntTableColumn *>(object))
        column->CheckConnect();
    else if (auto *treeColumn = qobject_cast<TIntTreeColumn *>(object))
        treeColumn->CheckConnect();
    else if (auto *valueItem = qobject_cast<TIntValueItem *>(object))
        valueItem->CheckConnect();
    else if (auto *sparkItem = qobject_cast<TIntSparkItem *>(object))
        sparkItem->CheckConnect();
    else if (auto *series = qobject_cast<TIntChartSeries *>(object))
        series->CheckConnect();
}

// Builds all widgets first, then restores the stored width, dimension, tree and tab. The restored
// names are not checked here, as the lists to check them against come with LoadGroups.
TEditorGroupsForm::TEditorGroupsForm()
    : TEditorForm(QStringLiteral("EditorGroupsForm"), QStringLiteral("Groups"), true)
{
    FSplitter = new QSplitter(PanelClient());
    FSplitter->setChildrenCollapsible(false);
    QVBoxLayout *left = nullptr;
    FPanelLeft = NewPage(FSplitter, left);
    FPanelLeft->setMinimumWidth(100);
    FLabelDimension = new QLabel(FPanelLeft);
    FLabelDimension->setObjectName(QStringLiteral("LabelDimension"));
    FLabelDimension->setEnabled(false);
    left->addWidget(FLabelDimension);
    QMenuBar *menuDimensions = NewMenuBar(QStringLiteral("MenuBarDimensions"), FPanelLeft);
    FMenuDimensions = menuDimensions->addMenu(Ln(QStringLiteral("Dimensions")));
    FMenuDimensions->setObjectName(QStringLiteral("MenuDimensionsDimensions"));
    FMenuConversions = menuDimensions->addMenu(Ln(QStringLiteral("Time Conversions")));
    FMenuConversions->setObjectName(QStringLiteral("MenuDimensionsConversions"));
    left->addWidget(menuDimensions);
    FTabControl = new QTabWidget(FPanelLeft);
    FTabControl->setObjectName(TabSection);
    left->addWidget(FTabControl, 1);

    QVBoxLayout *items = nullptr;
    QWidget *pageItems = NewPage(FTabControl, items);
    FEditItemsFind = new QLineEdit(pageItems);
    FEditItemsFind->setObjectName(QStringLiteral("EditItemsFind"));
    items->addWidget(FEditItemsFind);
    FTreeItems = NewSourceTree(QStringLiteral("TreeItems"), pageItems);
    FTreeItems->setRootIsDecorated(false);
    items->addWidget(FTreeItems, 1);
    FTabControl->addTab(pageItems, Ln(QStringLiteral("Items")));

    QVBoxLayout *trees = nullptr;
    QWidget *pageTrees = NewPage(FTabControl, trees);
    QMenuBar *menuTrees = NewMenuBar(QStringLiteral("MenuBarTrees"), pageTrees);
    FMenuTrees = menuTrees->addMenu(Ln(QStringLiteral("Trees")));
    FMenuTrees->setObjectName(QStringLiteral("MenuTreesTrees"));
    FTreeTrees = NewSourceTree(QStringLiteral("TreeTrees"), pageTrees);
    FTreeTrees->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Both actions go into the menu bar and onto the tree itself, whose context menu policy shows
    // the widget's own actions as its pop-up menu.
    for (const QString &text : {QStringLiteral("Expand"), QStringLiteral("Collapse")}) {
        QAction *action = NewAction(text, pageTrees);
        const bool expand = text == u"Expand";
        connect(action, &QAction::triggered, this,
                [this, expand] { expand ? FTreeTrees->expandAll() : FTreeTrees->collapseAll(); });
        menuTrees->addAction(action);
        FTreeTrees->addAction(action);
    }
    trees->addWidget(menuTrees);
    trees->addWidget(FTreeTrees, 1);
    FTabControl->addTab(pageTrees, Ln(QStringLiteral("Trees")));

    FTreeFilters = NewSourceTree(QStringLiteral("TreeFilters"), FTabControl);
    FTreeFilters->setRootIsDecorated(false);
    FTabControl->addTab(FTreeFilters, Ln(QStringLiteral("Filters")));
    FSplitter->addWidget(FPanelLeft);

    QVBoxLayout *right = nullptr;
    QWidget *panelRight = NewPage(FSplitter, right);
    QMenuBar *menuGroups = NewMenuBar(QStringLiteral("MenuBarGroups"), panelRight);
    QAction *remove = NewAction(QStringLiteral("Delete"), panelRight);
    connect(remove, &QAction::triggered, this, &TEditorGroupsForm::DeleteClick);
    menuGroups->addAction(remove);
    right->addWidget(menuGroups);
    FTreeGroups = NewTree(QStringLiteral("TreeGroups"), panelRight);
    FTreeGroups->setRootIsDecorated(false);
    FTreeGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTreeGroups->setAcceptDrops(true);
    FTreeGroups->setDragDropMode(QAbstractItemView::DropOnly);
    FTreeGroups->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTreeGroups->addAction(remove);
    // Two filters are needed: key presses reach the tree widget itself, while drag and drop events
    // go to its viewport.
    FTreeGroups->installEventFilter(this);
    FTreeGroups->viewport()->installEventFilter(this);
    right->addWidget(FTreeGroups, 1);
    FSplitter->addWidget(panelRight);
    ClientLayout()->addWidget(FSplitter);

    // A double click takes the same path as a drop, so both obey the same rules.
    for (QTreeWidget *source : {FTreeItems.data(), FTreeTrees.data(), FTreeFilters.data()})
        connect(source, &QTreeWidget::itemDoubleClicked, this,
                [this, source] { AddFromSource(source); });
    // textEdited fires only when the user types, not when the text is set by code.
    connect(FEditItemsFind, &QLineEdit::textEdited, this, [this] {
        if (isVisible())
            UpdateItems();
    });
    resize(640, 440);
    FormCreate();
    double width = DefaultDimensionsWidth;
    if (DesktopMode) {
        const TRegistryIni ini(SettingsFileName);
        width = ini.ReadFloat(objectName(), DimensionsWidthKey, width);
        FDimension = ini.ReadString(objectName(), QStringLiteral("Dimension"), QString());
        FTree = ini.ReadString(objectName(), QStringLiteral("Tree"), QString());
        ini.LoadTabControl(TabSection, QStringLiteral("Index"), FTabControl);
    }
    // The two widths share the form's initial 640 pixels: the default 250 leaves 390 for the
    // groups.
    FSplitter->setSizes({static_cast<int>(width), 640 - static_cast<int>(width)});
}

// Stores the dimension as last chosen, even if the current table lacks it, so it is offered again
// for a table that has it.
void TEditorGroupsForm::FormClose()
{
    if (DesktopMode) {
        TRegistryIni ini(SettingsFileName);
        ini.WriteFloat(objectName(), DimensionsWidthKey, FPanelLeft->width());
        ini.WriteString(objectName(), QStringLiteral("Dimension"), FDimension);
        ini.WriteString(objectName(), QStringLiteral("Tree"), FTree);
        ini.SaveTabControl(TabSection, QStringLiteral("Index"), FTabControl);
    }
    TEditorForm::FormClose();
}

// The dimension may come from the settings or from an object with another table, so each use
// checks it against the lists of the current table. Plain and date dimensions both count.
bool TEditorGroupsForm::DimensionValid() const
{
    return !FDimension.isEmpty() && (FDimensions.contains(FDimension, Qt::CaseInsensitive) ||
                                     FConversions.contains(FDimension, Qt::CaseInsensitive));
}

// FTrees holds the trees last loaded by UpdateTrees, so the answer applies to the dimension they
// were loaded for.
bool TEditorGroupsForm::TreeValid() const
{
    return !FTree.isEmpty() && FTrees.contains(FTree, Qt::CaseInsensitive);
}

void TEditorGroupsForm::FillMenu(QMenu *menu, const QStringList &names, bool dimensions)
{
    menu->clear();
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, name, dimensions] {
            dimensions ? ChooseDimension(name) : ChooseTree(name);
        });
    }
}

// Without a table the dimension lists stay empty, which empties the items and trees too. With null
// groups the right list is empty and OK writes nothing.
void TEditorGroupsForm::LoadGroups(QObject *object, TIntGroupCollection *groups)
{
    FObject = object;
    FGroups = groups;
    FTable = OwnerTable(object);
    FDimensions.clear();
    FConversions.clear();
    if (!FTable.trimmed().isEmpty()) {
        LoadTableDimensions(FTable, FDimensions);
        LoadTableDateDimensions(FTable, FConversions);
    }
    // The menus must be filled before UpdateDimension, which marks the current dimension in them.
    FillMenu(FMenuDimensions, FDimensions, true);
    FillMenu(FMenuConversions, FConversions, true);
    UpdateDimension();

    FTreeFilters->clear();
    // Offers the item and tree filters of the object's worksheet. The line shows name and
    // reference, but the tag holds the name alone, as that is what a group stores.
    for (QObject *component : WorksheetComponents(WorksheetOf(object))) {
        if (component->inherits("TIntItemsFilter") || component->inherits("TIntTreeFilter"))
            FTreeFilters->addTopLevelItem(NewNode(component->objectName() + u" (" +
                                                      component->property("Reference").toString() +
                                                      u')',
                                                  component->objectName(), FilterImage));
    }

    FTreeGroups->clear();
    for (int i = 0; groups && i < groups->Count(); ++i) {
        const QStringList tag = GroupItemTag(groups->Items(i));
        if (!tag.isEmpty())
            FTreeGroups->addTopLevelItem(
                NewNode(GroupEntryText(tag), tag.join(u'\t'), ImageOfKind(tag.value(0))));
    }
    // AddEntry finds its insert position by walking the list in text order, so the list has to
    // start sorted.
    SortTreeText(FTreeGroups);
}

// Items and trees both depend on the dimension and are refreshed together. An invalid dimension
// leaves the label blank and clears both lists.
void TEditorGroupsForm::UpdateDimension()
{
    CheckMenuItems(FMenuDimensions, FDimension);
    CheckMenuItems(FMenuConversions, FDimension);
    FLabelDimension->setText(DimensionValid() ? FDimension : QString());
    UpdateItems();
    UpdateTrees();
}

void TEditorGroupsForm::ChooseDimension(const QString &dimension)
{
    FDimension = dimension;
    UpdateDimension();
}

// Only the tree page depends on the tree, so the items are not requested again.
void TEditorGroupsForm::ChooseTree(const QString &tree)
{
    FTree = tree;
    UpdateTrees();
}

void TEditorGroupsForm::UpdateItems()
{
    if (!DimensionValid()) {
        FTreeItems->clear();
        return;
    }
    // A failure shows the server's text and keeps the list as it was.
    FillDimensionItems(FTreeItems, FDimension, FEditItemsFind->text(), MaxItems, NewNode);
}

void TEditorGroupsForm::UpdateTrees()
{
    if (!DimensionValid()) {
        FTreeTrees->clear();
        return;
    }
    // The trees must be loaded before TreeValid is asked, since it looks the name up in FTrees.
    LoadTrees(FDimension, FTrees);
    FillMenu(FMenuTrees, FTrees, false);
    // A tree kept from another dimension gives way to the first one here: with "Geo" chosen and
    // only "Calendar" and "Fiscal" loaded, FTree becomes "Calendar".
    if (!TreeValid() && !FTrees.isEmpty())
        FTree = FTrees.first();
    CheckMenuItems(FMenuTrees, FTree);
    // Still invalid after the fallback when the dimension has no trees, so there are no nodes to
    // show.
    if (!TreeValid()) {
        FTreeTrees->clear();
        return;
    }
    FillTreeNodes(FTreeTrees, FDimension, FTree, NewNode);
}

// Adds the current line of the source list, for a double click as well as a drop. Without a
// current line, or with an invalid dimension for items and trees, nothing happens.
void TEditorGroupsForm::AddFromSource(QTreeWidget *source)
{
    const QTreeWidgetItem *node = source ? source->currentItem() : nullptr;
    if (!node)
        return;
    if (source == FTreeItems && DimensionValid()) {
        AddEntry({QStringLiteral("Item"), FDimension, Tag(node), QString()});
    } else if (source == FTreeTrees && DimensionValid() && TreeValid()) {
        // The node's tag tells its kind: a "Sum" node becomes a tree entry that keeps dimension,
        // tree and node text, an "Item" node a plain item entry without the tree. Nodes with other
        // tags are ignored.
        if (Tag(node) == u"Sum")
            AddEntry({QStringLiteral("Tree"), FDimension, FTree, node->text(0)});
        else if (Tag(node) == u"Item")
            AddEntry({QStringLiteral("Item"), FDimension, node->text(0), QString()});
    } else if (source == FTreeFilters) {
        AddEntry({QStringLiteral("Filter"), Tag(node), QString(), QString()});
    }
}

// An entry already listed is not added again, and the current line then stays where it was.
void TEditorGroupsForm::AddEntry(const QStringList &tag)
{
    for (int i = 0; i < FTreeGroups->topLevelItemCount(); ++i) {
        if (SameTag(Tag(FTreeGroups->topLevelItem(i)).split(u'\t'), tag))
            return;
    }
    const QString text = GroupEntryText(tag);
    // Finds the place that keeps the list sorted, after lines with an equal text: "Charlie" goes
    // to index 2 of "Alpha", "Beta", "Delta".
    int index = 0;
    while (index < FTreeGroups->topLevelItemCount() &&
           CompareTextNoCase(FTreeGroups->topLevelItem(index)->text(0), text) <= 0)
        ++index;
    QTreeWidgetItem *node = NewNode(text, tag.join(u'\t'), ImageOfKind(tag.value(0)));
    FTreeGroups->insertTopLevelItem(index, node);
    FTreeGroups->clearSelection();
    FTreeGroups->setCurrentItem(node);
}

void TEditorGroupsForm::DeleteClick()
{
    const QList<QTreeWidgetItem *> selected = FTreeGroups->selectedItems();
    if (selected.isEmpty())
        return;
    // The topmost selected index has to be found before the nodes are deleted. The count is above
    // every valid index, so the first comparison replaces it.
    int first = FTreeGroups->topLevelItemCount();
    for (QTreeWidgetItem *node : selected)
        first = qMin(first, FTreeGroups->indexOfTopLevelItem(node));
    // Deleting a tree widget item also takes it out of its tree.
    qDeleteAll(selected);
    FTreeGroups->clearSelection();
    FTreeGroups->setCurrentItem(nullptr);
    if (first > 0)
        FTreeGroups->setCurrentItem(FTreeGroups->topLevelItem(first - 1));
}

QStringList TEditorGroupsForm::GroupTexts() const
{
    QStringList texts;
    for (int i = 0; i < FTreeGroups->topLevelItemCount(); ++i)
        texts.append(FTreeGroups->topLevelItem(i)->text(0));
    return texts;
}

bool TEditorGroupsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTreeGroups && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteClick();
        return true;
    }
    if (FTreeGroups && watched == FTreeGroups->viewport()) {
        const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
        if (drag || event->type() == QEvent::Drop) {
            // Drag enter and drag move events derive from QDropEvent, so one cast serves all three
            // types.
            auto *drop = static_cast<QDropEvent *>(event);
            // The source is null for a drag from another application, which the test below then
            // refuses.
            auto *source = qobject_cast<QTreeWidget *>(drop->source());
            // Only the three source lists are accepted.
            if (source != FTreeItems && source != FTreeTrees && source != FTreeFilters) {
                drop->ignore();
                return true;
            }
            // Only the drop itself adds an entry; enter and move events come repeatedly during one
            // drag and just signal acceptance.
            if (!drag)
                AddFromSource(source);
            drop->acceptProposedAction();
            // Ends the handling here, so the tree widget does not insert the dragged data on its
            // own.
            return true;
        }
    }
    return TEditorForm::eventFilter(watched, event);
}

// Replaces the whole collection, in the list's order, and closes the dialog with mrOk. Without a
// collection it only closes.
void TEditorGroupsForm::ButtonOkClick()
{
    if (FGroups) {
        FGroups->Clear();
        for (int i = 0; i < FTreeGroups->topLevelItemCount(); ++i) {
            // The split keeps empty parts, so every value stays at its position in the tag.
            const QStringList tag = Tag(FTreeGroups->topLevelItem(i)).split(u'\t');
            TIntGroupItem *group = FGroups->Add();
            if (tag.value(0) == u"Tree") {
                group->SetDimension(tag.value(1));
                group->SetTree(tag.value(2));
                // The item is the fourth part of a tree tag but the third of an item tag, as the
                // tree name takes the third place here.
                group->SetItem(tag.value(3));
            } else if (tag.value(0) == u"Item") {
                group->SetDimension(tag.value(1));
                group->SetItem(tag.value(2));
            } else {
                // Reached only by filter entries, since GroupItemTag and AddFromSource create no
                // kind besides "Tree", "Item" and "Filter".
                group->SetFilter(tag.value(1));
            }
        }
    }
    done(mrOk);
}
