#include "EditorsRegistration.h"

#include "DesktopChoosers.h"
#include "DropClasses.h"
#include "EditorColor.h"
#include "EditorComboEdit.h"
#include "EditorDimensionReference.h"
#include "EditorDrilldownReference.h"
#include "EditorFieldReference.h"
#include "EditorName.h"
#include "EditorPattern.h"
#include "EditorSet.h"
#include "EditorString.h"
#include "EditorStrings.h"
#include "EditorSubtableReference.h"
#include "EditorSubtreeReference.h"
#include "EditorTablecalculationReference.h"
#include "EditorTableDimensionReference.h"
#include "EditorTableReference.h"
#include "EditorTreeFilterReference.h"
#include "EditorTreeReference.h"
#include "InspectorOpeners.h"
#include "IntFrame.h"
#include "StartCommands.h"
#include "UtilDesign.h"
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
    bool EditImage(TIntImage *) override { return false; }
    void OpenGridEditor(TIntGrid *) override {}
    void UpdateInspector() override
    {
        if (TWorkInspector *inspector = WorkInspector())
            inspector->CheckRefresh(inspector->InspectedObject());
    }
};

// Opens a modal form made by make and loaded by load; true on OK.
template<class TForm>
bool RunModal(const std::function<void(TForm &)> &load)
{
    TForm form;
    load(form);
    return form.exec() == mrOk;
}

void RegisterOpeners()
{
    RegisterInspectorOpener(QStringLiteral("TEditorNameForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorNameForm>([&](auto &form) { form.LoadName(edit.Object); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorColorForm"), [](TInspectorEdit &edit) {
        TEditorColorForm form;
        form.LoadColor(edit.Color);
        const bool ok = form.exec() == mrOk;
        if (ok)
            edit.Color = form.Color();
        return ok;
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTileColorForm"), [](TInspectorEdit &edit) {
        TEditorTileColorForm form;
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
        return RunModal<TEditorStringsForm>(
            [&](auto &form) { form.LoadStrings(edit.Name, edit.Object, nullptr, false); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorComboEditForm"), [](TInspectorEdit &edit) {
        return RunModal<TEditorComboEditForm>(
            [&](auto &form) { form.LoadCombo(edit.Object, edit.Name, edit.Combo); });
    });
    RegisterInspectorOpener(QStringLiteral("TEditorTableReferenceForm"), [](TInspectorEdit &edit) {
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
}

} // namespace

void RegisterEditors()
{
    static TWorksheetEditors worksheetEditors;
    SetWorksheetEditors(&worksheetEditors);
    RegisterOpeners();
    RegisterDesktopChoosers();
    // The field chooser that a table dropped from the database panel opens.
    SetFieldChooser([](QObject *object, const QString &table) {
        TEditorFieldReferenceForm form;
        form.LoadObject(object, table);
        return form.exec() == mrOk;
    });
    TStartHooks hooks = StartHooks();
    hooks.WorksheetInfos = [](TIntFrame *frame, bool readOnly) {
        if (!frame)
            return;
        TEditorStringsForm form;
        form.LoadStrings(QStringLiteral("Infos"), frame, nullptr, readOnly);
        form.exec();
    };
    SetStartHooks(hooks);
}
