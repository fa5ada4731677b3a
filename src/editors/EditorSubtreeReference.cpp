/*
 * Fills the shared reference picker with the subtrees of one tree, found through a dimension=tree
 * text on the edited object, and preselects the object's current subtree.
 */
#include "EditorSubtreeReference.h"

#include "UtilLookup.h"

TEditorSubtreeReferenceForm::TEditorSubtreeReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorSubtreeReferenceForm"), QStringLiteral("Subtree"),
                           QStringLiteral("ListSubtrees"), QStringLiteral("Subtree"),
                           QStringLiteral("No subtree selected."), true)
{
}

void TEditorSubtreeReferenceForm::LoadSubtree(QObject *object, QObject *sender)
{
    SetObject(object, sender);
    const QString reference = object && object->inherits("TIntTreeFilter")
                                  ? ObjectText(QStringLiteral("Reference"))
                                  : ObjectText(QStringLiteral("Tree"));
    // The first equals sign splits the text: "Region=World" gives dimension "Region" and tree
    // "World". Without one, the tree stays empty and no names are loaded.
    const qsizetype equal = reference.indexOf(u'=');
    const QString dimension = equal < 0 ? reference : reference.left(equal);
    const QString tree = equal < 0 ? QString() : reference.mid(equal + 1);
    if (dimension.isEmpty() || tree.isEmpty())
        return;
    QStringList names;
    LoadSubtrees(dimension, tree, names);
    AddSortedNames(names);
    SelectName(ObjectText(QStringLiteral("Subtree")));
}
