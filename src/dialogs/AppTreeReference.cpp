/*
 * Chooses a tree in two steps, first a dimension and then one of its trees, and joins both into
 * the "Tree" value. LoadTree fills both lists from the object's current value; later a new
 * dimension runs ListDimensionsChange, which refills the second list. FUpdate keeps that handler
 * quiet during loading.
 */
#include "AppTreeReference.h"

#include "Language.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVariant>
#include <QVBoxLayout>

TAppTreeReferenceForm::TAppTreeReferenceForm()
    : TAppChooserForm(QStringLiteral("AppTreeReferenceForm"), QStringLiteral("Tree"), false)
{
    FEditDimension = AddHeading(QStringLiteral("EditDimension"), QStringLiteral("Dimension"));
    FListDimensions = AddList(QStringLiteral("ListDimensions"));
    FEditTree = AddHeading(QStringLiteral("EditTree"), QStringLiteral("Tree"));
    FListTrees = AddList(QStringLiteral("ListTrees"));
    connect(FListDimensions, &QListWidget::itemSelectionChanged, this,
            &TAppTreeReferenceForm::ListDimensionsChange);
    FormCreate();
    // Headings are edits, which translating a form leaves alone.
    FEditDimension->setText(Ln(QStringLiteral("Dimension")));
    FEditTree->setText(Ln(QStringLiteral("Tree")));
}

// Appends to the end of the page layout, so the order of calls sets the order on the page. The
// edit is disabled because it serves as a caption.
QLineEdit *TAppTreeReferenceForm::AddHeading(const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    edit->setEnabled(false);
    PageLayout()->addWidget(edit);
    return edit;
}

void TAppTreeReferenceForm::LoadTree(QObject *tree, QObject *sender)
{
    FTree = tree;
    WatchSender(sender, tree);
    QString dimension;
    QString name;
    SplitKeyValue(PropertyText(tree, "Tree"), dimension, name);
    QStringList dimensions;
    LoadTableDimensionsDate(PropertyText(tree, "Table"), dimensions, true);
    // Selecting the dimension emits itemSelectionChanged; unguarded, ListDimensionsChange would
    // look up the trees with none selected, and FillTrees below would look them up again.
    FUpdate = true;
    FillList(FListDimensions, dimensions, dimension, true);
    FUpdate = false;
    FillTrees(name);
}

void TAppTreeReferenceForm::FillTrees(const QString &current)
{
    QStringList trees;
    const QString dimension = SelectedData(FListDimensions);
    // With no dimension selected the tree list ends up empty.
    if (!dimension.isEmpty())
        LoadTrees(dimension, trees);
    FillList(FListTrees, trees, current, false);
}

void TAppTreeReferenceForm::ListDimensionsChange()
{
    if (!FUpdate)
        FillTrees(QString());
}

void TAppTreeReferenceForm::ButtonOkClick()
{
    const QString dimension = SelectedData(FListDimensions);
    if (dimension.isEmpty()) {
        ShowError(Ln(QStringLiteral("No dimension selected.")));
        return;
    }
    const QString name = SelectedData(FListTrees);
    if (name.isEmpty()) {
        ShowError(Ln(QStringLiteral("No tree selected.")));
        return;
    }
    // Selecting "Region" and "World" gives the value "Region=World" and the shown text "World",
    // the form LoadTree splits again.
    ApplyChoice(FTree, "Tree", dimension + u'=' + name, name);
}
