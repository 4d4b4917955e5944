#include "platform/system_memory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <string>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace scribbet {

std::optional<Pos> FreeMemory() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return static_cast<Pos>(status.ullAvailPhys);
#else
    std::ifstream info("/proc/meminfo");
    std::string name;
    long long kilobytes = 0;
    std::string unit;
    while (info >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:") return static_cast<Pos>(kilobytes) * 1024;
    }
    return std::nullopt;
#endif
}

void ReturnFreeMemory() {
#ifdef __GLIBC__
    // glibc keeps freed memory inside its arenas (one per thread that
    // allocated) and trims only their tops; malloc_trim also gives back the
    // whole free pages inside them.
    malloc_trim(0);
#endif
    // Windows' heap gives large freed blocks back by itself.
}

void KeepLittleFreeMemory() {
#ifdef __GLIBC__
    // By default glibc raises the size from which blocks are mapped on their
    // own (and so unmapped when freed) to the largest block freed so far, and
    // the free memory an arena keeps with it: after a large load several MB
    // of freed pieces stay in each thread's arena. Fixed sizes end that:
    // blocks of 4 MB and more (the line index as it grows, whole texts) are
    // mapped alone, and an arena keeps at most 1 MB free at its top; the
    // pieces of a load or a tool, smaller than that, still reuse the arena.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
    // Windows' heap decommits large freed blocks by itself.
}

}  // namespace scribbet
