/*
 * Lets the user edit an object's visual script as graphs: each calculated field has a tab with a
 * canvas, between a tree of fields and a tree of commands, with a memo for its free text below.
 * LoadObject fills both trees before it reads the script, since the reader is handed this form,
 * whose lookups answer from the lists filled along with the trees. Changes stay in the canvases
 * until SaveObject, which checks the groups in tab order, turns them back into lines and writes
 * these to the object's property or else to the caller's list.
 */
#include "EditorVisual.h"

#include "Command.h"
#include "EditorDouble.h"
#include "EditorVisualChange.h"
#include "EditorVisualField.h"
#include "EditorVisualFilter.h"
#include "EditorVisualFind.h"
#include "EditorVisualList.h"
#include "EditorVisualLookup.h"
#include "Language.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilText.h"
#include "UtilVisual.h"
#include "UtilWorksheet.h"
#include "VisualEntryTree.h"
#include "VisualGroup.h"
#include "VisualItem.h"
#include "VisualScript.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("EditorVisualForm");
// The tree offers Var1 to Var20, and FindField accepts the same names as targets of a calculation.
constexpr int VariableCount = 20;
constexpr int FolderImage = 41;
constexpr int CommandImage = 52;

// Calculated numbers and texts get the tag of the plain ones, so they are sorted and shown alike.
int TagOf(CommandEnums::TFieldKind kind)
{
    switch (kind) {
    case CommandEnums::fkDimension:
        return VisualDimensionTag;
    case CommandEnums::fkDouble:
    case CommandEnums::fkCalcDouble:
        return VisualNumberTag;
    case CommandEnums::fkString:
    case CommandEnums::fkCalcString:
        return VisualTextTag;
    default:
        return VisualOtherTag;
    }
}

// The flag changes the picture of dimensions alone; the other kinds ignore it.
int ImageOf(int tag, bool fixed)
{
    switch (tag) {
    case VisualDimensionTag:
        return fixed ? 49 : 36;
    case VisualNumberTag:
        return 51;
    case VisualTextTag:
        return 53;
    default:
        return 7;
    }
}

// The value role keeps the name that lookups use, apart from the shown text, which may be
// translated or extended later. For a command the tag holds its number of inputs. The entry has no
// parent yet, so the caller must add it to a tree or a folder.
QTreeWidgetItem *NewEntry(const QString &text, const QString &value, int tag, int image)
{
    auto *entry = new QTreeWidgetItem({text});
    entry->setData(0, VisualValueRole, value);
    entry->setData(0, VisualTagRole, tag);
    SetTreeItemImage(entry, image);
    return entry;
}

// The commands the tree object's calculations cannot use: they stay readable but are not offered.
bool HiddenForTree(const QString &name)
{
    static const QStringList hidden = {QStringLiteral("CUMULATEDINDEX"),
                                       QStringLiteral("CUMULATEDSUM"), QStringLiteral("FIELDMAX"),
                                       QStringLiteral("FIELDMIN")};
    // The list is in upper case, so the name is trimmed and raised to match it.
    return hidden.contains(name.trimmed().toUpper());
}

void SortChildren(QTreeWidgetItem *parent)
{
    // Taken children belong to nobody until they are added back, so nothing may return in between.
    // The stable sort keeps entries with equal texts in the order they came in.
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return CompareTextNoCase(a->text(0), b->text(0)) < 0;
                     });
    parent->addChildren(children);
}

} // namespace

QList<TVisualFilter> VisualFiltersOf(const QObject *frame)
{
    QList<TVisualFilter> filters;
    if (!frame)
        return filters;
    for (const QObject *component : WorksheetComponents(frame)) {
        // The test goes by class name and also lets classes derived from these two pass.
        if (!component->inherits("TIntItemsFilter") && !component->inherits("TIntTreeFilter"))
            continue;
        QString name, reference, dimension;
        if (!GetFilterInfo(component, name, reference, dimension))
            continue;
        // The bare name is kept beside the text to show: a filter F1 on Region reads "F1
        // (Region)", and one without a reference just "F1".
        filters.append({name, reference.isEmpty() ? name : name + u" (" + reference + u')'});
    }
    return filters;
}

