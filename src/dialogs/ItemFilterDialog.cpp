/*
 * Lets the user choose one item of a dimension for a single-item filter, in a modal dialog on the
 * desktop or on a page on the phone. The opener creates the form for the layout in force; the form
 * builds the controls and passes clicks and typing to a TItemFilterDialog. That object requests
 * the items, fills the list and writes the selected row into the filter on OK. LoadFilter has to
 * run before the form is shown, because it sets the filter that the later steps work on.
 */
#include "ItemFilterDialog.h"

#include "Command.h"
#include "FilterDialogControls.h"
#include "Language.h"
#include "NewItemDialog.h"
#include "UtilFilter.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "UtilParse.h"
#include "UtilValue.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The role under which a row keeps "name=caption". The visible text is formatted for display, so
// finding and returning an item go by this role instead.
constexpr int TextRole = Qt::UserRole + 1;

// Brings an item to the form used for comparing: " north =North region" becomes "NORTH", so case,
// outer blanks and the caption do not matter.
QString NamePart(const QString &text)
{
    return KeyOf(text).trimmed().toUpper();
}

QLineEdit *NewFindEdit(QWidget *parent, int height)
{
    auto *find = new QLineEdit(parent);
    find->setObjectName(u"EditFind"_s);
    find->setFixedHeight(height);
    find->setClearButtonEnabled(true);
    find->setPlaceholderText(Ln(u"Search"_s));
    return find;
}

QListWidget *NewItemList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(u"ListItems"_s);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// For the dimension Region and the find text ab the third line is FIND=ab; with an empty find box
// the line is still sent, without a value.
QStringList ItemFilterRequest(const QString &dimension, const QString &find)
{
    return {u"SHOW ITEMS"_s, u"DIMENSION=["_s + dimension + u']',
            u"FIND="_s + RequestLineText(find), u"MAXRECORDS=1000"_s};
}

bool ItemFilterNewAllowed(const QString &dimension)
{
    TCommand command;
    if (!command.Run({u"SHOW DIMENSION"_s, u"DIMENSION=["_s + dimension + u']'}, true))
        return true;
    const TCommandTable &table = command.Table();
    const int fixed = table.FindFieldIndex(u"Fixed"_s);
    const int permission = table.FindFieldIndex(u"Permission"_s);
    // A reply without records counts as allowed too, and the test keeps the reads of record 0
    // below within the table.
    if (fixed < 0 || permission < 0 || table.RecordCount() == 0)
        return true;
    // Both conditions must hold. The permission is compared exactly, so any text other than
    // "Write", even in another case, forbids new items.
    return !TextToBool(table.GetValue(0, fixed).ToText()) &&
           table.GetValue(0, permission).ToText() == u"Write"_s;
}

TItemFilterDialog::TItemFilterDialog(QListWidget *list, QLineEdit *find)
    : FList(list)
    , FFind(find)
{
}

// The filter is stored first because UpdateList takes the dimension from it; a null filter ends
// here without a request.
bool TItemFilterDialog::LoadFilter(TIntItemFilter *filter)
{
    FFilter = filter;
    return filter && UpdateList(filter->Item());
}

bool TItemFilterDialog::UpdateList(const QString &selected)
{
    if (!FFilter)
        return false;
    // Keeps EditFindChange from starting another request while this one is filling the list.
    FUpdate = true;
    TCommand command;
    const bool success = command.Run(ItemFilterRequest(FFilter->Reference(), FFind->text()), true);
    const TCommandTable &table = command.Table();
    const int itemField = table.FindFieldIndex(u"Item"_s);
    const int captionField = table.FindFieldIndex(u"Caption1"_s);
    // A reply that lacks one of the two fields leaves the old rows in place. The result is still
    // true then, as it only tells whether the request succeeded.
    if (success && itemField >= 0 && captionField >= 0) {
        FList->setUpdatesEnabled(false);
        ClearListView(FList);
        // Only the name is looked for, so the item is found again even when its caption has
        // changed since it was chosen.
        const QString wanted = NamePart(selected);
        QString chosen;
        for (int record = 0; record < table.RecordCount(); ++record) {
            const QString item = table.GetValue(record, itemField).ToText();
            const QString caption = table.GetValue(record, captionField).ToText();
            auto *row = new QListWidgetItem(FilterItemText(ffNameCaption, item, caption), FList);
            row->setData(TextRole, QString(item + u'=' + caption));
            if (!wanted.isEmpty() && item.trimmed().toUpper() == wanted)
                chosen = item + u'=' + caption;
        }
        // The row is selected after sorting and by its stored text, because sorting can move the
        // rows away from the positions they were added at.
        SortListText(FList);
        for (int index = 0; !chosen.isEmpty() && index < FList->count(); ++index) {
            if (FList->item(index)->data(TextRole).toString() == chosen)
                FList->setCurrentRow(index);
        }
        FList->setUpdatesEnabled(true);
    }
    FUpdate = false;
    return success;
}

