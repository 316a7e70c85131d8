#pragma once

// The process's resident memory, as the reading benchmarks report it.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dozuv::bench {

/// The process's peak resident memory so far, in megabytes.
inline double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

/// Anonymous resident memory in bytes, after giving back to the system what the heap holds free.
inline double residentAnonymousBytes() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    double kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::strncmp(line, "RssAnon:", 8) == 0) kilobytes = std::atof(line + 8);
        std::fclose(status);
    }
    return kilobytes * 1024.0;
}

} // namespace dozuv::bench
