#pragma once

#include <algorithm>
#include <ctime>
#include <functional>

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

} // namespace testing_support
