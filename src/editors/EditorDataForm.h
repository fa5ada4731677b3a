#pragma once

#include "EditorListPage.h"
#include "UtilCommand.h"
#include "UtilDesign.h"

#include <QCheckBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

#include <functional>

struct TDragItem;
class TCollection;
class TIntFilterCollection;
class TIntFilterItem;

// What the content editors of a data object (a chart, a key-figure value) share: a tab control
// with a properties page and pages of lists (fields, labels, filters), each line one object of
// the data object in its order. The line of the inspector's object is selected; the selected
// line's object goes to the inspector. Every command changes the live object at once.
class TEditorDataForm : public TEditorContentForm
{
    Q_OBJECT

public:
    explicit TEditorDataForm(const QString &name);

    QTabWidget *TabControl() const { return FTabControl; }

protected:
    // One list page: the objects it lists and the line of one.
    struct TDataList
    {
        QPointer<TEditorListPage> Page;
        std::function<QList<QObject *>()> Entries;
        std::function<QString(const QObject *)> Text;
    };

    // The items of a collection in order; none for no collection.
    static QList<QObject *> CollectionEntries(const TCollection *collection);
    // The first page ("Properties") that holds the check boxes; captions are translated.
    QWidget *AddPropertiesPage();
    QCheckBox *AddCheckBox(QWidget *page, const QString &name, const QString &caption,
                           const std::function<void(bool)> &changed);
    // A check box of a Boolean property of the object held in *object (the editor's own pointer,
    // read at each use): a change is written through set, flags the worksheet and refreshes the
    // inspector's rows.
    template<class T, class S>
    QCheckBox *AddObjectCheckBox(QWidget *page, const QString &name, const QString &caption,
                                 const QPointer<T> *object, void (S::*set)(bool))
    {
        return AddCheckBox(page, name, caption, [object, set](bool checked) {
            if (!*object)
                return;
            ((*object)->*set)(checked);
            DesignAddModified();
            UpdateInspectorRows();
        });
    }
    // A page of the tab control with a list; names as the form's components.
    TEditorListPage *AddListPage(const QString &tabName, const QString &caption,
                                 const QString &barName, const QString &listName,
                                 const QString &popupName,
                                 const std::function<QList<QObject *>()> &entries,
                                 const std::function<QString(const QObject *)> &text);
    // The filters page: New lists the worksheet's filter objects, Delete, Find and the moves.
    // filters gives the object's filter names; add and remove change them through the object.
    TEditorListPage *AddFiltersPage(const std::function<TIntFilterCollection *()> &filters,
                                    const std::function<TIntFilterItem *(const QString &)> &add,
                                    const std::function<void(int)> &remove);
    // The filters page's New entries from the worksheet's filter objects (once, on loading).
    void BuildFilterMenu();
    // The page's menu of that (untranslated) name in the bar and the pop-up menu, appended on
    // first use.
    static QMenu *PageMenu(TEditorListPage *page, const QString &name);
    // A new submenu of the page's "New" menu.
    static QMenu *NewSubmenu(TEditorListPage *page, const QString &caption);
    // One entry per name in the menu, tagged with its kind and with the kind's image.
    static void AddNameItems(QMenu *menu, const QStringList &names, int kind,
                             const std::function<void(const QString &)> &click);

    // A table's fields as the New menus list them.
    struct TTableFields
    {
        QStringList Dimensions;
        QStringList Numbers;
        QStringList Conversions; // the date and time dimensions
    };
    static TTableFields LoadFields(const QString &table);
    // Adds a value field (a series, a value item): kind, calculation, field, caption.
    using TAddField = std::function<void(TFieldKind, TFieldCalc, const QString &, const QString &)>;
    // The New submenus of a list of value fields: "Dimension (Count)", "Number" and
    // "Time Conversion (Count)" from the fields, and "Calculation", which asks for the caption
    // of a calculated number.
    void AddValueFieldMenus(TEditorListPage *page, const TTableFields &fields,
                            const TAddField &add);
    // Database panel drops of dimensions (counted) and number fields (summed) on the page.
    static void SetValueFieldDrop(TEditorListPage *page, const TAddField &add);

    // The check boxes from the object.
    virtual void ReloadProperties() {}
    void Reload() override;
    void FormActivate() override;
    bool Updating() const { return FUpdate; }

    // The selected line's object of the page; null without one.
    QObject *SelectedEntry(const TEditorListPage *page) const;
    // Deletes the item at index of the page by remove, the inspector letting go of it first;
    // then the inspector shows the item now at the index (the last when it was the last;
    // nothing when none is left), the lists are refilled and the worksheet is flagged.
    void DeleteEntry(const TEditorListPage *page, int index,
                     const std::function<void(int)> &remove);
    // Moves the selected item of a collection page; the worksheet is flagged (its stored order
    // changed). False when it cannot move that way.
    bool MoveCollectionItem(TEditorListPage *page, TCollection *collection, TListMove move);
    // Loads the selected item into the inspector and opens the editor of its row.
    void EditSelectedRow(const TEditorListPage *page, const QString &row);
    // The inspector re-reads its rows.
    static void UpdateInspectorRows();
    // The worksheet control the editor's object is (for Find).
    virtual QWidget *EditedControl() const = 0;

private:
    void SyncInspector(const TEditorListPage *page);
    const TDataList *ListOf(const TEditorListPage *page) const;

    QPointer<QTabWidget> FTabControl;
    QList<TDataList> FLists;
    QPointer<TEditorListPage> FFilterPage;
    std::function<TIntFilterItem *(const QString &)> FFilterAdd;
    bool FUpdate = false;
};

// A filter name's line: the name, then " (" reference ")" when the worksheet of the object holds
// a filter object of that name with a reference.
QString FilterLineText(QObject *object, const QString &name);

// The item is a database panel node of one of the kinds.
bool IsDatabaseKind(const TDragItem &item, const QList<int> &kinds);
// Drops on the page's list: accepted by accepts (copy action), then handed to drop.
void SetListDrop(TEditorListPage *page, const std::function<bool(const TDragItem &)> &accepts,
                 const std::function<void(const TDragItem &)> &drop);
