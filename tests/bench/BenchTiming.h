#pragma once
// Wall and CPU time of repeated work, for the benchmarks that compare our engines with a
// system tool. The contestants run alternated, one run each per round, so a machine that drifts
// moves every figure alike; medians of the rounds are reported.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// CPU seconds of this process (RUSAGE_SELF) or of its ended children (RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
    struct rusage usage;
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;  // median of the rounds
    double cpu = 0;
};

inline double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class AlternatedRuns {
  public:
    // `who` says whose CPU time counts: RUSAGE_SELF, or RUSAGE_CHILDREN for a system tool.
    void Add(std::string name, int who, std::function<void()> work) {
        jobs_.push_back(Job{std::move(name), who, std::move(work), {}, {}, {}});
    }
    // Work that times itself (from a key to what the user waits for, leaving out a program's
    // start and end around it): its wall time is the seconds it returns.
    void AddTimed(std::string name, std::function<double()> work) {
        jobs_.push_back(Job{std::move(name), RUSAGE_SELF, {}, std::move(work), {}, {}});
    }
    void Run(int rounds) {
        for (int r = 0; r < rounds; ++r) {
            for (Job& job : jobs_) {
                const double cpu0 = CpuSeconds(job.who);
                QElapsedTimer t;
                t.start();
                const double own = job.timed ? job.timed() : (job.work(), -1.0);
                job.wall.push_back(own >= 0 ? own : double(t.nsecsElapsed()) / 1e9);
                job.cpu.push_back(CpuSeconds(job.who) - cpu0);
            }
        }
    }
    Timing Median(const std::string& name) const {
        for (const Job& job : jobs_)
            if (job.name == name) return Timing{MedianOf(job.wall), MedianOf(job.cpu)};
        return Timing{};
    }

    // The fastest and slowest round's wall time: how noisy the median is.
    std::pair<double, double> Spread(const std::string& name) const {
        for (const Job& job : jobs_)
            if (job.name == name && !job.wall.empty())
                return {*std::min_element(job.wall.begin(), job.wall.end()),
                        *std::max_element(job.wall.begin(), job.wall.end())};
        return {0, 0};
    }

  private:
    struct Job {
        std::string name;
        int who;
        std::function<void()> work;
        std::function<double()> timed;
        std::vector<double> wall, cpu;
    };
    std::vector<Job> jobs_;
};
