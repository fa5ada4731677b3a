#pragma once

#include "EditorReference.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>

// The table calculation picker: the calculations of the object's table under the header
// "Tablecalculation" on the left, beside them the fields of the selected one. The left panel's
// width is kept in the form's settings section.
class TEditorTablecalculationReferenceForm : public TEditorReferenceForm
{
    Q_OBJECT

public:
    TEditorTablecalculationReferenceForm();
    void LoadTablecalculation(QObject *object);
    QPlainTextEdit *MemoFields() const { return FMemoFields; }
    QWidget *PanelLeft() const { return FPanelLeft; }
    QSplitter *Splitter() const { return FSplitter; }
    // The memo's pop-up menu "Edit": "Copy" and "Select All".
    QMenu *MenuEdit() const { return FMenuEdit; }

protected:
    void FormClose() override;

private:
    void ShowFields();
    void BuildMenuEdit();

    QPointer<QSplitter> FSplitter;
    QPointer<QWidget> FPanelLeft;
    QPointer<QPlainTextEdit> FMemoFields;
    QPointer<QMenu> FMenuEdit;
    QString FTable;
};
