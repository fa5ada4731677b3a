/*
 * Edits what a lookup node reads: table, field, calculation and date settings at the top, and
 * below them a list of conditions gathered from tabbed source trees by double click or drag and
 * drop. LoadLookup copies the node into the widgets, where a condition becomes a list entry
 * holding its kind and up to three parameters, and ButtonOkClick builds the node's texts from
 * these entries. The table decides which lookup dimensions exist, and the dimension decides the
 * items and trees, so updates run in that order. Menu choices, the open tab and its width are kept
 * in the settings.
 */
#include "EditorVisualLookup.h"

#include "Command.h"
#include "EditorVisual.h"
#include "Language.h"
#include "LookupTrees.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilText.h"
#include "VisualItem.h"

#include <QDropEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("EditorVisualLookupForm");
// The same role as in the editor's trees: the hidden value of an entry, which may differ from its
// text.
constexpr int TypeRole = VisualValueRole;
// Upper limit handed to the item fill, so that a large dimension does not flood the tree.
constexpr int MaxItems = 1000;

// Writes one condition in the node's text form: the parts Region and North become
// [Region].[North], a single part becomes [Region].
QString Bracketed(const QStringList &parts)
{
    QStringList pieces;
    for (const QString &part : parts)
        pieces.append(u'[' + part + u']');
    return pieces.join(u'.');
}

// Shows the first text of a pair and keeps the second as item data, so the node stores the same
// word whatever language the box is shown in.
void AddRows(QComboBox *box, const QList<std::pair<QString, QString>> &rows)
{
    box->clear();
    for (const auto &[text, value] : rows)
        box->addItem(text, value);
}

// An unknown value gives index -1, which leaves the box without a selection. OK then asks for a
// choice instead of taking over the first row unnoticed.
void SelectValue(QComboBox *box, const QString &value)
{
    box->setCurrentIndex(box->findData(value));
}

// An entry of the dialog's lists: its image of the main window's image list shown beside the
// text (-1: none).
QTreeWidgetItem *NewTreeEntry(const QString &text, const QString &value, int image = -1)
{
    auto *entry = new QTreeWidgetItem({text});
    entry->setData(0, TypeRole, value);
    if (image >= 0)
        SetTreeItemImage(entry, image);
    return entry;
}

} // namespace

