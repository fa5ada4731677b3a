#pragma once

#include <cstddef>

// A stretch of the process's memory, [Begin, End); empty when both are null.
struct TMemorySpan
{
    char *Begin = nullptr;
    char *End = nullptr;
};

// Asks the system for large (2 MiB) pages in the whole 2 MiB pages that lie inside the room, for
// memory not touched yet. Returns the part asked for, or an empty span where the system has no
// large pages or the room holds no whole large page.
TMemorySpan TakeLargePages(void *room, size_t bytes);

// Room for a large block of values that the caller fills right away (a result table's records,
// a block of reply texts). Memory new to the process is taken from the system at once
// rather than page by page as it is first written: one call instead of a page fault every
// 4 KiB, which on a virtual machine costs more than the writing itself. Room the process freed
// before is used as it is. Free it with ::operator delete.
void *NewWrittenRoom(size_t bytes);
