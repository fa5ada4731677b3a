/*
 * Supplies what content editors of grid objects share: option boxes on a properties tab, and list
 * pages whose entries come from callbacks. FPages ties each page to its callbacks, its "New" menu
 * and its drop handlers, and rows are matched to entries by index, so a callback must keep a
 * stable order. Commands change a collection, point the inspector at the entry to select, then
 * Reload and mark the worksheet modified. FUpdate marks a running Reload, so that its changes are
 * not taken for user input. Pages must be added before LoadGridObject.
 */
#include "EditorGridContent.h"

#include "DesignSelection.h"
#include "EditorString.h"
#include "GridObject.h"
#include "IntFilterCollection.h"
#include "IntGroupCollection.h"
#include "Language.h"
#include "UtilFilter.h"
#include "UtilForm.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilLookup.h"
#include "UtilWorksheet.h"
#include "WorkInspector.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QVBoxLayout>

namespace {

// The image of a worksheet filter in the filters' "New" submenu.
constexpr int FilterImage = 35;

void SetFilterImage(QAction *action)
{
    // The image number is stored on the action even when there is no main window to supply an
    // icon.
    action->setProperty(MenuImageIndexProperty, FilterImage);
    if (IMainWindowHost *host = MainWindowHost())
        action->setIcon(QIcon(host->MenuImage(FilterImage)));
}

} // namespace

TEditorTableFields LoadEditorTableFields(const QString &table)
{
    TEditorTableFields fields;
    // A blank table name gives empty lists without any lookup.
    if (table.trimmed().isEmpty())
        return fields;
    // The two null arguments are the separate date and time lists; the next call fills Conversions
    // with the date dimensions instead.
    LoadTableFields(table, &fields.Dimensions, &fields.Numbers, &fields.Texts, nullptr, nullptr,
                    false);
    LoadTableDateDimensions(table, fields.Conversions);
    return fields;
}

TEditorGridContentForm::TEditorGridContentForm(const QString &name)
    : TEditorContentForm(name)
{
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("TabControl"));
    FProperties = new QWidget(FTabs);
    FProperties->setObjectName(QStringLiteral("TabProperties"));
    auto *layout = new QVBoxLayout(FProperties);
    // This stretch must stay the last item: AddOption inserts each box in front of it.
    layout->addStretch();
    FTabs->addTab(FProperties, Ln(QStringLiteral("Properties")));
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        if (!FUpdate)
            SyncInspector();
    });
    ClientLayout()->addWidget(FTabs);
    resize(496, 314);
}

QCheckBox *TEditorGridContentForm::Option(const QString &name) const
{
    // Searching direct children suffices because AddOption creates each box with the properties
    // tab as its parent.
    return FProperties->findChild<QCheckBox *>(name, Qt::FindDirectChildrenOnly);
}

QMenu *TEditorGridContentForm::NewMenu(const TEditorListPage *page) const
{
    for (const TListPage &entry : FPages) {
        if (entry.Page == page)
            return entry.New;
    }
    return nullptr;
}

TEditorListPage *TEditorGridContentForm::AddListPage(const QString &suffix, const QString &caption,
                                                     const TEntryList &entries)
{
    // The component names derive from the suffix: "Filters" gives "MenuBarFilters", "ListFilters",
    // "PopupFilters", "TabFilters" and "MenuNewFilters".
    auto *page =
        new TEditorListPage(u"MenuBar" + suffix, u"List" + suffix, u"Popup" + suffix, FTabs);
    page->setObjectName(u"Tab" + suffix);
    auto *menu = new QMenu(Ln(QStringLiteral("New")), page);
    menu->setObjectName(u"MenuNew" + suffix);
    menu->menuAction()->setObjectName(QStringLiteral("New"));
    // The same menu object hangs in the bar and in the context popup, so an entry added to it
    // later appears in both.
    page->MenuBar()->addMenu(menu);
    page->Popup()->addMenu(menu);
    FTabs->addTab(page, Ln(caption));
    // The two empty members are the drop callbacks, which AcceptDrops may set later.
    FPages.append({page, entries, menu, {}, {}});
    connect(page, &TEditorListPage::SelectionChanged, this,
            [this, page] { PageSelectionChanged(page); });
    return page;
}

