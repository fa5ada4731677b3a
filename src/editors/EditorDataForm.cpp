/*
 * Builds tabbed editors whose list lines mirror the entries of collections. AddListPage stores
 * each page with two callbacks, one fetching the entries and one wording a line; both are called
 * afresh when needed, so no entry pointers are kept in between. Selecting a line loads its entry
 * into the inspector, and Reload in turn selects the line of the inspected object, with FUpdate
 * breaking that circle. Adding and deleting therefore point the inspector at an entry first, then
 * reload, then flag the worksheet. Menus and drops share the add callbacks that the concrete
 * editor supplies.
 */
#include "EditorDataForm.h"

#include "DesignSelection.h"
#include "EditorString.h"
#include "IntFilterCollection.h"
#include "Language.h"
#include "UtilCollection.h"
#include "UtilDesign.h"
#include "UtilFilter.h"
#include "UtilList.h"
#include "UtilLookup.h"
#include "UtilWorksheet.h"
#include "WorkInspector.h"

#include <QDropEvent>
#include <QVBoxLayout>

namespace {

// The image of the filter entries of a New menu.
constexpr int FilterImageKind = 35;
// The database panel's kinds of the fields.
constexpr int DimensionKind = 13;
constexpr int NumberKind = 15;

// Hands the drags over a list to the editor's rule and drop.
class TListDropFilter : public QObject
{
public:
    TListDropFilter(QObject *parent, std::function<bool(const TDragItem &)> accepts,
                    std::function<void(const TDragItem &)> drop)
        : QObject(parent)
        , FAccepts(std::move(accepts))
        , FDrop(std::move(drop))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *move = static_cast<QDragMoveEvent *>(event);
            AnswerDrop(move, FAccepts(ReadDragItem(move->mimeData())));
            // Consumed even when refused, so that the list widget's own drag handling does not
            // answer the event as well.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // The item is read and judged again at the drop, and the action runs only if
            // AnswerDrop returns true.
            const TDragItem item = ReadDragItem(drop->mimeData());
            if (AnswerDrop(drop, FAccepts(item)))
                FDrop(item);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<bool(const TDragItem &)> FAccepts;
    std::function<void(const TDragItem &)> FDrop;
};

} // namespace

// The source has to match too: a dragged control whose Kind happens to be 13 is no database
// dimension.
bool IsDatabaseKind(const TDragItem &item, const QList<int> &kinds)
{
    return item.Source == TDragItem::DatabaseItem && kinds.contains(item.Kind);
}

void SetListDrop(TEditorListPage *page, const std::function<bool(const TDragItem &)> &accepts,
                 const std::function<void(const TDragItem &)> &drop)
{
    // Qt delivers the drag events of an item view to its viewport, so the filter sits there and
    // not on the list itself.
    QWidget *viewport = page->List()->viewport();
    page->List()->setAcceptDrops(true);
    viewport->setAcceptDrops(true);
    // The page is the filter's parent, so the filter and the callbacks it holds are freed with the
    // page.
    viewport->installEventFilter(new TListDropFilter(page, accepts, drop));
}

// A filter F1 with the reference Region reads "F1 (Region)". If no filter is found, or it has no
// reference, the bare name is shown.
QString FilterLineText(QObject *object, const QString &name)
{
    QObject *worksheet = object ? WorksheetOf(object) : nullptr;
    QObject *filter = FindWorksheetComponent(worksheet, name);
    QString reference;
    if (filter && GetFilterReference(filter, reference) && !reference.isEmpty())
        return name + u" (" + reference + u')';
    return name;
}

TEditorDataForm::TEditorDataForm(const QString &name)
    : TEditorContentForm(name)
{
    FTabControl = new QTabWidget(this);
    FTabControl->setObjectName(QStringLiteral("TabControl"));
    ClientLayout()->addWidget(FTabControl);
    // The page restored on loading changes nothing in the inspector.
    connect(FTabControl, &QTabWidget::currentChanged, this, [this] {
        if (!FUpdate && isVisible())
            FormActivate();
    });
    resize(360, 400);
}

QList<QObject *> TEditorDataForm::CollectionEntries(const TCollection *collection)
{
    QList<QObject *> list;
    // The loop condition tests the collection as well, so a null one gives an empty list.
    for (int i = 0; collection && i < collection->Count(); ++i)
        list.append(collection->Item(i));
    return list;
}

QWidget *TEditorDataForm::AddPropertiesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabProperties"));
    auto *layout = new QVBoxLayout(page);
    // The stretch keeps the boxes at the top, and AddCheckBox counts on it being the last item of
    // the layout.
    layout->addStretch();
    FTabControl->addTab(page, Ln(QStringLiteral("Properties")));
    return page;
}