// Builds the widgets and restores the remembered choices, but loads no table, field or condition;
// those depend on the node and come with LoadLookup.
TEditorVisualLookupForm::TEditorVisualLookupForm()
    : TEditorForm(QStringLiteral("EditorVisualLookupForm"), QStringLiteral("Groups"), true)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *panelTop = new QWidget(PanelClient());
    panelTop->setObjectName(QStringLiteral("PanelTop"));
    auto *top = new QFormLayout(panelTop);
    top->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto combo = [panelTop](const QString &name, int rows) {
        auto *box = new QComboBox(panelTop);
        box->setObjectName(name);
        box->setMaxVisibleItems(rows);
        return box;
    };
    FEditTable = combo(QStringLiteral("EditTable"), 20);
    FEditField = combo(QStringLiteral("EditField"), 20);
    FEditValueCalc = combo(QStringLiteral("EditValueCalc"), 10);
    FEditDateCalc = combo(QStringLiteral("EditDateCalc"), 10);
    FEditDateOffset = new QSpinBox(panelTop);
    FEditDateOffset->setObjectName(QStringLiteral("EditDateOffset"));
    FEditDateOffset->setRange(-100000, 100000);
    // Fires for a value set by code as well as for one typed in, which is why LoadLookup blocks
    // the signal while it fills the box.
    connect(FEditDateOffset, &QSpinBox::valueChanged, this, [this] { FDateOffsetEdited = true; });
    top->addRow(QStringLiteral("Table"), FEditTable);
    top->addRow(QStringLiteral("Field"), FEditField);
    top->addRow(QStringLiteral("Calculation"), FEditValueCalc);
    top->addRow(QStringLiteral("Date Calc"), FEditDateCalc);
    top->addRow(QStringLiteral("Date Offset"), FEditDateOffset);
    ClientLayout()->addWidget(panelTop);

    FTabControlDimensions = new QTabWidget;
    FTabControlDimensions->setObjectName(QStringLiteral("TabControlDimensions"));
    FTreeTransfers = NewTree(QStringLiteral("TreeTransfers"));
    FTreeAttributes = NewTree(QStringLiteral("TreeAttributes"));
    FTreeStrings = NewTree(QStringLiteral("TreeStrings"));
    FTreeItems = NewTree(QStringLiteral("TreeItems"));
    FTreeTrees = NewTree(QStringLiteral("TreeTrees"));
    FTreeFilters = NewTree(QStringLiteral("TreeFilters"));

    const auto bar = [](const QString &name) {
        auto *menus = new QMenuBar;
        menus->setObjectName(name);
        menus->setNativeMenuBar(false);
        return menus;
    };
    const auto subMenu = [](QMenuBar *menus, const QString &name, const QString &text) {
        QMenu *menu = menus->addMenu(text);
        menu->setObjectName(name);
        return menu;
    };
    NewTab(QStringLiteral("TabTransfers"), QStringLiteral("Transfers"), nullptr, nullptr,
           FTreeTransfers);
    QMenuBar *attributes = bar(QStringLiteral("BarAttributes"));
    // The submenus are found again by object name. UpdateLookupDimensions puts such names together
    // from a prefix and a list name, "MenuItems" and "Dimensions" for example, so names here and
    // there must change together.
    subMenu(attributes, QStringLiteral("MenuAttributesDimensions"), QStringLiteral("Dimensions"));
    NewTab(QStringLiteral("TabAttributes"), QStringLiteral("Attributes"), attributes, nullptr,
           FTreeAttributes);
    NewTab(QStringLiteral("TabStrings"), QStringLiteral("Strings"), nullptr, nullptr, FTreeStrings);
    QMenuBar *items = bar(QStringLiteral("MenuBarItems"));
    subMenu(items, QStringLiteral("MenuItemsDimensions"), QStringLiteral("Dimensions"));
    subMenu(items, QStringLiteral("MenuItemsConversions"), QStringLiteral("Time Conversions"));
    FEditFind = new QLineEdit;
    FEditFind->setObjectName(QStringLiteral("EditFind"));
    NewTab(QStringLiteral("TabItems"), QStringLiteral("Lookup: Items"), items, FEditFind,
           FTreeItems);
    QMenuBar *trees = bar(QStringLiteral("MenuBarTrees"));
    subMenu(trees, QStringLiteral("MenuTreesDimensions"), QStringLiteral("Dimensions"));
    subMenu(trees, QStringLiteral("MenuTreesConversions"), QStringLiteral("Time Conversions"));
    subMenu(trees, QStringLiteral("MenuTreesTrees"), QStringLiteral("Trees"));
    auto *treesPopup = new QMenu(FTreeTrees);
    FTreeTrees->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeTrees, &QTreeWidget::customContextMenuRequested, treesPopup,
            [this, treesPopup](const QPoint &pos) {
                treesPopup->popup(FTreeTrees->viewport()->mapToGlobal(pos));
            });
    // The menu bar and the popup are both widgets that can own actions, so one loop gives each its
    // own Expand and Collapse. The object names differ by owner to keep the pairs apart.
    for (QWidget *owner : {static_cast<QWidget *>(trees), static_cast<QWidget *>(treesPopup)}) {
        QAction *expand = new QAction(QStringLiteral("Expand"), owner);
        expand->setObjectName(owner == trees ? QStringLiteral("MenuTreesExpand")
                                             : QStringLiteral("PopupTreesExpand"));
        connect(expand, &QAction::triggered, FTreeTrees, &QTreeWidget::expandAll);
        QAction *collapse = new QAction(QStringLiteral("Collapse"), owner);
        collapse->setObjectName(owner == trees ? QStringLiteral("MenuTreesCollapse")
                                               : QStringLiteral("PopupTreesCollapse"));
        connect(collapse, &QAction::triggered, FTreeTrees, &QTreeWidget::collapseAll);
        owner->addActions({expand, collapse});
    }
    NewTab(QStringLiteral("TabTrees"), QStringLiteral("Lookup: Trees"), trees, nullptr, FTreeTrees);
    NewTab(QStringLiteral("TabFilters"), QStringLiteral("Local: Filters"), nullptr, nullptr,
           FTreeFilters);

    auto *panelLookup = new QWidget;
    panelLookup->setObjectName(QStringLiteral("PanelLookup"));
    QMenuBar *lookups = bar(QStringLiteral("MenuBarLookups"));
    QAction *remove = lookups->addAction(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("MenuLookupsDelete"));
    connect(remove, &QAction::triggered, this, &TEditorVisualLookupForm::MenuLookupsDeleteClick);
    FListLookups = new QListWidget;
    FListLookups->setObjectName(QStringLiteral("ListLookups"));
    FListLookups->setAcceptDrops(true);
    FListLookups->viewport()->setAcceptDrops(true);
    FListLookups->setDragDropMode(QAbstractItemView::DropOnly);
    // Drag and drop events of an item view arrive at its viewport, key presses at the view itself,
    // so the filter has to watch both.
    FListLookups->viewport()->installEventFilter(this);
    FListLookups->installEventFilter(this);
    auto *listPopup = new QMenu(FListLookups);
    QAction *popupRemove = listPopup->addAction(QStringLiteral("Delete"));
    popupRemove->setObjectName(QStringLiteral("PopupLookupsDelete"));
    connect(popupRemove, &QAction::triggered, this,
            &TEditorVisualLookupForm::MenuLookupsDeleteClick);
    FListLookups->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FListLookups, &QListWidget::customContextMenuRequested, listPopup,
            [this, listPopup](const QPoint &pos) {
                listPopup->popup(FListLookups->viewport()->mapToGlobal(pos));
            });
    auto *lookupLayout = new QVBoxLayout(panelLookup);
    lookupLayout->setContentsMargins(0, 0, 0, 0);
    lookupLayout->setMenuBar(lookups);
    lookupLayout->addWidget(FListLookups);

    FSplitterLeft = new QSplitter(Qt::Horizontal);
    FSplitterLeft->setObjectName(QStringLiteral("SplitterLeft"));
    FSplitterLeft->setChildrenCollapsible(false);
    // Matches the lower bound that is applied to the stored width below, so a restored width is
    // never narrower than the tabs allow.
    FTabControlDimensions->setMinimumWidth(100);
    FSplitterLeft->addWidget(FTabControlDimensions);
    FSplitterLeft->addWidget(panelLookup);
    // The condition list takes the extra width when the dialog grows; the tabs on the left keep
    // theirs.
    FSplitterLeft->setStretchFactor(1, 1);
    ClientLayout()->addWidget(FSplitterLeft, 1);

    AddRows(FEditValueCalc, {{Ln(QStringLiteral("Count")), QStringLiteral("Count")},
                             {Ln(QStringLiteral("Min")), QStringLiteral("Min")},
                             {Ln(QStringLiteral("Max")), QStringLiteral("Max")},
                             {Ln(QStringLiteral("Average")), QStringLiteral("Average")},
                             {Ln(QStringLiteral("Sum")), QStringLiteral("Sum")}});
    AddRows(FEditDateCalc,
            {{Ln(QStringLiteral("None")), QStringLiteral("None")},
             {Ln(QStringLiteral("Year")), QStringLiteral("Year")},
             {Ln(QStringLiteral("Year To Date")), QStringLiteral("YearToDate")},
             {Ln(QStringLiteral("Rolling")), QStringLiteral("Rolling")},
             {Ln(QStringLiteral("Offset Year")), QStringLiteral("OffsetYear")},
             {Ln(QStringLiteral("Offset Year To Date")), QStringLiteral("OffsetYearToDate")}});

    connect(FEditTable, &QComboBox::currentIndexChanged, this,
            &TEditorVisualLookupForm::EditTableChange);
    connect(FEditFind, &QLineEdit::textChanged, this, [this] {
        // Typing refills the items at once. While the dialog is hidden the change is ignored,
        // since LoadLookup fills the items itself.
        if (isVisible())
            UpdateItems();
    });

    resize(752, 520);
    FormCreate();
    TRegistryIni settings(SettingsFileName);
    settings.LoadTabControl(QStringLiteral("TabControlDimensions"), QStringLiteral("Index"),
                            FTabControlDimensions.data());
    // A stored width of 40 is raised to 100, while one of 300 is taken as it is. The value is only
    // applied in showEvent.
    FTabWidth = std::max(
        100,
        int(settings.ReadFloat(Section, QStringLiteral("TabControlDimensionsWidth"), FTabWidth)));
    FLookupDimension = settings.ReadString(Section, QStringLiteral("LookupDimension"), QString());
    FLookupTree = settings.ReadString(Section, QStringLiteral("LookupTree"), QString());
    FVisualDimension = settings.ReadString(Section, QStringLiteral("VisualDimension"), QString());
}

