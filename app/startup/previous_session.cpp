// Record of the previous run.
#include "app/startup/previous_session.h"

namespace qd::app {

PreviousSession previousSession()
{
    return {};
}

} // namespace qd::app
