#pragma once

#include "EditorFrame.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

// Picks a field of the editor's field tree and, on its format page, which text of a dimension's
// items a field node yields. OK hands them back in DialogResultText and ResultFormat.
class TEditorVisualFieldForm : public TEditorForm
{
    Q_OBJECT

public:
    TEditorVisualFieldForm();
    // Copies the tree, selects the last field entry whose text is the field; without visible
    // only the field page shows, without tab headers.
    void LoadField(const QTreeWidget *treeView, const QString &field, const QString &format,
                   bool visible);
    void ButtonOkClick() override;

    QTabWidget *TabControl() const { return FTabControl; }
    QTreeWidget *TreeFields() const { return FTreeFields; }
    QLineEdit *EditFormat() const { return FEditFormat; }
    QListWidget *ListFormat() const { return FListFormat; }

protected:
    void FormClose() override;

private:
    void ListFormatChange(QListWidgetItem *item);

    QPointer<QTabWidget> FTabControl;
    QPointer<QTreeWidget> FTreeFields;
    QPointer<QLineEdit> FEditFormat;
    QPointer<QListWidget> FListFormat;
};