TEditorVisualForm::TEditorVisualForm()
    : TEditorForm(QStringLiteral("EditorVisualForm"), QStringLiteral("Visual Script"), true)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    FSplitter = new QSplitter(Qt::Horizontal, PanelClient());
    FSplitter->setObjectName(QStringLiteral("SplitterLeft"));
    // Together with the minimum widths this keeps a panel from being dragged shut, so the widths
    // stored at closing stay usable.
    FSplitter->setChildrenCollapsible(false);

    FPanelLeft = new QWidget;
    FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    FPanelLeft->setMinimumWidth(100);
    FTreeFields = new TVisualEntryTree(FPanelLeft);
    FTreeFields->setObjectName(QStringLiteral("TreeFields"));
    auto *left = new QVBoxLayout(FPanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setMenuBar(NewTreeBar(FTreeFields, QStringLiteral("Fields"), true));
    left->addWidget(FTreeFields);

    auto *panelGroups = new QWidget;
    panelGroups->setObjectName(QStringLiteral("PanelGroups"));
    auto *bar = new QMenuBar(panelGroups);
    bar->setObjectName(QStringLiteral("MenuBarGroups"));
    // Keeps the bar inside its panel on platforms that would otherwise move it to the global menu
    // bar.
    bar->setNativeMenuBar(false);
    FTabControlGroups = new QTabWidget;
    FTabControlGroups->setObjectName(QStringLiteral("TabControlGroups"));
    // A field dropped anywhere on the tab control but a canvas starts a calculation: on the tabs,
    // beside them, and on the empty control of an object without calculations.
    FTabControlGroups->setAcceptDrops(true);
    // The tab control and its tab bar are separate widgets that receive their own drag events, so
    // each needs both the drop flag and the filter.
    FTabControlGroups->installEventFilter(this);
    FTabControlGroups->tabBar()->setAcceptDrops(true);
    FTabControlGroups->tabBar()->installEventFilter(this);
    FTabControlGroups->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    FMemoInfos = new QPlainTextEdit;
    FMemoInfos->setObjectName(QStringLiteral("MemoInfos"));
    FMemoInfos->setFont(QFont(QStringLiteral("Courier New")));
    // Stays disabled until UpdateInfos finds an active group to take the text.
    FMemoInfos->setEnabled(false);
    FMemoInfos->setMinimumHeight(50);
    FSplitterInfos = new QSplitter(Qt::Vertical);
    FSplitterInfos->setObjectName(QStringLiteral("SplitterInfos"));
    FSplitterInfos->setChildrenCollapsible(false);
    FSplitterInfos->addWidget(FTabControlGroups);
    FSplitterInfos->addWidget(FMemoInfos);
    // The canvases take the height gained when the window grows; the memo keeps its own.
    FSplitterInfos->setStretchFactor(0, 1);
    auto *centre = new QVBoxLayout(panelGroups);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setMenuBar(bar);
    centre->addWidget(FSplitterInfos);

    FPanelRight = new QWidget;
    FPanelRight->setObjectName(QStringLiteral("PanelRight"));
    FPanelRight->setMinimumWidth(100);
    FTreeCommands = new TVisualEntryTree(FPanelRight);
    FTreeCommands->setObjectName(QStringLiteral("TreeCommands"));
    auto *right = new QVBoxLayout(FPanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setMenuBar(NewTreeBar(FTreeCommands, QStringLiteral("Commands"), false));
    right->addWidget(FTreeCommands);

    FSplitter->addWidget(FPanelLeft);
    FSplitter->addWidget(panelGroups);
    FSplitter->addWidget(FPanelRight);
    FSplitter->setStretchFactor(1, 1);
    ClientLayout()->addWidget(FSplitter);
    // Comes after the tree bars are built, as its last step collects the actions found below this
    // window at that moment.
    BuildMenus(bar);

    connect(FTabControlGroups, &QTabWidget::currentChanged, this,
            &TEditorVisualForm::TabControlGroupsChange);
    connect(FTabControlGroups->tabBar(), &QTabBar::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                const int index = FTabControlGroups->tabBar()->tabAt(pos);
                if (index < 0)
                    return;
                // The popup's Delete works on the active group, so the tab under the mouse has to
                // become the current one first.
                FTabControlGroups->setCurrentIndex(index);
                FPopupGroups->exec(FTabControlGroups->tabBar()->mapToGlobal(pos));
            });
    connect(FMemoInfos, &QPlainTextEdit::textChanged, this, &TEditorVisualForm::MemoInfosChange);
    connect(FTreeFields, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { TreeFieldsDblClick(item); });

    resize(724, 520);
    FormCreate();
    TRegistryIni settings(SettingsFileName);
    QAction *visible = MenuItem(QStringLiteral("MenuGridVisible"));
    QAction *automatic = MenuItem(QStringLiteral("MenuGridAutomatic"));
    // The ticks set in BuildMenus serve as defaults when nothing is stored. setChecked does not
    // raise triggered, so the handlers do not run here.
    visible->setChecked(
        settings.ReadBool(Section, QStringLiteral("GridVisible"), visible->isChecked()));
    automatic->setChecked(
        settings.ReadBool(Section, QStringLiteral("GridAutomatic"), automatic->isChecked()));
    // A stored width below the panel's minimum is raised to it: 40 becomes 100. The values are
    // only kept here and applied at the first show, when the splitters have their real size.
    FPanelLeftWidth = std::max(
        100, int(settings.ReadFloat(Section, QStringLiteral("PanelLeftWidth"), FPanelLeftWidth)));
    FPanelRightWidth = std::max(
        100, int(settings.ReadFloat(Section, QStringLiteral("PanelRightWidth"), FPanelRightWidth)));
    FMemoInfosHeight = std::max(
        50, int(settings.ReadFloat(Section, QStringLiteral("MemoInfosHeight"), FMemoInfosHeight)));
}

TEditorVisualForm::~TEditorVisualForm()
{
    // The canvases go before the lists their nodes' dialogs read.
    while (FTabControlGroups && FTabControlGroups->count() > 0)
        delete FTabControlGroups->widget(0);
}

void TEditorVisualForm::showEvent(QShowEvent *event)
{
    TEditorForm::showEvent(event);
    // Only the first show sets the sizes; later ones keep what the user has dragged. FormClose
    // uses the same flag to tell real sizes from values that were merely read.
    if (FSized)
        return;
    FSized = true;
    const int width = FSplitter->width();
    // In a splitter 720 wide with side panels of 200 and 150, the centre gets 370. If the sides
    // leave less than 100, the centre still asks for 100 and the splitter shares out the width it
    // has.
    FSplitter->setSizes({FPanelLeftWidth, std::max(width - FPanelLeftWidth - FPanelRightWidth, 100),
                         FPanelRightWidth});
    const int height = FSplitterInfos->height();
    FSplitterInfos->setSizes({std::max(height - FMemoInfosHeight, 100), FMemoInfosHeight});
}

