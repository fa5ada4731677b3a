#pragma once

#include "DialogFrame.h"

#include <QPointer>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <functional>

// The desktop column settings dialog of a grid object ("Customize"): one row per grid column
// with its settings, "Up", "Down" and "Refresh" in the menu bar and the pop-up menu of the
// list, and "Close". The grid's own dialog says which settings a row has.
class TDesktopColumnsForm : public TDesktopForm
{
    Q_OBJECT

public:
    // widths: of the list's columns, the caption first.
    TDesktopColumnsForm(const QString &name, const QList<int> &widths);

    void MenuColumnsUpClick();
    void MenuColumnsDownClick();
    void MenuColumnsRefreshClick();
    void ButtonCloseClick();
    void ButtonOkClick() override { ButtonCloseClick(); }
    void ButtonCancelClick() override { ButtonCloseClick(); }

    QTreeWidget *TreeColumns() const { return FTreeColumns; }
    QMenuBar *MenuBarColumns() const { return FMenuBarColumns; }
    QMenu *PopupColumns() const { return FPopupColumns; }
    // The grid position of the selected entry; -1 when none.
    int SelectedIndex() const;

protected:
    // Rebuilds the list from the grid and selects the entry of the focused column.
    void FillColumns();
    // The header texts of the settings (after the caption's empty one).
    virtual QStringList SettingLabels() const = 0;
    virtual int EntryCount() const = 0;
    virtual int FocusEntry() const = 0;
    // The caption of the column at the grid position and its settings' controls.
    virtual void AddColumnEntry(int index) = 0;
    // Moves the column one place (delta -1 or 1); true when it moved.
    virtual bool MoveColumn(int index, int delta) = 0;

    // Puts the control in a settings cell of the entry, centred when asked; every control
    // carries the column's grid position as the entry does.
    void SetEntryControl(QTreeWidgetItem *item, int column, QWidget *control, int index,
                         bool centred);
    // The width setting: 10 to 1000 in steps of 10.
    QSpinBox *WidthBox(double width, const std::function<void(int)> &apply);

private:
    QPointer<QMenuBar> FMenuBarColumns;
    QPointer<QMenu> FPopupColumns;
    QPointer<QTreeWidget> FTreeColumns;
    QPointer<QPushButton> FButtonClose;
};
