#pragma once

#include "DialogFrame.h"
#include "TableColumnsDialog.h"

#include <QLabel>
#include <QPointer>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// The phone column settings page of a record table: the columns in a list, the settings of the
// selected one below it, "Up" and "Down" in the tool bar and "OK". Moves show in the table once
// the page closes.
class TAppTableForm : public TAppForm
{
    Q_OBJECT

public:
    TAppTableForm();

    void LoadTable(TIntTable *table);
    void Load(TIntTable *table) { LoadTable(table); }

    void ButtonColumnsUpClick();
    void ButtonColumnsDownClick();
    void ListColumnsChange();
    void ButtonOkClick();

    TTableColumnsDialog &Dialog() { return FDialog; }
    QListWidget *ListColumns() const { return FListColumns; }
    QCheckBox *EditColumnVisible() const { return FEditColumnVisible; }
    QCheckBox *EditGroup() const { return FEditGroup; }
    QCheckBox *EditSum() const { return FEditSum; }
    QSpinBox *EditColumnWidth() const { return FEditColumnWidth; }
    QComboBox *EditSort() const { return FEditSort; }

protected:
    void FormClose() override;

private:
    void FillColumns();
    int SelectedIndex() const;

    TTableColumnsDialog FDialog;
    bool FUpdate = false;
    QPointer<QListWidget> FListColumns;
    QPointer<QCheckBox> FEditColumnVisible;
    QPointer<QCheckBox> FEditGroup;
    QPointer<QCheckBox> FEditSum;
    // The captions of the two switches that only some columns offer; each shows with its switch.
    QPointer<QLabel> FLabelGroup;
    QPointer<QLabel> FLabelSum;
    QPointer<QSpinBox> FEditColumnWidth;
    QPointer<QComboBox> FEditSort;
    QPointer<QPushButton> FButtonOk;
};
