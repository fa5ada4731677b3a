/*
 * Shows a filter's tree as a checkable list, with the state and the work kept in FDialog and the
 * widgets kept here. The buttons and row changes are passed on to FDialog, which reports a level
 * back through the ShowLevel callback. The constructor restores the stored level before LoadFilter
 * brings in the filter. Confirm decides whether OK closes the page; Cancel closes it without
 * calling Confirm.
 */
#include "AppTreeFilter.h"

#include "FilterDialogControls.h"
#include "FilterListView.h"
#include "IntTreeFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Names the form and also keys the stored level, so changing it loses sight of levels stored
// before.
const QString SectionName = QStringLiteral("AppTreeFilterForm");

} // namespace

TAppTreeFilterForm::TAppTreeFilterForm()
    : TAppForm(SectionName)
{
    setWindowTitle(QStringLiteral("Filter"));
    QVBoxLayout *layout = SetUpPhoneFilterForm(this);

    TFilterToolBar bar;
    bar.Build(this);
    FToolBarItems = bar.Bar;
    FButtonItemsAll = bar.ButtonAll;
    FButtonItemsNone = bar.ButtonNone;
    FEditItemsLevel = new QComboBox(FToolBarItems);
    FEditItemsLevel->setObjectName(QStringLiteral("EditItemsLevel"));
    FEditItemsLevel->setFixedWidth(110);
    FEditItemsLevel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    FEditItemsLevel->addItem(QStringLiteral("All Levels"));
    // Index 0 is "All Levels" and the loop starts at 1, so a combo box index equals its level:
    // "Level 3" sits at index 3. ShowLevel and EditItemsLevelChange rely on this.
    for (int level = 1; level <= TreeFilterMaxLevel; ++level)
        FEditItemsLevel->addItem(u"Level " + QString::number(level));
    bar.Layout->addStretch();
    bar.Layout->addWidget(FEditItemsLevel);
    layout->addWidget(FToolBarItems);

    FListItems = new TFilterListView(this, true);
    FListItems->SetRowHeight(FilterDetailRowHeight);
    layout->addWidget(FListItems, 1);

    TFilterButtonPanel buttons;
    buttons.BuildPhone(this);
    FGridPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FGridPanelBottom);

    // Built after the list it works on and before the connections below, whose handlers use
    // FDialog without a null check.
    FDialog = std::make_unique<TTreeFilterDialog>(this, FListItems, false,
                                                  [this](int level) { ShowLevel(level); });

    connect(FButtonOk, &QPushButton::clicked, this, &TAppTreeFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppTreeFilterForm::ButtonCancelClick);
    connect(FButtonItemsAll, &QPushButton::clicked, this, &TAppTreeFilterForm::ButtonItemsAllClick);
    connect(FButtonItemsNone, &QPushButton::clicked, this,
            &TAppTreeFilterForm::ButtonItemsNoneClick);
    connect(FEditItemsLevel, &QComboBox::currentIndexChanged, this,
            &TAppTreeFilterForm::EditItemsLevelChange);
    // itemChanged reports changes made by code as well as by the user.
    connect(FListItems, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *row) { FDialog->ListItemsButtonChange(row); });
    // Return on the phone keyboard finishes the search text and hides the keyboard.
    if (QLineEdit *search = FListItems->SearchBox())
        connect(search, &QLineEdit::returnPressed, search, &QWidget::clearFocus);

    FormCreate();
    FDialog->ChooseLevel(TTreeFilterDialog::ReadStoredLevel(SectionName));
    // Makes the combo box agree with the level FDialog really has, whether or not ChooseLevel
    // called back.
    ShowLevel(FDialog->Level());
}

bool TAppTreeFilterForm::LoadFilter(TIntTreeFilter *filter)
{
    if (!filter)
        return false;
    WatchObject(filter);
    setWindowTitle(filter->Header());
    return FDialog->LoadFilter(filter);
}

void TAppTreeFilterForm::ButtonOkClick()
{
    // When Confirm returns false the page stays open.
    if (FDialog->Confirm())
        close();
}

void TAppTreeFilterForm::ButtonCancelClick()
{
    close();
}

void TAppTreeFilterForm::ButtonItemsAllClick()
{
    FDialog->ItemsAll();
}

void TAppTreeFilterForm::ButtonItemsNoneClick()
{
    FDialog->ItemsNone();
}

void TAppTreeFilterForm::EditItemsLevelChange()
{
    // While the page is hidden, a change of index is neither applied nor stored; an index equal to
    // the current level needs no work.
    if (!isVisible() || FEditItemsLevel->currentIndex() == FDialog->Level())
        return;
    FDialog->ChooseLevel(FEditItemsLevel->currentIndex());
    // Stores the level FDialog reports after the choice, not the index. Cancel does not undo this.
    TTreeFilterDialog::WriteStoredLevel(SectionName, FDialog->Level());
}

void TAppTreeFilterForm::ShowLevel(int level)
{
    if (FEditItemsLevel && FEditItemsLevel->currentIndex() != level) {
        // Showing the level is no choice of the user's.
        const QSignalBlocker blocker(FEditItemsLevel);
        FEditItemsLevel->setCurrentIndex(level);
    }
}
