#include "UtilStartup.h"

#include "Connection.h"
#include "Language.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

#include <QEvent>
#include <QObject>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

TGlobalFactories &Factories()
{
    static TGlobalFactories factories;
    return factories;
}

constexpr size_t LargePageHeapBytes = size_t(64) * 1024 * 1024;

// Gives the advice for large pages back: from here on the room's untouched part is taken in small
// pages. Pages already taken large stay large.
void EndLargePages(TMemorySpan room)
{
#if defined(__linux__) && defined(MADV_NOHUGEPAGE)
    if (room.Begin != room.End)
        madvise(room.Begin, size_t(room.End - room.Begin), MADV_NOHUGEPAGE);
#endif
}

// Ends the large pages of start-up once the window's first paint is over.
class TFirstPaintWatch : public QObject
{
public:
    TFirstPaintWatch(QObject &window, TMemorySpan room)
        : QObject(&window)
        , FRoom(room)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint that follows the first exposure takes the backing store and draws every
            // child: end after all of it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    EndLargePages(FRoom);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    TMemorySpan FRoom;
};

template<typename T>
void FreeGlobal(T *&global)
{
    delete global;
    global = nullptr;
}

} // namespace

void SetGlobalFactories(const TGlobalFactories &factories)
{
    Factories() = factories;
}

void CreateGlobals()
{
    DebugMode = false;
    DebugPropertyNotes.clear();
    DebugPropertyHints.clear();
    DesktopMode = PlatformDesktopMode();
    WaitGlyph.reset();
    DesignerClipboard.clear();
    VisualClipboard.clear();
    InitFolders();
    if (Factories().Presenter)
        GlobalPresenter = Factories().Presenter();
    GlobalLanguage = new TLanguage();
    InitAppFormatSettings();
    TemplateValues.clear();
    GlobalConnection = new TConnection(nullptr);
    GlobalConnection->LoadRegistry();
    GlobalConnection->LoadRecentRegistry();
    DesignMode = DesktopMode;
    if (Factories().DesignSelection)
        GlobalDesignSelection = Factories().DesignSelection();
}

qint32 CommandLinePort(const QStringList &arguments)
{
    const QString option = QStringLiteral("--port");
    QString value;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        if (argument == option)
            value = arguments.value(index + 1);
        else if (argument.startsWith(option + u'='))
            value = argument.mid(option.size() + 1);
    }
    bool ok = false;
    const int port = value.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

void ApplyCommandLinePort(const QStringList &arguments)
{
    const qint32 port = CommandLinePort(arguments);
    if (port != 0 && GlobalConnection)
        GlobalConnection->SetPort(port);
}

void FreeGlobals()
{
    Disconnect(false);
    DebugPropertyNotes.clear();
    DebugPropertyHints.clear();
    DesignerClipboard.clear();
    VisualClipboard.clear();
    FreeGlobal(GlobalPresenter);
    FreeGlobal(GlobalLanguage);
    FreeGlobal(GlobalConnection);
    FreeGlobal(GlobalDesignSelection);
    TemplateValues.clear();
}

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Mapped blocks are given back when freed, so none is mapped.
    mallopt(M_MMAP_MAX, 0);
    // Freed memory at the top of the heap stays up to this much.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

void UseQtEventLoop()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

void SetUpProcess()
{
    KeepFreedMemory();
    UseQtEventLoop();
}

TMemorySpan TakeStartRoomInLargePages()
{
#if defined(__GLIBC__)
    // The heap grows by the room and keeps it when it is freed (the trim threshold is far above
    // it), so the allocations that free memory cannot hold come from it.
    void *room = std::malloc(LargePageHeapBytes);
    if (!room)
        return {};
    const TMemorySpan span = TakeLargePages(room, LargePageHeapBytes);
    std::free(room);
    return span;
#else
    // Another allocator may give the room back to the system when it is freed.
    return {};
#endif
}

void EndLargePagesAfterFirstPaint(QObject &window, TMemorySpan room)
{
    if (room.Begin != room.End)
        new TFirstPaintWatch(window, room);
}
