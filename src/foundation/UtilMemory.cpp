#include "UtilMemory.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr std::uintptr_t PageBytes = 4096;

// Below this the call costs more than the faults it saves.
constexpr size_t LeastTakenBytes = 16 * PageBytes;

// glibc grows its heap by this much more than an allocation needs; the room below the top that
// the latest growth left over is new as well.
constexpr std::uintptr_t HeapGrowthSpare = 128 * 1024;

} // namespace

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
    const std::uintptr_t begin = (std::max(first, top) + PageBytes - 1) & ~(PageBytes - 1);
    const std::uintptr_t end = (first + bytes) & ~(PageBytes - 1);
    // Only advice: where the system cannot, the pages come as they are written.
    if (begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
    return room;
#else
    return ::operator new(bytes);
#endif
}
