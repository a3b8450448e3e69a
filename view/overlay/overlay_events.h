// Process-wide changes that alter what every view writes over its image:
// presentation (anonymous) mode and the overlay layout. Views listen and
// redraw at once instead of waiting for their next slice change.
#pragma once

#include <QObject>

namespace qd::view {

class OverlayEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void presentationModeChanged(bool on);
    void overlayLayoutChanged();
};

// The one notifier (GUI thread), made on first use.
OverlayEvents* overlayEvents();

} // namespace qd::view