void TEditorGridContentForm::AddPageCommands(TEditorListPage *page,
                                             const QList<TPageCommand> &commands,
                                             const std::function<void()> &remove,
                                             const std::function<void(TListMove)> &move,
                                             const QString &doubleClickProperty)
{
    for (const TPageCommand &command : commands)
        page->AddCommand(command.Text, command.Run, command.Separator);
    AddMoveCommands(page, move);
    page->SetDeleteCommand(remove);
    // Null stands for the entry already in the inspector: the first click of a double click has
    // selected the row and so loaded it.
    connect(page->List(), &QListWidget::itemDoubleClicked, page,
            [doubleClickProperty] { EditEntryProperty(nullptr, doubleClickProperty); });
}

void TEditorGridContentForm::AddFiltersPage()
{
    FFilters = AddListPage(QStringLiteral("Filters"), QStringLiteral("Filters"),
                           {[this] { return FilterEntries(); },
                            [this](const QObject *entry) { return FilterText(entry); }});
    FFilters->AddCommand(QStringLiteral("Delete"), [this] { DeleteFilterClick(); });
    FFilters->AddCommand(
        QStringLiteral("Find"), [this] { FindFilterClick(); }, true);
    AddMoveCommands(FFilters, [this](TListMove move) { MoveFilterClick(move); });
    FFilters->SetDeleteCommand([this] { DeleteFilterClick(); });
    // Dropping a filter control takes the same path as choosing it in the "New" menu, including
    // the refusal of a filter already listed.
    AcceptDrops(
        FFilters,
        [](const TDragItem &item) {
            return item.Source == TDragItem::Control && SupportsIntFilter(item.Dragged);
        },
        [this](const TDragItem &item) {
            QString name;
            if (GetFilterName(item.Dragged, name))
                NewFilterClick(name);
        });
}

TEditorListPage *TEditorGridContentForm::AddFieldColumnsPage(
    const TEntryList &entries, const std::function<void()> &copy,
    const std::function<void()> &remove, const std::function<void(TListMove)> &move)
{
    TEditorListPage *page =
        AddListPage(QStringLiteral("Columns"), QStringLiteral("Columns"), entries);
    // The commands hold the page through a guarded pointer; once the page is gone they get null,
    // which SelectedEntry answers with null.
    const QPointer<TEditorListPage> columns = page;
    // Returns a command bound to one property, so that "Format" and "Visual Script" share a single
    // body.
    const auto edit = [this, columns](const QString &property) {
        return [this, columns, property] { EditSelectedProperty(columns, property); };
    };
    AddPageCommands(page,
                    {{QStringLiteral("Copy"), copy},
                     {QStringLiteral("Delete"), remove},
                     {QStringLiteral("Format"), edit(QStringLiteral("Format")), true},
                     {QStringLiteral("Visual Script"), edit(QStringLiteral("VisualScript")), true}},
                    remove, move, QStringLiteral("Format"));
    return page;
}

void TEditorGridContentForm::AddOption(const QString &name, const QString &caption,
                                       const std::function<bool()> &get,
                                       const std::function<void(bool)> &set)
{
    auto *box = new QCheckBox(Ln(caption), FProperties);
    box->setObjectName(name);
    auto *layout = static_cast<QVBoxLayout *>(FProperties->layout());
    // The last layout item is the stretch: with two boxes present the count is 3, and the new box
    // goes in at index 2, below them.
    layout->insertWidget(layout->count() - 1, box);
    // The getter is kept because Reload reads each box's state through it.
    FOptions.append({box, get});
    connect(box, &QCheckBox::toggled, this,
            [this, set](bool checked) { OptionChanged(set, checked); });
}

