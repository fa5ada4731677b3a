/*
 * Lists the saved settings by name and lets the user delete, load or save one. The base page
 * builds the controls and fills the list, and each derived page decides what OK does with a name.
 * LoadFrame has to run before OK, since it gives FDialog the frame to work with. The base
 * constructor leaves FormCreate to the derived ones, which call it after adding their own
 * controls.
 */
#include "AppSettingsFiles.h"

#include "IntFrame.h"
#include "UtilList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAppSettingsFilesForm::TAppSettingsFilesForm(const QString &name, const QString &caption)
    : TAppForm(name)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *toolBar = new QHBoxLayout;
    auto *title = new QLabel(caption, this);
    title->setObjectName(u"LabelTitle"_s);
    toolBar->addWidget(title, 1);
    FButtonFilesDelete = new QToolButton(this);
    FButtonFilesDelete->setObjectName(u"ButtonFilesDelete"_s);
    FButtonFilesDelete->setText(u"Delete"_s);
    toolBar->addWidget(FButtonFilesDelete);
    layout->addLayout(toolBar);

    FListFiles = new QListWidget(this);
    FListFiles->setObjectName(u"ListFiles"_s);
    layout->addWidget(FListFiles, 1);

    const TSettingsFormBottom bottom = AddSettingsFormBottom(this, layout, false);
    FPanelName = bottom.PanelName;
    FButtonOk = bottom.ButtonOk;
    FButtonCancel = bottom.ButtonCancel;

    connect(FButtonFilesDelete, &QToolButton::clicked, this,
            &TAppSettingsFilesForm::ButtonFilesDeleteClick);
    // The call is virtual, so the button reaches the ButtonOkClick of the derived page.
    connect(FButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(FButtonCancel, &QPushButton::clicked, this, &TAppSettingsFilesForm::ButtonCancelClick);
}

void TAppSettingsFilesForm::LoadFrame(TIntFrame *frame)
{
    FDialog.LoadFrame(frame);
    WatchObject(frame);
    FillFiles();
}

void TAppSettingsFilesForm::FillFiles()
{
    // The list is built anew each time, which also drops the selection: after a deletion
    // SelectedName is empty until another row is chosen.
    FListFiles->setUpdatesEnabled(false);
    FListFiles->clear();
    for (const QString &name : TSettingsFilesDialog::FileNames()) {
        auto *item = new QListWidgetItem(name, FListFiles);
        item->setData(ImageIndexRole, FileImageIndex);
    }
    FListFiles->setUpdatesEnabled(true);
}

QString TAppSettingsFilesForm::SelectedName() const
{
    const QList<QListWidgetItem *> selected = FListFiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

void TAppSettingsFilesForm::ButtonFilesDeleteClick()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The names are read again afterwards, so the list shows what is there whether or not the
    // deletion worked.
    TSettingsFilesDialog::Delete(name);
    FillFiles();
}

TAppLoadSettingsForm::TAppLoadSettingsForm()
    : TAppSettingsFilesForm(u"AppLoadSettingsForm"_s, u"Load"_s)
{
    FormCreate();
}

void TAppLoadSettingsForm::ButtonOkClick()
{
    // Without a selection Open gets an empty name. The page closes only when it returns true.
    if (FDialog.Open(SelectedName()))
        close();
}

TAppSaveSettingsForm::TAppSaveSettingsForm()
    : TAppSettingsFilesForm(u"AppSaveSettingsForm"_s, u"Save"_s)
{
    // The panel comes from the base constructor, and the edit becomes its child.
    FEditName = new QLineEdit(FPanelName);
    FEditName->setObjectName(u"EditName"_s);
    FPanelName->layout()->addWidget(FEditName);
    FPanelName->show();
    connect(FListFiles, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = SelectedName();
        // Choosing "Sales" copies it into the edit, where it can be changed to "Sales 2". When the
        // selection goes away, as after a deletion, the text stays.
        if (!name.isEmpty())
            FEditName->setText(name);
    });
    FormCreate();
}

void TAppSaveSettingsForm::ButtonOkClick()
{
    // The name comes from the edit and not from the list, so it may be a new one.
    if (FDialog.Save(FEditName->text()))
        close();
}

void TAppSaveSettingsForm::showEvent(QShowEvent *event)
{
    // The base class handles the event first; then the edit takes the focus each time the page is
    // shown, ready for typing.
    TAppSettingsFilesForm::showEvent(event);
    FEditName->setFocus();
}
