/*
 * Edits the columns of a record table through FDialog, which holds the columns and has a setter
 * for each setting. LoadTable hands over the table and fills the list; a new current row then runs
 * ListColumnsChange, which copies that column into the controls and shows the switches that suit
 * it. User edits go from the control's signal through one shared handler to the matching setter.
 * FUpdate separates the two directions, and FormClose asks FDialog to update the view when the
 * page closes.
 */
#include "AppTable.h"

#include "IntTable.h"
#include "Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QToolButton *ToolButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

QCheckBox *Switch(QWidget *owner, const QString &name)
{
    auto *box = new QCheckBox(owner);
    box->setObjectName(name);
    return box;
}

} // namespace

TAppTableForm::TAppTableForm()
    : TAppForm(u"AppTableForm"_s)
{
    setWindowTitle(u"Customize"_s);
    auto *layout = new QVBoxLayout(this);

    auto *toolBar = new QHBoxLayout;
    auto *title = new QLabel(u"Customize"_s, this);
    title->setObjectName(u"LabelTitle"_s);
    toolBar->addWidget(title, 1);
    QToolButton *up = ToolButton(this, u"ButtonColumnsUp"_s, u"Up"_s);
    QToolButton *down = ToolButton(this, u"ButtonColumnsDown"_s, u"Down"_s);
    toolBar->addWidget(up);
    toolBar->addWidget(down);
    layout->addLayout(toolBar);

    FListColumns = new QListWidget(this);
    FListColumns->setObjectName(u"ListColumns"_s);
    layout->addWidget(FListColumns, 1);

    auto *settings = new QFormLayout;
    FEditColumnVisible = Switch(this, u"EditColumnVisible"_s);
    FEditGroup = Switch(this, u"EditGroup"_s);
    FEditSum = Switch(this, u"EditSum"_s);
    FEditColumnWidth = new QSpinBox(this);
    FEditColumnWidth->setObjectName(u"EditColumnWidth"_s);
    FEditColumnWidth->setRange(TTableColumnsDialog::MinimumWidth,
                               TTableColumnsDialog::MaximumWidth);
    FEditColumnWidth->setSingleStep(10);
    FEditSort = new QComboBox(this);
    FEditSort->setObjectName(u"EditSort"_s);
    // Filled before its signal is connected, because the first item added to an empty combo box
    // becomes current and emits currentIndexChanged.
    FEditSort->addItems(TTableColumnsDialog::SortTexts());
    const auto label = [this](const QString &name, const QString &text) {
        auto *caption = new QLabel(text, this);
        caption->setObjectName(name);
        return caption;
    };
    settings->addRow(label(u"LabelColumnVisible"_s, u"Visible"_s), FEditColumnVisible);
    FLabelGroup = label(u"LabelGroup"_s, u"Group"_s);
    FLabelSum = label(u"LabelSum"_s, u"Sum"_s);
    settings->addRow(FLabelGroup, FEditGroup);
    settings->addRow(FLabelSum, FEditSum);
    settings->addRow(label(u"LabelColumnWidth"_s, u"Width"_s), FEditColumnWidth);
    settings->addRow(label(u"LabelSort"_s, u"Sort"_s), FEditSort);
    layout->addLayout(settings);

    FButtonOk = new QPushButton(u"OK"_s, this);
    FButtonOk->setObjectName(u"ButtonOk"_s);
    layout->addWidget(FButtonOk);

    connect(up, &QToolButton::clicked, this, &TAppTableForm::ButtonColumnsUpClick);
    connect(down, &QToolButton::clicked, this, &TAppTableForm::ButtonColumnsDownClick);
    connect(FButtonOk, &QPushButton::clicked, this, &TAppTableForm::ButtonOkClick);
    connect(FListColumns, &QListWidget::currentRowChanged, this, &TAppTableForm::ListColumnsChange);
    // Each setting applies to the selected column, never while the page fills its controls.
    const auto apply = [this](auto set) {
        // "set" is a pointer to one of FDialog's setters, and "value" takes the type the signal
        // sends: bool from a check box, int from the spin box and the combo box. Checking Sum
        // while row 2 is current calls FDialog.SetSum(2, true); with no current row the index is
        // -1 and nothing is called.
        return [this, set](auto value) {
            if (!FUpdate && SelectedIndex() >= 0)
                (FDialog.*set)(SelectedIndex(), value);
        };
    };
    connect(FEditColumnVisible, &QCheckBox::toggled, this, apply(&TTableColumnsDialog::SetVisible));
    connect(FEditGroup, &QCheckBox::toggled, this, apply(&TTableColumnsDialog::SetGroup));
    connect(FEditSum, &QCheckBox::toggled, this, apply(&TTableColumnsDialog::SetSum));
    connect(FEditColumnWidth, &QSpinBox::valueChanged, this, apply(&TTableColumnsDialog::SetWidth));
    connect(FEditSort, &QComboBox::currentIndexChanged, this, apply(&TTableColumnsDialog::SetSort));

    FormCreate();
}