void TEditorVisualForm::FormClose()
{
    {
        // Written and closed before the window's place is saved: a store kept open across that
        // write would put its older copy back over the file.
        TRegistryIni settings(SettingsFileName);
        settings.WriteBool(Section, QStringLiteral("GridVisible"),
                           MenuItem(QStringLiteral("MenuGridVisible"))->isChecked());
        settings.WriteBool(Section, QStringLiteral("GridAutomatic"),
                           MenuItem(QStringLiteral("MenuGridAutomatic"))->isChecked());
        // A window never shown keeps what it read.
        settings.WriteFloat(Section, QStringLiteral("PanelLeftWidth"),
                            FSized ? FPanelLeft->width() : FPanelLeftWidth);
        settings.WriteFloat(Section, QStringLiteral("PanelRightWidth"),
                            FSized ? FPanelRight->width() : FPanelRightWidth);
        settings.WriteFloat(Section, QStringLiteral("MemoInfosHeight"),
                            FSized ? FMemoInfos->height() : FMemoInfosHeight);
    }
    TEditorForm::FormClose();
}

QMenuBar *TEditorVisualForm::NewTreeBar(QTreeWidget *tree, const QString &prefix, bool find)
{
    // Created without a parent: the caller puts it into a panel's layout. The popup, in contrast,
    // belongs to the tree and goes with it.
    auto *bar = new QMenuBar;
    bar->setObjectName(u"MenuBar" + prefix);
    bar->setNativeMenuBar(false);
    auto *popup = new QMenu(tree);
    popup->setObjectName(u"Popup" + prefix);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QTreeWidget::customContextMenuRequested, popup,
            [tree, popup](const QPoint &pos) { popup->popup(tree->viewport()->mapToGlobal(pos)); });
    const auto add = [&](const QString &name, const QString &text, const QKeySequence &key,
                         const std::function<void()> &run) {
        QAction *item = bar->addAction(text);
        item->setObjectName(u"Menu" + prefix + name);
        // Only the bar's action gets the key. Qt treats a key shared by two enabled actions in one
        // window as ambiguous and triggers neither.
        item->setShortcut(key);
        // The connection keeps its own copy of the function, so it may be a temporary of the call
        // to add.
        connect(item, &QAction::triggered, this, run);
        QAction *popupItem = popup->addAction(text);
        popupItem->setObjectName(u"Popup" + prefix + name);
        connect(popupItem, &QAction::triggered, this, run);
    };
    if (find) {
        add(QStringLiteral("Find"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
            [this] { MenuFieldsFindClick(); });
        popup->addSeparator();
    }
    add(QStringLiteral("Expand"), QStringLiteral("Expand"), {}, [tree] { tree->expandAll(); });
    add(QStringLiteral("Collapse"), QStringLiteral("Collapse"), {},
        [tree] { tree->collapseAll(); });
    return bar;
}

QAction *TEditorVisualForm::AddAction(QMenu *menu, const QString &name, const QString &text,
                                      const QKeySequence &key, const std::function<void()> &run)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(name);
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, run);
    return item;
}

