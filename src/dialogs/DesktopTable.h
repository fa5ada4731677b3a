#pragma once

#include "DialogFrame.h"
#include "TableColumnsDialog.h"

#include <QPointer>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

// The desktop column settings dialog of a record table ("Customize"): one row per grid column
// with its visibility, grouping, sum, width and sort, "Up", "Down" and "Refresh" in the menu
// bar and the pop-up menu of the list, and "Close".
class TDesktopTableForm : public TDesktopForm
{
    Q_OBJECT

public:
    TDesktopTableForm();

    void LoadTable(TIntTable *table);
    void Load(TIntTable *table) { LoadTable(table); }

    void MenuColumnsUpClick();
    void MenuColumnsDownClick();
    void MenuColumnsRefreshClick();
    void ButtonCloseClick();
    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }

    TTableColumnsDialog &Dialog() { return FDialog; }
    QTreeWidget *TreeColumns() const { return FTreeColumns; }
    QMenuBar *MenuBarColumns() const { return FMenuBarColumns; }
    QMenu *PopupColumns() const { return FPopupColumns; }
    // The grid position of the selected entry; -1 when none.
    int SelectedIndex() const;

private:
    // Rebuilds the list from the table and selects the entry of the focused column.
    void FillColumns();
    void AddColumnEntry(int index);

    TTableColumnsDialog FDialog;
    QPointer<QMenuBar> FMenuBarColumns;
    QPointer<QMenu> FPopupColumns;
    QPointer<QTreeWidget> FTreeColumns;
    QPointer<QPushButton> FButtonClose;
};
