/*
 * Shows the trees of one dimension and returns the chosen name as text. LoadDimension fills the
 * list and marks the current tree. Both buttons end with mrOk, so the opener tells a choice from
 * none by whether DialogResultText is empty.
 */
#include "EditorTableFilterTreeReference.h"

#include "Language.h"
#include "UtilGlobals.h"
#include "UtilLookup.h"
#include "UtilMessage.h"

TEditorTableFilterTreeReferenceForm::TEditorTableFilterTreeReferenceForm()
    : TEditorReferenceForm(QStringLiteral("EditorTableFilterTreeReferenceForm"),
                           QStringLiteral("Dimension"), QStringLiteral("ListTrees"),
                           QStringLiteral("Tree"), QStringLiteral("Nothing selected."), true)
{
}

void TEditorTableFilterTreeReferenceForm::LoadDimension(const QString &dimension,
                                                        const QString &tree)
{
    setWindowTitle(dimension);
    QStringList trees;
    LoadTrees(dimension, trees);
    AddSortedNames(trees);
    SelectName(tree);
}

void TEditorTableFilterTreeReferenceForm::ButtonOkClick()
{
    // OK must not pass without a selection: an empty text together with mrOk is the answer that
    // None gives.
    if (SelectedName().isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    DialogResultText = SelectedName();
    done(mrOk);
}

void TEditorTableFilterTreeReferenceForm::ButtonNoneClick()
{
    DialogResultText.clear();
    done(mrOk);
}
