#pragma once

#include "EditorContent.h"
#include "EditorListPage.h"
#include "IntTable.h"
#include "UtilCommand.h"
#include "UtilDesign.h"

#include <QCheckBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <functional>

class TGridObject;
class TIntFilterCollection;
class TIntGroupCollection;
class TIntFilterItem;

// A data object's table fields as its "New" submenus offer them: loaded once when the editor
// opens, so they show the fields as they were then.
struct TEditorTableFields
{
    QStringList Dimensions;
    QStringList Numbers;
    QStringList Texts;
    QStringList Conversions; // the database's date and time dimensions
};
// The database panel's kinds of a dimension, a number field and a text field.
inline constexpr int DatabaseDimensionKind = 13;
inline constexpr int DatabaseNumberKind = 15;
inline constexpr int DatabaseTextKind = 30;

// The fields of the table (empty lists for a blank name or a failed request, without a message).
TEditorTableFields LoadEditorTableFields(const QString &table);

// What the live content editors of the record-set objects (table, tree, sparkline grid) share: a
// "Properties" page of check boxes, list pages whose selected entry is the inspector's object, and
// a "Filters" page of the worksheet filters the object obeys. Every command acts on the object at
// once and flags the worksheet as modified; there is only "Close".
class TEditorGridContentForm : public TEditorContentForm
{
    Q_OBJECT

public:
    QTabWidget *TabControl() const { return FTabs; }
    TEditorListPage *PageFilters() const { return FFilters; }
    // The check box of that component name ("EditNulls"); null when the page has none.
    QCheckBox *Option(const QString &name) const;
    // The "New" submenu of a list page.
    QMenu *NewMenu(const TEditorListPage *page) const;

    // The "Filters" page's commands.
    void NewFilterClick(const QString &name);
    void DeleteFilterClick();
    void FindFilterClick();
    void MoveFilterClick(TListMove move);

protected:
    // name: the form's component name.
    explicit TEditorGridContentForm(const QString &name);

    // The entries of a list page and the line of one.
    struct TEntryList
    {
        std::function<QList<QObject *>()> Entries;
        std::function<QString(const QObject *)> Text;
    };
    // Adds a list page (tab "Tab" + suffix with menu bar, list and pop-up named after the suffix)
    // with an empty "New" submenu as its first command.
    TEditorListPage *AddListPage(const QString &suffix, const QString &caption,
                                 const TEntryList &entries);
    // A command of a list page after its "New" submenu; separator: the pop-up menu shows one
    // after it.
    struct TPageCommand
    {
        QString Text;
        std::function<void()> Run;
        bool Separator = false;
    };
    // Adds the commands, then "First", "Up", "Down" and "Last" (through move); the Delete key
    // runs remove and a double click opens the inspector's editor of the property.
    static void AddPageCommands(TEditorListPage *page, const QList<TPageCommand> &commands,
                                const std::function<void()> &remove,
                                const std::function<void(TListMove)> &move,
                                const QString &doubleClickProperty);
    // The objects of a list, for a page's entries.
    template<class T>
    static QList<QObject *> AsObjects(const QList<T *> &list)
    {
        return QList<QObject *>(list.cbegin(), list.cend());
    }
    // The columns of the object held in *object (the editor's own pointer, read at each use) as a
    // page's entries, each line written by text.
    template<class T, class Column>
    static TEntryList ColumnEntries(const QPointer<T> *object, QString (*text)(const Column *))
    {
        return {[object] { return *object ? AsObjects((*object)->Columns()) : QList<QObject *>(); },
                [text](const QObject *entry) { return text(qobject_cast<const Column *>(entry)); }};
    }
    // Adds the "Columns" page of a table or tree: "Copy", "Delete", "Format" and "Visual Script"
    // (the last two the inspector's editors of the selected column); a double click edits
    // "Format".
    TEditorListPage *AddFieldColumnsPage(const TEntryList &entries,
                                         const std::function<void()> &copy,
                                         const std::function<void()> &remove,
                                         const std::function<void(TListMove)> &move);
    // Adds the "Filters" page (after the subclass's list pages).
    void AddFiltersPage();
    // A check box of the "Properties" page: shown from get, written through set; every change
    // flags the worksheet and refreshes the inspector.
    void AddOption(const QString &name, const QString &caption, const std::function<bool()> &get,
                   const std::function<void(bool)> &set);
    // A check box of a Boolean property of the object held in *object (the editor's own pointer,
    // read at each use).
    template<class T, class G, class S>
    void AddObjectOption(const QString &name, const QString &caption, const QPointer<T> *object,
                         bool (G::*get)() const, void (S::*set)(bool))
    {
        AddOption(
            name, caption, [object, get] { return *object && ((*object)->*get)(); },
            [object, set](bool on) {
                if (*object)
                    ((*object)->*set)(on);
            });
    }
    // The first three check boxes of every grid object: "Column Auto Width", "Alternating Row
    // Background" and "Grid Lines".
    template<class T>
    void AddGridOptions(const QPointer<T> *object)
    {
        SetGridOptionAccess(
            [object] { return *object ? (*object)->Options() : TIntTable::TGridOptions(); },
            [object](TIntTable::TGridOptions options) {
                if (*object)
                    (*object)->SetOptions(options);
            });
        AddObjectOption(QStringLiteral("EditColumnAutoWidth"), QStringLiteral("Column Auto Width"),
                        object, &T::ColumnAutoWidth, &T::SetColumnAutoWidth);
        AddGridOption(QStringLiteral("EditAlternatingRowBackground"),
                      QStringLiteral("Alternating Row Background"),
                      TIntTable::AlternatingRowBackground);
        AddGridOption(QStringLiteral("EditGridLines"), QStringLiteral("Grid Lines"),
                      TIntTable::TGridOptions(TIntTable::ColLines | TIntTable::RowLines));
    }
    // A check box for flags of the grid options: ticked only when all of them are set.
    void AddGridOption(const QString &name, const QString &caption, TIntTable::TGridOptions flags);
    // The edited object's grid options.
    void SetGridOptionAccess(const std::function<TIntTable::TGridOptions()> &get,
                             const std::function<void(TIntTable::TGridOptions)> &set);
    // Keeps the object, restores the bounds and page, builds the filters' "New" submenu and
    // reloads.
    void LoadGridObject(TGridObject *object);