void TEditorGridContentForm::AddGridOption(const QString &name, const QString &caption,
                                           TIntTable::TGridOptions flags)
{
    // The flags may combine several bits. The box is ticked only when all of them are set; ticking
    // sets them all and unticking clears them all. With flags 6 and options 2 the box is off,
    // ticking gives 6, and unticking gives 0.
    AddOption(
        name, caption,
        [this, flags] { return FGetGridOptions && (FGetGridOptions() & flags) == flags; },
        [this, flags](bool on) {
            if (!FGetGridOptions || !FSetGridOptions)
                return;
            // The current options are read afresh and only these bits changed, so the other
            // options survive.
            TIntTable::TGridOptions options = FGetGridOptions();
            if (on)
                options |= flags;
            else
                options &= ~flags;
            FSetGridOptions(options);
        });
}

void TEditorGridContentForm::SetGridOptionAccess(
    const std::function<TIntTable::TGridOptions()> &get,
    const std::function<void(TIntTable::TGridOptions)> &set)
{
    // The options reach these functions at the time of use, so they may be set after
    // AddGridOption. Until they are, the grid option boxes read as off and change nothing.
    FGetGridOptions = get;
    FSetGridOptions = set;
}

void TEditorGridContentForm::LoadGridObject(TGridObject *object)
{
    // Set before LoadObject, because the filter page reads its entries through this pointer.
    FGrid = object;
    if (FFilters) {
        // Entries are only appended to the menu, so a form is to be loaded once; a second call
        // would list the filters twice.
        QMenu *menu = NewMenu(FFilters);
        TNamedObjectList filters;
        LoadFilterNames(WorksheetOf(object), filters);
        for (const TNamedObject &filter : filters) {
            QString name;
            if (!GetFilterName(filter.Object, name))
                continue;
            QAction *action = menu->addAction(filter.Text);
            action->setObjectName(name);
            SetFilterImage(action);
            // The action keeps the filter's name rather than a pointer to it, so it does not
            // depend on the filter staying alive.
            connect(action, &QAction::triggered, this, [this, name] { NewFilterClick(name); });
        }
    }
    LoadObject(object, FTabs);
}

void TEditorGridContentForm::AddNewGroups(const TEditorListPage *page,
                                          const QList<TNewGroup> &groups)
{
    // The page must come from AddListPage: NewMenu returns null for any other, and the menu is
    // used here untested.
    QMenu *menu = NewMenu(page);
    for (const TNewGroup &group : groups) {
        if (group.SeparatorBefore)
            menu->addSeparator();
        QMenu *sub = menu->addMenu(Ln(group.Caption));
        sub->menuAction()->setObjectName(group.Caption);
        for (const QString &name : group.Names) {
            QAction *action = sub->addAction(name);
            action->setObjectName(name);
            SetMenuItemImage(action, group.Kind);
            // The callback and the name are copied, since the group list is only borrowed for this
            // call.
            connect(action, &QAction::triggered, this, [add = group.Add, name] { add(name); });
        }
    }
}

void TEditorGridContentForm::AddNewCalculation(const TEditorListPage *page,
                                               const std::function<void()> &number,
                                               const std::function<void()> &text)
{
    QMenu *menu = NewMenu(page);
    const QString calculation = QStringLiteral("Calculation");
    // With a number callback alone, "Calculation" is a plain command; with a text callback too it
    // becomes a submenu offering both kinds.
    if (!text) {
        menu->addAction(Ln(calculation), this, number)->setObjectName(calculation);
        return;
    }
    QMenu *sub = menu->addMenu(Ln(calculation));
    sub->menuAction()->setObjectName(calculation);
    sub->addAction(Ln(QStringLiteral("Number")), this, number)
        ->setObjectName(QStringLiteral("Number"));
    sub->addAction(Ln(QStringLiteral("Text")), this, text)->setObjectName(QStringLiteral("Text"));
}

QObject *TEditorGridContentForm::SelectedEntry(const TEditorListPage *page) const
{
    const TListPage *entry = PageOf(page);
    const int index = page ? page->Selected() : -1;
    if (!entry || index < 0)
        return nullptr;
    // The entries are fetched afresh on each call. A row beyond their end, possible when the
    // collection shrank after the last fill, gives null.
    const QList<QObject *> entries = entry->Entries.Entries();
    return index < entries.size() ? entries.at(index) : nullptr;
}

