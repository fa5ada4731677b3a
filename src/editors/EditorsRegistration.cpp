/*
 * Connects the dialogs of this layer to the code that asks for them. Small adapter classes
 * implement the editor interfaces that worksheet objects call, while named openers serve the
 * inspector: each takes a TInspectorEdit and returns whether the row has something to re-read.
 * RegisterEditors is the single entry point; it hands out the adapters by address, sets the
 * chooser and start hooks, and runs RegisterOpeners, which also runs RegisterGroupOpeners. A modal
 * dialog here is a stack object that is loaded first, then executed, and compared with mrOk before
 * it is destroyed.
 */
#include "EditorsRegistration.h"

#include "DesktopChoosers.h"
#include "DirectLinkHolder.h"
#include "DropClasses.h"
#include "EditorChart.h"
#include "EditorCollection.h"
#include "EditorColor.h"
#include "EditorComboEdit.h"
#include "EditorDimensionReference.h"
#include "EditorDirectLink.h"
#include "EditorDrilldownReference.h"
#include "EditorFieldReference.h"
#include "EditorGrid.h"
#include "EditorGroups.h"
#include "EditorImage.h"
#include "EditorName.h"
#include "EditorObjects.h"
#include "EditorPattern.h"
#include "EditorSet.h"
#include "EditorSpark.h"
#include "EditorSparkFields.h"
#include "EditorString.h"
#include "EditorStrings.h"
#include "EditorSubtableReference.h"
#include "EditorSubtreeReference.h"
#include "EditorSummaryCalc.h"
#include "EditorTabControl.h"
#include "EditorTable.h"
#include "EditorTablecalculationReference.h"
#include "EditorTableDimensionReference.h"
#include "EditorTableReference.h"
#include "EditorTileSpark.h"
#include "EditorTree.h"
#include "EditorTreeFilterReference.h"
#include "EditorTreeReference.h"
#include "EditorValue.h"
#include "EditorValueItem.h"
#include "EditorViewFilter.h"
#include "EditorWaterfall.h"
#include "FilterReferenceEditors.h"
#include "InspectorOpeners.h"
#include "IntChart.h"
#include "IntDirectLink.h"
#include "IntFrame.h"
#include "IntGroupCollection.h"
#include "IntImage.h"
#include "IntSpark.h"
#include "IntTabControl.h"
#include "IntTable.h"
#include "IntTile.h"
#include "IntTree.h"
#include "IntValue.h"
#include "IntWaterfall.h"
#include "MapChartEditors.h"
#include "StartCommands.h"
#include "TreeCellOperations.h"
#include "UtilCollection.h"
#include "UtilDesign.h"
#include "UtilWorksheet.h"
#include "WorkInspector.h"