// Gives the source trees one common setup. They can be dragged from but not dropped on, and the
// copy action keeps a dragged entry in its tree. The double click passes the tree along, because
// AddCondition tells the sources apart by their pointer.
QTreeWidget *TEditorVisualLookupForm::NewTree(const QString &name)
{
    auto *tree = new QTreeWidget;
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    tree->setDefaultDropAction(Qt::CopyAction);
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this, tree](QTreeWidgetItem *entry) { AddCondition(tree, entry); });
    return tree;
}

// Wraps a tree in a page with an optional menu bar and an optional widget above the tree; null
// leaves either out. The layout gives the parentless widgets to the page, and addTab gives the
// page to the tab control, so nothing here needs deleting.
QWidget *TEditorVisualLookupForm::NewTab(const QString &name, const QString &caption, QWidget *bar,
                                         QWidget *top, QTreeWidget *tree)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (bar)
        layout->setMenuBar(bar);
    if (top)
        layout->addWidget(top);
    layout->addWidget(tree);
    FTabControlDimensions->addTab(page, caption);
    return page;
}

// Searches all children of the dialog by object name and gives null for an unknown one, so a menu
// renamed in the constructor must be renamed at the callers too.
QMenu *TEditorVisualLookupForm::Menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

void TEditorVisualLookupForm::showEvent(QShowEvent *event)
{
    TEditorForm::showEvent(event);
    if (FSized)
        return;
    FSized = true;
    // The splitter has its real width only once the dialog is shown, so the stored width is
    // applied here, on the first show; later shows keep what the user has dragged. With a splitter
    // 740 wide and a stored width of 300, the list gets 440, and it is never given less than 100.
    FSplitterLeft->setSizes({FTabWidth, std::max(FSplitterLeft->width() - FTabWidth, 100)});
}