void TEditorGridContentForm::ShowNeighbour(const TEditorListPage *page, int index)
{
    const TListPage *entry = PageOf(page);
    if (!entry)
        return;
    if (TWorkInspector *inspector = WorkInspector()) {
        // Called after a removal with the removed entry's index. The inspector is emptied first,
        // so that it holds nothing stale if no entry is left.
        inspector->ClearAll(false);
        const QList<QObject *> entries = entry->Entries.Entries();
        // The clamp needs at least one entry, as an upper bound of -1 would lie below 0. Removing
        // index 2 of 3 leaves two, and the clamp to 0..1 selects index 1.
        if (!entries.isEmpty())
            inspector->Load(entries.at(std::clamp(index, 0, int(entries.size()) - 1)), true);
    }
    Reload();
    DesignAddModified();
}

bool TEditorGridContentForm::MoveEntry(const TEditorListPage *page, TListMove move,
                                       const std::function<void(QObject *, int)> &apply)
{
    const TListPage *entry = PageOf(page);
    if (!entry)
        return false;
    const QList<QObject *> entries = entry->Entries.Entries();
    const int index = page->Selected();
    const int target = MoveTarget(move, index, static_cast<int>(entries.size()));
    // Nothing selected or no place to move to: the order stays and the worksheet is not marked
    // modified.
    if (target < 0)
        return false;
    // The entry pointer is taken from the list fetched before the move; apply performs the actual
    // reordering in the collection.
    apply(entries.at(index), target);
    Reload();
    // The saved order changed: the worksheet must be saved again.
    DesignAddModified();
    return true;
}

bool TEditorGridContentForm::PromptCaption(const QString &text, QString &result)
{
    return EditStringModal(QStringLiteral("Caption"), text, false, result);
}

QString TEditorGridContentForm::FieldLine(const QString &caption, TFieldKind kind,
                                          const QString &suffix)
{
    return caption + QStringLiteral(" (") + FieldKindText(kind) + suffix + u')';
}

QString TEditorGridContentForm::GroupSuffix(const TIntGroupCollection *groups)
{
    // The slash is part of the suffix, so FieldLine can put the result straight after the kind,
    // giving "/Group)" at the line's end before translation, or just the bracket for an empty
    // string.
    return groups && groups->Count() > 0 ? u'/' + Ln(QStringLiteral("Group")) : QString();
}

void TEditorGridContentForm::NewCalculatedClick(bool number, const TFieldAdd &add)
{
    QString caption;
    const QString text =
        number ? QStringLiteral("Calculated Number") : QStringLiteral("Calculated Text");
    // The caption is asked for before anything is added, so a cancelled prompt leaves the object
    // unchanged. Each calculated field is added under the same translated word and told apart by
    // its caption.
    if (EditedObject() && PromptCaption(Ln(text), caption))
        ShowAdded(
            add(number ? fkCalcDouble : fkCalcString, Ln(QStringLiteral("Calculated")), caption));
}

void TEditorGridContentForm::CopyEntryClick(
    const TEditorListPage *page, const std::function<QObject *(QObject *, const QString &)> &copy,
    const std::function<bool(const QObject *)> &refuse)
{
    QObject *entry = SelectedEntry(page);
    // The refusal test is optional; an entry it turns down is left alone without a message.
    if (!entry || (refuse && refuse(entry)))
        return;
    QString caption;
    // The caption is read through the property system, so entries of different classes can share
    // this command. The prompt starts with the caption of the entry being copied.
    if (PromptCaption(entry->property("FieldCaption").toString(), caption))
        ShowAdded(copy(entry, caption));
}

void TEditorGridContentForm::DeleteEntryClick(const TEditorListPage *page,
                                              const std::function<void(int)> &remove,
                                              const std::function<bool(const QObject *)> &refuse)
{
    const QObject *entry = SelectedEntry(page);
    if (!entry || (refuse && refuse(entry)))
        return;
    // The row is noted before the removal, after which the entry pointer must no longer be used.
    const int index = page->Selected();
    remove(index);
    ShowNeighbour(page, index);
}

