#pragma once
// The measures the benchmark programs share.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace BenchTiming {

// The middle value of Values (the upper one of the two middle values of an even count).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of this thread: less disturbed than the wall clock when the
// machine is busy with other work.
inline double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Measure is run once to warm up (the module's words and blocks in memory),
// then Runs times; the times it returned.
template <class TMeasure> std::vector<double> WarmRuns(int runs, TMeasure &&measure)
{
    measure();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(measure());
    return times;
}

inline double Fastest(const std::vector<double> &values) { return *std::min_element(values.begin(), values.end()); }

// Records a target missed: the bench process then ends with status 1 (after
// printing everything), so a script or a person running benchmarks in a row
// sees the miss without reading every line. Returns Met.
inline bool Judge(bool met)
{
    static bool registered = false;
    if (!met && !registered) {
        registered = true;
        std::atexit([] {
            std::fflush(nullptr);
            std::_Exit(1);
        });
    }
    return met;
}

// "(target under 2 ms: met)", or "... MISSED" when Value is not under Limit:
// every bench that has a target says in its own line whether it met it.
inline std::string Target(double value, double limit, const char *unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "(target under %g %s: %s)", limit, unit, Judge(value < limit) ? "met" : "MISSED");
    return text;
}

} // namespace BenchTiming
