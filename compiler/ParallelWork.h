#pragma once
// Independent pieces of work shared out over threads. Each piece writes only
// its own results, so what a build produces does not depend on which thread
// did which piece, nor on how many threads there were.
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelWork {

// Calls work(i) once for every i in [0, count), on up to one thread per core;
// returns when every call has returned. work must not throw.
template <typename Work>
void ForEach(int count, const Work &work)
{
    std::atomic<int> next{0};
    auto runRemaining = [&work, &next, count] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            work(i);
    };
    const int helpers = std::min(int(std::thread::hardware_concurrency()), count) - 1;
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < helpers; ++i)
            threads.emplace_back(runRemaining);
    } catch (const std::system_error &) {
        // Fewer threads only means slower work.
    }
    runRemaining();
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace ParallelWork