void TEditorGridContentForm::EditEntryProperty(QObject *entry, const QString &property)
{
    TWorkInspector *inspector = WorkInspector();
    if (!inspector)
        return;
    // A given entry is loaded first, because EditItem works on whatever the inspector holds.
    // Without an entry the current object is edited, if there is one.
    if (entry)
        inspector->Load(entry, false);
    if (inspector->InspectedObject())
        inspector->EditItem(property);
}

void TEditorGridContentForm::EditSelectedProperty(const TEditorListPage *page,
                                                  const QString &property)
{
    if (QObject *entry = SelectedEntry(page))
        EditEntryProperty(entry, property);
}

void TEditorGridContentForm::AcceptDrops(TEditorListPage *page,
                                         const std::function<bool(const TDragItem &)> &accepts,
                                         const std::function<void(const TDragItem &)> &drop)
{
    // The handlers are stored in the page's own record, so the page must already have been added;
    // an unknown page is ignored.
    for (TListPage &entry : FPages) {
        if (entry.Page != page)
            continue;
        entry.Accepts = accepts;
        entry.Drop = drop;
        page->List()->setAcceptDrops(true);
        page->List()->viewport()->setAcceptDrops(true);
        // Drag events of a scrolling list arrive at its viewport, so the filter is installed there
        // and eventFilter compares against it.
        page->List()->viewport()->installEventFilter(this);
    }
}

bool TEditorGridContentForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool over = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
    if (!over && event->type() != QEvent::Drop)
        return TEditorContentForm::eventFilter(watched, event);
    for (const TListPage &entry : FPages) {
        // A page without an accept test is passed over, and its events go on to the base class.
        if (!entry.Page || entry.Page->List()->viewport() != watched || !entry.Accepts)
            continue;
        // Drag enter and drag move events derive from QDropEvent, so one cast serves all three.
        auto *drop = static_cast<QDropEvent *>(event);
        const TDragItem item = ReadDragItem(drop->mimeData());
        const bool accepted = AnswerDrop(drop, entry.Accepts(item));
        // Entering and moving only answer whether the item is welcome; the callback runs on the
        // drop alone.
        if (accepted && !over && entry.Drop)
            entry.Drop(item);
        // The event ends here, so the list's own drag handling does not run as well.
        return true;
    }
    return TEditorContentForm::eventFilter(watched, event);
}

void TEditorGridContentForm::Reload()
{
    // setChecked emits toggled and Fill can change the selection. While this flag is set,
    // OptionChanged ignores the first, so reloading does not write options back or mark the
    // worksheet modified.
    FUpdate = true;
    for (const TOption &option : FOptions)
        option.Box->setChecked(option.Get());
    const TWorkInspector *inspector = WorkInspector();
    const QObject *inspected = inspector ? inspector->InspectedObject() : nullptr;
    for (const TListPage &entry : FPages) {
        QStringList lines;
        int select = -1;
        const QList<QObject *> entries = entry.Entries.Entries();
        for (int i = 0; i < entries.size(); ++i) {
            lines.append(entry.Entries.Text(entries.at(i)));
            // The inspector decides which row is selected, which is why commands load their entry
            // there before they reload.
            if (inspected && entries.at(i) == inspected)
                select = i;
        }
        entry.Page->Fill(lines, select);
    }
    FUpdate = false;
}

void TEditorGridContentForm::FormActivate()
{
    if (!FUpdate)
        SyncInspector();
}

void TEditorGridContentForm::SyncInspector()
{
    TWorkInspector *inspector = WorkInspector();
    // The properties tab has no record in FPages, so switching to it leaves the inspector as it
    // is.
    const TListPage *entry = PageOf(FTabs->currentWidget());
    if (!inspector || !entry)
        return;
    const int index = entry->Page->Selected();
    if (index < 0) {
        inspector->ClearAll(false);
        return;
    }
    if (QObject *selected = SelectedEntry(entry->Page))
        inspector->Load(selected, true);
}