void TEditorVisualLookupForm::FormClose()
{
    {
        // Written and closed before the dialog's place is saved: a store kept open across that
        // write would put its older copy back over the file.
        TRegistryIni settings(SettingsFileName);
        settings.SaveTabControl(QStringLiteral("TabControlDimensions"), QStringLiteral("Index"),
                                FTabControlDimensions.data());
        // Without a first show the tabs have no meaningful width, so the loaded value is written
        // back unchanged.
        settings.WriteFloat(Section, QStringLiteral("TabControlDimensionsWidth"),
                            FSized ? FTabControlDimensions->width() : FTabWidth);
        settings.WriteString(Section, QStringLiteral("LookupDimension"), FLookupDimension);
        settings.WriteString(Section, QStringLiteral("LookupTree"), FLookupTree);
        settings.WriteString(Section, QStringLiteral("VisualDimension"), FVisualDimension);
    }
    TEditorForm::FormClose();
}

// Copies the node into the dialog, each step building on the one before: tables, the fields of the
// chosen table, its lookup dimensions with their items and trees, then the source trees, and the
// conditions last. The node is only read here and is written by OK, so it must stay alive until
// the dialog is done.
void TEditorVisualLookupForm::LoadLookup(const QList<QTreeWidgetItem *> &dimensionItems,
                                         const QList<QTreeWidgetItem *> &stringItems,
                                         TVisualItem &visualItem)
{
    FVisualItem = &visualItem;
    {
        // Filling the box moves its current index. The block keeps EditTableChange from answering
        // with a field list that has nothing selected; the two steps it would take are called
        // below, with the node's field preselected.
        const QSignalBlocker blocker(FEditTable);
        QStringList tables;
        LoadTables(tables);
        FEditTable->clear();
        FEditTable->addItems(tables);
        // A table name that is not in the list gives -1: no table is selected, the field list
        // stays empty and OK asks for a table.
        FEditTable->setCurrentIndex(tables.indexOf(visualItem.Table()));
    }
    FillFields(true);
    SelectValue(FEditValueCalc, visualItem.ValueCalc());
    SelectValue(FEditDateCalc, visualItem.DateCalc());
    {
        // A stored offset beyond the box's range shows clamped; it is kept unless the user
        // changes the box.
        const QSignalBlocker blocker(FEditDateOffset);
        FEditDateOffset->setValue(visualItem.DateOffset());
        FDateOffsetEdited = false;
    }
    UpdateLookupDimensions();

    FVisualDimensions.clear();
    QMenu *dimensions = Menu(QStringLiteral("MenuAttributesDimensions"));
    dimensions->clear();
    FTreeTransfers->clear();
    // The editor's entries show a calculation's description beside the field; the conditions
    // name the field alone, their hidden value.
    for (const QTreeWidgetItem *entry : dimensionItems) {
        const QString name = entry->data(0, VisualValueRole).toString();
        FVisualDimensions.append(name);
        connect(dimensions->addAction(name), &QAction::triggered, this,
                [this, name] { ChooseVisualDimension(name); });
        FTreeTransfers->addTopLevelItem(NewTreeEntry(entry->text(0), name, TreeItemImage(entry)));
    }
    CheckMenuItems(dimensions, FVisualDimension);
    // Runs once FVisualDimensions is complete, because it shows attributes only for a dimension in
    // that list.
    UpdateAttributes();
    FTreeStrings->clear();
    for (const QTreeWidgetItem *entry : stringItems)
        FTreeStrings->addTopLevelItem(NewTreeEntry(
            entry->text(0), entry->data(0, VisualValueRole).toString(), TreeItemImage(entry)));
    FTreeTransfers->expandAll();
    FTreeStrings->expandAll();

    FTreeFilters->clear();
    for (const TVisualFilter &filter : VisualFiltersOf(visualItem.NodeFrame()))
        FTreeFilters->addTopLevelItem(NewTreeEntry(filter.Text, filter.Name));
    LoadConditions();
}

