/*
 * Picks a dimension and one of its trees and stores both as one text in a property of the edited
 * object. LoadReference splits the present text, fills the dimensions and selects; each change of
 * dimension runs FillTrees, which reloads the trees. OK joins the two names again, writes the
 * property, passes the tree to the sender and marks the design as modified. Derived forms vary the
 * property's name through the constructor and the offered dimensions through Dimensions.
 */
#include "EditorTreeReference.h"

#include "EditorReference.h"
#include "Language.h"
#include "ObjectChoosers.h"
#include "RegistryIni.h"
#include "UtilDesign.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"

#include <QVBoxLayout>

namespace {

constexpr int DefaultListWidth = 244;
const QString WidthKey = QStringLiteral("DimensionsWidth");

// The name is stored as item data too, because SelectedData and Select read the data and not the
// text.
void AddNamed(QListWidget *list, const QString &name)
{
    auto *item = new QListWidgetItem(name, list);
    item->setData(Qt::UserRole, name);
}

QString SelectedData(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

} // namespace

TEditorTreeReferenceForm::TEditorTreeReferenceForm()
    : TEditorTreeReferenceForm(QStringLiteral("EditorTreeReferenceForm"), QStringLiteral("Tree"))
{
}

TEditorTreeReferenceForm::TEditorTreeReferenceForm(const QString &name, const QString &property)
    : TEditorForm(name, QStringLiteral("Tree"), true)
    , FProperty(property)
{
    FSplitter = new QSplitter(PanelClient());
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FListDimensions = new QListWidget;
    FListDimensions->setObjectName(QStringLiteral("ListDimensions"));
    FListTrees = new QListWidget;
    FListTrees->setObjectName(QStringLiteral("ListTrees"));
    FPanelLeft = NewHeaderListPanel(QStringLiteral("EditDimension"), QStringLiteral("Dimension"),
                                    FListDimensions, FSplitter);
    FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    FPanelLeft->setMinimumWidth(100);
    FSplitter->addWidget(FPanelLeft);
    FSplitter->addWidget(NewHeaderListPanel(QStringLiteral("EditTree"), QStringLiteral("Tree"),
                                            FListTrees, FSplitter));
    ClientLayout()->addWidget(FSplitter);
    // Selecting a dimension is what fills the trees; LoadReference relies on this signal as well.
    connect(FListDimensions, &QListWidget::itemSelectionChanged, this,
            &TEditorTreeReferenceForm::FillTrees);
    // A double click on a tree goes through the same checks as OK.
    connect(FListTrees, &QListWidget::itemDoubleClicked, this,
            &TEditorTreeReferenceForm::ButtonOkClick);
    resize(520, 420);
    FormCreate();
    double width = DefaultListWidth;
    if (DesktopMode)
        width = TRegistryIni(SettingsFileName).ReadFloat(objectName(), WidthKey, width);
    // The right side gets the rest of the 520 set above: with the default of 244 that is 276.
    FSplitter->setSizes({static_cast<int>(width), 520 - static_cast<int>(width)});
}

void TEditorTreeReferenceForm::FormClose()
{
    if (DesktopMode)
        TRegistryIni(SettingsFileName).WriteFloat(objectName(), WidthKey, FPanelLeft->width());
    TEditorForm::FormClose();
}

QStringList TEditorTreeReferenceForm::Dimensions() const
{
    QStringList names;
    // Called from LoadReference and not from the constructor, so an override takes effect and
    // FObject is already set. Without an object the table name is empty.
    const QString table = FObject ? FObject->property("Table").toString() : QString();
    LoadTableDimensionsDate(table, names, true);
    return names;
}

void TEditorTreeReferenceForm::LoadTree(QObject *tree, QObject *sender)
{
    LoadReference(tree, sender);
}

void TEditorTreeReferenceForm::LoadReference(QObject *object, QObject *sender)
{
    // Must be set before Dimensions is called below, which reads the table from this object.
    FObject = object;
    FSender = sender;
    const QString reference =
        object ? object->property(FProperty.toLatin1().constData()).toString() : QString();
    // The first equals sign separates the parts: "Region=Sales" gives dimension "Region" and tree
    // "Sales", while "Region" alone gives an empty tree.
    const qsizetype equal = reference.indexOf(u'=');
    const QString dimension = equal < 0 ? reference : reference.left(equal);
    const QString tree = equal < 0 ? QString() : reference.mid(equal + 1);
    {
        // Keeps FillTrees from running while the list is cleared and filled. The block has to end
        // before the selection below, whose signal is needed to load the trees.
        const QSignalBlocker blocker(FListDimensions);
        FListDimensions->clear();
        for (const QString &name : SortedNamesNoCase(Dimensions()))
            AddNamed(FListDimensions, name);
    }
    Select(FListDimensions, dimension);
    // The trees are there by now, because selecting the dimension has run FillTrees. That has also
    // chosen the first tree, which stays selected if the reference names none or one that is not
    // in the list.
    if (!tree.isEmpty())
        Select(FListTrees, tree);
}

void TEditorTreeReferenceForm::Select(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        // The comparison is exact, including case, although the dimensions are sorted without
        // regard to case. If nothing matches, the current row is left alone.
        if (list->item(i)->data(Qt::UserRole).toString() == name) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void TEditorTreeReferenceForm::FillTrees()
{
    // Cleared before the check, so that no trees of the previous dimension remain when none is
    // selected.
    FListTrees->clear();
    const QString dimension = SelectedDimension();
    if (dimension.isEmpty())
        return;
    QStringList trees;
    LoadTrees(dimension, trees);
    for (const QString &tree : trees)
        AddNamed(FListTrees, tree);
    // Preselecting the first tree lets the user confirm right after choosing a dimension.
    if (FListTrees->count() > 0)
        FListTrees->setCurrentRow(0);
}

QString TEditorTreeReferenceForm::SelectedDimension() const
{
    return SelectedData(FListDimensions);
}

QString TEditorTreeReferenceForm::SelectedTree() const
{
    return SelectedData(FListTrees);
}

void TEditorTreeReferenceForm::ButtonOkClick()
{
    const QString dimension = SelectedDimension();
    const QString tree = SelectedTree();
    // Asked first because a missing dimension leaves no trees to choose from.
    if (dimension.isEmpty()) {
        ShowError(Ln(QStringLiteral("No dimension selected.")));
        return;
    }
    if (tree.isEmpty()) {
        ShowError(Ln(QStringLiteral("No tree selected.")));
        return;
    }
    // Writes the form that LoadReference splits, such as "Region=Sales". The explicit QString
    // gives setProperty a plain string to put into its variant, whatever type the joined
    // expression has.
    if (FObject)
        FObject->setProperty(FProperty.toLatin1().constData(), QString(dimension + u'=' + tree));
    // The sender gets the tree's name alone, without the dimension; callers such as the filter
    // form pass no sender.
    ReplaceSenderText(FSender, tree);
    DesignAddModified();
    done(mrOk);
}
