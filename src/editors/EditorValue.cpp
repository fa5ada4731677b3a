/*
 * Builds the content editor of a TIntValue and carries out its commands directly on that value.
 * The constructor lays out the pages once and hands them callbacks that look at FValue each time
 * they run; LoadValue then sets FValue and rebuilds the menus that depend on its table. Menu
 * choices and dropped fields meet in AddValue, while copy, delete, activate and move start from
 * the selected row of the value list. TValueEditors is the entry point that opens the form for a
 * value.
 */
#include "EditorValue.h"

#include "EditorString.h"
#include "IntValueItem.h"
#include "Language.h"
#include "UtilCommand.h"
#include "UtilDesign.h"
#include "WorkInspector.h"

// An object that is not a TIntValueItem gives an empty text.
QString TEditorValueForm::ValueText(const QObject *item)
{
    const auto *value = qobject_cast<const TIntValueItem *>(item);
    if (!value)
        return {};
    QString kind = FieldKindText(value->Kind());
    // The suffix is translated separately and joined with a slash: "Number" becomes "Number/Group"
    // for an item with groups.
    if (value->HasGroups())
        kind += u'/' + Ln(QStringLiteral("Group"));
    return value->FieldCaption() + u" (" + kind + u')';
}

TEditorValueForm::TEditorValueForm()
    : TEditorDataForm(QStringLiteral("EditorValueForm"))
{
    QWidget *properties = AddPropertiesPage();
    // The address of FValue is passed, not its content, because the pointer is still null here and
    // is set later by LoadValue.
    FEditChartVisible =
        AddObjectCheckBox(properties, QStringLiteral("EditChartVisible"),
                          QStringLiteral("Chart Visible"), &FValue, &TIntValue::SetChartVisible);

    FValues = AddListPage(
        QStringLiteral("TabValues"), QStringLiteral("Values"), QStringLiteral("MenuBarValues"),
        QStringLiteral("ListValues"), QStringLiteral("PopupValues"),
        [this] { return ValueEntries(); }, [](const QObject *entry) { return ValueText(entry); });
    PageMenu(FValues, QStringLiteral("New"));
    FValues->AddCommand(QStringLiteral("Copy"), [this] { ValueCopyClick(); });
    FValues->AddCommand(
        QStringLiteral("Delete"), [this] { ValueDeleteClick(); }, true);
    // The action is kept only to take it out of the pop-up menu again.
    QAction *format = FValues->AddCommand(
        QStringLiteral("Format"), [this] { EditSelectedRow(FValues, QStringLiteral("Format")); });
    // The pop-up menu has no Format entry.
    FValues->Popup()->removeAction(format);
    FValues->AddCommand(QStringLiteral("Activate"), [this] { ValueActivateClick(); });
    FValues->AddCommand(
        QStringLiteral("Visual Script"),
        [this] { EditSelectedRow(FValues, QStringLiteral("VisualScript")); }, true);
    AddMoveCommands(FValues, [this](TListMove move) { ValueMoveClick(move); });
    FValues->SetDeleteCommand([this] { ValueDeleteClick(); });
    // A double click runs the same edit as the Format command.
    connect(FValues->List(), &QListWidget::itemDoubleClicked, this,
            [this] { EditSelectedRow(FValues, QStringLiteral("Format")); });
    // A dropped field takes the same path as one picked from the menu.
    SetValueFieldDrop(FValues,
                      [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                             const QString &caption) { AddValue(kind, calc, field, caption); });

    // FValue is a QPointer, so it is null before LoadValue and again once the value is destroyed;
    // each callback checks it for that reason.
    FFilters = AddFiltersPage(
        [this] { return FValue ? FValue->Filters() : nullptr; },
        [this](const QString &name) { return FValue ? FValue->AddFilter(name) : nullptr; },
        [this](int index) {
            if (FValue)
                FValue->DeleteFilter(index);
        });
}

void TEditorValueForm::LoadValue(TIntValue *value)
{
    // This comes first: BuildFieldMenus reads the table name through FValue, and so do the page
    // callbacks.
    FValue = value;
    BuildFieldMenus();
    BuildFilterMenu();
    LoadObject(value, TabControl());
}

void TEditorValueForm::BuildFieldMenus()
{
    AddValueFieldMenus(FValues, LoadFields(FValue ? FValue->Table() : QString()),
                       [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                              const QString &caption) { AddValue(kind, calc, field, caption); });
}

QList<QObject *> TEditorValueForm::ValueEntries() const
{
    return CollectionEntries(FValue ? FValue->Values() : nullptr);
}

void TEditorValueForm::ReloadProperties()
{
    FEditChartVisible->setChecked(FValue && FValue->ChartVisible());
}

void TEditorValueForm::AddValue(TFieldKind kind, TFieldCalc calc, const QString &field,
                                const QString &caption)
{
    if (FValue)
        ShowAdded(FValue->AddValue(kind, calc, field, caption));
}

void TEditorValueForm::ValueCopyClick()
{
    // Held in a QPointer because the caption dialog runs its own event loop, during which the item
    // may be destroyed.
    const QPointer<TIntValueItem> old = qobject_cast<TIntValueItem *>(SelectedEntry(FValues));
    QString caption;
    if (!old || !EditStringModal(QStringLiteral("Caption"), old->FieldCaption(), false, caption))
        return;
    // Both pointers are tested again now that the dialog has closed.
    if (FValue && old)
        ShowAdded(FValue->CopyValue(old, caption));
}

void TEditorValueForm::ValueDeleteClick()
{
    // The row number doubles as the index in Values(), so it is checked against both ends of the
    // collection before use.
    const int index = FValues->Selected();
    if (!FValue || index < 0 || index >= FValue->Values()->Count())
        return;
    DeleteEntry(FValues, index, [this](int at) { FValue->DeleteValue(at); });
}

void TEditorValueForm::ValueActivateClick()
{
    const auto *item = qobject_cast<const TIntValueItem *>(SelectedEntry(FValues));
    if (!FValue || !item)
        return;
    // The item is referred to by its caption. Activating "Revenue" sets Header, Value and
    // ColorValue all to "Revenue".
    const QString caption = item->FieldCaption();
    FValue->SetHeader(caption);
    FValue->SetValue(caption);
    FValue->SetColorValue(caption);
    // The three properties were changed from here, so an inspector, if there is one, is asked to
    // check its display.
    if (TWorkInspector *inspector = WorkInspector())
        inspector->CheckRefresh(FValue);
    DesignAddModified();
}

void TEditorValueForm::ValueMoveClick(TListMove move)
{
    if (FValue)
        MoveCollectionItem(FValues, FValue->Values(), move);
}

void TValueEditors::OpenValueEditor(TIntValue *value)
{
    ShowContentEditor<TEditorValueForm>(
        value, [value](TEditorValueForm *form) { form->LoadValue(value); });
}
