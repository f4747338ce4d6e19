#pragma once

// How the benchmarks time their work: the seconds of one run, and the median of
// several runs, each after an untimed preparation.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Median time of `runs` runs of `work`; `prepare`, untimed, runs before each.
inline double medianSeconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        t.push_back(seconds(work));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace bench