QCheckBox *TEditorDataForm::AddCheckBox(QWidget *page, const QString &name, const QString &caption,
                                        const std::function<void(bool)> &changed)
{
    auto *box = new QCheckBox(Ln(caption), page);
    box->setObjectName(name);
    // The cast is unchecked: the page must have a QVBoxLayout ending in a stretch, as
    // AddPropertiesPage builds it.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    // Inserts just above the stretch: the first box finds one item and goes to index 0, the second
    // finds two and goes to index 1.
    layout->insertWidget(layout->count() - 1, box);
    connect(box, &QCheckBox::toggled, this, [this, changed](bool checked) {
        // A box set while Reload runs reflects the object's state and must not be reported as a
        // change by the user.
        if (!FUpdate)
            changed(checked);
    });
    return box;
}

TEditorListPage *TEditorDataForm::AddListPage(const QString &tabName, const QString &caption,
                                              const QString &barName, const QString &listName,
                                              const QString &popupName,
                                              const std::function<QList<QObject *>()> &entries,
                                              const std::function<QString(const QObject *)> &text)
{
    auto *page = new TEditorListPage(barName, listName, popupName);
    page->setObjectName(tabName);
    FTabControl->addTab(page, Ln(caption));
    // SelectedEntry and Reload find a page through this record; a page without one would have no
    // entries and would not be filled.
    FLists.append({page, entries, text});
    connect(page, &TEditorListPage::SelectionChanged, this, [this, page] {
        if (!FUpdate)
            SyncInspector(page);
    });
    return page;
}

// Finds the page's menu by its untranslated name or creates it. The same QMenu hangs in the menu
// bar and in the popup, so an item added once appears in both. The search covers direct children,
// which keeps submenus of the same name out.
QMenu *TEditorDataForm::PageMenu(TEditorListPage *page, const QString &name)
{
    auto *menu = page->findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(Ln(name), page);
        menu->setObjectName(name);
        page->MenuBar()->addMenu(menu);
        page->Popup()->addMenu(menu);
    }
    return menu;
}

QMenu *TEditorDataForm::NewSubmenu(TEditorListPage *page, const QString &caption)
{
    // Unlike PageMenu, the submenu itself is created on each call, so repeating a caption adds a
    // second one.
    QMenu *newMenu = PageMenu(page, QStringLiteral("New"));
    auto *submenu = new QMenu(Ln(caption), newMenu);
    submenu->setObjectName(caption);
    newMenu->addMenu(submenu);
    return submenu;
}

void TEditorDataForm::AddNameItems(QMenu *menu, const QStringList &names, int kind,
                                   const std::function<void(const QString &)> &click)
{
    for (const QString &name : names) {
        QAction *item = menu->addAction(name);
        item->setData(kind);
        SetMenuItemImage(item, kind);
        // The name is captured by value, since the click comes long after the loop has ended.
        connect(item, &QAction::triggered, menu, [click, name] { click(name); });
    }
}

TEditorListPage *
TEditorDataForm::AddFiltersPage(const std::function<TIntFilterCollection *()> &filters,
                                const std::function<TIntFilterItem *(const QString &)> &add,
                                const std::function<void(int)> &remove)
{
    // The collection is asked for at each use instead of being held, so lines, deletions and moves
    // work on the one that is current then.
    const auto entries = [filters] { return CollectionEntries(filters()); };
    const auto text = [this](const QObject *entry) {
        const auto *item = qobject_cast<const TIntFilterItem *>(entry);
        return item ? FilterLineText(EditedObject(), item->Name()) : QString();
    };
    TEditorListPage *page = AddListPage(
        QStringLiteral("TabFilters"), QStringLiteral("Filters"), QStringLiteral("MenuBarFilters"),
        QStringLiteral("ListFilters"), QStringLiteral("PopupFilters"), entries, text);
    FFilterPage = page;
    FFilterAdd = add;
    PageMenu(page, QStringLiteral("New"));
    const auto deleteFilter = [this, page, filters, remove] {
        const int index = page->Selected();
        const TIntFilterCollection *collection = filters();
        // DeleteEntry does not check the index, so it is done here: with three filters 0 to 2
        // pass, while -1 for no selection is turned away.
        if (!collection || index < 0 || index >= collection->Count())
            return;
        DeleteEntry(page, index, remove);
    };
    page->AddCommand(QStringLiteral("Delete"), deleteFilter);
    page->SetDeleteCommand(deleteFilter);
    page->AddCommand(
        QStringLiteral("Find"),
        [this, page] {
            const auto *item = qobject_cast<const TIntFilterItem *>(SelectedEntry(page));
            if (item && EditedControl())
                SelectDesignObject(EditedControl(), item->Name());
        },
        true);
    AddMoveCommands(
        page, [this, page, filters](TListMove move) { MoveCollectionItem(page, filters(), move); });
    SetListDrop(
        page,
        [](const TDragItem &item) {
            return item.Source == TDragItem::Control && SupportsIntFilter(item.Dragged);
        },
        [this](const TDragItem &item) {
            QString name;
            // An add callback that yields null changes nothing further, as ShowAdded returns at
            // once for it.
            if (FFilterAdd && GetFilterName(item.Dragged, name))
                ShowAdded(FFilterAdd(name));
        });
    return page;
}

