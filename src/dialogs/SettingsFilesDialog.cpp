#include "SettingsFilesDialog.h"

#include "IntFrame.h"
#include "Language.h"
#include "UtilFile.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"
#include "UtilText.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList TSettingsFilesDialog::FileNames()
{
    QStringList names;
    if (!ListFiles(SettingsFolder, names))
        return {};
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
    if (FFrame)
        FFrame->LoadSettings(FilePath(name), true);
    return true;
}

bool TSettingsFilesDialog::Save(const QString &name)
{
    const QString trimmed = name.trimmed();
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
    if (!name.isEmpty())
        QFile::remove(FilePath(name));
}
