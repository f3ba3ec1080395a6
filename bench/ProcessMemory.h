#pragma once
// This process's memory as the benchmarks report it (Linux), in MiB.
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace bench {

// A "Vm...:" line of /proc/self/status.
inline double statusMiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::char_traits<char>::length(key))) / 1024.0;
    return 0;
}

// Peak resident size since the last resetHighWater().
inline double highWaterMiB() { return statusMiB("VmHWM:"); }
inline double residentMiB() { return statusMiB("VmRSS:"); }

inline void resetHighWater()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Peak resident size over the process's whole life (not reset by resetHighWater()).
inline double lifetimePeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}
