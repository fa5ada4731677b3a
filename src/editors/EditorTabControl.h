#pragma once

#include "EditorListPage.h"

class TIntTabControl;

// The content editor of a tab control: its pages by caption; a page's own properties are edited
// in the inspector.
class TEditorTabControlForm : public TEditorSingleListForm
{
    Q_OBJECT

public:
    TEditorTabControlForm();
    void LoadTabControl(TIntTabControl *control);

    void NewClick();
    void DeleteClick();
    void MoveClick(TListMove move);

protected:
    QList<QObject *> Entries() const override;
    QString EntryText(const QObject *entry) const override;

private:
    QPointer<TIntTabControl> FTabControl;
};

// The opener of a tab control's editor: brings an open one to the front, else opens one.
void OpenTabControlEditor(TIntTabControl *control);
