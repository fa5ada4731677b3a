#pragma once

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
// otherwise be mapped afresh page by page. main() calls it first.
void KeepFreedMemory();
