#pragma once

// Fresh memory and the system's flags for it, for tests of large pages.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mman.h>

inline constexpr size_t MiB = 1024 * 1024;

// A mapping of fresh memory that starts on a whole large page.
class TFreshMemory
{
public:
    TFreshMemory()
    {
        void *mapping =
            mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED)
            FMapping = static_cast<char *>(mapping);
    }
    ~TFreshMemory()
    {
        if (FMapping)
            munmap(FMapping, Bytes);
    }
    TFreshMemory(const TFreshMemory &) = delete;
    TFreshMemory &operator=(const TFreshMemory &) = delete;

    // The first whole large page of the mapping.
    char *LargePage() const
    {
        const auto first = reinterpret_cast<std::uintptr_t>(FMapping);
        return reinterpret_cast<char *>((first + 2 * MiB - 1) & ~std::uintptr_t(2 * MiB - 1));
    }
    bool IsValid() const { return FMapping != nullptr; }

private:
    static constexpr size_t Bytes = 12 * MiB;
    char *FMapping = nullptr;
};

// The flags the system keeps for the mapping that holds the address ("hg": large pages asked).
inline std::string MappingFlags(const char *address)
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    while (std::getline(maps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = wanted >= begin && wanted < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

inline bool SystemHasLargePages()
{
    const TFreshMemory memory;
    return memory.IsValid() && madvise(memory.LargePage(), 2 * MiB, MADV_HUGEPAGE) == 0;
}