// Refills the New menu of the filter page with the filters of the worksheet. It needs
// AddFiltersPage to have run, and without an edited control or a worksheet the menu is left empty.
void TEditorDataForm::BuildFilterMenu()
{
    if (!FFilterPage)
        return;
    QMenu *menu = PageMenu(FFilterPage, QStringLiteral("New"));
    // PageMenu returns the same menu each time, so without this the old items would pile up.
    menu->clear();
    TNamedObjectList names;
    if (QObject *worksheet = EditedControl() ? WorksheetOf(EditedControl()) : nullptr)
        LoadFilterNames(worksheet, names);
    for (const TNamedObject &entry : names) {
        if (!entry.Object)
            continue;
        QAction *item = menu->addAction(entry.Text);
        SetMenuItemImage(item, FilterImageKind);
        // The click names the filter object, not the shown text.
        const QString name = entry.Object->objectName();
        connect(item, &QAction::triggered, this, [this, name] {
            if (FFilterAdd)
                ShowAdded(FFilterAdd(name));
        });
    }
}

// The result points into FLists, so it must not be kept across a call that adds a page.
const TEditorDataForm::TDataList *TEditorDataForm::ListOf(const TEditorListPage *page) const
{
    for (const TDataList &list : FLists) {
        if (list.Page == page)
            return &list;
    }
    return nullptr;
}

QObject *TEditorDataForm::SelectedEntry(const TEditorListPage *page) const
{
    const TDataList *list = ListOf(page);
    if (!list || !list->Page)
        return nullptr;
    const int index = page->Selected();
    const QList<QObject *> entries = list->Entries();
    // The entries are fetched anew and may be fewer than the lines still shown, so the index is
    // checked against them.
    return index >= 0 && index < entries.size() ? entries.at(index) : nullptr;
}

void TEditorDataForm::Reload()
{
    // Held during the whole refill so that boxes, list selections and page changes do not act on
    // the inspector or the object. It is a plain flag, not a counter: a nested Reload would clear
    // it too early.
    FUpdate = true;
    ReloadProperties();
    const TWorkInspector *inspector = WorkInspector();
    for (const TDataList &list : FLists) {
        if (!list.Page)
            continue;
        QStringList lines;
        // Stays -1 when the inspector shows none of this page's entries. With entries A, B and C
        // and B inspected, it becomes 1.
        int select = -1;
        const QList<QObject *> entries = list.Entries();
        for (int i = 0; i < entries.size(); ++i) {
            lines.append(list.Text(entries.at(i)));
            if (inspector && entries.at(i) == inspector->InspectedObject())
                select = i;
        }
        list.Page->Fill(lines, select);
    }
    FUpdate = false;
}

void TEditorDataForm::FormActivate()
{
    if (FUpdate)
        return;
    // A page that is no list, such as the properties page, leaves the inspector as it is.
    if (auto *page = qobject_cast<TEditorListPage *>(FTabControl->currentWidget()))
        SyncInspector(page);
}

void TEditorDataForm::SyncInspector(const TEditorListPage *page)
{
    TWorkInspector *inspector = WorkInspector();
    // While the page is being filled its selection is passing through states the user did not
    // choose.
    if (!inspector || page->Filling())
        return;
    // An empty selection clears the inspector, whereas an index that no longer has an entry leaves
    // it unchanged.
    if (page->Selected() < 0) {
        inspector->ClearAll(false);
        return;
    }
    if (QObject *entry = SelectedEntry(page))
        inspector->Load(entry, true);
}

