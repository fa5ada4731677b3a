#include "UtilMemory.h"
#include "LargePageProbe.h"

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

struct TLargePageCase
{
    const char *Name;
    size_t Offset; // where the room starts after a whole large page
    size_t Bytes;
    size_t Begin; // the part asked for, from that large page; Begin == End: none
    size_t End;
};

} // namespace

// A large room new to the process is backed before anything is written into it, and all of it
// can be written.
TEST(UtilMemoryTest, LargeNewRoomIsBackedAtOnce)
{
    if (!SystemBacksOnRequest())
        GTEST_SKIP() << "the system does not back memory on request";
    const size_t bytes = 24 * MiB + 123;
    void *room = NewWrittenRoom(bytes);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(ResidentPages(room, bytes), WholePages(room, bytes));
    std::memset(room, 0x5a, bytes);
    EXPECT_EQ(static_cast<unsigned char *>(room)[bytes - 1], 0x5a);
    ::operator delete(room);
}

TEST(TakeLargePagesTest, AsksOnlyForTheWholeLargePagesInsideTheRoom)
{
    if (!SystemHasLargePages())
        GTEST_SKIP() << "this system has no large pages";
    const TLargePageCase cases[] = {
        {"aligned room", 0, 4 * MiB, 0, 4 * MiB},
        {"room starts one byte late", 1, 4 * MiB, 2 * MiB, 4 * MiB},
        {"room ends one byte short", 0, 4 * MiB - 1, 0, 2 * MiB},
        {"room across one whole page", 2 * MiB - 1, 2 * MiB + 1, 2 * MiB, 4 * MiB},
        {"room of small pages", 4096, 2 * MiB, 0, 0},
        {"room shorter than a large page", 0, 2 * MiB - 1, 0, 0},
        {"empty room", 0, 0, 0, 0},
    };
    for (const TLargePageCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TFreshMemory memory;
        ASSERT_TRUE(memory.IsValid());
        char *const base = memory.LargePage();
        const TMemorySpan span = TakeLargePages(base + c.Offset, c.Bytes);
        if (c.Begin == c.End) {
            EXPECT_EQ(span.Begin, nullptr);
            EXPECT_EQ(span.End, nullptr);
            EXPECT_EQ(MappingFlags(base + c.Offset).find(" hg"), std::string::npos);
            continue;
        }
        EXPECT_EQ(span.Begin, base + c.Begin);
        EXPECT_EQ(span.End, base + c.End);
        // The system took the advice for exactly that part.
        EXPECT_NE(MappingFlags(span.Begin).find(" hg"), std::string::npos);
        EXPECT_NE(MappingFlags(span.End - 1).find(" hg"), std::string::npos);
        EXPECT_EQ(MappingFlags(span.End).find(" hg"), std::string::npos);
        if (span.Begin != base)
            EXPECT_EQ(MappingFlags(span.Begin - 1).find(" hg"), std::string::npos);
    }
}

TEST(TakeLargePagesTest, NoRoomAsksForNothing)
{
    const TMemorySpan span = TakeLargePages(nullptr, 4 * MiB);
    EXPECT_EQ(span.Begin, nullptr);
    EXPECT_EQ(span.End, nullptr);
}