// The selected item is read before the rows are cleared. If the new find text excludes it, no row
// is selected again, and the item is not remembered for the next change of the text.
void TItemFilterDialog::EditFindChange()
{
    if (!FUpdate)
        UpdateList(SelectedText());
}

// In Qt a row can be current without being selected, so both are checked before the row counts as
// chosen.
QString TItemFilterDialog::SelectedText() const
{
    const QListWidgetItem *row = FList->currentItem();
    return row && row->isSelected() ? row->data(TextRole).toString() : QString();
}

bool TItemFilterDialog::Confirm()
{
    const QString text = SelectedText();
    if (text.isEmpty()) {
        ShowError(Ln(u"Filter is empty."_s));
        return false;
    }
    // The guarded pointer is null once the filter has been destroyed; nothing is written then, but
    // the dialog may still end.
    if (FFilter)
        FFilter->SetItem(text);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Desktop

TDesktopItemFilterForm::TDesktopItemFilterForm()
    : TDesktopForm(u"DesktopItemFilterForm"_s, true)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpDesktopFilterForm(this, 394);
    FMenuBarItems = new QMenuBar(this);
    FMenuBarItems->setObjectName(u"MenuBarItems"_s);
    FMenuItemsNew = NewFilterAction(this, u"MenuItemsNew"_s, u"New"_s);
    FMenuBarItems->addAction(FMenuItemsNew);
    layout->setMenuBar(FMenuBarItems);
    FEditFind = NewFindEdit(this, 32);
    layout->addWidget(FEditFind);
    FListItems = NewItemList(this);
    FListItems->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FListItems, 1);
    FPopupItems = new QMenu(this);
    FPopupItems->setObjectName(u"PopupItems"_s);
    FPopupItemsNew = NewFilterAction(this, u"PopupItemsNew"_s, u"New"_s, 100);
    FPopupItems->addAction(FPopupItemsNew);

    TFilterButtonPanel buttons;
    buttons.BuildDesktop(this);
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(buttons.Panel);
    // Created after the list and the find box, which it receives as pointers and does not own.
    FDialog = std::make_unique<TItemFilterDialog>(FListItems, FEditFind);

    connect(FButtonOk, &QPushButton::clicked, this, &TDesktopItemFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TDesktopItemFilterForm::ButtonCancelClick);
    for (QAction *action : {FMenuItemsNew.data(), FPopupItemsNew.data()})
        connect(action, &QAction::triggered, this, &TDesktopItemFilterForm::MenuItemsNewClick);
    // Text set before the form is visible starts no request; the first list comes from LoadFilter.
    connect(FEditFind, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            FDialog->EditFindChange();
    });
    connect(FListItems, &QListWidget::itemDoubleClicked, this,
            &TDesktopItemFilterForm::ButtonOkClick);
    // The position is relative to the list's viewport, hence the mapping through it. The menu may
    // be gone, since LoadFilter deletes it when new items are not allowed.
    connect(FListItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (FPopupItems)
            FPopupItems->popup(FListItems->viewport()->mapToGlobal(pos));
    });
    FormCreate();
}

bool TDesktopItemFilterForm::LoadFilter(TIntItemFilter *filter)
{
    if (!filter)
        return false;
    setWindowTitle(filter->Reference());
    PlaceFilterForm(this, filter);
    // Deleting both menus removes "New" from view. Their guarded pointers turn null, so
    // MenuBarItems() and PopupItems() return null from then on.
    if (!ItemFilterNewAllowed(filter->Reference())) {
        delete FMenuBarItems;
        delete FPopupItems;
    }
    return FDialog->LoadFilter(filter);
}

