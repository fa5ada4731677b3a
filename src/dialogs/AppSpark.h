#pragma once

#include "DialogFrame.h"
#include "SparkColumnsDialog.h"

#include <QPointer>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// The phone column settings page of a sparkline grid: the columns in a list, the visibility and
// width of the selected one below it, "Up" and "Down" in the tool bar and "OK". Every change
// shows in the grid at once.
class TAppSparkForm : public TAppForm
{
    Q_OBJECT

public:
    TAppSparkForm();

    void LoadSpark(TIntSpark *spark);
    void Load(TIntSpark *spark) { LoadSpark(spark); }

    void ButtonColumnsUpClick();
    void ButtonColumnsDownClick();
    void ListColumnsChange();
    void EditColumnVisibleSwitch();
    void EditColumnWidthChange();
    void ButtonOkClick();

    TSparkColumnsDialog &Dialog() { return FDialog; }
    QListWidget *ListColumns() const { return FListColumns; }
    QCheckBox *EditColumnVisible() const { return FEditColumnVisible; }
    QSpinBox *EditColumnWidth() const { return FEditColumnWidth; }

private:
    void FillColumns();

    TSparkColumnsDialog FDialog;
    bool FUpdate = false;
    QPointer<QListWidget> FListColumns;
    QPointer<QCheckBox> FEditColumnVisible;
    QPointer<QSpinBox> FEditColumnWidth;
    QPointer<QPushButton> FButtonOk;
};
