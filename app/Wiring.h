#pragma once

class TStartForm;

// The start-up of the program, shared by main() and the start-up benchmark's probe so that both
// run the same code. Each lower library declares the hooks it needs (interfaces, registries);
// the registration function of the library that implements them sets them here, in the order
// of the libraries.

// Before the application object exists: the memory policy and every worksheet class known
// before the first worksheet text is read.
void WireBeforeApplication();

// With the application object: the main window built, wired and shown. The window frees itself
// when it closes.
TStartForm *ShowMainWindow();
