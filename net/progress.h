// Progress and cancel conventions of the long network operations: a callback
// (done, total) that runs on the working thread, and a caller-owned atomic
// flag that any thread may set.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace qd::net {

using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;
using CancelFlag = const std::atomic<bool>*; // may be null

inline bool isCancelled(CancelFlag cancel)
{
    return cancel != nullptr && cancel->load();
}

} // namespace qd::net
