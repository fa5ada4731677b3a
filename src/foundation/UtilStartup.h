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
void SetGlobalFactories(const TGlobalFactories &iFactories);

// Creates the global objects, flags and folders; the main window's creation runs it first.
void CreateGlobals();
// Logs off silently (sending "DISCONNECT" when logged on) and frees the global objects; the main
// window's closing runs it last.
void FreeGlobals();
