#pragma once

#include "EditorReference.h"

// The tree picker of one dimension of a table filter's chooser: hands the chosen tree (empty for
// none) to its opener in DialogResultText; it writes into no object.
class TEditorTableFilterTreeReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorTableFilterTreeReferenceForm();
    void LoadDimension(const QString &dimension, const QString &tree);

    void ButtonOkClick() override;
    void ButtonNoneClick() override;
};
