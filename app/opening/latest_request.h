// The newest background request of one purpose: a new ticket cancels the one
// before it, and results are delivered only while their ticket is current.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace qd::app {

struct LatestRequest
{
    struct Ticket
    {
        std::uint64_t id = 0; // 0: no request
        std::shared_ptr<std::atomic<bool>> cancelled;

        // What a worker job checks before it does any work.
        bool raised() const { return !cancelled || cancelled->load(std::memory_order_acquire); }
    };

    std::uint64_t counter = 0;
    Ticket current;

    // GUI thread: raises the previous ticket's flag and hands out a new one.
    Ticket next()
    {
        if (current.cancelled)
            current.cancelled->store(true, std::memory_order_release);
        ++counter;
        current = Ticket{counter, std::make_shared<std::atomic<bool>>(false)};
        return current;
    }

    bool isCurrent(const Ticket& ticket) const
    {
        return ticket.id != 0 && ticket.id == current.id && ticket.cancelled &&
               !ticket.cancelled->load(std::memory_order_acquire);
    }

    void cancelIfCurrent(const Ticket& ticket)
    {
        if (isCurrent(ticket))
            current.cancelled->store(true, std::memory_order_release);
    }

    // Raises the flag of whatever request is in flight (a newer opening by
    // another road makes it stale).
    void cancelCurrent()
    {
        if (current.cancelled)
            current.cancelled->store(true, std::memory_order_release);
    }
};

} // namespace qd::app