void TEditorVisualForm::BuildMenus(QMenuBar *bar)
{
    const auto menu = [bar](const QString &name, const QString &text) {
        QMenu *sub = bar->addMenu(text);
        sub->setObjectName(name);
        return sub;
    };
    QMenu *file = menu(QStringLiteral("MenuFile"), QStringLiteral("File"));
    AddAction(file, QStringLiteral("MenuFileSave"), QStringLiteral("Save"),
              QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveObject(); });

    FPopupItems = new QMenu(this);
    FPopupItems->setObjectName(QStringLiteral("PopupItems"));
    QMenu *edit = menu(QStringLiteral("MenuEdit"), QStringLiteral("Edit"));
    // The first text is the command EditCommand compares with, and also part of the action's name,
    // so its spelling must match there. The flag at the end says whether the command also goes
    // into the popup of the canvas; Select All does not.
    const std::tuple<const char16_t *, const char16_t *, QKeySequence, bool> edits[] = {
        {u"Cut", u"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), true},
        {u"Copy", u"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), true},
        {u"Paste", u"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), true},
        {u"Duplicate", u"Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D), true},
        {u"Clear", u"Clear", QKeySequence(), true},
        {u"SelectAll", u"Select All", QKeySequence(Qt::CTRL | Qt::Key_A), false}};
    for (const auto &[name, text, key, popup] : edits) {
        const QString command = QString::fromUtf16(name);
        // The command is captured as a copy because the action runs long after this loop has
        // ended.
        const auto run = [this, command] { EditCommand(command); };
        AddAction(edit, u"MenuEdit" + command, QString::fromUtf16(text), key, run);
        // As with the tree bars, the popup's twin gets no key of its own.
        if (popup)
            AddAction(FPopupItems, u"PopupItems" + command, QString::fromUtf16(text), {}, run);
    }
    // The colours added further down land below this separator, so the edit commands have to be in
    // place before it.
    FPopupItems->addSeparator();

    QMenu *field = menu(QStringLiteral("MenuField"), QStringLiteral("Field"));
    AddAction(field, QStringLiteral("MenuFieldNew"), QStringLiteral("New"),
              QKeySequence(Qt::CTRL | Qt::Key_N), [this] { MenuFieldNewClick(); });
    AddAction(field, QStringLiteral("MenuFieldDelete"), QStringLiteral("Delete"), {},
              [this] { MenuFieldDeleteClick(); });
    FPopupGroups = new QMenu(this);
    FPopupGroups->setObjectName(QStringLiteral("PopupGroups"));
    AddAction(FPopupGroups, QStringLiteral("PopupGroupsDelete"), QStringLiteral("Delete"), {},
              [this] { MenuFieldDeleteClick(); });

    QMenu *color = menu(QStringLiteral("MenuColor"), QStringLiteral("Color"));
    const std::pair<const char16_t *, TMainColor> colors[] = {
        {u"Default", mcDefault}, {u"Red", mcRed},       {u"Orange", mcOrange},
        {u"Yellow", mcYellow},   {u"Green", mcGreen},   {u"Teal", mcTeal},
        {u"Blue", mcBlue},       {u"Purple", mcPurple}, {u"Magenta", mcMagenta}};
    for (const auto &[name, value] : colors) {
        const QString text = QString::fromUtf16(name);
        // A plain copy for the lambdas, as C++17 does not allow a structured binding to be
        // captured.
        const TMainColor chosen = value;
        AddAction(color, u"MenuColor" + text, text, {}, [this, chosen] { ColorClick(chosen); });
        AddAction(FPopupItems, u"PopupItems" + text, text, {},
                  [this, chosen] { ColorClick(chosen); });
    }
    // Popup commands work on the selection. A right click on a node outside it makes that node the
    // only selected one, while a click on a selected node keeps the whole selection for the
    // command.
    connect(FPopupItems, &QMenu::aboutToShow, this, [this] {
        TVisualGroup *group = ActiveGroup();
        TVisualItem *item = group ? group->PopupItem() : nullptr;
        if (item && !item->Selected()) {
            group->SelectNone(false);
            item->SetSelected(true);
            group->viewport()->update();
        }
    });

    QMenu *grid = menu(QStringLiteral("MenuGrid"), QStringLiteral("Grid"));
    AddAction(grid, QStringLiteral("MenuGridAlign"), QStringLiteral("Align"),
              QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
                  if (TVisualGroup *group = ActiveGroup())
                      group->AlignToGrid(false);
              });
    grid->addSeparator();
    // GridVisible reads the tick itself, so the handler only has to repaint the canvases.
    QAction *visible = AddAction(grid, QStringLiteral("MenuGridVisible"),
                                 QStringLiteral("Grid Visible"), {}, [this] {
                                     for (TVisualGroup *group : Groups())
                                         group->viewport()->update();
                                 });
    // Nothing to run: AutomaticAlign reads the tick whenever it is asked.
    QAction *automatic = AddAction(grid, QStringLiteral("MenuGridAutomatic"),
                                   QStringLiteral("Automatic Align"), {}, [] {});
    // Both are on unless the stored settings read later in the constructor say otherwise.
    for (QAction *tick : {visible, automatic}) {
        tick->setCheckable(true);
        tick->setChecked(true);
    }

    // The numbers are codes, not positions: 0 is the first tab, -1 one step left, -2 one step
    // right and -3 the last tab.
    const std::pair<const char16_t *, int> moves[] = {
        {u"First", 0}, {u"Left", -1}, {u"Right", -2}, {u"Last", -3}};
    for (const auto &[name, where] : moves) {
        const int to = where;
        QAction *item = bar->addAction(QString::fromUtf16(name));
        item->setObjectName(u"MenuMove" + QString::fromUtf16(name));
        connect(item, &QAction::triggered, this, [this, to] {
            const int current = FTabControlGroups->currentIndex();
            const int last = FTabControlGroups->count() - 1;
            // With four tabs and tab 1 active, Left gives 0, Right 2 and Last 3. From tab 0 Left
            // gives -1, and from tab 3 Right gives 4; MoveActiveTab ignores both.
            const int target = to == 0 ? 0 : to == -1 ? current - 1 : to == -2 ? current + 1 : last;
            MoveActiveTab(target);
        });
    }
    // The window's shortcuts reach it wherever the focus is inside it.
    addActions(findChildren<QAction *>());
}

QAction *TEditorVisualForm::MenuItem(const QString &name) const
{
    // Callers use the result without a test, so the name must be exactly one given in BuildMenus,
    // and BuildMenus must have run.
    return findChild<QAction *>(name);
}

void TEditorVisualForm::LoadObject(QObject *frame, QObject *object, const QString &propName,
                                   const QStringList &script, QStringList *visual,
                                   const QString &field)
{
    // The frame, the object and the caller's list are kept as plain pointers and used again by
    // AddGroup and SaveObject, so they must live as long as this editor uses them.
    FFrame = frame;
    FObject = object;
    FPropName = propName;
    FVisual = visual;
    FField = field;
    setWindowTitle(Ln(QStringLiteral("Visual Script")) + u": " +
                   (object ? object->objectName() : QString()));
    UpdateFields();
    UpdateCommands();
    LoadVisual(script);
}

void TEditorVisualForm::UpdateFields()
{
    FTreeFields->clear();
    FFields.clear();
    // The two lookup lists point at entries of the field tree, which the clear above has just
    // deleted, so they have to be emptied along with it.
    FLookupDimensions.clear();
    FLookupStrings.clear();
    QStringList fixed;
    LoadFixedDimensions(fixed);
    QTreeWidgetItem *folder = NewEntry(Ln(QStringLiteral("Fields")), QStringLiteral("Fields"),
                                       VisualFolderTag, FolderImage);
    FTreeFields->addTopLevelItem(folder);
    for (const TVisualField &each : VisualFieldsOf(FObject)) {
        const int tag = TagOf(each.Kind);
        const bool isFixed =
            tag == VisualDimensionTag && fixed.contains(each.Field, Qt::CaseInsensitive);
        // The caption serves as text and as value because the script names its fields by caption.
        QTreeWidgetItem *entry = NewEntry(each.Caption, each.Caption, tag, ImageOf(tag, isFixed));
        // The tag leads and the position decides within it: tag 2 with position 3 gives 200003.
        // Positions must stay below 100000, or entries would slip in among the next kind.
        entry->setData(0, VisualSortRole, tag * 100000 + each.Position);
        folder->addChild(entry);
        // Dimensions stay out of FFields, so FindField does not find them there and CheckGroups
        // does not take them as calculated fields. The lookup dialog gets them through their own
        // list instead.
        if (tag == VisualDimensionTag)
            FLookupDimensions.append(entry);
        else
            FFields.append(each.Caption);
        if (tag == VisualTextTag)
            FLookupStrings.append(entry);
    }
    QList<QTreeWidgetItem *> entries = folder->takeChildren();
    // Entries with equal keys keep the order in which the object's source listed them.
    std::stable_sort(
        entries.begin(), entries.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return a->data(0, VisualSortRole).toInt() < b->data(0, VisualSortRole).toInt();
        });
    folder->addChildren(entries);
    QTreeWidgetItem *variables = NewEntry(
        Ln(QStringLiteral("Variables")), QStringLiteral("Variables"), VisualFolderTag, FolderImage);
    FTreeFields->addTopLevelItem(variables);
    // The variables join FFields too, so one calculation can fill Var1 and another can use it.
    for (int i = 1; i <= VariableCount; ++i) {
        const QString name = u"Var" + QString::number(i);
        variables->addChild(NewEntry(name, name, VisualOtherTag, VisualOtherTag));
        FFields.append(name);
    }
    FTreeFields->expandAll();
}

void TEditorVisualForm::UpdateCommands()
{
    FTreeCommands->clear();
    FCommands.clear();
    TCommand command;
    // When the request fails, the tree and FCommands stay empty, and FindCommand then finds
    // nothing.
    if (!command.Run({QStringLiteral("SHOW VISUAL COMMANDS"), QStringLiteral("FILTER=[SELECT]")},
                     true))
        return;
    const TCommandTable &table = command.Table();
    // Columns are found by name, so their order in the answer does not matter. If one of the four
    // is missing, no command is listed.
    const int name = table.FindFieldIndex(QStringLiteral("Name"));
    const int caption = table.FindFieldIndex(QStringLiteral("Caption"));
    const int inputs = table.FindFieldIndex(QStringLiteral("ItemInputs"));
    const int group = table.FindFieldIndex(QStringLiteral("Group"));
    if (name < 0 || caption < 0 || inputs < 0 || group < 0)
        return;
    const bool tree = FObject && FObject->inherits("TIntTree");
    for (int record = 0; record < table.RecordCount(); ++record) {
        // A negative or unreadable number of inputs is no command the canvas can draw.
        bool ok = false;
        const int count = table.Value(record, inputs).ToText().trimmed().toInt(&ok);
        if (!ok || count < 0)
            continue;
        const TVisualItemCommand entry{table.Value(record, name).ToText(),
                                       table.Value(record, caption).ToText(), count,
                                       table.Value(record, group).ToText()};
        // Stored before the test for tree objects, so that FindCommand still knows a hidden
        // command that an existing script uses.
        FCommands.append(entry);
        if (tree && HiddenForTree(entry.Name))
            continue;
        // A folder is made at the first command of its group and found again through its value
        // role, since the shown text is translated and may differ from the group's name.
        QTreeWidgetItem *folder = nullptr;
        for (int i = 0; i < FTreeCommands->topLevelItemCount() && !folder; ++i) {
            QTreeWidgetItem *top = FTreeCommands->topLevelItem(i);
            if (SameTextNoCase(top->data(0, VisualValueRole).toString().trimmed(),
                               entry.Group.trimmed()))
                folder = top;
        }
        if (!folder) {
            folder = NewEntry(Ln(entry.Group), entry.Group, VisualFolderTag, FolderImage);
            FTreeCommands->addTopLevelItem(folder);
        }
        // The place of the tag takes the number of inputs here, not a kind of field as in the
        // other tree.
        folder->addChild(NewEntry(entry.Caption, entry.Name, entry.ItemInputs, CommandImage));
    }
    // The folders are sorted by their translated texts, then the commands inside each. Taking them
    // out one by one leaves them without an owner until they are added back.
    QList<QTreeWidgetItem *> folders;
    while (FTreeCommands->topLevelItemCount() > 0)
        folders.append(FTreeCommands->takeTopLevelItem(0));
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return CompareTextNoCase(a->text(0), b->text(0)) < 0;
                     });
    FTreeCommands->addTopLevelItems(folders);
    for (QTreeWidgetItem *folder : folders)
        SortChildren(folder);
    // Comes last because entries taken out of a tree lose their expanded state.
    FTreeCommands->expandAll();
}

