#pragma once

#include "UtilStartup.h"

class TStartForm;

// The start-up of the program, shared by main() and the start-up benchmark's probe so that both
// run the same code. Each lower library declares the hooks it needs (interfaces, registries);
// the registration function of the library that implements them sets them here, in the order
// of the libraries.

// Before the application object exists: the memory policy, the event loop and every worksheet
// class known before the first worksheet text is read. Returns the heap room start-up takes in
// large pages.
TMemorySpan WireBeforeApplication();

// The registrations of the libraries that need no window, in the order of the libraries; part
// of WireBeforeApplication, and what a test runs to meet the program's wiring.
void RegisterLibraries();

// The registrations that need the main window, between making it and building it; part of
// ShowMainWindow.
void RegisterWindowLibraries(TStartForm &form);

// With the application object: the main window built, wired and shown; the start room goes back
// to small pages after its first paint. The window frees itself when it closes.
TStartForm *ShowMainWindow(TMemorySpan startRoom);
