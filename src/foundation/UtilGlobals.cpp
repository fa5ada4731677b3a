#include "UtilGlobals.h"

#include "UtilFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>

TConnection *GlobalConnection = nullptr;
TLanguage *GlobalLanguage = nullptr;
IPresenter *GlobalPresenter = nullptr;
IDesignSelection *GlobalDesignSelection = nullptr;

bool DesktopMode = true;
bool DesignMode = false;
bool DebugMode = false;

QStringList DebugPropertyNotes;
QStringList DebugPropertyHints;
QStringList DesignerClipboard;
QStringList VisualClipboard;
QStringList TemplateValues;

QString AppFolder;
QString SettingsFolder;
QString WorksheetsFolder;
QString SettingsFileName;

TFormatSettings AppFormatSettings;

QString DialogResultText;
QString DialogResultText2;
QString ResultFormat;
QPointer<QObject> DialogResultObject;
double DialogResultDouble = 0;

quint32 BackColor = 0xFFE1E1E1;
quint32 FillColor = 0xFFFFFFFF;
quint32 GridColor = 0xFF000000;
quint32 LineColor = 0xFF000000;

namespace {

IMainWindowHost *mainWindowHost = nullptr;

} // namespace

void SetMainWindowHost(IMainWindowHost *host)
{
    mainWindowHost = host;
}

IMainWindowHost *MainWindowHost()
{
    return mainWindowHost;
}

bool PlatformDesktopMode()
{
    if (!QCoreApplication::instance())
        return true;
    return !QCoreApplication::arguments().contains(QStringLiteral("--phone"));
}

void InitFolders()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    AppFolder = QDir(base).filePath(QStringLiteral("KorvelApp"));
    SettingsFolder = QDir(AppFolder).filePath(QStringLiteral("Settings"));
    WorksheetsFolder = QDir(AppFolder).filePath(QStringLiteral("Worksheets"));
    SettingsFileName = QDir(AppFolder).filePath(QStringLiteral("Settings.ini"));

    // A fresh account need not have its data location yet (it always exists on the desktop
    // platforms the layout came from), so the application folder is made with its parents.
    if (!QDir(AppFolder).exists())
        QDir().mkpath(AppFolder);
    ForceFolder(SettingsFolder);
    ForceFolder(WorksheetsFolder);
    // The settings file (with a saved password where no secret service keeps it) and the
    // settings folder are the user's alone.
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(AppFolder, ownerOnly);
    QFile::setPermissions(SettingsFolder, ownerOnly);
}

void InitAppFormatSettings()
{
    TFormatSettings settings;
    const QString group = QLocale().groupSeparator();
    // The user's grouping character, unless it would read as the fixed decimal point.
    if (group.size() == 1 && group.at(0) != settings.DecimalSeparator)
        settings.ThousandSeparator = group.at(0);
    AppFormatSettings = settings;
}