// A refused Confirm leaves the dialog open, so the user can still select a row.
void TDesktopItemFilterForm::ButtonOkClick()
{
    if (FDialog->Confirm())
        done(mrOk);
}

void TDesktopItemFilterForm::ButtonCancelClick()
{
    done(mrCancel);
}

void TDesktopItemFilterForm::MenuItemsNewClick()
{
    if (!FDialog->Filter())
        return;
    const auto form = std::make_unique<TDesktopNewItemForm>();
    form->LoadDimension(FDialog->Filter()->Reference());
    // The list is requested again with the find text still in force, so a new item that does not
    // match it gets no row and is not selected. Cancelling leaves the list as it is.
    if (form->exec() == mrOk)
        FDialog->UpdateList(form->ResultText());
}

// ---------------------------------------------------------------------------------------------
// Phone

TAppItemFilterForm::TAppItemFilterForm()
    : TAppForm(u"AppItemFilterForm"_s)
{
    setWindowTitle(u"Filter"_s);
    QVBoxLayout *layout = SetUpPhoneFilterForm(this);
    FToolBarItems = new QWidget(this);
    FToolBarItems->setObjectName(u"ToolBarItems"_s);
    FToolBarItems->setFixedHeight(48);
    auto *bar = new QHBoxLayout(FToolBarItems);
    FButtonItemsNew = NewFilterToolButton(FToolBarItems, u"ButtonItemsNew"_s, u"New"_s);
    bar->addWidget(FButtonItemsNew);
    bar->addStretch();
    layout->addWidget(FToolBarItems);
    FEditFind = NewFindEdit(this, 40);
    layout->addWidget(FEditFind);
    FListItems = NewItemList(this);
    layout->addWidget(FListItems, 1);
    TFilterButtonPanel buttons;
    buttons.BuildPhone(this);
    FButtonOk = buttons.ButtonOk;
    FButtonCancel = buttons.ButtonCancel;
    layout->addWidget(buttons.Panel);
    FDialog = std::make_unique<TItemFilterDialog>(FListItems, FEditFind);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppItemFilterForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppItemFilterForm::ButtonCancelClick);
    connect(FButtonItemsNew, &QPushButton::clicked, this, &TAppItemFilterForm::ButtonItemsNewClick);
    // Return only gives up the focus; the search has already run on each change of the text.
    connect(FEditFind, &QLineEdit::returnPressed, FEditFind, &QWidget::clearFocus);
    connect(FEditFind, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            FDialog->EditFindChange();
    });
    FormCreate();
}

bool TAppItemFilterForm::LoadFilter(TIntItemFilter *filter)
{
    if (!filter)
        return false;
    setWindowTitle(filter->Reference());
    WatchObject(filter);
    // The "New" button is a child of the tool bar and is deleted with it.
    if (!ItemFilterNewAllowed(filter->Reference()))
        delete FToolBarItems;
    return FDialog->LoadFilter(filter);
}

void TAppItemFilterForm::ButtonOkClick()
{
    if (!FDialog->Confirm())
        return;
    // No caller receives a result from the page, so it confirms the filter itself, after the item
    // has been stored in it.
    if (TIntItemFilter *filter = FDialog->Filter())
        filter->Confirm();
    close();
}

void TAppItemFilterForm::ButtonCancelClick()
{
    close();
}

void TAppItemFilterForm::ButtonItemsNewClick()
{
    if (!FDialog->Filter())
        return;
    auto *page = new TAppNewItemForm;
    // The new item page gets a pointer to this page, through which it passes the item it made to
    // UpdateList.
    page->LoadDimension(this, FDialog->Filter()->Reference());
    page->ShowPage();
}

// True only on the desktop, after a successful load and OK. On the phone the result is false even
// when the page opens, since its own OK button confirms the filter; a page that fails to load is
// closed instead of shown.
bool TItemFilterDialogOpener::OpenItemFilter(TIntItemFilter *filter)
{
    if (!filter)
        return false;
    if (DesktopMode) {
        const auto form = std::make_unique<TDesktopItemFilterForm>();
        return form->LoadFilter(filter) && form->exec() == mrOk;
    }
    auto *page = new TAppItemFilterForm;
    if (page->LoadFilter(filter))
        page->ShowPage();
    else
        page->close();
    return false;
}
