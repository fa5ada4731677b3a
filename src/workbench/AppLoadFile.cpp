/*
 * Builds a dialog that browses folders on the server and opens the worksheet chosen there. The
 * root and the list of folder steps below it are the shared state: LoadFile sets both, navigation
 * changes the steps alone, and each change is followed by a fresh listing. Accepting a worksheet
 * passes its path to the design tabs and closes the dialog.
 */
#include "AppLoadFile.h"

#include "Connection.h"

#include "DesignTabControl.h"
#include "Language.h"
#include "LogonControls.h"
#include "UtilGlobals.h"
#include "UtilList.h"
#include "UtilMessage.h"
#include "WorkFiles.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAppLoadFileForm::TAppLoadFileForm()
    : TAppForm(QStringLiteral("AppLoadFileForm"))
{
    setWindowTitle(QStringLiteral("Open"));
    auto *layout = new QVBoxLayout(this);
    FButtonCancel = NewButton(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    layout->addLayout(NewAppTitleBar(this, QStringLiteral("Open"), FButtonCancel, FButtonOk));

    auto *bar = new QHBoxLayout;
    FButtonFilesBack = NewButton(QStringLiteral("ButtonFilesBack"), QStringLiteral("Back"), this);
    FButtonFilesRoot = NewButton(QStringLiteral("ButtonFilesRoot"), QStringLiteral("Root"), this);
    FButtonFilesRoot->hide();
    FEditPath = new QLineEdit(this);
    FEditPath->setObjectName(QStringLiteral("EditPath"));
    // For display only: the path is written by ListFolder and cannot be typed.
    FEditPath->setEnabled(false);
    // The casts give the braced list one element type, which its three different control classes
    // would not.
    for (QWidget *control : {static_cast<QWidget *>(FButtonFilesBack.data()),
                             static_cast<QWidget *>(FButtonFilesRoot.data()),
                             static_cast<QWidget *>(FEditPath.data())})
        control->setMinimumHeight(40);
    bar->addWidget(FButtonFilesBack);
    bar->addWidget(FButtonFilesRoot);
    bar->addWidget(FEditPath, 1);
    layout->addLayout(bar);

    FListFiles = new QListWidget(this);
    FListFiles->setObjectName(QStringLiteral("ListFiles"));
    FListFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    FListFiles->setIconSize(QSize(24, 24));
    FListFiles->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 44px; }"));
    layout->addWidget(FListFiles, 1);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppLoadFileForm::ButtonOkClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppLoadFileForm::ButtonCancelClick);
    connect(FButtonFilesBack, &QPushButton::clicked, this, &TAppLoadFileForm::ButtonFilesBackClick);
    connect(FButtonFilesRoot, &QPushButton::clicked, this, &TAppLoadFileForm::ButtonFilesRootClick);
    connect(FListFiles, &QListWidget::itemClicked, this, &TAppLoadFileForm::ListFilesItemClick);
    WatchObject(GlobalConnection);

    FormCreate();
}

void TAppLoadFileForm::LoadFile(const QString &root, const QString &file)
{
    FRoot = root;
    // Keeps the folders and drops the file name: "a\b\c" gives the steps "a" and "b". Splitting an
    // empty string still yields one element, so removeLast has something to remove and the listing
    // starts at the root.
    FPath = file.split(u'\\');
    FPath.removeLast();
    ListFolder();
}

void TAppLoadFileForm::ListFolder()
{
    FListFiles->setUpdatesEnabled(false);
    // Deletes the items of the previous listing, so no item pointer may be used after a call to
    // this method.
    FListFiles->clear();
    QList<TServerFileEntry> entries;
    ReadServerFolder(FRoot, FPath, entries);
    for (const TServerFileEntry &entry : std::as_const(entries)) {
        // Passing the list as parent adds the item and makes the list its owner.
        auto *item = new QListWidgetItem(FileItemImage(entry.Tag), entry.Name, FListFiles);
        item->setData(ImageIndexRole, FileItemImageIndex(entry.Tag));
        item->setData(ItemTagRole, entry.Tag);
        // A folder keeps its own name (the step into it), a file its path below the root.
        item->setData(ItemTagStringRole, entry.Tag == FolderItemTag ? entry.Name : entry.Path);
    }
    SortListText(FListFiles);
    FListFiles->setUpdatesEnabled(true);
    FEditPath->setText(FPath.join(u'\\'));
}

void TAppLoadFileForm::ListFilesItemClick(QListWidgetItem *item)
{
    // A click enters a folder, while a file is merely selected and waits for OK.
    if (!item || item->data(ItemTagRole).toInt() != FolderItemTag)
        return;
    // The name is copied out before ListFolder deletes the clicked item.
    FPath.append(item->data(ItemTagStringRole).toString());
    ListFolder();
}

void TAppLoadFileForm::ButtonFilesBackClick()
{
    // At the root there is no step to remove, and the button just reads the folder again.
    if (!FPath.isEmpty())
        FPath.removeLast();
    ListFolder();
}

void TAppLoadFileForm::ButtonFilesRootClick()
{
    FPath.clear();
    ListFolder();
}

void TAppLoadFileForm::ButtonOkClick()
{
    const QList<QListWidgetItem *> selected = FListFiles->selectedItems();
    // Entering a folder rebuilds the list and so clears the selection, which also leads here.
    if (selected.isEmpty()) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    const QListWidgetItem *item = selected.first();
    // Entries other than worksheets are ignored without a message and the dialog stays open.
    if (item->data(ItemTagRole).toInt() != WorksheetItemTag)
        return;
    // Without a design tab control nothing is loaded, but the dialog still closes.
    if (GlobalDesignTabControl)
        GlobalDesignTabControl->Load(item->data(ItemTagStringRole).toString(), false);
    close();
}

void TAppLoadFileForm::ButtonCancelClick()
{
    close();
}
