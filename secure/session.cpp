// Account session. Without a service address the workstation runs for the
// local user alone: the session is Offline and no request leaves the machine.
#include "secure/session.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace qd::secure {

QUrl serverBaseUrl()
{
    // This build carries no service address.
    return {};
}

Session* Session::instance()
{
    static Session* session = new Session();
    return session;
}

void Session::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

bool Session::resumeStoredSignIn()
{
    if (!serverBaseUrl().isValid()) {
        setState(Offline);
        return true;
    }
    // The stored browser sign-in is read here once the service client exists.
    setState(SignedOut);
    return false;
}

void Session::callApi(const QString& path, const QJsonObject& body, QObject* receiver, ApiCallback callback)
{
    Q_UNUSED(path);
    Q_UNUSED(body);
    if (!receiver || !callback)
        return;
    // Always answered later, never inside the call, so callers see one
    // behaviour whether or not a service exists.
    const QString error = serverBaseUrl().isValid()
                              ? tr("A sessão expirou. Entre de novo com a sua conta.")
                              : tr("Endereço do servidor não configurado nesta versão.");
    QTimer::singleShot(0, receiver, [cb = std::move(callback), error] { cb(0, QJsonObject(), error); });
}

} // namespace qd::secure
