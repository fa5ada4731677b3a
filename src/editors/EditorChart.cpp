/*
 * Edits a live chart through list pages for its labels, series and filters, and answers the chart
 * library's requests for type, table and field pickers. LoadChart stores the chart, builds the
 * field and filter menus, then loads the pages, whose callbacks read the chart again at each
 * refresh. Commands work on the selected row, change the chart directly and then refresh the list.
 * The chart is held by a guarded pointer because it can go away while the editor is open. One
 * table of series types feeds both the Change menu and the New Series dialog.
 */
#include "EditorChart.h"

#include "EditorFieldReference.h"
#include "EditorString.h"
#include "EditorTableReference.h"
#include "IntChartSeries.h"
#include "IntLabelItem.h"
#include "Language.h"
#include "UtilChartSeries.h"
#include "UtilCommand.h"
#include "UtilDesign.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "WorkInspector.h"

namespace {

// The database panel's kind of the dimensions the labels take.
constexpr int DimensionKind = 13;

// The property of a chart that shows or hides its axes, where the chart publishes one.
constexpr char AxisVisibleProperty[] = "AxisVisible";

// The type keys of the "New Series" dialog with their buttons, in the order OK reads them.
struct TTypeButton
{
    const char *Key;
    const char *Name;
    // Kept untranslated; the Change menu and the New Series dialog pass it through Ln when they
    // build their items.
    const char *Caption;
};
constexpr TTypeButton TypeButtons[] = {{"Bar", "EditBar", "Bar"},
                                       {"HorizBar", "EditHorizBar", "Horizontal Bar"},
                                       {"Line", "EditLine", "Line"},
                                       {"Area", "EditArea", "Area"},
                                       {"Pie", "EditPie", "Pie"}};

} // namespace

QString TEditorChartForm::SeriesText(const QObject *series)
{
    QString kind = FieldKindText(SeriesKind(series));
    if (SeriesHasGroups(series))
        kind += u'/' + Ln(QStringLiteral("Group"));
    return SeriesFieldCaption(series) + u" (" + kind + u", " + SeriesTypeText(series) + u')';
}

