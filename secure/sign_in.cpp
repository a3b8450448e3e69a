// Launch-link test and the sign-in gate.
#include "secure/sign_in.h"

#include "secure/session.h"

namespace qd::secure {

const QStringList& launchLinkSchemes()
{
    static const QStringList schemes{QStringLiteral("orvanepro"), QStringLiteral("orvanelt")};
    return schemes;
}

bool isLaunchLink(const QString& text)
{
    for (const QString& scheme : launchLinkSchemes()) {
        if (text.size() > scheme.size() && text.at(scheme.size()) == QLatin1Char(':') &&
            text.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ensureSignedIn(QWidget* parent, const QString& message)
{
    Q_UNUSED(parent);
    auto* session = secure::Session::instance();
    if (!secure::serverBaseUrl().isValid()) {
        // No service to ask: the local user works offline.
        return session->resumeStoredSignIn();
    }
    if (message.isEmpty() && session->resumeStoredSignIn())
        return true;
    // The sign-in window (qd::app::LoginDialog::run(parent, message)) is shown
    // here once the browser sign-in exists; until then nobody can sign in.
    return false;
}

} // namespace qd::secure