void TAppTableForm::LoadTable(TIntTable *table)
{
    FDialog.LoadTable(table);
    // Forget the table before the page closes with it, so that closing leaves it alone.
    if (table)
        connect(table, &QObject::destroyed, this, [this] { FDialog.LoadTable(nullptr); });
    // Keep this after the connection above: Qt runs slots in the order they were connected, so
    // FDialog has let go of the table by the time the page closes and FormClose calls UpdateView.
    WatchObject(table);
    FillColumns();
    if (FListColumns->count() > 0)
        FListColumns->setCurrentRow(0);
    // Needed even after setCurrentRow(0), which emits nothing if FillColumns already left row 0
    // current.
    ListColumnsChange();
}

int TAppTableForm::SelectedIndex() const
{
    return FListColumns->currentRow();
}

void TAppTableForm::FillColumns()
{
    const QSignalBlocker blocker(FListColumns);
    FListColumns->clear();
    for (const TIntTableColumn *column : FDialog.Columns())
        FListColumns->addItem(column->FieldCaption());
    // Still under the blocker, so the controls are not refreshed from here; a caller that needs
    // that calls ListColumnsChange itself, as LoadTable does.
    FListColumns->setCurrentRow(FDialog.FocusIndex());
}

void TAppTableForm::ListColumnsChange()
{
    const TIntTableColumn *column = FDialog.Column(SelectedIndex());
    // Without a column the controls keep what they last showed.
    if (!column)
        return;
    // The setters below emit the signals that the shared handler listens to; without the flag,
    // showing a column would write the shown values back to it.
    FUpdate = true;
    FEditColumnVisible->setChecked(column->ColumnVisible());
    // IsDouble decides which of two switches appears: a double column offers Sum, any other column
    // offers Group. The hidden switch is also unchecked, so a double column whose IsGroup is true
    // still leaves Group off; that is display only and does not change the column.
    FEditGroup->setVisible(!column->IsDouble());
    FLabelGroup->setVisible(!column->IsDouble());
    FEditGroup->setChecked(!column->IsDouble() && column->IsGroup());
    FEditSum->setVisible(column->IsDouble());
    FLabelSum->setVisible(column->IsDouble());
    FEditSum->setChecked(column->IsDouble() && column->IsSum());
    FEditColumnWidth->setValue(static_cast<int>(column->Width()));
    // The sort order serves directly as the combo box index, so SortTexts has to list its texts in
    // the order of those values.
    FEditSort->setCurrentIndex(column->SortOrder());
    FEditSort->setEnabled(column->Sorting());
    FUpdate = false;
}

void TAppTableForm::ButtonColumnsUpClick()
{
    if (FDialog.MoveUp(SelectedIndex()))
        FillColumns();
}

void TAppTableForm::ButtonColumnsDownClick()
{
    if (FDialog.MoveDown(SelectedIndex()))
        FillColumns();
}

void TAppTableForm::ButtonOkClick()
{
    close();
}

// Also runs after the table has been destroyed; FDialog then holds a null table.
void TAppTableForm::FormClose()
{
    FDialog.UpdateView();
}