// No chart exists yet at this point: the pages and commands are only wired up here. The lambdas
// therefore capture this and look at FChart when they run, not when they are made.
TEditorChartForm::TEditorChartForm()
    : TEditorDataForm(QStringLiteral("EditorChartForm"))
{
    QWidget *properties = AddPropertiesPage();
    FEditAxisVisible =
        AddCheckBox(properties, QStringLiteral("EditAxisVisible"), QStringLiteral("Axis Visible"),
                    [this](bool checked) { SetAxisVisible(checked); });
    FEditLegendVisible = AddCheckBox(properties, QStringLiteral("EditLegendVisible"),
                                     QStringLiteral("Legend Visible"),
                                     [this](bool checked) { SetLegendVisible(checked); });
    // The address of the guarded pointer is passed, not its value, because FChart is still null
    // here and is set later by LoadChart.
    FEditNulls = AddObjectCheckBox(properties, QStringLiteral("EditNulls"),
                                   QStringLiteral("Show Nulls"), &FChart, &TIntChart::SetNulls);

    FLabels = AddListPage(
        QStringLiteral("TabLabels"), QStringLiteral("Labels"), QStringLiteral("MenuBarLabels"),
        QStringLiteral("ListLabels"), QStringLiteral("PopupLabels"),
        [this] { return LabelEntries(); },
        [](const QObject *entry) {
            // An entry of another class gives an empty line instead of a null access.
            const auto *label = qobject_cast<const TIntLabelItem *>(entry);
            return label ? label->Field() : QString();
        });
    // The New menu gets its field submenus in BuildFieldMenus, since they depend on the chart's
    // table.
    PageMenu(FLabels, QStringLiteral("New"));
    FLabels->AddCommand(QStringLiteral("Delete"), [this] { LabelDeleteClick(); });
    FLabels->AddCommand(
        QStringLiteral("Format"), [this] { EditSelectedRow(FLabels, QStringLiteral("Format")); },
        true);
    AddMoveCommands(FLabels, [this](TListMove move) { LabelMoveClick(move); });
    FLabels->SetDeleteCommand([this] { LabelDeleteClick(); });
    // A drop is taken only when it comes from the database panel with the dimension kind; it then
    // follows the same path as a menu pick, through AddLabel.
    SetListDrop(
        FLabels, [](const TDragItem &item) { return IsDatabaseKind(item, {DimensionKind}); },
        [this](const TDragItem &item) { AddLabel(item.Name); });

    FSeries = AddListPage(
        QStringLiteral("TabSeries"), QStringLiteral("Series"), QStringLiteral("MenuBarSeries"),
        QStringLiteral("ListSeries"), QStringLiteral("PopupSeries"),
        [this] { return SeriesEntries(); }, [](const QObject *entry) { return SeriesText(entry); });
    PageMenu(FSeries, QStringLiteral("New"));
    QMenu *change = PageMenu(FSeries, QStringLiteral("Change"));
    for (const TTypeButton &type : TypeButtons) {
        // The key is copied into the lambda, because the loop variable is gone by the time the
        // action is triggered. The object name is the bare key as well, for example "HorizBar",
        // while the visible text is translated.
        const QString key = QString::fromLatin1(type.Key);
        QAction *item = change->addAction(Ln(QString::fromLatin1(type.Caption)));
        item->setObjectName(key);
        connect(item, &QAction::triggered, this, [this, key] { SeriesChangeClick(key); });
    }
    FSeries->AddCommand(QStringLiteral("Copy"), [this] { SeriesCopyClick(); });
    FSeries->AddCommand(
        QStringLiteral("Delete"), [this] { SeriesDeleteClick(); }, true);
    FSeries->AddCommand(QStringLiteral("Format"),
                        [this] { EditSelectedRow(FSeries, QStringLiteral("Format")); });
    FSeries->AddCommand(
        QStringLiteral("Visual Script"),
        [this] { EditSelectedRow(FSeries, QStringLiteral("VisualScript")); }, true);
    AddMoveCommands(FSeries, [this](TListMove move) { SeriesMoveClick(move); });
    FSeries->SetDeleteCommand([this] { SeriesDeleteClick(); });
    // Dropped value fields and the items of the New menu both end in AddSeries with the same four
    // arguments, so a change there affects both ways of adding.
    SetValueFieldDrop(FSeries,
                      [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                             const QString &caption) { AddSeries(kind, calc, field, caption); });

    // The three callbacks test FChart themselves: without a chart there is no filter collection,
    // adding returns null and deleting does nothing.
    FFilters = AddFiltersPage(
        [this] { return FChart ? FChart->Filter() : nullptr; },
        [this](const QString &name) { return FChart ? FChart->AddFilter(name) : nullptr; },
        [this](int index) {
            if (FChart)
                FChart->DeleteFilter(index);
        });

    // A double click on a label or series opens the editor of its format.
    for (TEditorListPage *page : {FLabels.data(), FSeries.data()}) {
        connect(page->List(), &QListWidget::itemDoubleClicked, this,
                [this, page] { EditSelectedRow(page, QStringLiteral("Format")); });
    }
}

// FChart must be set first, since BuildFieldMenus asks it for the table and the list callbacks ask
// it for their entries.
void TEditorChartForm::LoadChart(TIntChart *chart)
{
    FChart = chart;
    BuildFieldMenus();
    BuildFilterMenu();
    LoadObject(chart, TabControl());
}

void TEditorChartForm::BuildFieldMenus()
{
    const TTableFields fields = LoadFields(FChart ? FChart->Table() : QString());
    const auto label = [this](const QString &name) { AddLabel(name); };
    // Plain dimensions and time conversions sit in separate submenus but share the kind and the
    // callback, so either pick becomes a label by its field name.
    AddNameItems(NewSubmenu(FLabels, QStringLiteral("Dimension")), fields.Dimensions, DimensionKind,
                 label);
    AddNameItems(NewSubmenu(FLabels, QStringLiteral("Time Conversion")), fields.Conversions,
                 DimensionKind, label);
    AddValueFieldMenus(FSeries, fields,
                       [this](TFieldKind kind, TFieldCalc calc, const QString &field,
                              const QString &caption) { AddSeries(kind, calc, field, caption); });
}

QList<QObject *> TEditorChartForm::LabelEntries() const
{
    return CollectionEntries(FChart ? FChart->Labels() : nullptr);
}

QList<QObject *> TEditorChartForm::SeriesEntries() const
{
    // The chart's own order is kept, so row n of the list is series n of the chart.
    // SeriesDeleteClick and SeriesMoveClick rely on this when they use the selected row as an
    // index.
    QList<QObject *> list;
    if (FChart) {
        for (TIntChartSeries *series : FChart->Series())
            list.append(series);
    }
    return list;
}

