/*
 * Lists the subtrees of the tree named by an object's "Tree" and hands the selected one, or an
 * empty text for none, to ApplyChoice. LoadTree has to run first, since it sets the object both
 * buttons act on.
 */
#include "AppSubtreeReference.h"

#include "Language.h"
#include "UtilLookup.h"
#include "UtilMessage.h"
#include "UtilParse.h"

#include <QListWidget>
#include <QVariant>

TAppSubtreeReferenceForm::TAppSubtreeReferenceForm()
    : TAppChooserForm(QStringLiteral("AppSubtreeReferenceForm"), QStringLiteral("Subtree"), true)
{
    FListSubtrees = AddList(QStringLiteral("ListSubtrees"));
    FormCreate();
}

void TAppSubtreeReferenceForm::LoadTree(QObject *tree, QObject *sender)
{
    FTree = tree;
    WatchSender(sender, tree);
    QString dimension;
    QString name;
    SplitKeyValue(PropertyText(tree, "Tree"), dimension, name);
    QStringList subtrees;
    // "Region=World" gives the dimension "Region" and the name "World"; if either is empty, the
    // lookup is skipped and FillList gets an empty list.
    if (!dimension.isEmpty() && !name.isEmpty())
        LoadSubtrees(dimension, name, subtrees);
    FillList(FListSubtrees, subtrees, PropertyText(tree, "Subtree"), true);
}

void TAppSubtreeReferenceForm::ButtonOkClick()
{
    const QString subtree = SelectedData(FListSubtrees);
    if (subtree.isEmpty()) {
        ShowError(Ln(QStringLiteral("No subtree selected.")));
        return;
    }
    ApplyChoice(FTree, "Subtree", subtree, subtree);
}

void TAppSubtreeReferenceForm::ButtonNoneClick()
{
    ApplyChoice(FTree, "Subtree", QString(), Ln(QStringLiteral("Subtree")));
}