// Lists the number fields of the table first and then its text fields, shown with their type but
// holding the bare name: "Amount (Number)" holds "Amount". With preselect the node's field is
// chosen. Without it, or if the table has no such field, nothing is selected and OK asks for a
// field.
void TEditorVisualLookupForm::FillFields(bool preselect)
{
    FEditField->clear();
    const QString table = FEditTable->currentText();
    if (FEditTable->currentIndex() < 0 || table.isEmpty())
        return;
    QStringList numbers;
    QStringList texts;
    LoadTableFields(table, nullptr, &numbers, &texts, nullptr, nullptr, false);
    for (const QString &name : std::as_const(numbers))
        FEditField->addItem(name + u" (" + Ln(QStringLiteral("Number")) + u')', name);
    for (const QString &name : std::as_const(texts))
        FEditField->addItem(name + u" (" + Ln(QStringLiteral("Text")) + u')', name);
    FEditField->setCurrentIndex(
        preselect && FVisualItem ? FEditField->findData(FVisualItem->Field()) : -1);
}

// Reloads what the chosen table offers, rebuilds the dimension menus and then refills items and
// trees. A remembered dimension that the table lacks is kept but shows nothing, so it takes effect
// again as soon as a table that has it is chosen.
void TEditorVisualLookupForm::UpdateLookupDimensions()
{
    const QString table = FEditTable->currentIndex() >= 0 ? FEditTable->currentText() : QString();
    FLookupDimensions.clear();
    FLookupConversions.clear();
    if (!table.isEmpty()) {
        LoadTableDimensions(table, FLookupDimensions);
        LoadTableDateDimensions(table, FLookupConversions);
    }
    // Two prefixes times two lists give four menus, from MenuItemsDimensions to
    // MenuTreesConversions. The item tab and the tree tab offer the same dimensions.
    for (const QString &prefix : {QStringLiteral("MenuItems"), QStringLiteral("MenuTrees")}) {
        for (const auto &[name, list] :
             {std::pair{QStringLiteral("Dimensions"), &FLookupDimensions},
              std::pair{QStringLiteral("Conversions"), &FLookupConversions}}) {
            QMenu *menu = Menu(prefix + name);
            // Clearing deletes the actions the menu owns and their connections with them, so a
            // refill leaves no handler of the former table behind.
            menu->clear();
            for (const QString &dimension : std::as_const(*list))
                connect(menu->addAction(dimension), &QAction::triggered, this,
                        [this, dimension] { ChooseLookupDimension(dimension); });
        }
    }
    UpdateLookupMenus();
    UpdateItems();
    UpdateTrees();
}

// Both lookup tabs share one chosen dimension, so a choice made in one of them has to be marked in
// the menus of both.
void TEditorVisualLookupForm::UpdateLookupMenus()
{
    for (const char16_t *name : {u"MenuItemsDimensions", u"MenuItemsConversions",
                                 u"MenuTreesDimensions", u"MenuTreesConversions"})
        CheckMenuItems(Menu(QString::fromUtf16(name)), FLookupDimension);
}

// The dimension may come from an earlier run or from another table. It counts only if the present
// table offers it, as a dimension or as a time conversion, whatever its case.
bool TEditorVisualLookupForm::LookupDimensionValid() const
{
    return !FLookupDimension.isEmpty() &&
           (FLookupDimensions.contains(FLookupDimension, Qt::CaseInsensitive) ||
            FLookupConversions.contains(FLookupDimension, Qt::CaseInsensitive));
}

// Empties the tree before it checks the dimension, so an unsuitable one shows nothing instead of
// the items of the one before.
void TEditorVisualLookupForm::UpdateItems()
{
    FTreeItems->clear();
    if (LookupDimensionValid())
        FillDimensionItems(FTreeItems, FLookupDimension, FEditFind->text(), MaxItems, NewTreeEntry);
}

