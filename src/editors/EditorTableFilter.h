#pragma once

#include "EditorListPage.h"

class TIntTableFilter;

// The content editor of a table filter: its member filters in the order of their cells; new
// members through the chooser or by dropping a dimension or tree of the database panel.
class TEditorTableFilterForm : public TEditorSingleListForm
{
    Q_OBJECT

public:
    TEditorTableFilterForm();
    void LoadTableFilter(TIntTableFilter *container);

    void NewClick();
    void DeleteClick();
    void MoveClick(bool up);
    // A dimension (kind 13, name) or a tree (kind 36, name, its dimension as parent) of the
    // database panel dropped on the list; false when nothing was added.
    bool DropDatabaseItem(int kind, const QString &name, const QString &parentName);

    // The list line of a member: its name and what it filters.
    static QString MemberText(const QObject *member);

protected:
    QList<QObject *> Entries() const override;
    QString EntryText(const QObject *entry) const override { return MemberText(entry); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TIntTableFilter> FTableFilter;
};

// The opener of a table filter's editor: brings an open one to the front, else opens one.
void OpenTableFilterEditor(TIntTableFilter *container);
