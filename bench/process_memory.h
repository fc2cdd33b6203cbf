#pragma once
// The memory the benchmark process holds, as /proc/self/status tells it.
#include <cstring>
#include <fstream>
#include <string>

namespace glintra::bench {

// A line of /proc/self/status in KiB ("VmHWM:" the peak, "VmRSS:" now); -1 when absent.
inline long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

}  // namespace glintra::bench
