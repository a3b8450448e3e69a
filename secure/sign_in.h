// Launch links and the sign-in gate of the workstation.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qd::secure {

// The registered launch-link schemes, in order.
const QStringList& launchLinkSchemes();

// True when text begins (any letter case) with a launch-link scheme and ":".
bool isLaunchLink(const QString& text);

// True when the user is signed in, or signs in now; message (when not empty)
// says why a new sign-in is needed.
bool ensureSignedIn(QWidget* parent, const QString& message);

} // namespace qd::secure
