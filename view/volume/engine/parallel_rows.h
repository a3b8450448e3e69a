// Splitting a voxel loop over plain worker threads that the caller waits for:
// the 3D engines run on the GUI thread and block it only as long as the
// slowest chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace qd::view {

// Values from which a voxel loop is worth spreading over threads.
inline constexpr std::size_t kParallelValues = 1048576;

// The workers for a loop over `values` values: min(hardware threads, 16)
// from kParallelValues on (1 when the hardware reports no count), else 1.
inline int parallelWorkers(std::size_t values)
{
    if (values < kParallelValues)
        return 1;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(std::min(hw, 16u));
}

// Runs fn(begin, end) over [0, count) in parallelWorkers(values) ordered
// chunks of ceil(count / t) items, one thread each, and joins them all.
// A thread that cannot be started leaves its chunk to the calling thread.
inline void parallelRanges(std::size_t count, std::size_t values,
                           const std::function<void(std::size_t, std::size_t)>& fn)
{
    const int t = std::min<std::size_t>(static_cast<std::size_t>(parallelWorkers(values)),
                                        std::max<std::size_t>(count, 1));
    if (t <= 1) {
        fn(0, count);
        return;
    }
    const std::size_t chunk = (count + static_cast<std::size_t>(t) - 1) / static_cast<std::size_t>(t);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(t));
    std::vector<std::pair<std::size_t, std::size_t>> leftOver;
    for (std::size_t begin = 0; begin < count; begin += chunk) {
        const std::size_t end = std::min(count, begin + chunk);
        try {
            threads.emplace_back(fn, begin, end);
        } catch (...) {
            leftOver.emplace_back(begin, end);
        }
    }
    for (const auto& [begin, end] : leftOver)
        fn(begin, end);
    for (std::thread& th : threads)
        th.join();
}

} // namespace qd::view