void TEditorVisualForm::LoadVisual(const QStringList &script)
{
    // Adding tabs changes the current one. The flag keeps TabControlGroupsChange quiet meanwhile,
    // and the two updates it would have made follow once at the end.
    FUpdate = true;
    FUnread.clear();
    LoadVisualScript(
        script, *this, [this](const QString &field) { return AddGroup(field); }, &FUnread);
    for (int i = 0; i < FTabControlGroups->count(); ++i) {
        // Brings the calculation the caller asked for to the front. With a blank or unknown field
        // the tab control keeps its own choice.
        if (!FField.trimmed().isEmpty() &&
            SameTextNoCase(FTabControlGroups->tabText(i).trimmed(), FField.trimmed())) {
            FTabControlGroups->setCurrentIndex(i);
            break;
        }
    }
    FUpdate = false;
    UpdateInfos();
    UpdateFieldTexts();
    // The list is kept after the message: SaveObject looks at it again before it drops these
    // parts.
    if (!FUnread.isEmpty())
        ShowError(LnFormat(QStringLiteral("Parts of the script could not be read: %s"),
                           {FUnread.join(QStringLiteral(", "))}));
}

// Returns the list's own spelling, not the one asked for: " sales " finds "Sales". An empty result
// means that no such field can be calculated.
QString TEditorVisualForm::FindField(const QString &field) const
{
    const QString wanted = field.trimmed();
    for (const QString &each : FFields) {
        if (SameTextNoCase(each.trimmed(), wanted))
            return each;
    }
    return {};
}

