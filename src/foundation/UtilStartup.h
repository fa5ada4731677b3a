#pragma once

#include <cstddef>
#include <functional>

class IDesignSelection;
class IPresenter;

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
// Logs off silently (sending "DISCONNECT" when logged on) and frees the global objects; the main
// window's closing runs it last.
void FreeGlobals();

// Sets how the process keeps memory it freed: large blocks come from the heap, and freed memory
// stays with the process for the next use instead of going back to the system. A result table
// of a million records and the texts of its reply are a few hundred megabytes; refreshing a
// worksheet frees them and reads the next reply into memory of the same size, which would
// otherwise be mapped afresh page by page. The next 64 MiB the heap grows by is taken in large
// pages (TakeLargePages), where the system has them: start-up and a worksheet's first opening
// touch most of their memory once, and on a virtual machine the page faults of small pages cost
// more than the work done in them. main() calls it first.
void KeepFreedMemory();

// Asks the system for large (2 MiB) pages in the whole 2 MiB pages that lie inside the room, for
// memory not touched yet. Returns the part asked for, or an empty span where the system has no
// large pages or the room holds no whole large page.
struct TMemorySpan
{
    char *Begin = nullptr;
    char *End = nullptr;
};
TMemorySpan TakeLargePages(void *room, size_t bytes);
