#pragma once

#include "UtilMemory.h"

#include <QStringList>

#include <functional>

class IDesignSelection;
class IPresenter;
class QObject;

// What the workbench contributes to the globals: the side-panel presenter (owned by the main
// window) and the designer's selection. Registered once at start-up; without them those two
// globals stay empty.
struct TGlobalFactories
{
    std::function<IPresenter *()> Presenter;
    std::function<IDesignSelection *()> DesignSelection;
};
void SetGlobalFactories(const TGlobalFactories &factories);

// Creates the global objects, flags and folders; the main window's creation runs it first.
void CreateGlobals();
// The server port the command line names ("--port N" or "--port=N"), which a start script that
// chose the port for its own server hands over; 0 when it names none from 1 to 65535.
qint32 CommandLinePort(const QStringList &arguments);
// Makes the global connection, and so the logon, offer the command line's port instead of the
// saved one; nothing when the command line names none. Runs after CreateGlobals.
void ApplyCommandLinePort(const QStringList &arguments);

// Logs off silently (sending "DISCONNECT" when logged on) and frees the global objects; the main
// window's closing runs it last.
void FreeGlobals();

// Sets how the process keeps memory it freed: large blocks come from the heap, and freed memory
// stays with the process for the next use instead of going back to the system. A result table
// of a million records and the texts of its reply are a few hundred megabytes; refreshing a
// worksheet frees them and reads the next reply into memory of the same size, which would
// otherwise be mapped afresh page by page. Part of SetUpProcess.
void KeepFreedMemory();

// Runs the process on Qt's own event loop instead of glib's. Glib's loop makes a system call to
// wake itself for every event posted, Qt's own once until it next runs; opening a worksheet posts
// hundreds of events (layouts, repaints, deferred deletions) in one pass of the loop. Qt reads
// the choice (the QT_NO_GLIB environment variable) when the application object and each thread
// make their loops, so it is made before either and stays; where the user's environment has
// made a choice already, that choice stands.
void UseQtEventLoop();

// What main() sets up before anything else, and every benchmark as main() does: the memory
// policy (KeepFreedMemory) and the event loop (UseQtEventLoop).
void SetUpProcess();

// While the program starts, the heap grows into 64 MiB of room taken in large pages: start-up
// touches nearly all of its memory for the first time (the main window's backing store alone is
// megabytes), and on a virtual machine the page faults of small pages cost more than the work
// done in the memory. Call it after KeepFreedMemory, which keeps the room with the heap. Returns
// the part taken in large pages (empty where the system has none).
TMemorySpan TakeStartRoomInLargePages();
// Once the window has painted for the first time, the rest of the start room goes back to small
// pages, so that the program's later memory is taken as any program's (the large pages start-up
// touched stay). The watch is a child of the window.
void EndLargePagesAfterFirstPaint(QObject &window, TMemorySpan room);
