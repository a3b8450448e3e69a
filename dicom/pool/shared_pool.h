// The process's one pool for parallel work, and the helper that spreads one
// piece of work over the calling thread and the free threads of that pool.
#pragma once

#include <atomic>
#include <functional>

class QThreadPool;

namespace qd::dicom {

// Qt's global pool: background jobs and the helpers of runParallel share it,
// so parallel loads and scans never start more threads than the machine has.
QThreadPool* sharedPool();

// Runs `work` on the calling thread and on up to `helpers` threads of the
// shared pool that are free, and returns once every run has ended. Each run
// must take its items from a shared counter until none are left: the work is
// then done even when no helper starts, so the calling thread may itself be a
// pool thread and a full pool never deadlocks. Helpers queue behind the
// pool's ordinary jobs; one that has not started when the caller's own run
// ends is withdrawn. The first exception of any run is rethrown here once
// all have ended, after `abort` (may be null) was raised so the others stop.
void runParallel(unsigned helpers, const std::function<void()>& work, std::atomic<bool>* abort = nullptr);

// The hardware threads, at least 1.
unsigned hardwareThreads();

} // namespace qd::dicom