// Removes an entry and moves the inspector to a neighbour. The caller must pass a valid index,
// which goes to the remove callback unchecked.
void TEditorDataForm::DeleteEntry(const TEditorListPage *page, int index,
                                  const std::function<void(int)> &remove)
{
    TWorkInspector *inspector = WorkInspector();
    // The inspector lets go first, because removing may free the very entry it shows.
    if (inspector)
        inspector->ClearAll(false);
    remove(index);
    const TDataList *list = ListOf(page);
    const QList<QObject *> entries = list ? list->Entries() : QList<QObject *>();
    // The index now belongs to the following entry, or is one too high if the last was removed. Of
    // three entries, deleting index 2 leaves two and shows index 1; deleting index 0 shows the new
    // index 0. With none left the inspector stays cleared.
    if (inspector && !entries.isEmpty())
        inspector->Load(entries.at(qBound(0, index, static_cast<int>(entries.size()) - 1)), true);
    Reload();
    DesignAddModified();
}

bool TEditorDataForm::MoveCollectionItem(TEditorListPage *page, TCollection *collection,
                                         TListMove move)
{
    const int index = page->Selected();
    // A negative target, used for a missing collection as well, means there is nowhere to move,
    // and then neither the lists nor the worksheet are touched.
    const int target = collection ? MoveTarget(move, index, collection->Count()) : -1;
    if (target < 0)
        return false;
    collection->Move(index, target);
    // Reload looks for the inspected object and not for an index, so the selection follows an
    // inspected entry to its new line.
    Reload();
    // The stored order changed: the worksheet must be saved again.
    DesignAddModified();
    return true;
}

void TEditorDataForm::EditSelectedRow(const TEditorListPage *page, const QString &row)
{
    QObject *entry = SelectedEntry(page);
    TWorkInspector *inspector = WorkInspector();
    if (!entry || !inspector)
        return;
    // EditItem names just a row, so the inspector must already hold the entry that the row belongs
    // to.
    inspector->Load(entry, true);
    inspector->EditItem(row);
}

void TEditorDataForm::UpdateInspectorRows()
{
    if (TWorkInspector *inspector = WorkInspector())
        inspector->UpdateInspector();
}

TEditorDataForm::TTableFields TEditorDataForm::LoadFields(const QString &table)
{
    TTableFields fields;
    // Without a table all three lists stay empty; AddValueFieldMenus then still builds its
    // submenus, but without field items.
    if (table.isEmpty())
        return fields;
    LoadTableFields(table, &fields.Dimensions, &fields.Numbers, nullptr, nullptr, nullptr, false);
    LoadTableDateDimensions(table, fields.Conversions);
    return fields;
}

void TEditorDataForm::AddValueFieldMenus(TEditorListPage *page, const TTableFields &fields,
                                         const TAddField &add)
{
    // Dimensions and time conversions are counted and numbers are summed. A dimension Country
    // calls add with fkDouble, fcCountItems, "Country" and an empty caption.
    const auto count = [add](const QString &name) { add(fkDouble, fcCountItems, name, QString()); };
    AddNameItems(NewSubmenu(page, QStringLiteral("Dimension (Count)")), fields.Dimensions,
                 DimensionKind, count);
    AddNameItems(NewSubmenu(page, QStringLiteral("Number")), fields.Numbers, NumberKind,
                 [add](const QString &name) { add(fkDouble, fcSum, name, QString()); });
    AddNameItems(NewSubmenu(page, QStringLiteral("Time Conversion (Count)")), fields.Conversions,
                 DimensionKind, count);
    QAction *calculation =
        PageMenu(page, QStringLiteral("New"))->addAction(Ln(QStringLiteral("Calculation")));
    calculation->setObjectName(QStringLiteral("Calculation"));
    connect(calculation, &QAction::triggered, this, [add] {
        QString caption;
        // The field is added only if the dialog returns true; the text entered becomes its
        // caption, while its name is the translated "Calculated".
        if (EditStringModal(QStringLiteral("Caption"), Ln(QStringLiteral("Calculated Number")),
                            false, caption))
            add(fkCalcDouble, fcSum, Ln(QStringLiteral("Calculated")), caption);
    });
}

void TEditorDataForm::SetValueFieldDrop(TEditorListPage *page, const TAddField &add)
{
    SetListDrop(
        page,
        [](const TDragItem &item) {
            return IsDatabaseKind(item, {DimensionKind, NumberKind});
        },
        [add](const TDragItem &item) {
            // The rule above admits two kinds, so whatever is not a dimension is a number. Kind 13
            // is counted and kind 15 summed, matching the New menu.
            add(fkDouble, item.Kind == DimensionKind ? fcCountItems : fcSum, item.Name, QString());
        });
}
