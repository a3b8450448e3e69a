// The staggering of a study opening: only the first pane that asks loads at
// once; the others wait in arrival order until its series shows (or a
// watchdog fires).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qd::app {

struct StaggerState
{
    struct Entry
    {
        int pane = -1;
        std::function<void()> load;
    };

    bool active = false;
    int firstPane = -1;
    std::uint64_t generation = 0;
    std::vector<Entry> queue;

    // Arms for a new opening (queued loads dropped unrun); returns the
    // generation the watchdog must carry.
    std::uint64_t arm();
    // Disarms without running the queue (a new study in a window that does
    // not stagger, the footer's stop).
    void disarm();
    // true: the caller loads now (and becomes the first pane when there is
    // none); false: the load was queued at the end, replacing the pane's
    // earlier entry.
    bool deferOrRun(int pane, std::function<void()> load);
    void removePane(int pane);
    // Disarms and hands out the queue, in order, to be run by the caller.
    std::vector<Entry> release();
    // True when the watchdog of this generation should release the queue.
    bool watchdogDue(std::uint64_t carried) const { return active && generation == carried; }
};

} // namespace qd::app
