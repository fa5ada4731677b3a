#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// How closing the worksheet tabs treats the start worksheet.
enum TCloseKind
{
    ckAll,
    ckDesigner,
    ckNoStart
};

// Server paths keep "\" as separator; local paths are built with QDir.
// The path with every "/" replaced by "\".
QString PathSlashes(const QString &path);
// folder + "\" + name, or the name alone when the folder is empty.
QString JoinPath(const QString &folder, const QString &name);
// Whether the name may name a file or folder on the server: no control character (line breaks
// included), none of " * / : < > ? \ | that file systems refuse, and none of = [ ] that would
// end the key or the bracketed value of a request line; not "." or ".." (the folder itself and
// its parent) and not longer than file systems take (MaxFileNameBytes in UTF-8).
bool IsValidFileName(const QString &name);
inline constexpr int MaxFileNameBytes = 255;

// Reads a whole local text file. A byte-order mark names its encoding; without one, valid UTF-8
// is read as it is and anything else as Latin-1, which takes every byte, so nothing is dropped.
// A file that is UTF-8 but ends in the middle of a character (cut off while it was written or
// copied) is refused rather than silently shortened. False with the reason in `error`.
bool ReadTextFile(const QString &path, QString &text, QString &error);
// The same for the bytes of a text file already read.
bool DecodeTextFile(const QByteArray &bytes, QString &text, QString &error);

// Local folders.
// Creates the folder (one level) when it does not exist; true when it exists afterwards.
bool ForceFolder(const QString &folder);
// The names of the files directly in the folder; false (and none) when it does not exist.
bool FolderFileNames(const QString &folder, QStringList &names);
// Clears the list and fills it with FolderFileNames; false when the folder does not exist.
bool ListFiles(const QString &folder, QStringList &list);

// The place for a window of `bounds` (position and size) so that its bottom stays inside the
// work area and its top, left and right inside the desktop; the size never changes.
QRect KeepRectOnScreen(const QRect &bounds, const QRect &workArea, const QRect &desktop);
// Moves a form back onto the screen it is on (the primary screen when it is on none).
void KeepFormOnScreen(QWidget *form);
// Centres a window on its parent's window, else on the shown main window, else on the free area
// of the primary screen: the first place of a window that keeps its place.
void CentreForm(QWidget *form);

// Hands the trimmed address to the platform to open (QDesktopServices); nothing for an empty
// one. An address without scheme is read as the user would type it in a browser.
void OpenUrl(const QString &address);

// A template tool window. It implements this so that it can be closed without asking to save.
class IToolTemplate
{
public:
    virtual ~IToolTemplate() = default;
    // Forgets the window's changes, so that it closes without asking.
    virtual void ClearChanged() = 0;
};

#define IToolTemplate_iid "Korvel.IToolTemplate/6E21E2F5-E55A-474E-8CCD-1C551C6E5B53"
Q_DECLARE_INTERFACE(IToolTemplate, IToolTemplate_iid)

// Tells every open template tool window to forget its changes and closes it, then waits,
// processing events, until none is open any more or 5 seconds have passed.
void CloseToolWindows();
