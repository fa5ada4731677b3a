#pragma once

#include "EditorFrame.h"

#include <QListWidget>
#include <QPointer>
#include <QSplitter>

class TIntTile;

// The spark line of a tile: a table object of the same worksheet on the left, one of its number
// columns on the right. OK links the tile to "table object=column caption", "None" unlinks it.
class TEditorTileSparkForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorTileSparkForm();
    void LoadTile(TIntTile *tile);

    void ButtonOkClick() override;
    void ButtonNoneClick() override;

    QListWidget *ListTables() const { return FListTables; }
    QListWidget *ListFields() const { return FListFields; }

protected:
    void FormClose() override;

private:
    void FillFields(const QString &field);
    QString SelectedTag(const QListWidget *list) const;
    void WriteLink(const QString &link);

    QPointer<TIntTile> FTile;
    QPointer<QSplitter> FSplitter;
    QPointer<QWidget> FPanelLeft;
    QPointer<QListWidget> FListTables;
    QPointer<QListWidget> FListFields;
};