// On false the output keeps its old content, so callers must look at the result first.
bool TEditorVisualForm::FindCommand(const QString &command, TVisualItemCommand &found) const
{
    const QString wanted = command.trimmed();
    for (const TVisualItemCommand &each : FCommands) {
        if (SameTextNoCase(each.Name.trimmed(), wanted)) {
            found = each;
            return true;
        }
    }
    return false;
}

bool TEditorVisualForm::GridVisible() const
{
    return MenuItem(QStringLiteral("MenuGridVisible"))->isChecked();
}

bool TEditorVisualForm::AutomaticAlign() const
{
    return MenuItem(QStringLiteral("MenuGridAutomatic"))->isChecked();
}

std::optional<TVisualDropEntry> TEditorVisualForm::DropEntry(const QDropEvent &event) const
{
    // Only the entries below the folders: dimensions, numbers, texts, variables and commands.
    return DraggedVisualEntry(event.mimeData(), FTreeFields, FTreeCommands);
}

bool TEditorVisualForm::EditFieldNode(const QString &field, const QString &format,
                                      QString &newField, QString &newFormat)
{
    TEditorVisualFieldForm form;
    form.LoadField(FTreeFields, field, format, true);
    if (form.exec() != mrOk)
        return false;
    // The results are read from shared variables and not from the dialog object, so they are
    // copied at once, before another dialog can set them. On Cancel both outputs keep their
    // values.
    newField = DialogResultText;
    newFormat = ResultFormat;
    return true;
}

bool TEditorVisualForm::EditNumberNode(double value, double &newValue)
{
    TEditorDoubleForm form;
    form.LoadDouble(QStringLiteral("Number"), value);
    if (form.exec() != mrOk)
        return false;
    newValue = DialogResultDouble;
    return true;
}

bool TEditorVisualForm::EditListNode(const QString &caption, QStringList &list)
{
    TEditorVisualListForm form;
    form.LoadList(caption, list);
    // Nothing is copied back here: the dialog was handed the list, and the result only says
    // whether OK was chosen. The editors below do the same with the node.
    return form.exec() == mrOk;
}

bool TEditorVisualForm::EditFilterNode(TVisualItem &item)
{
    TEditorVisualFilterForm form;
    form.LoadFilter(item);
    return form.exec() == mrOk;
}

bool TEditorVisualForm::EditLookupNode(TVisualItem &item)
{
    TEditorVisualLookupForm form;
    // Both lists point at entries of the field tree, so that tree must not be filled anew while
    // the dialog is open.
    form.LoadLookup(FLookupDimensions, FLookupStrings, item);
    return form.exec() == mrOk;
}

bool TEditorVisualForm::EditOperatorNode(TVisualItem &item)
{
    TEditorVisualChangeForm form;
    form.LoadItem(item);
    return form.exec() == mrOk;
}

TVisualGroup *TEditorVisualForm::AddGroup(const QString &field)
{
    auto *group = new TVisualGroup(this);
    // Frame, field and menu are set before addTab: the first tab becomes current at once, and the
    // handler of that change already reads the group's field and infos.
    group->SetFrame(FFrame);
    group->SetField(field);
    group->SetPopupMenu(FPopupItems);
    const int index = FTabControlGroups->addTab(group, field);
    // A calculation added by the user comes to the front. While the window is still hidden,
    // LoadVisual picks the tab.
    if (isVisible())
        FTabControlGroups->setCurrentIndex(index);
    // The first tab becomes current by itself, but during loading that change is ignored, so the
    // memo is filled and enabled here.
    if (FTabControlGroups->count() == 1)
        UpdateInfos();
    return group;
}

TVisualGroup *TEditorVisualForm::ActiveGroup() const
{
    // Null while there are no tabs, so callers have to test the result.
    return qobject_cast<TVisualGroup *>(FTabControlGroups->currentWidget());
}

QList<TVisualGroup *> TEditorVisualForm::Groups() const
{
    QList<TVisualGroup *> groups;
    for (int i = 0; i < FTabControlGroups->count(); ++i) {
        if (auto *group = qobject_cast<TVisualGroup *>(FTabControlGroups->widget(i)))
            groups.append(group);
    }
    return groups;
}

void TEditorVisualForm::UpdateInfos()
{
    // Without the blocker, setting the text would raise textChanged, and MemoInfosChange would
    // write it straight back into the group.
    const QSignalBlocker blocker(FMemoInfos);
    if (TVisualGroup *group = ActiveGroup()) {
        FMemoInfos->setPlainText(group->Infos().join(u'\n'));
        FMemoInfos->setEnabled(true);
    } else {
        FMemoInfos->clear();
        FMemoInfos->setEnabled(false);
    }
}