// Rebuilds the tree menu and the nodes of the chosen tree. A remembered tree that the dimension
// lacks is replaced by the first one: with trees A and B and a remembered C, A is shown and
// remembered. If the dimension has no trees, the remembered name stays and nothing is filled.
void TEditorVisualLookupForm::UpdateTrees()
{
    FTreeTrees->clear();
    QMenu *menu = Menu(QStringLiteral("MenuTreesTrees"));
    menu->clear();
    // Emptied before the early return, because AddCondition looks into this list to decide whether
    // a tree entry may become a condition.
    FLookupTrees.clear();
    if (!LookupDimensionValid())
        return;
    LoadTrees(FLookupDimension, FLookupTrees);
    for (const QString &tree : std::as_const(FLookupTrees))
        connect(menu->addAction(tree), &QAction::triggered, this,
                [this, tree] { ChooseLookupTree(tree); });
    if (!FLookupTrees.contains(FLookupTree) && !FLookupTrees.isEmpty())
        FLookupTree = FLookupTrees.first();
    CheckMenuItems(menu, FLookupTree);
    if (FLookupTree.isEmpty() || !FLookupTrees.contains(FLookupTree))
        return;
    FillTreeNodes(FTreeTrees, FLookupDimension, FLookupTree, NewTreeEntry);
}

void TEditorVisualLookupForm::UpdateAttributes()
{
    FTreeAttributes->clear();
    // The remembered dimension may be missing among the entries passed to LoadLookup; the
    // attribute tree then stays empty until one is chosen from the menu. Unlike for lookup
    // dimensions, case matters here.
    if (!FVisualDimensions.contains(FVisualDimension))
        return;
    QStringList attributes;
    LoadStandardAttributes(FVisualDimension, attributes);
    for (const QString &attribute : std::as_const(attributes))
        FTreeAttributes->addTopLevelItem(NewTreeEntry(attribute, attribute));
}

void TEditorVisualLookupForm::ChooseLookupDimension(const QString &dimension)
{
    // Set first, since the three updates below read it.
    FLookupDimension = dimension;
    UpdateItems();
    UpdateTrees();
    UpdateLookupMenus();
}

void TEditorVisualLookupForm::ChooseLookupTree(const QString &tree)
{
    // The name is stored first: UpdateTrees reads it and also rebuilds the menu that the choice
    // came from.
    FLookupTree = tree;
    UpdateTrees();
}

void TEditorVisualLookupForm::ChooseVisualDimension(const QString &dimension)
{
    // Affects only what the attribute tab offers. Attribute conditions already in the list carry
    // their own dimension and stay as they are.
    FVisualDimension = dimension;
    CheckMenuItems(Menu(QStringLiteral("MenuAttributesDimensions")), dimension);
    UpdateAttributes();
}

// Reacts only while the dialog is visible, as LoadLookup takes these steps itself. After a change
// the field is left open, because the former one need not exist in the new table, and the user has
// to choose again.
void TEditorVisualLookupForm::EditTableChange()
{
    if (!isVisible())
        return;
    FillFields(false);
    UpdateLookupDimensions();
}

// Turns the node's condition texts into list entries. Dotted entries are told apart by their
// number of parts: in the items text, two parts make an Item and three make a Tree. An entry with
// another count is put back into brackets and set aside for OK.
void TEditorVisualLookupForm::LoadConditions()
{
    FListLookups->clear();
    // Emptied together with the list; otherwise entries set aside for one node would be written
    // into the next one loaded.
    FUnshownItems.clear();
    FUnshownAttributes.clear();
    const QList<std::pair<QString, QString>> lists = {
        {QStringLiteral("Transfer"), FVisualItem->Transfers()},
        {QStringLiteral("Filter"), FVisualItem->Filters()},
        {QStringLiteral("String"), FVisualItem->Strings()}};
    for (const auto &[kind, text] : lists) {
        for (const QString &each : SplitList(text))
            InsertCondition(kind, each, QString(), QString());
    }
    for (const QStringList &parts : SplitDottedList(FVisualItem->Items())) {
        if (parts.size() == 2)
            InsertCondition(QStringLiteral("Item"), parts.at(0), parts.at(1), QString());
        else if (parts.size() == 3)
            InsertCondition(QStringLiteral("Tree"), parts.at(0), parts.at(1), parts.at(2));
        else
            FUnshownItems.append(Bracketed(parts));
    }
    for (const QStringList &parts : SplitDottedList(FVisualItem->Attributes())) {
        if (parts.size() == 2)
            InsertCondition(QStringLiteral("Attribute"), parts.at(0), parts.at(1), QString());
        else
            FUnshownAttributes.append(Bracketed(parts));
    }
    // InsertCondition leaves its entry current. Starting without a current row keeps Delete from
    // removing a condition that the user never picked.
    FListLookups->setCurrentRow(-1);
}

