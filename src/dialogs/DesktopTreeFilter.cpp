/*
 * Shows a tree filter as a list of checkable items with commands for all, none and a level. The
 * form builds the widgets and passes events on, while FDialog does the work on the list and
 * reports level changes back through ShowLevel. The constructor starts with the stored level,
 * LoadFilter then brings in the filter, and FormClose stores the level last in force. OK closes
 * the form only if FDialog confirms.
 */
#include "DesktopTreeFilter.h"

#include "FilterDialogControls.h"
#include "FilterListView.h"
#include "IntTreeFilter.h"
#include "UtilGlobals.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves as the form's name and as the key of the stored level; the read in the constructor and
// the write in FormClose must use the same one.
const QString SectionName = QStringLiteral("DesktopTreeFilterForm");

} // namespace

TDesktopTreeFilterForm::TDesktopTreeFilterForm()
    : TDesktopForm(SectionName, true)
{
    setWindowTitle(QStringLiteral("Filter"));
    QVBoxLayout *layout = SetUpDesktopFilterForm(this, 458);

    FMenuBarItems = new QMenuBar(this);
    FMenuBarItems->setObjectName(QStringLiteral("MenuBarItems"));
    FMenuItemsAll = NewFilterAction(this, QStringLiteral("MenuItemsAll"), QStringLiteral("All"));
    FMenuItemsNone = NewFilterAction(this, QStringLiteral("MenuItemsNone"), QStringLiteral("None"));
    FMenuItemsLevel = new QMenu(QStringLiteral("Level"), this);
    FMenuItemsLevel->setObjectName(QStringLiteral("MenuItemsLevel"));
    // An action group is exclusive by default, so one level at most is checked.
    auto *levels = new QActionGroup(this);
    // Level 0 stands for all levels. The entries are appended in level order, so a position in
    // FMenuLevels is the level itself, which ShowLevel relies on.
    for (int level = 0; level <= TreeFilterMaxLevel; ++level) {
        QAction *entry = level == 0 ? NewFilterAction(this, QStringLiteral("MenuLevelAll"),
                                                      QStringLiteral("All Levels"))
                                    : NewFilterAction(this, u"MenuLevel" + QString::number(level),
                                                      u"Level " + QString::number(level));
        entry->setCheckable(true);
        levels->addAction(entry);
        FMenuItemsLevel->addAction(entry);
        FMenuLevels.append(entry);
        // triggered comes from the user's choice and not from setChecked, so ShowLevel can tick an
        // entry without starting ChooseLevel again.
        connect(entry, &QAction::triggered, this, [this, level] { MenuItemsLevelClick(level); });
    }
    FMenuBarItems->addAction(FMenuItemsAll);
    FMenuBarItems->addAction(FMenuItemsNone);
    FMenuBarItems->addMenu(FMenuItemsLevel);
    layout->setMenuBar(FMenuBarItems);

    FListItems = new TFilterListView(this, true);
    FListItems->SetRowHeight(FilterRowHeight);
    FListItems->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FListItems, 1);

    // The helper is only a local carrier: its menu and actions are kept in the fields, and the
    // form is passed in to build them on.
    TFilterPopup popup;
    popup.Build(this);
    FPopupItems = popup.Menu;
    FPopupItemsAll = popup.All;
    FPopupItemsNone = popup.None;

    TFilterButtonPanel buttons;
    buttons.BuildDesktop(this);
    FPanelBottom = buttons.Panel;
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(FPanelBottom);

    // Needs FListItems and the filled FMenuLevels, as its callback ticks the level entries. The
    // handlers connected below use FDialog without a check, so it must exist before they can run.
    FDialog = std::make_unique<TTreeFilterDialog>(this, FListItems, true,
                                                  [this](int level) { ShowLevel(level); });

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopTreeFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesktopTreeFilterForm::ButtonCancelClick);
    for (QAction *all : {FMenuItemsAll.data(), FPopupItemsAll.data()})
        connect(all, &QAction::triggered, this, &TDesktopTreeFilterForm::MenuItemsAllClick);
    for (QAction *none : {FMenuItemsNone.data(), FPopupItemsNone.data()})
        connect(none, &QAction::triggered, this, &TDesktopTreeFilterForm::MenuItemsNoneClick);
    connect(FListItems, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *row) { FDialog->ListItemsButtonChange(row); });
    connect(FListItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupItems->popup(FListItems->viewport()->mapToGlobal(pos));
    });

    FormCreate();
    // Comes last because choosing a level works on the list and the menu; a filter loaded later
    // may bring a level of its own.
    FDialog->ChooseLevel(TTreeFilterDialog::ReadStoredLevel(SectionName));
}

bool TDesktopTreeFilterForm::LoadFilter(TIntTreeFilter *filter)
{
    // Without a filter the title, row height and position stay as they are, and the caller learns
    // of it from the result.
    if (!filter)
        return false;
    setWindowTitle(filter->Header());
    // Details need taller rows, and the height is set before the filter's items are loaded.
    if (filter->DetailsMask() != 0)
        FListItems->SetRowHeight(FilterDetailRowHeight);
    PlaceFilterForm(this, filter);
    return FDialog->LoadFilter(filter);
}

void TDesktopTreeFilterForm::ButtonOkClick()
{
    // If Confirm returns false the form stays open with the user's choices.
    if (FDialog->Confirm())
        done(mrOk);
}

void TDesktopTreeFilterForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopTreeFilterForm::MenuItemsAllClick()
{
    FDialog->ItemsAll();
}

void TDesktopTreeFilterForm::MenuItemsNoneClick()
{
    FDialog->ItemsNone();
}

void TDesktopTreeFilterForm::MenuItemsLevelClick(int position)
{
    FDialog->ChooseLevel(position);
}

void TDesktopTreeFilterForm::ShowLevel(int level)
{
    for (qsizetype i = 0; i < FMenuLevels.size(); ++i) {
        // Goes through all entries so that the old tick goes as the new one comes: for level 2
        // only position 2 is checked.
        if (FMenuLevels.at(i))
            FMenuLevels.at(i)->setChecked(i == level);
    }
}

// The level is stored without a look at the dialog's result, so it is remembered after Cancel as
// well, but only in desktop mode.
void TDesktopTreeFilterForm::FormClose()
{
    // The last level shown, also one that came from the filter, opens the next dialog.
    if (DesktopMode)
        TTreeFilterDialog::WriteStoredLevel(SectionName, FDialog->Level());
    TDesktopForm::FormClose();
}
