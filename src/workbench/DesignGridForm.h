#pragma once

#include "DialogFrame.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

// The modal dialog that asks for the columns and rows of a new cell layout and whether it has a
// header row: the user points at a cell of a 20 x 20 picker. The choice is kept in the settings
// file's section "Grid", which new layouts and new worksheets read. The opener creates it, calls
// LoadGrid, runs exec() and reads Columns(), Rows() and Header() after OK.
class TDesignGridForm : public TDesktopForm
{
    Q_OBJECT

public:
    static constexpr int PickerSize = 20;

    TDesignGridForm();

    // Builds the picker from the choice read from the settings and sets the caption.
    void LoadGrid();

    void ButtonOkClick() override;
    void ButtonCancelClick() override;

    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    bool Header() const;

    // The picker's cell of that column and row (1 based); null outside.
    QToolButton *Cell(int column, int row) const;
    // Chooses the layout of that cell, as a click on it does.
    void CellClick(int column, int row);
    QCheckBox *EditHeader() const { return FEditHeader; }
    QPushButton *ButtonOk() const { return FButtonOk; }
    QPushButton *ButtonCancel() const { return FButtonCancel; }

private:
    void RefreshCells();

    QPointer<QWidget> FPanelClient;
    QList<QPointer<QToolButton>> FCells; // column by column, PickerSize rows each
    QPointer<QCheckBox> FEditHeader;
    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    int FColumns = 10;
    int FRows = 10;
};

// Opens the dialog modally; true on OK with the choice in the arguments.
bool AskGridLayout(int &columns, int &rows, bool &header);