void TEditorChartForm::ReloadProperties()
{
    // A chart class without the property gives an invalid QVariant, which disables the box and
    // leaves it unchecked; a valid false only unchecks it.
    const QVariant axis = FChart ? FChart->property(AxisVisibleProperty) : QVariant();
    FEditAxisVisible->setEnabled(axis.isValid());
    FEditAxisVisible->setChecked(axis.isValid() && axis.toBool());
    FEditLegendVisible->setChecked(FChart && FChart->Legend()->Visible());
    FEditNulls->setChecked(FChart && FChart->Nulls());
}

// The box writes the visibility of the chart's legend.
void TEditorChartForm::SetLegendVisible(bool visible)
{
    if (!FChart)
        return;
    FChart->Legend()->SetVisible(visible);
    DesignAddModified();
    UpdateInspectorRows();
}

void TEditorChartForm::SetAxisVisible(bool visible)
{
    // The property must exist before it is written: setProperty with an undeclared name would add
    // a dynamic property to the chart, and the box would then be enabled for a chart that has no
    // such switch.
    if (!FChart || !FChart->property(AxisVisibleProperty).isValid())
        return;
    FChart->setProperty(AxisVisibleProperty, visible);
    UpdateInspectorRows();
    DesignAddModified();
}

void TEditorChartForm::AddLabel(const QString &field)
{
    if (FChart)
        ShowAdded(FChart->AddLabel(field));
}

void TEditorChartForm::AddSeries(TFieldKind kind, TFieldCalc calc, const QString &field,
                                 const QString &caption)
{
    if (!FChart)
        return;
    // The call below may run a dialog with its own event loop, in which this form can be
    // destroyed. The guarded pointer lives on the stack, so it can be tested afterwards without
    // touching a member.
    const QPointer<TEditorChartForm> self(this);
    TIntChartSeries *series = FChart->AddDoubleDialog(kind, calc, field, caption);
    if (self)
        ShowAdded(series);
}

void TEditorChartForm::LabelDeleteClick()
{
    const int index = FLabels->Selected();
    // The range is checked against the collection itself, so neither a missing selection nor an
    // outdated row reaches DeleteLabel.
    if (!FChart || index < 0 || index >= FChart->Labels()->Count())
        return;
    DeleteEntry(FLabels, index, [this](int at) { FChart->DeleteLabel(at); });
}

void TEditorChartForm::LabelMoveClick(TListMove move)
{
    // CheckConnect runs only after a move that took place; a refused one leaves the chart's
    // request alone.
    if (FChart && MoveCollectionItem(FLabels, FChart->Labels(), move))
        FChart->CheckConnect();
}

void TEditorChartForm::SeriesDeleteClick()
{
    if (!FChart)
        return;
    const QList<TIntChartSeries *> series = FChart->Series();
    // Tested before the selection, so the message appears even when no row is selected. With two
    // series either may go; the one that remains is then refused.
    if (series.size() == 1) {
        ShowError(Ln(QStringLiteral("One series must exist.")));
        return;
    }
    const int index = FSeries->Selected();
    if (index < 0 || index >= series.size())
        return;
    DeleteEntry(FSeries, index, [this](int at) { FChart->DeleteDouble(at); });
}

void TEditorChartForm::SeriesCopyClick()
{
    // Guarded because the caption dialog runs an event loop in which the series or the chart can
    // disappear; both are tested again before the copy. Cancelling the dialog leaves the chart as
    // it was.
    const QPointer<TIntChartSeries> old = qobject_cast<TIntChartSeries *>(SelectedEntry(FSeries));
    QString caption;
    if (!old || !EditStringModal(QStringLiteral("Caption"), old->FieldCaption(), false, caption))
        return;
    if (FChart && old)
        ShowAdded(FChart->CopyDouble(old, caption));
}

void TEditorChartForm::SeriesChangeClick(const QString &typeKey)
{
    auto *old = qobject_cast<TIntChartSeries *>(SelectedEntry(FSeries));
    // Choosing the type the series already has ends here, so nothing is replaced and the worksheet
    // is not marked as modified.
    if (!FChart || !old || SeriesTypeKey(old) == typeKey)
        return;
    TWorkInspector *inspector = WorkInspector();
    // The inspector lets go of the old series before it is replaced.
    if (inspector)
        inspector->ClearAll(false);
    // From here on only the returned series may be used, not old. When null comes back the list is
    // still reloaded, but the inspector stays empty and no modification is recorded.
    TIntChartSeries *series = FChart->ChangeDouble(old, typeKey);
    if (inspector && series)
        inspector->Load(series, true);
    Reload();
    if (series)
        DesignAddModified();
}

