/*
 * Lets the user choose a column and row count from 1 to 20 by clicking the lower right corner of a
 * rectangle of cells. The constructor takes the last choice from the settings, LoadGrid builds the
 * buttons, and a click sets both counts and redraws the whole picker. OK writes the choice back to
 * the settings, Cancel leaves them as they were. AskGridLayout runs these steps in order for a
 * caller.
 */
#include "DesignGridForm.h"

#include "Language.h"
#include "LogonControls.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QString GridSection = QStringLiteral("Grid");

// Keeps a count within the picker whatever the settings hold: 0 becomes 1 and 35 becomes 20.
int ClampCount(int value)
{
    return std::clamp(value, 1, TDesignGridForm::PickerSize);
}

} // namespace

TDesignGridForm::TDesignGridForm()
    : TDesktopForm(QStringLiteral("DesignGridForm"), false)
{
    setWindowTitle(QStringLiteral("Grid"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(352, 432);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    FPanelClient = new QWidget(this);
    FPanelClient->setObjectName(QStringLiteral("PanelClient"));
    // An 8 pixel margin on both sides of 20 cells at a pitch of 17 makes a height of 356.
    FPanelClient->setFixedSize(352, 8 + 17 * PickerSize + 8);
    layout->addWidget(FPanelClient);
    FEditHeader = new QCheckBox(QStringLiteral("Header"), this);
    FEditHeader->setObjectName(QStringLiteral("EditHeader"));
    FEditHeader->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(FEditHeader);
    layout->addStretch();

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(8, 0, 8, 0);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), bottom);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), bottom);
    buttons->addStretch();
    buttons->addWidget(FButtonOk);
    buttons->addWidget(FButtonCancel);
    layout->addWidget(bottom);
    connect(FButtonOk, &QPushButton::clicked, this, &TDesignGridForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesignGridForm::ButtonCancelClick);

    FormCreate();
    const TRegistryIni ini(SettingsFileName);
    FColumns = ClampCount(ini.ReadInteger(GridSection, QStringLiteral("Columns"), 10));
    FRows = ClampCount(ini.ReadInteger(GridSection, QStringLiteral("Rows"), 10));
    FEditHeader->setChecked(
        ini.ReadBool(GridSection, QStringLiteral("Header"), FEditHeader->isChecked()));
}

void TDesignGridForm::LoadGrid()
{
    // Removes the buttons of an earlier call, so a repeated LoadGrid does not stack a second
    // picker on the first.
    qDeleteAll(FCells);
    FCells.clear();
    // Columns run outside and rows inside; Cell computes its list index from this order, so the
    // two must change together.
    for (int column = 0; column < PickerSize; ++column) {
        for (int row = 0; row < PickerSize; ++row) {
            auto *cell = new QToolButton(FPanelClient);
            cell->setObjectName(QStringLiteral("Cell%1x%2").arg(column + 1).arg(row + 1));
            // The loops count from 0, names and clicks from 1: column 2, row 0 is Cell3x1 at x =
            // 42, y = 8. A 16 pixel cell leaves a gap of one pixel.
            cell->setGeometry(8 + 17 * column, 8 + 17 * row, 16, 16);
            cell->setCheckable(true);
            cell->setAutoRaise(false);
            cell->setFocusPolicy(Qt::NoFocus);
            // A child added to a parent that is already visible stays hidden until it is shown.
            cell->show();
            // Every cell toggles alone; a click chooses its column and row.
            connect(cell, &QToolButton::clicked, this,
                    [this, column, row] { CellClick(column + 1, row + 1); });
            FCells.append(cell);
        }
    }
    RefreshCells();
}

bool TDesignGridForm::Header() const
{
    return FEditHeader->isChecked();
}

QToolButton *TDesignGridForm::Cell(int column, int row) const
{
    if (column < 1 || column > PickerSize || row < 1 || row > PickerSize)
        return nullptr;
    // Column 3, row 5 is index 2 * 20 + 4 = 44. Before LoadGrid the list is empty and value()
    // yields null instead of failing.
    return FCells.value((column - 1) * PickerSize + row - 1);
}

void TDesignGridForm::CellClick(int column, int row)
{
    FColumns = ClampCount(column);
    FRows = ClampCount(row);
    RefreshCells();
}

void TDesignGridForm::RefreshCells()
{
    for (int column = 1; column <= PickerSize; ++column) {
        for (int row = 1; row <= PickerSize; ++row) {
            QToolButton *cell = Cell(column, row);
            if (!cell)
                continue;
            // A choice of 3 x 2 marks the six cells in columns 1 to 3 and rows 1 to 2.
            const bool in = column <= FColumns && row <= FRows;
            // The clicked button has already toggled itself, so a click on a marked cell has just
            // unmarked it; comparing with the real state puts the mark back.
            if (cell->isChecked() != in)
                cell->setChecked(in);
            const QString text = in ? QStringLiteral("+") : QString();
            if (cell->text() != text)
                cell->setText(text);
        }
    }
    setWindowTitle(Ln(QStringLiteral("Grid")) + QStringLiteral(": ") + QString::number(FColumns) +
                   u'x' + QString::number(FRows));
}

void TDesignGridForm::ButtonOkClick()
{
    {
        // The block ends the settings object before done closes the dialog. Both counts are
        // already clamped wherever they are set.
        TRegistryIni ini(SettingsFileName);
        ini.WriteInteger(GridSection, QStringLiteral("Columns"), FColumns);
        ini.WriteInteger(GridSection, QStringLiteral("Rows"), FRows);
        ini.WriteBool(GridSection, QStringLiteral("Header"), Header());
    }
    done(mrOk);
}

void TDesignGridForm::ButtonCancelClick()
{
    done(mrCancel);
}

// Unless the dialog ends with OK the arguments keep the caller's values. LoadGrid has to come
// before exec, since the constructor creates no cells.
bool AskGridLayout(int &columns, int &rows, bool &header)
{
    const auto form = std::make_unique<TDesignGridForm>();
    form->LoadGrid();
    if (form->exec() != mrOk)
        return false;
    columns = form->Columns();
    rows = form->Rows();
    header = form->Header();
    return true;
}
