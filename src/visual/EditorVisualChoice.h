#pragma once

#include "EditorFrame.h"

#include <QListWidget>
#include <QPointer>

// What the node dialogs that offer one list share: the list fills the client panel and a double
// click on an entry runs OK; the form is 394 high and keeps its geometry.
class TEditorVisualChoiceForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualChoiceForm(const QString &name, const QString &caption, const QString &listName,
                            int width);

protected:
    QListWidget *Choices() const { return FChoices; }

private:
    QPointer<QListWidget> FChoices;
};
