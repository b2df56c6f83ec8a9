#pragma once
// Wall and CPU time of repeated work, for the benchmarks that compare our engines with a
// system tool.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

// CPU seconds of this process (RUSAGE_SELF) or of its ended children (RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
    struct rusage usage;
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e9;  // best of the runs
    double cpu = 1e9;
};

inline Timing Measure(int runs, int who, const std::function<void()>& work) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const double cpu0 = CpuSeconds(who);
        QElapsedTimer t;
        t.start();
        work();
        best.wall = std::min(best.wall, double(t.nsecsElapsed()) / 1e9);
        best.cpu = std::min(best.cpu, CpuSeconds(who) - cpu0);
    }
    return best;
}
