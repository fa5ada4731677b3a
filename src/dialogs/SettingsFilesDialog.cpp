/*
 * Works on named views kept as files in SettingsFolder: it lists, checks, applies, saves and
 * deletes them, and builds the bottom part that both layouts of the dialog share. FilePath turns a
 * name into a path for Open, Save and Delete, while loading and saving themselves are left to the
 * worksheet frame given to LoadFrame.
 */
#include "SettingsFilesDialog.h"

#include "IntFrame.h"
#include "Language.h"
#include "UtilFile.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TSettingsFormBottom AddSettingsFormBottom(QWidget *form, QVBoxLayout *layout, bool desktop)
{
    TSettingsFormBottom bottom;
    bottom.PanelName = new QWidget(form);
    bottom.PanelName->setObjectName(u"PanelName"_s);
    // Not returned in the struct; a save dialog reaches this layout through PanelName to put its
    // name edit in.
    auto *nameLayout = new QHBoxLayout(bottom.PanelName);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    bottom.PanelName->hide();
    layout->addWidget(bottom.PanelName);

    auto *buttons = new QHBoxLayout;
    if (desktop)
        buttons->addStretch();
    bottom.ButtonOk = new QPushButton(u"OK"_s, form);
    bottom.ButtonOk->setObjectName(u"ButtonOk"_s);
    bottom.ButtonCancel = new QPushButton(u"Cancel"_s, form);
    bottom.ButtonCancel->setObjectName(u"ButtonCancel"_s);
    buttons->addWidget(bottom.ButtonOk);
    buttons->addWidget(bottom.ButtonCancel);
    layout->addLayout(buttons);
    return bottom;
}

QStringList TSettingsFilesDialog::FileNames()
{
    QStringList names;
    if (!ListFiles(SettingsFolder, names))
        return {};
    // Stable, so names that differ only in case keep the order ListFiles gave them: "b", "A", "a"
    // becomes "A", "a", "b".
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return CompareTextNoCase(a, b) < 0;
    });
    return names;
}

QString TSettingsFilesDialog::FilePath(const QString &name)
{
    return QDir(SettingsFolder).filePath(name);
}

bool TSettingsFilesDialog::ValidFileName(const QString &name)
{
    // "." and ".." would name the folder itself or its parent.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    // Separators would lead into another folder. The limit 0x20 refuses control characters such as
    // a tab but lets a space pass: "Q1 Q2" is valid, "Q1/Q2" is not.
    return std::none_of(name.cbegin(), name.cend(), [](QChar ch) {
        return ch == u'/' || ch == u'\\' || ch == u'*' || ch == u'?' || ch.unicode() < 0x20;
    });
}

bool TSettingsFilesDialog::Open(const QString &name)
{
    if (name.isEmpty()) {
        ShowError(Ln(u"Nothing selected."_s));
        return false;
    }
    // The frame is a guarded pointer: once the worksheet is gone nothing is loaded, and the true
    // below means only that a name was given.
    if (FFrame)
        FFrame->LoadSettings(FilePath(name), true);
    return true;
}

bool TSettingsFilesDialog::Save(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Tested before ValidFileName, which refuses an empty name too, so that this case gets its own
    // message. A name of spaces alone ends here after trimming.
    if (trimmed.isEmpty()) {
        ShowError(Ln(u"File name is empty."_s));
        return false;
    }
    if (!ValidFileName(trimmed)) {
        MessagePresenter()->ShowMessage(Ln(u"Invalid file name."_s));
        return false;
    }
    if (FFrame)
        FFrame->SaveSettings(FilePath(trimmed));
    return true;
}

void TSettingsFilesDialog::Delete(const QString &name)
{
    // With an empty name FilePath would give the folder itself.
    if (!name.isEmpty())
        QFile::remove(FilePath(name));
}