    // One submenu of a "New" menu: an entry per field name (with the image of the database
    // kind), whose click hands the name to add.
    struct TNewGroup
    {
        QString Caption;
        QStringList Names;
        int Kind = DatabaseDimensionKind;
        std::function<void(const QString &)> Add;
        bool SeparatorBefore = false;
    };
    void AddNewGroups(const TEditorListPage *page, const QList<TNewGroup> &groups);
    // The calculated entries of a "New" menu: a "Calculation" submenu with "Number" and "Text",
    // or (without text) a plain "Calculation" entry.
    void AddNewCalculation(const TEditorListPage *page, const std::function<void()> &number,
                           const std::function<void()> &text = {});
    // The selected entry of the page (null when none) and its index.
    QObject *SelectedEntry(const TEditorListPage *page) const;
    // After a delete at index: the entry now at index (or the new last one) becomes the
    // inspector's object, reload, flag the worksheet.
    void ShowNeighbour(const TEditorListPage *page, int index);
    // Moves the selected entry of the page through apply (entry, new index) when it can move that
    // way, reloads and flags the worksheet (the stored order changed).
    bool MoveEntry(const TEditorListPage *page, TListMove move,
                   const std::function<void(QObject *, int)> &apply);
    // The text prompt "Caption"; true on OK.
    static bool PromptCaption(const QString &text, QString &result);
    // The line of a field entry: its caption and, in brackets, its kind and the suffix.
    static QString FieldLine(const QString &caption, CommandEnums::TFieldKind kind,
                             const QString &suffix);
    // "/" and the translated "Group" when the entry has groups, else nothing.
    static QString GroupSuffix(const TIntGroupCollection *groups);
    // "Calculation" > "Number" (or "Text"): prompts for the caption of a new calculated entry
    // ("Calculated Number" or "Calculated Text" proposed) and adds it through add (kind, the
    // translated field "Calculated", the caption); shows the new entry.
    using TFieldAdd =
        std::function<QObject *(CommandEnums::TFieldKind, const QString &, const QString &)>;
    void NewCalculatedClick(bool number, const TFieldAdd &add);
    // "Copy": prompts for the caption of the copy of the selected entry (its FieldCaption) and
    // makes it through copy; refused when refuse says so (it tells why itself).
    void CopyEntryClick(const TEditorListPage *page,
                        const std::function<QObject *(QObject *, const QString &)> &copy,
                        const std::function<bool(const QObject *)> &refuse = {});
    // "Delete": removes the selected entry through remove (its index) without asking and shows
    // its neighbour; refused when refuse says so.
    void DeleteEntryClick(const TEditorListPage *page, const std::function<void(int)> &remove,
                          const std::function<bool(const QObject *)> &refuse = {});
    // Opens the inspector's editor of the property for the entry (null: the inspected object).
    static void EditEntryProperty(QObject *entry, const QString &property);
    // "Format", "Visual Script": the inspector's editor of the property for the selected entry.
    void EditSelectedProperty(const TEditorListPage *page, const QString &property);
    // Lets the page's list take drags that accepts approves; drop adds what was dropped.
    void AcceptDrops(TEditorListPage *page, const std::function<bool(const TDragItem &)> &accepts,
                     const std::function<void(const TDragItem &)> &drop);
    // With direct sync (tree and sparkline editors), selecting a line loads its entry into the
    // inspector whatever page is shown; otherwise the shown page's selection is synchronised.
    void SetDirectSync(bool direct) { FDirectSync = direct; }

    void Reload() override;
    void FormActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The worksheet filters the loaded object obeys; null before a load.
    TIntFilterCollection *FilterCollection() const;
    // A new entry of the filters; null when the name is listed already.
    virtual TIntFilterItem *AddFilterEntry(const QString &name) = 0;
    virtual void DeleteFilterEntry(int index) = 0;

private:
    struct TListPage
    {
        QPointer<TEditorListPage> Page;
        TEntryList Entries;
        QPointer<QMenu> New;
        std::function<bool(const TDragItem &)> Accepts;
        std::function<void(const TDragItem &)> Drop;
    };
    struct TOption
    {
        QPointer<QCheckBox> Box;
        std::function<bool()> Get;
    };

    QPointer<QTabWidget> FTabs;
    QPointer<QWidget> FProperties;
    QPointer<TEditorListPage> FFilters;
    QPointer<TGridObject> FGrid;
    QList<TListPage> FPages;
    QList<TOption> FOptions;
    std::function<TIntTable::TGridOptions()> FGetGridOptions;
    std::function<void(TIntTable::TGridOptions)> FSetGridOptions;
    bool FUpdate = false;
    bool FDirectSync = false;

    const TListPage *PageOf(const QObject *object) const;
    QList<QObject *> FilterEntries() const;
    QString FilterText(const QObject *entry) const;
    void SyncInspector();
    void PageSelectionChanged(const TEditorListPage *page);
    void OptionChanged(const std::function<void(bool)> &set, bool checked);
};
