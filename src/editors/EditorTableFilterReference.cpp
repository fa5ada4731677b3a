/*
 * Lets the user tick dimensions and time conversions of a table and creates one member filter for
 * each ticked line on OK. Until then the choices live only in the list items: the check mark, the
 * dimension and an optional tree. The container is first changed in ButtonOkClick. The last filter
 * created is left in the global DialogResultObject, which the caller has to read before another
 * chooser is constructed and resets it.
 */
#include "EditorTableFilterReference.h"

#include "EditorTableFilterTreeReference.h"
#include "IntTableFilter.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilText.h"

namespace {

// The item data that CreateTicked reads. The visible text cannot serve for this, because TreeClick
// adds the tree to it.
constexpr int DimensionRole = Qt::UserRole;
constexpr int TreeRole = Qt::UserRole + 1;

bool ContainsNoCase(const QStringList &names, const QString &name)
{
    return std::any_of(names.cbegin(), names.cend(),
                       [&name](const QString &other) { return SameTextNoCase(other, name); });
}

} // namespace

TEditorTableFilterReferenceForm::TEditorTableFilterReferenceForm()
    : TEditorForm(QStringLiteral("EditorTableFilterReferenceForm"), QStringLiteral("Table"), true)
{
    // Cleared at the start, so that a cancelled dialog or one with nothing ticked does not leave
    // an earlier result behind.
    DialogResultObject = nullptr;
    FTabs = new QTabWidget(PanelClient());
    FTabs->setObjectName(QStringLiteral("TabControl"));
    FDimensions =
        new TEditorListPage(QStringLiteral("MenuBarDimensions"), QStringLiteral("ListDimensions"),
                            QStringLiteral("PopupDimensions"), FTabs);
    FDimensions->setObjectName(QStringLiteral("TabDimensions"));
    FConversions =
        new TEditorListPage(QStringLiteral("MenuBarConversions"), QStringLiteral("ListConversions"),
                            QStringLiteral("PopupConversions"), FTabs);
    FConversions->setObjectName(QStringLiteral("TabConversions"));
    FTabs->addTab(FDimensions, Ln(QStringLiteral("Dimensions")));
    FTabs->addTab(FConversions, Ln(QStringLiteral("Time Conversions")));
    // Both pages get the same commands, with the flag captured by value to tell them apart.
    // "Delete" removes no line: it only takes the ticks away.
    for (const bool dimensions : {true, false}) {
        TEditorListPage *page = Page(dimensions);
        page->AddCommand(QStringLiteral("Tree"), [this, dimensions] { TreeClick(dimensions); });
        page->AddCommand(QStringLiteral("All"), [this, dimensions] { TickAll(dimensions, true); });
        page->AddCommand(QStringLiteral("Delete"),
                         [this, dimensions] { TickAll(dimensions, false); });
    }
    ClientLayout()->addWidget(FTabs);
    resize(360, 420);
    FormCreate();
    FTabs->setCurrentIndex(0);
}

void TEditorTableFilterReferenceForm::AddEntry(QListWidget *list, const QString &dimension)
{
    auto *item = new QListWidgetItem(dimension, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(DimensionRole, dimension);
    item->setData(TreeRole, QString());
}

void TEditorTableFilterReferenceForm::LoadTableFilter(TIntTableFilter *container)
{
    FTableFilterObject = container;
    if (!container)
        return;
    if (!container->Table().isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(": ") + container->Table());
    QStringList dimensions, dates, times;
    LoadTableFields(container->Table(), &dimensions, nullptr, nullptr, &dates, &times, false);
    for (const QString &dimension : dimensions) {
        // A negative index means that the dimension has no filter yet. Those that have one are
        // left out, so they cannot be added twice.
        if (container->FindFilter(dimension) < 0)
            AddEntry(FDimensions->List(), dimension);
    }
    for (const QString &conversion : dates + times) {
        // A conversion that is also a dimension of the table is already on the first page. With a
        // dimension "Month", a conversion "month" is skipped.
        if (!ContainsNoCase(dimensions, conversion) && container->FindFilter(conversion) < 0)
            AddEntry(FConversions->List(), conversion);
    }
    // Index 1 is the conversions tab, by the order of the addTab calls in the constructor. It is
    // hidden when it has nothing to offer.
    FTabs->setTabVisible(1, FConversions->List()->count() > 0);
}

void TEditorTableFilterReferenceForm::TreeClick(bool dimensions)
{
    QListWidget *list = Page(dimensions)->List();
    const int index = Page(dimensions)->Selected();
    if (index < 0) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    QListWidgetItem *item = list->item(index);
    const QString dimension = item->data(DimensionRole).toString();
    TEditorTableFilterTreeReferenceForm picker;
    // The tree chosen earlier is passed along, so that opening the picker again starts from it.
    picker.LoadDimension(dimension, item->data(TreeRole).toString());
    if (picker.exec() != mrOk)
        return;
    const QString tree = DialogResultText;
    item->setData(TreeRole, tree);
    // An empty tree is a valid answer: it takes the tree off the line again and leaves the check
    // mark as it was.
    if (tree.isEmpty()) {
        item->setText(dimension);
        return;
    }
    // The line now reads like "Region (World)". It is ticked as well, because an unticked line
    // would be passed over on OK and its tree lost.
    item->setText(dimension + QStringLiteral(" (") + tree + u')');
    item->setCheckState(Qt::Checked);
}

void TEditorTableFilterReferenceForm::TickAll(bool dimensions, bool tick)
{
    QListWidget *list = Page(dimensions)->List();
    const Qt::CheckState state = tick ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != state)
            list->item(i)->setCheckState(state);
    }
}

void TEditorTableFilterReferenceForm::CreateTicked(QListWidget *list)
{
    for (int i = 0; i < list->count() && FTableFilterObject; ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // When AddFilter returns null, the previous result is kept, so DialogResultObject stays on
        // the last filter that was really created.
        if (QObject *created = FTableFilterObject->AddFilter(item->data(DimensionRole).toString(),
                                                             item->data(TreeRole).toString()))
            DialogResultObject = created;
    }
}

void TEditorTableFilterReferenceForm::ButtonOkClick()
{
    // The order decides the result: with ticks on both pages, the dimensions come last and the
    // caller gets the last ticked dimension, not a conversion.
    CreateTicked(FConversions->List());
    CreateTicked(FDimensions->List());
    DesignAddModified();
    done(mrOk);
}
