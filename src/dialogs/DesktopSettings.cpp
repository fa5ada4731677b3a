/*
 * Lists the saved views by name and passes the chosen name to FDialog to open, save or delete. The
 * base form builds the list, menus and buttons, while the two derived forms supply the action
 * behind OK and, for saving, an edit for the name. LoadFrame must run before the form is used, as
 * it gives FDialog its frame and fills the list. A refused open or save leaves the form on screen.
 */
#include "DesktopSettings.h"

#include "FilterDialogControls.h"
#include "IntFrame.h"
#include "UtilList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Doesn't call FormCreate: each derived constructor does so as its last step, when its own widgets
// exist too.
TDesktopSettingsForm::TDesktopSettingsForm(const QString &name, const QString &caption)
    : TDesktopForm(name, true)
{
    setWindowTitle(caption);
    resize(360, 420);
    auto *layout = new QVBoxLayout(this);

    FMenuBarFiles = new QMenuBar(this);
    FMenuBarFiles->setObjectName(u"MenuBarFiles"_s);
    // Keeps the menu bar inside the dialog on platforms such as macOS, where it would otherwise
    // move to the system's menu bar.
    FMenuBarFiles->setNativeMenuBar(false);
    QAction *menuDelete = NewFilterAction(this, u"MenuFilesDelete"_s, u"Delete"_s);
    FMenuBarFiles->addAction(menuDelete);
    layout->setMenuBar(FMenuBarFiles);

    FPopupFiles = new QMenu(this);
    FPopupFiles->setObjectName(u"PopupFiles"_s);
    QAction *popupDelete = NewFilterAction(this, u"PopupFilesDelete"_s, u"Delete"_s);
    FPopupFiles->addAction(popupDelete);

    FTreeFiles = new QTreeWidget(this);
    FTreeFiles->setObjectName(u"TreeFiles"_s);
    FTreeFiles->setHeaderHidden(true);
    FTreeFiles->setRootIsDecorated(false);
    FTreeFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTreeFiles, 1);

    const TSettingsFormBottom bottom = AddSettingsFormBottom(this, layout, true);
    FPanelName = bottom.PanelName;
    FButtonOk = bottom.ButtonOk;
    FButtonCancel = bottom.ButtonCancel;

    for (QAction *action : {menuDelete, popupDelete})
        connect(action, &QAction::triggered, this, &TDesktopSettingsForm::MenuFilesDeleteClick);
    // ButtonOkClick is virtual, so this one connection opens in one derived form and saves in the
    // other.
    connect(FButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(FButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(FTreeFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        FPopupFiles->popup(FTreeFiles->viewport()->mapToGlobal(pos));
    });
    connect(FTreeFiles, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { TreeFilesClick(item); });
    // The first click of a double click has already sent itemClicked, so in the save form the name
    // is in the edit before OK runs.
    connect(FTreeFiles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!SelectedName().isEmpty())
            ButtonOkClick();
    });
}

void TDesktopSettingsForm::LoadFrame(TIntFrame *frame)
{
    FDialog.LoadFrame(frame);
    FillFiles();
}

void TDesktopSettingsForm::FillFiles()
{
    FTreeFiles->setUpdatesEnabled(false);
    // clear() deletes the items and with them the selection, so SelectedName is empty after a
    // refill until the user picks again.
    FTreeFiles->clear();
    for (const QString &name : TSettingsFilesDialog::FileNames()) {
        auto *item = new QTreeWidgetItem(FTreeFiles, {name});
        item->setData(0, ImageIndexRole, FileImageIndex);
    }
    FTreeFiles->setUpdatesEnabled(true);
}

QString TDesktopSettingsForm::SelectedName() const
{
    // A QTreeWidget selects a single item by default, so the first is the only one.
    const QList<QTreeWidgetItem *> selected = FTreeFiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text(0);
}

void TDesktopSettingsForm::MenuFilesDeleteClick()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    TSettingsFilesDialog::Delete(name);
    FillFiles();
}

void TDesktopSettingsForm::ButtonCancelClick()
{
    done(mrCancel);
}

TDesktopLoadSettingsForm::TDesktopLoadSettingsForm()
    : TDesktopSettingsForm(u"DesktopLoadSettingsForm"_s, u"Open"_s)
{
    FormCreate();
}

void TDesktopLoadSettingsForm::ButtonOkClick()
{
    // With nothing selected Open receives an empty name, and the form closes only if it returns
    // true.
    if (FDialog.Open(SelectedName()))
        done(mrOk);
}

TDesktopSaveSettingsForm::TDesktopSaveSettingsForm()
    : TDesktopSettingsForm(u"DesktopSaveSettingsForm"_s, u"Save"_s)
{
    FEditName = new QLineEdit(FPanelName);
    FEditName->setObjectName(u"EditName"_s);
    FPanelName->layout()->addWidget(FEditName);
    FPanelName->show();
    BindEditKeys({FEditName});
    FormCreate();
}

void TDesktopSaveSettingsForm::ButtonOkClick()
{
    // The name comes from the edit and not from the list, so it may be new or one that a click
    // copied from an existing view.
    if (FDialog.Save(FEditName->text()))
        done(mrOk);
}

void TDesktopSaveSettingsForm::TreeFilesClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    FEditName->setText(item->text(0));
    FEditName->selectAll();
    FEditName->setFocus();
}

void TDesktopSaveSettingsForm::showEvent(QShowEvent *event)
{
    // The base handler runs first, so the edit has the last word on the focus each time the form
    // is shown.
    TDesktopSettingsForm::showEvent(event);
    FEditName->setFocus();
}
