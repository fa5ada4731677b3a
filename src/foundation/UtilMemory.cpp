#include "UtilMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <unistd.h>
#endif

namespace {

constexpr std::uintptr_t PageBytes = 4096;
constexpr std::uintptr_t LargePageBytes = std::uintptr_t(2) * 1024 * 1024;

// Below this the call costs more than the faults it saves.
constexpr size_t LeastTakenBytes = 16 * PageBytes;

// glibc grows its heap by this much more than an allocation needs; the room below the top that
// the latest growth left over is new as well.
constexpr std::uintptr_t HeapGrowthSpare = 128 * 1024;

// The whole pages of pageBytes (a power of two) that lie inside [first, last); empty when none
// does.
[[maybe_unused]] TMemorySpan WholePagesInside(std::uintptr_t first, std::uintptr_t last,
                                              std::uintptr_t pageBytes)
{
    const std::uintptr_t begin = (first + pageBytes - 1) & ~(pageBytes - 1);
    const std::uintptr_t end = last & ~(pageBytes - 1);
    if (end <= begin)
        return {};
    return {reinterpret_cast<char *>(begin), reinterpret_cast<char *>(end)};
}

} // namespace

TMemorySpan TakeLargePages([[maybe_unused]] void *room, [[maybe_unused]] size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (room == nullptr)
        return {};
    const auto first = reinterpret_cast<std::uintptr_t>(room);
    const TMemorySpan pages = WholePagesInside(first, first + bytes, LargePageBytes);
    // Only advice: where the system has no large pages to give, small pages serve as before.
    if (pages.Begin == pages.End ||
        madvise(pages.Begin, size_t(pages.End - pages.Begin), MADV_HUGEPAGE) != 0)
        return {};
    return pages;
#else
    return {};
#endif
}

void *NewWrittenRoom(size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    // The heap grows at its top: what lies above the top before the allocation is new to the
    // process, as is the spare room its latest growth left just below it, and a block mapped on
    // its own (which lies far above it). Further below lies memory the process has used, whose
    // pages are there already; asking for them again would cost a walk over all of them.
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0)) - HeapGrowthSpare;
    void *room = ::operator new(bytes);
    if (bytes < LeastTakenBytes)
        return room;
    const auto first = reinterpret_cast<std::uintptr_t>(room);
    const TMemorySpan pages = WholePagesInside(std::max(first, top), first + bytes, PageBytes);
    // Only advice: where the system cannot, the pages come as they are written.
    if (pages.Begin != pages.End)
        madvise(pages.Begin, size_t(pages.End - pages.Begin), MADV_POPULATE_WRITE);
    return room;
#else
    return ::operator new(bytes);
#endif
}
