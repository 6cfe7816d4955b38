/*
 * Asks the operating system for the physical memory the process occupies at the moment, by a route
 * picked at compile time.
 */
#include "ProcessMemory.h"

#if defined(_WIN32)
 #include <windows.h>
 #include <psapi.h>
#elif defined(__linux__)
 #include <cstdio>
 #include <unistd.h>
#endif

namespace orvane::footprint
{
std::size_t residentBytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters {};

    if (K32GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters)))
        return static_cast<std::size_t> (counters.WorkingSetSize);

    return 0;
#elif defined(__linux__)
    // the second field of statm: resident pages
    std::size_t size = 0, resident = 0;

    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%zu %zu", &size, &resident) != 2)
            resident = 0;

        std::fclose (f);
    }

    // If the file could not be opened, resident is still 0 and so is the product; 2560 pages of
    // 4096 bytes give 10485760.
    return resident * static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
#else
    return 0;
#endif
}
} // namespace orvane::footprint