namespace {

// The editors the worksheet objects open themselves.
class TWorksheetEditors : public IWorksheetEditors
{
public:
    bool EditString(const QString &caption, const QString &text, bool allowEmpty,
                    QString &result) override
    {
        return EditStringModal(caption, text, allowEmpty, result);
    }
    bool EditImage(TIntImage *image) override
    {
        // exec() blocks until the dialog closes, so the form can live on the stack. It has to be
        // loaded before that call, and every way of closing other than OK gives false.
        TEditorImageForm form;
        form.LoadImage(image);
        return form.exec() == mrOk;
    }
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which would then call itself without end. The tab control, table and tree adapters need it
    // for the same reason.
    void OpenGridEditor(TIntGrid *grid) override { ::OpenGridEditor(grid); }
    void UpdateInspector() override
    {
        // Without an inspector there is nothing to refresh. Otherwise the inspector is handed the
        // object it already shows, so the call does not move it to another one.
        if (TWorkInspector *inspector = WorkInspector())
            inspector->CheckRefresh(inspector->InspectedObject());
    }
};

// The tab controls' editor.
class TTabControlEditors : public ITabControlEditors
{
public:
    void OpenTabControlEditor(TIntTabControl *control) override { ::OpenTabControlEditor(control); }
};

// The content editors of tables and trees.
class TTableEditors : public ITableEditors
{
public:
    void OpenTableEditor(TIntTable *table) override { ::OpenTableEditor(table); }
};

class TTreeEditors : public ITreeEditors
{
public:
    void OpenTreeEditor(TIntTree *tree) override { ::OpenTreeEditor(tree); }
};

// The waterfall's editor: a modal dialog over a copy of its sums.
class TWaterfallEditors : public IWaterfallEditors
{
public:
    bool OpenWaterfallEditor(TIntWaterfall *waterfall) override
    {
        TEditorWaterfallForm form;
        form.LoadWaterfall(waterfall);
        // The form works on its own copy of the sums, so a false result also means that the
        // waterfall has not been changed.
        return form.exec() == mrOk;
    }
};

// The view filter dialog of the record tables.
class TViewFilterEditor : public ITableViewFilterEditor
{
public:
    bool EditTableViewFilter(TIntTable *table) override
    {
        TEditorViewFilterForm form;
        form.LoadTable(table);
        return form.exec() == mrOk;
    }
};

// Opens a modal form made by make and loaded by load; true on OK.
template<class TForm>
bool RunModal(const std::function<void(TForm &)> &load)
{
    // TForm cannot be deduced from a lambda passed as std::function, so callers name it
    // explicitly, as in RunModal<TEditorNameForm>(...). That also fixes the type behind the auto &
    // parameter of their lambdas. load runs once, before exec(), and the form is gone when the
    // function returns, so load must not keep the reference.
    TForm form;
    load(form);
    return form.exec() == mrOk;
}

// The object a property of the row's object holds.
template<class T>
T *PropertyObject(const TInspectorEdit &edit)
{
    // Gives null in each failing case: no object, a property name the object does not know (an
    // invalid QVariant converts to a null pointer), an empty property, or an object of a class
    // other than T. Callers therefore need just one null test.
    return edit.Object
               ? qobject_cast<T *>(
                     edit.Object->property(edit.Name.toLatin1().constData()).value<QObject *>())
               : nullptr;
}

// The direct fields of a data object class T, read through its own DirectFields.
template<class T>
void RegisterDirectFieldsOf(const QString &className)
{
    // The lambda captures nothing and gets the object anew on each call, so one registration
    // serves all objects of the class.
    RegisterDirectFields(
        className, [](const QObject *object, const TFieldKindArray &kinds, QStringList &list) {
            // An object that is not a T leaves the list as it came in.
            if (const auto *typed = qobject_cast<const T *>(object))
                typed->DirectFields(kinds, list);
        });
}

// The item groups, spark link, value item and column list dialogs.
void RegisterGroupOpeners()
{
    RegisterInspectorOpener(QStringLiteral("TEditorGroupsForm"), [](TInspectorEdit &edit) {
        // A row whose property holds no group collection opens no dialog and reports no change.
        auto *groups = PropertyObject<TIntGroupCollection>(edit);
        if (!groups)
            return false;
        TEditorGroupsForm form;
        form.LoadGroups(edit.Object, groups);
        // The result is kept because the owner must be reconnected after the dialog has closed but
        // before the opener returns. After Cancel there are no new groups, so the extra query is
        // skipped.
        const bool ok = form.exec() == mrOk;
        // The object queries again for its new groups.
        if (ok)
            ReconnectGroupsOwner(edit.Object);
        return ok;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTileSparkForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorTileSparkForm>(
            [&](auto &form) { form.LoadTile(qobject_cast<TIntTile *>(edit.Object.data())); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorValueItemForm"), [](TInspectorEdit &edit) {
        // PropertyObject reads the property that Name points to, so a copy is aimed at "Values" to
        // fetch the collection. The form still needs the row's own property name, and edit is a
        // reference, so changing its Name directly would lose that name and alter the caller's
        // row. For a row named "X" the form gets the object, the collection from "Values", and
        // "X".
        TInspectorEdit values = edit;
        values.Name = QStringLiteral("Values");
        return RunModal<TEditorValueItemForm>([&](auto &form) {
            form.LoadValueItem(edit.Object, PropertyObject<TCollection>(values), edit.Name);
        });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorSparkFieldsForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorSparkFieldsForm>(
            [&](auto &form) { form.LoadSparkFields(edit.Object, edit.Name, nullptr); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorSummaryCalcForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorSummaryCalcForm>(
            [&](auto &form) { form.LoadSummaryCalc(edit.Object, edit.Name, nullptr); });
    });
    // The table opens the dialog itself and rebuilds its rows after OK.
    RegisterInspectorOpener(QStringLiteral("TEditorViewFilterForm"), [](TInspectorEdit &edit) {
        if (auto *table = qobject_cast<TIntTable *>(edit.Object.data()))
            table->Filter();
        // False even after OK, because the table has already done its own follow-up work. Filter()
        // is called instead of building the form here, so that the rows are rebuilt in one place.
        return false;
    });
}

// The strings are the keys under which the dialogs are registered, so they have to match the names
// used for the lookup exactly; a misspelt one still compiles. The two colour openers are the ones
// that write a result back into edit. The others pass the object on to a form or editor and return
// just the outcome.
void RegisterOpeners()
{
    RegisterInspectorOpener(QStringLiteral("TEditorNameForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorNameForm>([&](auto &form) { form.LoadName(edit.Object); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorColorForm"), [](TInspectorEdit &edit) {
        TEditorColorForm form;
        form.LoadColor(edit.Color);
        const bool ok = form.exec() == mrOk;
        // The colour has to be fetched while the form still exists, which is why this opener does
        // not use RunModal. After Cancel edit.Color keeps its old value.
        if (ok)
            edit.Color = form.Color();
        return ok;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTileColorForm"), [](TInspectorEdit &edit) {
        TEditorTileColorForm form;
        // This form also takes edit.None, but the answer comes back through edit.Color alone, as
        // with the plain colour form.
        form.LoadColor(edit.Color, edit.None);
        const bool ok = form.exec() == mrOk;
        if (ok)
            edit.Color = form.Color();
        return ok;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorPatternForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorPatternForm>(
            [&](auto &form) { form.LoadPattern(edit.Object, edit.Name); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorSetForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorSetForm>(
            [&](auto &form) { form.LoadSet(edit.Object, edit.Name, edit.Text); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorStringsForm"), [](TInspectorEdit &edit) {
        // The last argument is the read-only flag: the WorksheetInfos hook passes its readOnly in
        // the same place. Rows of the inspector open the list for editing.
        return RunModal<TEditorStringsForm>(
            [&](auto &form) { form.LoadStrings(edit.Name, edit.Object, nullptr, false); });
    });
    // Not modal: the editor stays open beside the worksheet, so the row has nothing to re-read.
    RegisterInspectorOpener(QStringLiteral("TEditorCollectionForm"), [](TInspectorEdit &edit) {
        if (edit.Object)
            OpenCollectionEditor(
                edit.Name,
                qobject_cast<TCollection *>(
                    edit.Object->property(edit.Name.toLatin1().constData()).value<QObject *>()));
        return false;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorDirectLinkForm"), [](TInspectorEdit &edit) {
        auto *link =
            edit.Object
                ? qobject_cast<TIntDirectLink *>(
                      edit.Object->property(edit.Name.toLatin1().constData()).value<QObject *>())
                : nullptr;
        // Covers a row without an object as well as a property that holds no direct link; the
        // lines below use link without a further test.
        if (!link)
            return false;
        TEditorDirectLinkForm form;
        // A worksheet is passed just for a link without an owner, and it is then found through the
        // object being edited. A link that has an owner is loaded with null instead.
        form.LoadDirectLink(link, link->Owner() ? nullptr : WorksheetOf(edit.Object));
        // The result is needed twice: for the holder's update and for the return value. An object
        // that does not implement IDirectLinkHolder gives a null holder and skips the update, yet
        // the opener still reports OK.
        const bool ok = form.exec() == mrOk;
        // A holder (a tile) reads its links again and shows the new value.
        if (auto *holder = qobject_cast<IDirectLinkHolder *>(edit.Object.data()); ok && holder)
            holder->UpdateLinks();
        return ok;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorComboEditForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorComboEditForm>(
            [&](auto &form) { form.LoadCombo(edit.Object, edit.Name, edit.Combo); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTableReferenceForm"), [](TInspectorEdit &edit) {
        // The same form serves three callers that differ in where the table name comes from: the
        // row's text here, the argument of the table chooser, and Table() of a table filter. A
        // change to LoadTable affects them all.
        return RunModal<TEditorTableReferenceForm>(
            [&](auto &form) { form.LoadTable(edit.Object, edit.Text); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorSubtableReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorSubtableReferenceForm>(
                                    [&](auto &form) { form.LoadSubtable(edit.Object, nullptr); });
                            });
    RegisterInspectorOpener(QStringLiteral("TEditorSubtreeReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorSubtreeReferenceForm>(
                                    [&](auto &form) { form.LoadSubtree(edit.Object, nullptr); });
                            });
    RegisterInspectorOpener(QStringLiteral("TEditorTablecalculationReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorTablecalculationReferenceForm>(
                                    [&](auto &form) { form.LoadTablecalculation(edit.Object); });
                            });
    RegisterInspectorOpener(QStringLiteral("TEditorDimensionReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorDimensionReferenceForm>([&](auto &form) {
                                    // TFilterReferenceEditors opens this form too, with the
                                    // filter's Reference() in place of the row's text.
                                    form.LoadDimension(edit.Object, edit.Text);
                                });
                            });
    RegisterInspectorOpener(
        QStringLiteral("TEditorTableDimensionReferenceForm"), [](TInspectorEdit &edit) {
            return RunModal<TEditorTableDimensionReferenceForm>(
                [&](auto &form) { form.LoadDimension(edit.Object, edit.Text); });
        });
    RegisterInspectorOpener(QStringLiteral("TEditorTreeReferenceForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorTreeReferenceForm>(
            [&](auto &form) { form.LoadTree(edit.Object, nullptr); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTreeFilterReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorTreeFilterReferenceForm>(
                                    [&](auto &form) { form.LoadFilter(edit.Object); });
                            });
    RegisterInspectorOpener(QStringLiteral("TEditorDrilldownReferenceForm"),
                            [](TInspectorEdit &edit) {
                                return RunModal<TEditorDrilldownReferenceForm>([&](auto &form) {
                                    form.LoadDrilldown(edit.Object, edit.Text);
                                });
                            });
    // RegisterEditors does not call this itself, so without this line the group, spark, value
    // item, summary and view filter rows would have no opener.
    RegisterGroupOpeners();
}

} // namespace

// The adapters are function-local statics: they are built during the first run, and a second run
// sets the same addresses again.
void RegisterEditors()
{
    // The setters take an address, so the adapter must outlive this function. As a plain local it
    // would leave a dangling pointer behind as soon as registration returned. A new adapter should
    // follow the same static pattern.
    static TWorksheetEditors worksheetEditors;
    SetWorksheetEditors(&worksheetEditors);
    // The data objects a direct link may read from; the map chart registers with its editors.
    RegisterDirectFieldsOf<TIntTable>(QStringLiteral("TIntTable"));
    // The name and the template argument have to denote the same class. If the name were paired
    // with an unrelated class, the cast in the reader would fail and the object would offer no
    // fields.
    RegisterDirectFieldsOf<TIntTree>(QStringLiteral("TIntTree"));
    RegisterDirectFieldsOf<TIntChart>(QStringLiteral("TIntChart"));
    RegisterDirectFieldsOf<TIntValue>(QStringLiteral("TIntValue"));
    static TTabControlEditors tabControlEditors;
    SetTabControlEditors(&tabControlEditors);
    static TWaterfallEditors waterfallEditors;
    SetWaterfallEditors(&waterfallEditors);
    static TFilterReferenceEditors filterEditors;
    SetFilterReferenceEditors(&filterEditors);
    static TTableEditors tableEditors;
    SetTableEditors(&tableEditors);
    static TTreeEditors treeEditors;
    SetTreeEditors(&treeEditors);
    static TSparkEditors sparkEditors;
    SetSparkEditors(&sparkEditors);
    static TViewFilterEditor viewFilterEditor;
    SetTableViewFilterEditor(&viewFilterEditor);
    RegisterOpeners();
    RegisterDesktopChoosers();
    RegisterMapChartEditors();
    // The field chooser that a table dropped from the database panel opens.
    SetFieldChooser([](QObject *object, const QString &table) {
        // The lambda captures nothing, so it stays usable after RegisterEditors has returned, and
        // each call starts with a fresh form.
        TEditorFieldReferenceForm form;
        form.LoadObject(object, table);
        return form.exec() == mrOk;
    });
    // The table and tree pickers of the data objects that the designer drops.
    SetTableChooser([](QObject *object, const QString &table) {
        TEditorTableReferenceForm form;
        form.LoadTable(object, table);
        return form.exec() == mrOk;
    });
    SetTreeChooser([](QObject *tree) {
        TEditorTreeReferenceForm form;
        form.LoadTree(tree, nullptr);
        return form.exec() == mrOk;
    });
    // Takes a copy of the current hooks, replaces two of them and stores the whole set below.
    // Starting from an empty TStartHooks would drop hooks that were set earlier.
    TStartHooks hooks = StartHooks();
    hooks.WorksheetInfos = [](TIntFrame *frame, bool readOnly) {
        // Without a frame there are no notes to show, so no dialog opens.
        if (!frame)
            return;
        TEditorStringsForm form;
        form.LoadStrings(QStringLiteral("Infos"), frame, nullptr, readOnly);
        // The hook has no return value, so the dialog's result is not passed on.
        form.exec();
    };
    hooks.Objects = [](TIntFrame *frame) {
        TEditorObjectsForm form;
        form.LoadFrame(frame);
        form.exec();
    };
    // The assignments above changed a local copy; they take effect with this call.
    SetStartHooks(hooks);
    static TChartEditors chartEditors;
    SetChartEditors(&chartEditors);
    static TValueEditors valueEditors;
    SetValueEditors(&valueEditors);
}
