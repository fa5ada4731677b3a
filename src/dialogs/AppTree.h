#pragma once

#include "DialogFrame.h"
#include "TreeSettingsDialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

// The phone settings page of a tree: "Levels" (applied by "OK" only) and "Columns" (the
// selected column's visibility and width, applied at once; "Up" and "Down"). Closed other than
// by OK, the chosen level is not applied.
class TAppTreeForm : public TAppForm
{
    Q_OBJECT

public:
    TAppTreeForm();

    void LoadTree(TIntTree *tree);
    void Load(TIntTree *tree) { LoadTree(tree); }

    void ButtonOkClick();
    void ButtonColumnsUpClick();
    void ButtonColumnsDownClick();
    void ListColumnsChange();

    TTreeSettingsDialog &Dialog() { return FDialog; }
    QTabWidget *PageControl() const { return FPageControl; }
    QListWidget *ListLevels() const { return FListLevels; }
    QListWidget *ListColumns() const { return FListColumns; }
    QCheckBox *EditColumnsColumnVisible() const { return FEditColumnsColumnVisible; }
    QSpinBox *EditColumnsColumnWidth() const { return FEditColumnsColumnWidth; }

private:
    void FillColumns();
    int SelectedIndex() const;

    TTreeSettingsDialog FDialog;
    bool FUpdate = false;
    QPointer<QTabWidget> FPageControl;
    QPointer<QListWidget> FListLevels;
    QPointer<QListWidget> FListColumns;
    QPointer<QCheckBox> FEditColumnsColumnVisible;
    QPointer<QSpinBox> FEditColumnsColumnWidth;
    QPointer<QPushButton> FButtonOk;
};
