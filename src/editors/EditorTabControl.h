#pragma once

#include "EditorContent.h"
#include "EditorListPage.h"

class TIntTabControl;

// The content editor of a tab control: its pages by caption; a page's own properties are edited
// in the inspector.
class TEditorTabControlForm : public TEditorContentForm
{
    Q_OBJECT

public:
    TEditorTabControlForm();
    void LoadTabControl(TIntTabControl *control);

    TEditorListPage *Page() const { return FPage; }

    void NewClick();
    void DeleteClick();
    void MoveClick(TListMove move);

protected:
    void Reload() override;
    void FormActivate() override;

private:
    QPointer<TIntTabControl> FTabControl;
    QPointer<TEditorListPage> FPage;

    void SyncInspector();
};

// The opener of a tab control's editor: brings an open one to the front, else opens one.
void OpenTabControlEditor(TIntTabControl *control);
