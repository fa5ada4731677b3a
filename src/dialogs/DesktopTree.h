#pragma once

#include "DialogFrame.h"
#include "TreeSettingsDialog.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// The desktop settings dialog of a tree ("Customize"): the page "Levels" chooses how deep the
// tree opens (each choice re-queries at once), the page "Columns" lists the columns with their
// visibility and width and moves them with "Up" and "Down"; "Close".
class TDesktopTreeForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopTreeForm();

    void LoadTree(TIntTree *tree);
    void Load(TIntTree *tree) { LoadTree(tree); }

    void ListLevelsChange();
    void MenuColumnsUpClick();
    void MenuColumnsDownClick();
    void MenuColumnsRefreshClick();
    void ButtonCloseClick();
    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }

    TTreeSettingsDialog &Dialog() { return FDialog; }
    QTabWidget *PageControl() const { return FPageControl; }
    QListWidget *ListLevels() const { return FListLevels; }
    QTreeWidget *TreeColumns() const { return FTreeColumns; }
    QMenuBar *MenuBarColumns() const { return FMenuBarColumns; }
    QMenu *PopupColumns() const { return FPopupColumns; }
    // The grid position of the selected column entry; -1 when none.
    int SelectedIndex() const;

private:
    void FillColumns();
    void AddColumnEntry(int index);

    TTreeSettingsDialog FDialog;
    QPointer<QTabWidget> FPageControl;
    QPointer<QListWidget> FListLevels;
    QPointer<QMenuBar> FMenuBarColumns;
    QPointer<QMenu> FPopupColumns;
    QPointer<QTreeWidget> FTreeColumns;
    QPointer<QPushButton> FButtonClose;
};
