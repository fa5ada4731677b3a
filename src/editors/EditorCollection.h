#pragma once

#include "EditorListPage.h"

class TCollection;

// The content editor of a collection that has no editor of its own: its items in order; an
// item's properties are edited in the inspector.
class TEditorCollectionForm : public TEditorSingleListForm
{
    Q_OBJECT

public:
    TEditorCollectionForm();
    // caption: the name of the property that holds the collection.
    void LoadCollection(const QString &caption, TCollection *collection);

    void NewClick();
    void DeleteClick();
    void MoveClick(TListMove move);

    // The list line of item j: its attributes as "name: value, …", or "j - " and its display name
    // when the collection describes none.
    static QString ItemText(const TCollection *collection, int index);

protected:
    QList<QObject *> Entries() const override;
    QString EntryText(const QObject *entry) const override;

private:
    QPointer<TCollection> FCollection;
};

// The opener of a collection's editor: brings an open one to the front, else opens one.
void OpenCollectionEditor(const QString &caption, TCollection *collection);
