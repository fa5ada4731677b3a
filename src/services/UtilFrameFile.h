#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A worksheet file on the server: fetching it into a worksheet frame with everything that
// follows until the worksheet's objects come alive, and saving a frame back.

// What the fetch needs of the worksheet frame, which lives in a higher library.
class IFrameFile
{
public:
    virtual ~IFrameFile() = default;
    virtual QObject *FrameObject() = 0;
    virtual void SetLoading(bool loading) = 0;
    // The fix-ups after reading: identities, style settings, visibility, popup menus.
    virtual void NormaliseLoadedObjects() = 0;
    // Rebuilds the worksheet's cell layout as one column for a phone.
    virtual void StackForPhone() = 0;
    virtual void CheckPanel() = 0;
    virtual bool LoadSaveSettings() const = 0;
    virtual void LoadSettings(const QString &file, bool refresh) = 0;
};

// "FILE=[App\" + file name + "]".
QString FrameFileLine(const QString &fileName);
// The input lines of the fetch and of the save of a worksheet text.
QStringList FetchFileInput(const QString &fileName);
QStringList SaveFileInput(const QString &fileName, const QString &text);

// Fetches the text of the worksheet file: the "Text" column of the reply, one record a line,
// a null value as an empty line. False when the request fails (the failure has been shown) or
// the reply has no "Text" column (silently). lineCount tells how many lines came.
bool FetchFrameText(const QString &fileName, QString &text, int &lineCount);

// The per-user view-settings file of a worksheet: WorksheetsFolder, the database, "_" and the
// file name with every "\" replaced by "_" (no extension).
QString ViewSettingsFileName(const QString &database, const QString &fileName);
// The same for the connection's database.
QString FrameSettingsFileName(const QString &fileName);

// Fetches the file into the frame and prepares it: normalises, stacks for the phone, checks the
// side panel, loads the view settings, tells the objects (mkFilterSync, mkFrameLoaded) and the
// tiles (mkDirectRefresh).
bool LoadFrameFile(IFrameFile *frame, const QString &fileName);
// Tells the objects of a worksheet just read that it is whole (mkFrameLoaded, with the frame
// loading meanwhile), and the tiles (mkDirectRefresh): the data objects fetch their data, the
// filters show their texts.
void SendFrameLoaded(IFrameFile *frame);
// Saves the frame's text form under the file name with "SET FILE".
bool SaveFrameFile(QObject *frame, const QString &fileName);
