#include "UtilMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many of the whole pages inside the room are backed by memory now.
size_t ResidentPages(const void *room, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
    const std::uintptr_t end = (first + bytes) & ~(page - 1);
    if (end <= begin)
        return 0;
    std::vector<unsigned char> flags((end - begin) / page);
    if (mincore(reinterpret_cast<void *>(begin), end - begin, flags.data()) != 0)
        return 0;
    size_t resident = 0;
    for (const unsigned char flag : flags)
        resident += flag & 1;
    return resident;
}

size_t WholePages(const void *room, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(room);
    return (((first + bytes) & ~(page - 1)) - ((first + page - 1) & ~(page - 1))) / page;
}

// Whether this system backs a mapping on request and tells which pages are backed; older
// kernels (before 5.14) and some sandboxes do neither.
bool SystemBacksOnRequest()
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void *probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool backs =
        madvise(probe, page, MADV_POPULATE_WRITE) == 0 && ResidentPages(probe, page) == 1;
    munmap(probe, page);
    return backs;
}

} // namespace

// A large room new to the process is backed before anything is written into it, and all of it
// can be written.
TEST(UtilMemoryTest, LargeNewRoomIsBackedAtOnce)
{
    if (!SystemBacksOnRequest())
        GTEST_SKIP() << "the system does not back memory on request";
    const size_t bytes = size_t(24) * 1024 * 1024 + 123;
    void *room = NewWrittenRoom(bytes);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(ResidentPages(room, bytes), WholePages(room, bytes));
    std::memset(room, 0x5a, bytes);
    EXPECT_EQ(static_cast<unsigned char *>(room)[bytes - 1], 0x5a);
    ::operator delete(room);
}
