#pragma once

#include <QChar>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

class QWidget;
class TConnection;
class TLanguage;

// What the foundation needs of the main window, which lives in a higher library: the window
// itself (the busy glyph is centred on it) and its shared image list of menu images, whose
// image 0 is the busy glyph. The main window registers itself once at start-up.
class IMainWindowHost
{
public:
    virtual ~IMainWindowHost() = default;
    // The application's main window; nullptr while it does not exist.
    virtual QWidget *HostWindow() const = 0;
    // Image `index` of the shared image list; a null pixmap when there is none.
    virtual QPixmap MenuImage(int index) const = 0;
    // Shows the active language id in the window's language choice, after a page changed it.
    virtual void UpdateLanguage() {}
};

// Registers the main window (nullptr unregisters). The host is not owned.
void SetMainWindowHost(IMainWindowHost *host);
// The registered main window, or nullptr.
IMainWindowHost *MainWindowHost();

// The half-transparent overlay that shows a worksheet's side panel as a fly-out. The workbench
// implements it; the foundation only holds it.
class IPresenter
{
public:
    virtual ~IPresenter() = default;
    // Whether the fly-out holds a panel now.
    virtual bool Active() const = 0;
    // Fits the fly-out to the current size of the main window.
    virtual void UpdateSize() = 0;
    // Shows the side panel as a fly-out; nothing while one is shown.
    virtual void Open(QWidget *panel) = 0;
    // Puts the panel of the fly-out back into its worksheet; nothing while none is shown.
    virtual void Close() = 0;
};

// The designer's selection of placed controls. The workbench implements it; worksheet objects
// reach it through GlobalDesignSelection.
class IDesignSelection
{
public:
    virtual ~IDesignSelection() = default;
    virtual bool ControlClick(QWidget *control, Qt::MouseButton button,
                              Qt::KeyboardModifiers shift) = 0;
    virtual void PlaceControl(QWidget *control) = 0;
    virtual void ControlResize(QWidget *control) = 0;
    virtual void ShowCatcher() = 0;
    virtual void Clear() = 0;
    virtual void EditClear() = 0;
};

// Number and date formats for texts exchanged with the server and for view filters: the
// user's locale with a fixed decimal point and fixed date and time formats. The format strings
// keep the stored notation (YYYY year, MM month, DD day, HH hour, NN minute, SS second,
// ZZZ millisecond). The routines that use them are in UtilValue.h.
struct TFormatSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("YYYY-MM-DD");
    QString LongDateFormat = QStringLiteral("YYYY-MM-DD");
    QString ShortTimeFormat = QStringLiteral("HH:NN:SS:ZZZ");
    QString LongTimeFormat = QStringLiteral("HH:NN:SS:ZZZ");
};

// The global objects. Created by the start-up of the globals, freed at shut-down; whoever
// creates one owns it until it frees it and sets the pointer back to nullptr.
extern TConnection *GlobalConnection;
extern TLanguage *GlobalLanguage;
extern IPresenter *GlobalPresenter;
extern IDesignSelection *GlobalDesignSelection;

// Layout and designer flags.
extern bool DesktopMode; // desktop layout (menus, side panels, modal dialogs); false: phone
extern bool DesignMode;  // the designer is on
extern bool DebugMode;   // set by the logon dialogs for the debug user

// Name=value notes per Class.Property, shown by the inspector in debug mode.
extern QStringList DebugPropertyNotes;
extern QStringList DebugPropertyHints;
// The designer's internal clipboard (component text) and the visual editor's clipboard.
extern QStringList DesignerClipboard;
extern QStringList VisualClipboard;
// Name=value lines of the worksheet template in force, kept sorted.
extern QStringList TemplateValues;

// The per-user folders and the settings file (local paths, built with QDir).
extern QString AppFolder;        // <generic data location>/KorvelApp
extern QString SettingsFolder;   // AppFolder/Settings: saved named views
extern QString WorksheetsFolder; // AppFolder/Worksheets: view settings per database and worksheet
extern QString SettingsFileName; // AppFolder/Settings.ini

extern TFormatSettings AppFormatSettings;

// The value a picker dialog hands back to its opener.
extern QString DialogResultText;
extern QString DialogResultText2;
// The dimension format the field dialog of a calculation node hands back with its field.
extern QString ResultFormat;
// The number a number prompt hands back to its opener.
extern double DialogResultDouble;
// The object a dialog made for its opener (none when it made nothing).
extern QPointer<QObject> DialogResultObject;

// The shared colours (ARGB) that drawing code reads; set by the main window at start-up.
extern quint32 BackColor;
extern quint32 FillColor;
extern quint32 GridColor;
extern quint32 LineColor;

// The layout this platform starts in: desktop, unless "--phone" is on the command line.
bool PlatformDesktopMode();

// Sets AppFolder, SettingsFolder, WorksheetsFolder and SettingsFileName below Qt's generic data
// location and creates the three folders when they are missing. A folder that cannot be made is
// not reported: later reads find nothing and writes fail where they happen.
void InitFolders();

// AppFormatSettings from the user's locale with the fixed decimal point, date and time formats.
void InitAppFormatSettings();
