#include "UtilStartup.h"

#include "Connection.h"
#include "Language.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TGlobalFactories &Factories()
{
    static TGlobalFactories factories;
    return factories;
}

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
