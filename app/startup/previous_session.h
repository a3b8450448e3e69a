// What the previous run of the workstation left behind, as the start-up and
// the session keeper read it.
#pragma once

namespace qd::app {

struct PreviousSession
{
    bool endedUncleanly = false; // the previous run did not close normally
};

// A copy of the record made at this start. No run marker is kept yet, so a
// previous run always counts as closed.
PreviousSession previousSession();

} // namespace qd::app