void TEditorVisualForm::MemoInfosChange()
{
    TVisualGroup *group = ActiveGroup();
    if (!group)
        return;
    // An emptied memo gives a list with one empty line, not an empty list; UpdateFieldTexts treats
    // both as no text.
    group->SetInfos(FMemoInfos->toPlainText().split(u'\n'));
    // The first line of the memo is shown beside the field in the tree, so the tree follows while
    // the user types.
    UpdateFieldTexts();
}

void TEditorVisualForm::TabControlGroupsChange()
{
    if (FUpdate)
        return;
    // Takes the focus out of the memo; otherwise Delete and the edit commands would go on changing
    // text instead of the canvas just chosen.
    FTabControlGroups->setFocus();
    UpdateInfos();
    UpdateFieldTexts();
}

void TEditorVisualForm::UpdateFieldTexts()
{
    const QList<TVisualGroup *> groups = Groups();
    for (int i = 0; i < FTreeFields->topLevelItemCount(); ++i) {
        QTreeWidgetItem *folder = FTreeFields->topLevelItem(i);
        for (int j = 0; j < folder->childCount(); ++j) {
            QTreeWidgetItem *entry = folder->child(j);
            const QString value = entry->data(0, VisualValueRole).toString();
            // Starts from the plain value on each run, so an earlier addition is replaced and not
            // extended.
            QString text = value;
            for (const TVisualGroup *group : groups) {
                const QString first = group->Infos().value(0).trimmed();
                // A group for Margin whose infos start with "in percent" makes the entry read
                // "Margin (in percent)". If several groups calculate the same field, the last one
                // with a first line wins.
                if (group->Field() == value && !first.isEmpty())
                    text = value + u" (" + first + u')';
            }
            entry->setText(0, text);
        }
    }
}

void TEditorVisualForm::MenuFieldNewClick()
{
    TEditorVisualFieldForm form;
    form.LoadField(FTreeFields, QString(), QString(), false);
    if (form.exec() != mrOk)
        return;
    // Entries that cannot be calculated, such as dimensions, are not in the list and end in the
    // message. The group gets the spelling of the list.
    const QString found = FindField(DialogResultText);
    if (found.isEmpty()) {
        ShowError(Ln(QStringLiteral("Invalid field selected.")));
        return;
    }
    AddGroup(found);
}

