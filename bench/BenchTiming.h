#pragma once
// The measures the benchmark programs share.
#include <algorithm>
#include <ctime>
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

} // namespace BenchTiming
