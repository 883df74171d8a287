#pragma once

#include <algorithm>
#include <ctime>
#include <functional>

#include <malloc.h>

namespace testing_support {

// The processor time the calling thread spends on an action, in milliseconds: what the window thread would be
// held for. The best of three runs, so that other work on a shared machine does not count.
inline double threadMilliseconds(const std::function<void()>& action)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        action();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        best = std::min(best, (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6);
    }
    return best;
}

// How the processor time of an action grows when its input grows eightfold, measured in the same run: the best of
// three runs of action(8) over the best of three runs of action(1). Work in proportion to the input gives about 8,
// work that grows with the square of it about 64.
inline double eightfoldGrowth(const std::function<void(int scale)>& action)
{
    // Once unmeasured at the larger size: the memory it needs is then at hand for every measured run, as it is
    // for a program that has run a while, and the first touch of fresh memory is not counted against it. The
    // allocator is told to keep what is freed (by default it hands blocks of megabytes back to the system at once,
    // so that every run at the larger size would touch fresh pages again, and the smaller size never does).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    action(8);
    auto best = [&](int scale) {
        double fastest = threadMilliseconds([&] { action(scale); });
        for (int run = 1; run < 3; ++run)
            fastest = std::min(fastest, threadMilliseconds([&] { action(scale); }));
        return fastest;
    };
    const double one = best(1);
    const double eight = best(8);
    return eight / std::max(one, 1e-3);
}

// The growth accepted as proportional: half the square's 64, with room for the caches and the memory allocator of
// a busy machine (a proportional cut of many small texts measures 10 to 17).
constexpr double ProportionalGrowth = 32;

} // namespace testing_support