void TEditorVisualForm::MenuFieldDeleteClick()
{
    TVisualGroup *group = ActiveGroup();
    if (!group || ConfirmDialog(Ln(QStringLiteral("Delete field?")),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting the page is enough: the tab control drops the tab when its widget goes.
    delete group;
    if (FTabControlGroups->count() > 0)
        FTabControlGroups->setCurrentIndex(0);
    // Called directly because choosing tab 0 raises no change when it is current already.
    UpdateInfos();
    UpdateFieldTexts();
}

void TEditorVisualForm::MenuFieldsFindClick()
{
    const QTreeWidgetItem *entry = FTreeFields->currentItem();
    if (!entry || entry->data(0, VisualTagRole).toInt() == VisualFolderTag)
        return;
    TEditorVisualFindForm form;
    // Passes the value and not the shown text, which may carry the infos line in brackets.
    form.LoadField(entry->data(0, VisualValueRole).toString(), FTabControlGroups);
    form.exec();
}

void TEditorVisualForm::TreeFieldsDblClick(QTreeWidgetItem *item)
{
    if (!item || item->data(0, VisualTagRole).toInt() == VisualFolderTag)
        return;
    const QString value = item->data(0, VisualValueRole).toString();
    // A field that already has a tab is only brought forward; the question below comes up for a
    // field without one.
    for (int i = 0; i < FTabControlGroups->count(); ++i) {
        if (SameTextNoCase(FTabControlGroups->tabText(i).trimmed(), value.trimmed())) {
            FTabControlGroups->setCurrentIndex(i);
            return;
        }
    }
    // Dimensions are not calculated. The test stands after the search, so a tab that bears the
    // name is still found.
    if (item->data(0, VisualTagRole).toInt() == VisualDimensionTag)
        return;
    if (ConfirmDialog(
            LnFormat(QStringLiteral("Field \"%s\" not found. Create calculation?"), {value}),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        AddGroup(value);
}

void TEditorVisualForm::MoveActiveTab(int index)
{
    const int current = FTabControlGroups->currentIndex();
    // Also catches the steps beyond either end that the move commands can ask for, and the case
    // without tabs, where the current index is -1.
    if (current < 0 || index < 0 || index >= FTabControlGroups->count() || index == current)
        return;
    // The tab control moves the page along with its tab, so Groups returns the new order. That
    // order counts: CheckGroups goes through it, and SaveGroups writes the script in it.
    FTabControlGroups->tabBar()->moveTab(current, index);
    FTabControlGroups->setCurrentIndex(index);
}

bool TEditorVisualForm::MemoFocused() const
{
    return FMemoInfos->hasFocus();
}

void TEditorVisualForm::EditCommand(const QString &command)
{
    // With the focus in the memo the commands belong to its text and do not reach the canvas.
    // Duplicate has no branch here and does nothing.
    if (MemoFocused()) {
        if (command == u"Cut")
            FMemoInfos->cut();
        else if (command == u"Copy")
            FMemoInfos->copy();
        else if (command == u"Paste")
            FMemoInfos->paste();
        else if (command == u"Clear")
            FMemoInfos->textCursor().removeSelectedText();
        else if (command == u"SelectAll")
            FMemoInfos->selectAll();
        return;
    }
    TVisualGroup *group = ActiveGroup();
    if (!group)
        return;
    if (command == u"Cut")
        group->DoCut();
    else if (command == u"Copy")
        group->DoCopy();
    else if (command == u"Paste")
        group->DoPaste();
    else if (command == u"Duplicate")
        group->DoDuplicate();
    else if (command == u"Clear")
        group->DoClear();
    else if (command == u"SelectAll") {
        group->setFocus();
        group->SelectAll();
    }
}

void TEditorVisualForm::ColorClick(TMainColor color)
{
    if (TVisualGroup *group = ActiveGroup())
        group->DoColor(color);
}

void TEditorVisualForm::keyPressEvent(QKeyEvent *event)
{
    // The Clear actions have no key, so Delete arrives here when the focused widget has not used
    // it. In the memo it stays an ordinary editing key.
    if (event->key() == Qt::Key_Delete && !MemoFocused()) {
        EditCommand(QStringLiteral("Clear"));
        event->accept();
        return;
    }
    TEditorForm::keyPressEvent(event);
}

std::optional<TVisualDropEntry> TEditorVisualForm::TabDropEntry(const QDropEvent &event) const
{
    std::optional<TVisualDropEntry> entry = DropEntry(event);
    // A drop on the tabs starts a calculation, which needs a field that can be calculated:
    // commands and dimensions are refused.
    if (!entry || entry->Command || entry->Tag == VisualDimensionTag)
        return std::nullopt;
    return entry;
}

bool TEditorVisualForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool tabs = FTabControlGroups &&
                      (watched == FTabControlGroups || watched == FTabControlGroups->tabBar());
    if (tabs && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (TabDropEntry(*drag)) {
            // A move would tell the dragging tree that it may remove its entry; a copy leaves the
            // entry in place.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // The event ends here even when it is refused, so the tab control's own handling cannot
        // change the answer.
        return true;
    }
    if (tabs && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (const std::optional<TVisualDropEntry> entry = TabDropEntry(*drop)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            AddGroup(entry->Value);
        }
        return true;
    }
    return TEditorForm::eventFilter(watched, event);
}

bool TEditorVisualForm::CheckGroups()
{
    QList<TVisualGroup *> checked;
    for (int i = 0; i < FTabControlGroups->count(); ++i) {
        auto *group = qobject_cast<TVisualGroup *>(FTabControlGroups->widget(i));
        if (!group)
            continue;
        QString failure;
        // The rules for each group are a field that can be calculated, at least one node and
        // exactly one output. They are tested in this order, and the first one broken gives the
        // message.
        if (FindField(group->Field()).isEmpty())
            failure = LnFormat(QStringLiteral("Invalid field \"%s\"."), {group->Field()});
        else if (group->Items().isEmpty())
            failure = Ln(QStringLiteral("Empty visual script."));
        else if (group->OutputCount() != 1)
            failure = Ln(QStringLiteral("Invalid visual script."));
        if (!failure.isEmpty()) {
            // The tab comes forward before the message, so the user sees the calculation it speaks
            // of.
            FTabControlGroups->setCurrentIndex(i);
            ShowError(failure);
            return false;
        }
        // Warns when a field is calculated after it was used. If the first tab calculates Margin
        // from Sales and the second calculates Sales, the second one raises the question; with the
        // tabs swapped there is none.
        for (TVisualGroup *earlier : std::as_const(checked)) {
            if (!earlier->UsedFields().contains(group->Field(), Qt::CaseInsensitive))
                continue;
            const QString question = LnFormat(
                QStringLiteral("Field \"%s\" is used before in calculation \"%s\". Save anyway?"),
                {group->Field(), earlier->Field()});
            if (ConfirmDialog(question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return false;
        }
        // Loaded after the comparison and before the group joins the list, so later groups see its
        // current fields, while a calculation that uses its own field raises no question.
        group->LoadUsedFields();
        checked.append(group);
    }
    return true;
}

QStringList TEditorVisualForm::SaveGroups() const
{
    QStringList script;
    SaveVisualGroups(Groups(), script);
    return script;
}

bool TEditorVisualForm::SaveObject()
{
    if (!CheckGroups())
        return false;
    // Writing back drops what could not be read when the script was opened: only on consent.
    if (!FUnread.isEmpty()) {
        if (ConfirmDialog(
                Ln(QStringLiteral("Parts of the script could not be read and will be removed. "
                                  "Save anyway?")),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        // Consent holds for later saves from this window too, which then do not ask again.
        FUnread.clear();
    }
    const QStringList script = SaveGroups();
    const QMetaObject *meta = FObject ? FObject->metaObject() : nullptr;
    // The index is -1 without an object or without a property of that name, and the script then
    // goes to the caller's list.
    const int index = meta ? meta->indexOfProperty(FPropName.toLatin1().constData()) : -1;
    // A writable property takes precedence over the caller's list, so only one of the two receives
    // the script.
    if (index >= 0 && meta->property(index).isWritable())
        meta->property(index).write(FObject, script);
    else if (FVisual)
        *FVisual = script;
    DesignAddModified();
    return true;
}

void TEditorVisualForm::ButtonOkClick()
{
    // A failed check or a refused question keeps the window open with the calculations as they
    // are.
    if (SaveObject())
        done(mrOk);
}