void TEditorGridContentForm::PageSelectionChanged(const TEditorListPage *page)
{
    // Normally the visible tab is synchronised, and not during a reload. With FDirectSync the page
    // that changed loads its entry at once, even while reloading, and an empty selection leaves
    // the inspector alone.
    if (!FDirectSync) {
        if (!FUpdate)
            SyncInspector();
        return;
    }
    TWorkInspector *inspector = WorkInspector();
    if (QObject *selected = SelectedEntry(page); inspector && selected)
        inspector->Load(selected, true);
}

void TEditorGridContentForm::OptionChanged(const std::function<void(bool)> &set, bool checked)
{
    // Skips changes made by Reload itself and clicks made when no object is being edited.
    if (FUpdate || !EditedObject())
        return;
    set(checked);
    DesignAddModified();
    // The inspector may be showing the very property that was just changed.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->UpdateInspector();
}

const TEditorGridContentForm::TListPage *TEditorGridContentForm::PageOf(const QObject *object) const
{
    for (const TListPage &entry : FPages) {
        // Testing the guarded page first keeps a null argument from matching a destroyed page. The
        // address returned points into FPages and holds only until another page is added.
        if (entry.Page && entry.Page == object)
            return &entry;
    }
    return nullptr;
}

TIntFilterCollection *TEditorGridContentForm::FilterCollection() const
{
    return FGrid ? FGrid->Filters() : nullptr;
}

QList<QObject *> TEditorGridContentForm::FilterEntries() const
{
    QList<QObject *> entries;
    if (const TIntFilterCollection *filters = FilterCollection()) {
        for (int i = 0; i < filters->Count(); ++i)
            entries.append(filters->Item(i));
    }
    return entries;
}

QString TEditorGridContentForm::FilterText(const QObject *entry) const
{
    const auto *item = qobject_cast<const TIntFilterItem *>(entry);
    if (!item)
        return QString();
    QString text = item->Name();
    QString reference;
    // The entry stores only a name, so the filter is looked up in the worksheet. "Filter1" with
    // the reference "Region" reads "Filter1 (Region)"; a filter that is not found, or has no
    // reference, shows its name alone.
    const QObject *filter = FindWorksheetComponent(WorksheetOf(EditedObject()), item->Name());
    if (filter && GetFilterReference(filter, reference) && !reference.isEmpty())
        text += QStringLiteral(" (") + reference + u')';
    return text;
}

void TEditorGridContentForm::NewFilterClick(const QString &name)
{
    const TIntFilterCollection *filters = FilterCollection();
    // A filter can be listed once only; choosing or dropping it again does nothing.
    if (!filters || filters->FindName(name) != -1)
        return;
    ShowAdded(AddFilterEntry(name));
}

void TEditorGridContentForm::DeleteFilterClick()
{
    const int index = FFilters ? FFilters->Selected() : -1;
    const TIntFilterCollection *filters = FilterCollection();
    // The row is checked against the collection itself, which may be shorter than the list shown.
    if (index < 0 || !filters || index >= filters->Count())
        return;
    DeleteFilterEntry(index);
    ShowNeighbour(FFilters, index);
}

void TEditorGridContentForm::FindFilterClick()
{
    // With nothing selected SelectedEntry gives null, which qobject_cast passes on, so the command
    // does nothing.
    const auto *item = qobject_cast<const TIntFilterItem *>(SelectedEntry(FFilters));
    if (item && EditedObject())
        SelectDesignObject(qobject_cast<QWidget *>(EditedObject()), item->Name());
}

void TEditorGridContentForm::MoveFilterClick(TListMove move)
{
    TIntFilterCollection *filters = FilterCollection();
    if (!filters)
        return;
    // Move takes positions, so the entry's present one is looked up in the collection rather than
    // taken from the list row.
    MoveEntry(FFilters, move, [filters](QObject *entry, int index) {
        filters->Move(filters->IndexOf(qobject_cast<TCollectionItem *>(entry)), index);
    });
}
