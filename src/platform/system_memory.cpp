#include "platform/system_memory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <string>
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

}  // namespace scribbet