// Adds a condition unless an entry of the same kind with the same parameters exists, compared
// exactly. A kind with fewer parameters passes empty strings for the rest, so the same comparison
// serves each kind.
void TEditorVisualLookupForm::InsertCondition(const QString &kind, const QString &param1,
                                              const QString &param2, const QString &param3)
{
    for (int i = 0; i < FListLookups->count(); ++i) {
        const QListWidgetItem *each = FListLookups->item(i);
        if (each->data(LookupKindRole).toString() == kind &&
            each->data(LookupParam1Role).toString() == param1 &&
            each->data(LookupParam2Role).toString() == param2 &&
            each->data(LookupParam3Role).toString() == param3)
            return;
    }
    // The text is for display and sorting only; OK reads the roles. An Item reads like "Item:
    // Region/North", a Tree like "Tree: Region/World (Europe)", with the kind translated.
    QString text = Ln(kind) + u": " + param1;
    if (kind == u"Item" || kind == u"Attribute")
        text += u'/' + param2;
    else if (kind == u"Tree")
        text += u'/' + param2 + u" (" + param3 + u')';
    auto *entry = new QListWidgetItem(text);
    entry->setData(LookupKindRole, kind);
    entry->setData(LookupParam1Role, param1);
    entry->setData(LookupParam2Role, param2);
    entry->setData(LookupParam3Role, param3);
    // Finds the first row whose text sorts after the new one, ignoring case: between "A" and "C" a
    // new "B" gets row 1. An equal text goes behind the one already there. This relies on the rows
    // being sorted, so entries should be added only through this method.
    int row = 0;
    while (row < FListLookups->count() &&
           CompareTextNoCase(FListLookups->item(row)->text(), text) <= 0)
        ++row;
    FListLookups->insertItem(row, entry);
    FListLookups->setCurrentItem(entry);
}

// Serves both double click and drop. The source tree decides the kind of condition, and the entry
// supplies its value or text; the dimension and tree come from the current menu choices, not from
// the entry.
void TEditorVisualLookupForm::AddCondition(QTreeWidget *tree, const QTreeWidgetItem *entry)
{
    if (!entry)
        return;
    const QString text = entry->text(0);
    const QString value = entry->data(0, TypeRole).toString();
    if (tree == FTreeTransfers) {
        InsertCondition(QStringLiteral("Transfer"), value, {}, {});
    } else if (tree == FTreeItems) {
        if (LookupDimensionValid())
            InsertCondition(QStringLiteral("Item"), FLookupDimension, value, {});
    } else if (tree == FTreeTrees) {
        if (!LookupDimensionValid() || !FLookupTrees.contains(FLookupTree))
            return;
        // A "Sum" entry becomes a Tree condition that names the tree. An "Item" entry becomes a
        // plain Item condition, the same one that the item tab would give, so the duplicate check
        // works across both tabs. Entries with another value add nothing.
        if (value == u"Sum")
            InsertCondition(QStringLiteral("Tree"), FLookupDimension, FLookupTree, text);
        else if (value == u"Item")
            InsertCondition(QStringLiteral("Item"), FLookupDimension, text, {});
    } else if (tree == FTreeFilters) {
        InsertCondition(QStringLiteral("Filter"), value, {}, {});
    } else if (tree == FTreeAttributes) {
        // Needs no check of the dimension, because the attribute tree has entries only while
        // FVisualDimension is one of the known dimensions.
        InsertCondition(QStringLiteral("Attribute"), FVisualDimension, text, {});
    } else if (tree == FTreeStrings) {
        InsertCondition(QStringLiteral("String"), value, {}, {});
    }
}

// Shared by the menu bar, the context menu and the Delete key; without a current row it does
// nothing.
void TEditorVisualLookupForm::MenuLookupsDeleteClick()
{
    const int row = FListLookups->currentRow();
    if (row < 0)
        return;
    // takeItem hands the entry over to the caller, so it must be deleted here. The row above
    // becomes current, which lets repeated deletes work upwards; after row 0 the index is -1 and
    // nothing is selected.
    delete FListLookups->takeItem(row);
    FListLookups->setCurrentRow(row - 1);
}

