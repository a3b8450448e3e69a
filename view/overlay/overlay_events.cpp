// The process-wide notifier of overlay changes.
#include "view/overlay/overlay_events.h"

namespace qd::view {

OverlayEvents* overlayEvents()
{
    static OverlayEvents* events = new OverlayEvents;
    return events;
}

} // namespace qd::view
