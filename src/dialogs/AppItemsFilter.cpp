/*
 * Builds a page with a tool bar, a find edit and a check list, and passes the user's actions on to
 * a TItemsFilterDialog, which works on the list and the find edit. LoadFilter watches the filter,
 * fits the tool bar to it and lets the dialog load it. From then on, changed rows and finished
 * find texts reach the dialog through the connections made in the constructor.
 */
#include "AppItemsFilter.h"

#include "FilterDialogControls.h"
#include "FilterListView.h"
#include "IntItemsFilter.h"
#include "Language.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAppItemsFilterForm::TAppItemsFilterForm()
    : TAppForm(QStringLiteral("AppItemsFilterForm"))
{
    setWindowTitle(QStringLiteral("Filter"));
    QVBoxLayout *layout = SetUpPhoneFilterForm(this);

    TFilterToolBar bar;
    bar.Build(this);
    FToolBarItems = bar.Bar;
    FButtonItemsAll = bar.ButtonAll;
    FButtonItemsNone = bar.ButtonNone;
    FButtonItemsInvert = NewFilterToolButton(FToolBarItems, QStringLiteral("ButtonItemsInvert"),
                                             QStringLiteral("Invert"));
    bar.Layout->addWidget(FButtonItemsInvert);
    bar.Layout->addStretch();
    layout->addWidget(FToolBarItems);

    FEditFind = new QLineEdit(this);
    FEditFind->setObjectName(QStringLiteral("EditFind"));
    FEditFind->setMinimumHeight(40);
    FEditFind->setClearButtonEnabled(true);
    FEditFind->setPlaceholderText(Ln(QStringLiteral("Search")));
    layout->addWidget(FEditFind);

    FListItems = new TFilterListView(this, false);
    FListItems->SetRowHeight(FilterDetailRowHeight);
    layout->addWidget(FListItems, 1);

    TFilterButtonPanel buttons;
    buttons.BuildPhone(this);
    FGridPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FGridPanelBottom);

    // The dialog gets the list and the find edit, so it is created after both. The handlers
    // connected below use FDialog without a check and rely on it being set here.
    FDialog = std::make_unique<TItemsFilterDialog>(this, FListItems, FEditFind, false);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppItemsFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppItemsFilterForm::ButtonCancelClick);
    connect(FButtonItemsAll, &QPushButton::clicked, this,
            &TAppItemsFilterForm::ButtonItemsAllClick);
    connect(FButtonItemsNone, &QPushButton::clicked, this,
            &TAppItemsFilterForm::ButtonItemsNoneClick);
    connect(FButtonItemsInvert, &QPushButton::clicked, this,
            &TAppItemsFilterForm::ButtonItemsInvertClick);
    // Return on the phone keyboard finishes the find text and hides the keyboard.
    connect(FEditFind, &QLineEdit::returnPressed, FEditFind, &QWidget::clearFocus);
    // editingFinished comes with Return and when the edit loses the focus, so the find text is
    // taken over once typing is done and not after each key.
    connect(FEditFind, &QLineEdit::editingFinished, this, [this] { FDialog->EditFindChange(); });
    connect(FListItems, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *row) { FDialog->ListItemsButtonChange(row); });

    FormCreate();
}

bool TAppItemsFilterForm::LoadFilter(TIntItemsFilter *filter)
{
    if (!filter)
        return false;
    WatchObject(filter);
    setWindowTitle(filter->Header());
    // Checking all items or inverting the checks could mark several at once, which does not fit a
    // filter with a single choice; None stays available. Nothing shows the two buttons again, so a
    // page loaded once with such a filter keeps them hidden.
    if (!filter->MultiSelect()) {
        FButtonItemsAll->hide();
        FButtonItemsInvert->hide();
    }
    return FDialog->LoadFilter(filter);
}

void TAppItemsFilterForm::ButtonOkClick()
{
    // When Confirm returns false the page stays open with its list, so the choice can be changed
    // and confirmed again.
    if (FDialog->Confirm())
        close();
}

void TAppItemsFilterForm::ButtonCancelClick()
{
    close();
}

void TAppItemsFilterForm::ButtonItemsAllClick()
{
    FDialog->ItemsAll();
}

void TAppItemsFilterForm::ButtonItemsNoneClick()
{
    FDialog->ItemsNone();
}

void TAppItemsFilterForm::ButtonItemsInvertClick()
{
    FDialog->ItemsInvert();
}
