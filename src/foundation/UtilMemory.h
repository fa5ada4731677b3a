#pragma once

#include <cstddef>

// Room for a large block of values that the caller fills right away (a result table's records,
// a block of reply texts). Memory new to the process is taken from the system at once
// rather than page by page as it is first written: one call instead of a page fault every
// 4 KiB, which on a virtual machine costs more than the writing itself. Room the process freed
// before is used as it is. Free it with ::operator delete.
void *NewWrittenRoom(size_t bytes);
