/*
 * Moves worksheet texts between the server and a frame, as "GET FILE" and "SET FILE" commands with
 * one line of text per record or input line. Loading runs in a fixed order: fetch and read with
 * the main window's updates held, fix up the objects, apply the view settings, then send the
 * messages that bring the objects to life. The frame's loading flag is raised before the fetch and
 * lowered on failure or, on success, by SendFrameLoaded.
 */
#include "UtilFrameFile.h"

#include "Command.h"
#include "Connection.h"
#include "Messenger.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QWidget>

namespace {

// Holds the main window's updates while the file is fetched and read.
class TWindowUpdates
{
public:
    // Remembers the earlier state instead of assuming updates were on, so an outer hold stays in
    // force after this one ends.
    TWindowUpdates()
    {
        if (MainWindowHost())
            FWindow = MainWindowHost()->HostWindow();
        if (FWindow) {
            FWasEnabled = FWindow->updatesEnabled();
            FWindow->setUpdatesEnabled(false);
        }
    }
    ~TWindowUpdates()
    {
        if (FWindow)
            FWindow->setUpdatesEnabled(FWasEnabled);
    }
    // A copy would restore the updates when it is destroyed, while the original still means to
    // hold them.
    TWindowUpdates(const TWindowUpdates &) = delete;
    TWindowUpdates &operator=(const TWindowUpdates &) = delete;

private:
    // A QPointer turns null if the window is destroyed during the fetch, and the destructor then
    // leaves it alone.
    QPointer<QWidget> FWindow;
    bool FWasEnabled = true;
};

} // namespace

QString FrameFileLine(const QString &fileName)
{
    return QStringLiteral("FILE=[App\\") + fileName + u']';
}

QStringList FetchFileInput(const QString &fileName)
{
    return {QStringLiteral("GET FILE"), FrameFileLine(fileName)};
}

QStringList SaveFileInput(const QString &fileName, const QString &text)
{
    QStringList input{QStringLiteral("SET FILE"), FrameFileLine(fileName)};
    // The text form separates its lines with a line feed; a carriage return before it belongs to
    // the break, not to the line.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped, giving TEXT=a and
    // TEXT=b. An empty text still sends one bare "TEXT=" line because of the size test.
    const QStringList lines = normalised.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A text that ends with a line break has no empty line after it.
        if (i == lines.size() - 1 && lines.at(i).isEmpty() && lines.size() > 1)
            break;
        input.append(QStringLiteral("TEXT=") + lines.at(i));
    }
    return input;
}

bool FetchFrameText(const QString &fileName, QString &text, int &lineCount)
{
    text.clear();
    lineCount = 0;
    TCommand command;
    command.Input() = FetchFileInput(fileName);
    if (!command.Run(true))
        return false;
    const TCommandTable &table = command.Table();
    const int field = table.FindFieldIndex(QStringLiteral("Text"));
    if (field < 0)
        return false;
    QStringList lines;
    lines.reserve(table.RecordCount());
    for (int record = 0; record < table.RecordCount(); ++record) {
        const TVariant &value = table.Value(record, field);
        lines.append(value.IsNull() ? QString() : value.ToText());
    }
    // The count tells a reply without records from one with a single empty line, as the joined
    // text is empty in both.
    lineCount = static_cast<int>(lines.size());
    text = lines.join(u'\n');
    return true;
}

QString ViewSettingsFileName(const QString &database, const QString &fileName)
{
    QString name = fileName;
    // Keeps the name a single file in the folder: database "Demo" and file "Sales\Report" give
    // "Demo_Sales_Report".
    name.replace(u'\\', u'_');
    return QDir(WorksheetsFolder).filePath(database + u'_' + name);
}

QString FrameSettingsFileName(const QString &fileName)
{
    return ViewSettingsFileName(GlobalConnection ? GlobalConnection->Database() : QString(),
                                fileName);
}

bool LoadFrameFile(IFrameFile *frame, const QString &fileName)
{
    if (!frame || !frame->FrameObject())
        return false;
    QObject *object = frame->FrameObject();
    frame->SetLoading(true);
    bool result = false;
    {
        // The inner block ends the hold on updates before the fix-ups and messages below run.
        TWindowUpdates updates;
        QString text;
        int lineCount = 0;
        if (FetchFrameText(fileName, text, lineCount))
            result = lineCount == 0 || TextToComponent(object, text);
    }
    if (!result) {
        frame->SetLoading(false);
        return false;
    }
    frame->NormaliseLoadedObjects();
    if (!DesktopMode && GlobalConnection && GlobalConnection->Phone())
        frame->StackForPhone();
    frame->CheckPanel();
    if (frame->LoadSaveSettings())
        frame->LoadSettings(FrameSettingsFileName(fileName), false);
    SendLocalKind(mkFilterSync, object);
    SendFrameLoaded(frame);
    return true;
}

void SendFrameLoaded(IFrameFile *frame)
{
    if (!frame || !frame->FrameObject())
        return;
    QObject *object = frame->FrameObject();
    // Already set when LoadFrameFile calls, but needed for callers that come here directly. It is
    // lowered before the tiles are told to refresh.
    frame->SetLoading(true);
    SendLocalKind(mkFrameLoaded, object);
    frame->SetLoading(false);
    SendLocalMessage(mkDirectRefresh, object, QString(), {QStringLiteral("TIntTile")});
}

bool SaveFrameFile(QObject *frame, const QString &fileName)
{
    QString text;
    // When the frame can't be turned into text, no command is sent, so the file on the server
    // stays as it was.
    if (!ComponentToText(frame, text))
        return false;
    TCommand command;
    command.Input() = SaveFileInput(fileName, text);
    return command.Run(true);
}