// Handles the Delete key on the list and the drag and drop events on its viewport. Returning true
// keeps the list's own handling out, which would otherwise treat a dropped tree entry as an
// ordinary list item; other events go on to the base class.
bool TEditorVisualLookupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (FListLookups && watched == FListLookups && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        MenuLookupsDeleteClick();
        return true;
    }
    if (FListLookups && watched == FListLookups->viewport()) {
        const auto source = [](const QEvent *drag) {
            return qobject_cast<QTreeWidget *>(static_cast<const QDropEvent *>(drag)->source());
        };
        const bool fromTree = [&] {
            // Only these three event types may be cast to QDropEvent, so the type is tested before
            // the source is read. The source is null for a drag that comes from another
            // application.
            QTreeWidget *tree = event->type() == QEvent::DragEnter ||
                                        event->type() == QEvent::DragMove ||
                                        event->type() == QEvent::Drop
                                    ? source(event)
                                    : nullptr;
            // A tree of another window is refused, since AddCondition knows only the trees of this
            // dialog.
            return tree && tree->window() == this;
        }();
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            fromTree ? drag->acceptProposedAction() : drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            if (fromTree) {
                // The dropped data is not read. Pressing the mouse on an entry to drag it makes it
                // current, so the tree's current entry is the one dragged.
                QTreeWidget *tree = source(event);
                AddCondition(tree, tree->currentItem());
                static_cast<QDropEvent *>(event)->acceptProposedAction();
            }
            // A drop from elsewhere is consumed as well, so the list never inserts foreign data.
            return true;
        }
    }
    return TEditorForm::eventFilter(watched, event);
}

// Checks the required choices in the order they have on the form and stops at the first one
// missing, before anything is written. After that it writes the settings and rebuilds each
// condition text of the node from the list.
void TEditorVisualLookupForm::ButtonOkClick()
{
    const QString table = FEditTable->currentIndex() >= 0 ? FEditTable->currentText() : QString();
    // The item data holds the bare name or fixed word rather than the shown text. A box without a
    // selection yields an empty string, which the checks below rely on for the two calculation
    // boxes.
    const QString field = FEditField->currentData().toString();
    const QString valueCalc = FEditValueCalc->currentData().toString();
    const QString dateCalc = FEditDateCalc->currentData().toString();
    const std::pair<bool, const char16_t *> checks[] = {
        {table.isEmpty(), u"No table selected."},
        {FEditField->currentIndex() < 0, u"No field selected."},
        {valueCalc.isEmpty(), u"No calculation selected."},
        {dateCalc.isEmpty(), u"No date calc selected."}};
    for (const auto &[missing, message] : checks) {
        if (missing) {
            ShowError(Ln(QString::fromUtf16(message)));
            return;
        }
    }
    if (!FVisualItem)
        return;
    FVisualItem->SetTable(table);
    FVisualItem->SetField(field);
    FVisualItem->SetValueCalc(valueCalc);
    FVisualItem->SetDateCalc(dateCalc);
    // A stored offset of 150000 shows as 100000. If the user leaves the box alone, the setter is
    // skipped and the node keeps 150000.
    if (FDateOffsetEdited)
        FVisualItem->SetDateOffset(FEditDateOffset->value());
    QStringList transfers, items, filters, attributes, strings;
    // The rows are sorted by shown text, so the conditions are written in that order and not in
    // the one they were read in.
    for (int i = 0; i < FListLookups->count(); ++i) {
        const QListWidgetItem *entry = FListLookups->item(i);
        const QString kind = entry->data(LookupKindRole).toString();
        const QString param1 = entry->data(LookupParam1Role).toString();
        const QString param2 = entry->data(LookupParam2Role).toString();
        // Item and Tree conditions go into the same text. LoadConditions separates them again by
        // their parts, [a].[b] against [a].[b].[c], so these counts must not change on one side
        // only.
        if (kind == u"Transfer")
            transfers.append(Bracketed({param1}));
        else if (kind == u"Item")
            items.append(Bracketed({param1, param2}));
        else if (kind == u"Tree")
            items.append(Bracketed({param1, param2, entry->data(LookupParam3Role).toString()}));
        else if (kind == u"Filter")
            filters.append(Bracketed({param1}));
        else if (kind == u"Attribute")
            attributes.append(Bracketed({param1, param2}));
        else if (kind == u"String")
            strings.append(Bracketed({param1}));
    }
    // What the list could not show is kept, after what it showed.
    items.append(FUnshownItems);
    attributes.append(FUnshownAttributes);
    // A kind without conditions joins to an empty text, so deleting its last entry also clears it
    // in the node.
    FVisualItem->SetTransfers(transfers.join(u','));
    FVisualItem->SetItems(items.join(u','));
    FVisualItem->SetFilters(filters.join(u','));
    FVisualItem->SetAttributes(attributes.join(u','));
    FVisualItem->SetStrings(strings.join(u','));
    FVisualItem->update();
    done(mrOk);
}
