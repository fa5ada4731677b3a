#include "UtilStartup.h"

#include "Connection.h"
#include "Language.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilMessage.h"

#include <cstdint>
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

constexpr std::uintptr_t LargePageBytes = std::uintptr_t(2) * 1024 * 1024;
constexpr size_t LargePageHeapBytes = size_t(64) * 1024 * 1024;

// Grows the heap by that much, takes the growth in large pages and frees it again: the heap keeps
// it (the trim threshold is far above it), so the next allocations the free room cannot hold come
// from it.
void TakeHeapRoomInLargePages()
{
    void *room = std::malloc(LargePageHeapBytes);
    if (!room)
        return;
    TakeLargePages(room, LargePageHeapBytes);
    std::free(room);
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
    TakeHeapRoomInLargePages();
#endif
}

TMemorySpan TakeLargePages([[maybe_unused]] void *room, [[maybe_unused]] size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto first = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t begin = (first + LargePageBytes - 1) & ~(LargePageBytes - 1);
    const std::uintptr_t end = (first + bytes) & ~(LargePageBytes - 1);
    if (room == nullptr || end <= begin)
        return {};
    // Only advice: where the system has no large pages to give, small pages serve as before.
    if (madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE) != 0)
        return {};
    return {reinterpret_cast<char *>(begin), reinterpret_cast<char *>(end)};
#else
    return {};
#endif
}
