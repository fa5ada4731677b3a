/*
 * Builds the settings page and applies a language as soon as it is chosen. The constructor ends
 * with LoadSettings, which presets the combo box and may drop the password row; later choices go
 * through EditLanguageChange. FUpdate tells the two apart, so that presetting the language does
 * not count as a choice and write it back.
 */
#include "AppSettings.h"

#include "AppEditPassword.h"
#include "Language.h"
#include "LogonControls.h"
#include "RegistryIni.h"
#include "UtilForm.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows of the settings grid.
constexpr int LanguageRow = 0;
constexpr int PasswordRow = 1;
constexpr int InfoRow = 2;

} // namespace

TAppSettingsForm::TAppSettingsForm()
    : TAppForm(QStringLiteral("AppSettingsForm"))
{
    setWindowTitle(QStringLiteral("Settings"));
    auto *layout = new QVBoxLayout(this);
    FButtonOk = NewButton(QStringLiteral("ButtonOk"), QStringLiteral("OK"), this);
    layout->addLayout(NewAppTitleBar(this, QStringLiteral("Settings"), nullptr, FButtonOk));
    layout->addSpacing(16);
    FLabels.Build(this, layout);
    layout->addSpacing(16);
    FLineInfos = new QFrame(this);
    FLineInfos->setObjectName(QStringLiteral("LineInfos"));
    FLineInfos->setFrameShape(QFrame::HLine);
    layout->addWidget(FLineInfos);

    FGrid = new QGridLayout;
    FLabelLanguage = new QLabel(QStringLiteral("Language"), this);
    FLabelLanguage->setObjectName(QStringLiteral("LabelLanguage"));
    FEditLanguage = new QComboBox(this);
    FEditLanguage->setObjectName(QStringLiteral("EditLanguage"));
    // The order matters: LoadSettings and EditLanguageChange both take index 0 as EN and index 1
    // as DE, so a new entry needs a change in both.
    FEditLanguage->addItems({QStringLiteral("English"), QStringLiteral("German")});
    FEditLanguage->setMinimumHeight(40);
    FLabelPassword = new QLabel(QStringLiteral("Password"), this);
    FLabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    FEditPassword = NewButton(QStringLiteral("EditPassword"), QStringLiteral("Change"), this);
    FEditPassword->setMinimumHeight(40);
    FLabelInfo = new QLabel(
        QStringLiteral("A restart of the app is required to activate the language."), this);
    FLabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    FLabelInfo->setWordWrap(true);
    FGrid->addWidget(FLabelLanguage, LanguageRow, 0);
    FGrid->addWidget(FEditLanguage, LanguageRow, 1);
    FGrid->addWidget(FLabelPassword, PasswordRow, 0);
    FGrid->addWidget(FEditPassword, PasswordRow, 1);
    FGrid->addWidget(FLabelInfo, InfoRow, 0, 1, 2);
    FGrid->setColumnStretch(1, 1);
    layout->addLayout(FGrid);
    layout->addStretch(1);

    connect(FButtonOk, &QPushButton::clicked, this, &TAppSettingsForm::ButtonOkClick);
    connect(FEditPassword, &QPushButton::clicked, this, &TAppSettingsForm::EditPasswordClick);
    // Connected before LoadSettings runs, so the preset can reach this handler too; FUpdate makes
    // it return at once.
    connect(FEditLanguage, &QComboBox::currentIndexChanged, this,
            &TAppSettingsForm::EditLanguageChange);

    // The common creation steps, with the information labels left untranslated.
    SetMenuImages(this);
    TranslateComponents(this, FLabels.Untranslated());
    LoadSettings();
}

void TAppSettingsForm::LoadSettings()
{
    FUpdate = true;
    const QString id = GlobalLanguage ? GlobalLanguage->Id() : QString();
    // Another id, or the empty one used without a GlobalLanguage, leaves the combo box as it is,
    // which on a new page is the first entry, English.
    if (id == QStringLiteral("EN"))
        FEditLanguage->setCurrentIndex(0);
    else if (id == QStringLiteral("DE"))
        FEditLanguage->setCurrentIndex(1);
    FUpdate = false;
    if (!CanChangePassword())
        RemovePasswordRow();
}

void TAppSettingsForm::RemovePasswordRow()
{
    // The label stands for the whole row. Once it is deleted its QPointer is null, so a second
    // call returns here.
    if (!FLabelPassword)
        return;
    // Deleted widgets leave the grid by themselves, but the note lives on and has to be moved:
    // from row 2 to row 1, across both columns.
    FGrid->removeWidget(FLabelInfo);
    delete FLabelPassword;
    delete FEditPassword;
    FGrid->addWidget(FLabelInfo, PasswordRow, 0, 1, 2);
}

void TAppSettingsForm::EditLanguageChange(int index)
{
    // Stops presets, changes made while the page is not visible, and the index -1 of a combo box
    // without a current entry.
    if (FUpdate || !isVisible() || index < 0)
        return;
    const QString id = index == 1 ? QStringLiteral("DE") : QStringLiteral("EN");
    // Set before the translations below, which are to use the new language.
    if (GlobalLanguage)
        GlobalLanguage->SetId(id);
    IMainWindowHost *host = MainWindowHost();
    QWidget *window = host ? host->HostWindow() : nullptr;
    if (window)
        TranslateForm(window);
    // As in the constructor, information labels are passed as the ones to leave out.
    TranslateComponents(this, {FLabels.LabelApp.data(), FLabels.LabelVersion.data(),
                               FLabels.LabelCopyright.data()});
    // The section is the main window's object name, so windows with different names keep separate
    // languages. Without a window the entry goes to StartForm.
    const QString section = window ? window->objectName() : QStringLiteral("StartForm");
    TRegistryIni(SettingsFileName).WriteString(section, QStringLiteral("Language"), id);
    if (host)
        host->UpdateLanguage();
}

void TAppSettingsForm::EditPasswordClick()
{
    // Each click makes a new page with its own edits, and no pointer to it is kept here.
    auto *page = new TAppEditPasswordForm;
    page->ShowPage();
}

void TAppSettingsForm::ButtonOkClick()
{
    close();
}