void TEditorChartForm::SeriesMoveClick(TListMove move)
{
    auto *series = qobject_cast<TIntChartSeries *>(SelectedEntry(FSeries));
    const int index = FSeries->Selected();
    const int count = FChart ? static_cast<int>(FChart->Series().size()) : 0;
    // A missing series gives -1 directly, and a negative answer from MoveTarget means the same, so
    // one test covers no selection, no chart and a move that leads nowhere.
    const int target = series ? MoveTarget(move, index, count) : -1;
    if (target < 0)
        return;
    FChart->MoveSeries(series, target);
    Reload();
    // The stored order changed: the worksheet must be saved again.
    DesignAddModified();
    // First and Last reorder the request's columns; Up and Down only the drawing.
    if (move == TListMove::First || move == TListMove::Last)
        FChart->CheckConnect();
}

TEditorChartTypeForm::TEditorChartTypeForm()
    : TEditorForm(QStringLiteral("EditorChartTypeForm"), QStringLiteral("New Series"), false)
{
    setWindowTitle(Ln(QStringLiteral("New Series")));
    // Listed top to bottom as the user reads them.
    for (const char *key : {"Area", "Bar", "HorizBar", "Line", "Pie"}) {
        // The outer list sets the order on screen and the inner loop finds the matching table row:
        // "Area" is shown first although it is fourth in the table. A key missing from either list
        // gets no button.
        for (const TTypeButton &type : TypeButtons) {
            if (qstrcmp(type.Key, key) != 0)
                continue;
            auto *button = new QRadioButton(Ln(QString::fromLatin1(type.Caption)), PanelClient());
            button->setObjectName(QString::fromLatin1(type.Name));
            // Button searches by this property, not by the object name, which differs: the key
            // "Pie" belongs to the object "EditPie".
            button->setProperty("TypeKey", QString::fromLatin1(type.Key));
            ClientLayout()->addWidget(button);
            FButtons.append(button);
        }
    }
    ClientLayout()->addStretch();
    setFixedSize(260, 220);
    FormCreate();
}

// An unknown key such as "None" gives null, which callers must expect; LoadChart uses that to
// leave everything unchecked.
QRadioButton *TEditorChartTypeForm::Button(const QString &typeKey) const
{
    for (const QPointer<QRadioButton> &button : FButtons) {
        if (button && button->property("TypeKey").toString() == typeKey)
            return button;
    }
    return nullptr;
}

void TEditorChartTypeForm::LoadChart(const QString &typeKey)
{
    // Unchecking needs the group's exclusivity off for a moment.
    for (const QPointer<QRadioButton> &button : FButtons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // All buttons are clear by now, so a choice left from an earlier load cannot survive a key
    // that matches none.
    if (QRadioButton *button = Button(typeKey))
        button->setChecked(true);
}

void TEditorChartTypeForm::ButtonOkClick()
{
    // Set first so that OK without a checked button still gives a defined text. The dialog closes
    // with mrOk in that case too, and PickSeriesType then returns true with "None".
    FResultString = QStringLiteral("None");
    for (const TTypeButton &type : TypeButtons) {
        if (const QRadioButton *button = Button(QString::fromLatin1(type.Key));
            button && button->isChecked())
            FResultString = QString::fromLatin1(type.Key);
    }
    done(mrOk);
}

void TChartEditors::OpenChartEditor(TIntChart *chart)
{
    ShowContentEditor<TEditorChartForm>(
        chart, [chart](TEditorChartForm *form) { form->LoadChart(chart); });
}

// The type goes both ways: on entry it preselects a button, and it is overwritten only after OK.
// Entering with "Bar" and choosing Pie returns true and "Pie"; cancelling returns false and leaves
// "Bar".
bool TChartEditors::PickSeriesType(TIntChart *, QString &type)
{
    TEditorChartTypeForm form;
    form.LoadChart(type);
    if (form.exec() != mrOk)
        return false;
    type = form.ResultString();
    return true;
}

bool TChartEditors::PickTable(TIntChart *chart)
{
    if (!chart)
        return false;
    TEditorTableReferenceForm form;
    form.LoadTable(chart, chart->Table());
    // The form works with the chart it was given, so the caller learns here only whether it closed
    // with OK, not which table was chosen.
    return form.exec() == mrOk;
}

bool TChartEditors::PickFields(TIntChart *chart)
{
    if (!chart)
        return false;
    TEditorFieldReferenceForm form;
    form.LoadObject(chart, chart->Table());
    return form.exec() == mrOk;
}
