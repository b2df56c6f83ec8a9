#pragma once
// The process's file-creation mask, read without changing it: umask() would change it, for a
// moment, for every thread.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace arc {

inline mode_t CurrentUmask() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    return 022;
}

}  // namespace arc
