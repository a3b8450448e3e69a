// The staggering state machine of a study opening.
#include "app/opening/stagger_state.h"

#include <algorithm>

namespace qd::app {

std::uint64_t StaggerState::arm()
{
    queue.clear();
    active = true;
    firstPane = -1;
    return ++generation;
}

void StaggerState::disarm()
{
    active = false;
    firstPane = -1;
    queue.clear();
    ++generation;
}

bool StaggerState::deferOrRun(int pane, std::function<void()> load)
{
    if (!active || firstPane < 0 || firstPane == pane) {
        firstPane = pane;
        return true;
    }
    removePane(pane);
    queue.push_back(Entry{pane, std::move(load)});
    return false;
}

void StaggerState::removePane(int pane)
{
    queue.erase(std::remove_if(queue.begin(), queue.end(), [pane](const Entry& e) { return e.pane == pane; }),
                queue.end());
}

std::vector<StaggerState::Entry> StaggerState::release()
{
    active = false;
    firstPane = -1;
    std::vector<Entry> taken;
    taken.swap(queue);
    return taken;
}

} // namespace qd::app
