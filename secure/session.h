// The one account session of the process: its state, its signals and the way
// every subsystem calls the maker's service.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace qd::secure {

// The service's base address; empty while this build has none configured,
// in which case the local user counts as signed in offline.
QUrl serverBaseUrl();

class Session : public QObject
{
    Q_OBJECT
public:
    enum State : int { SignedOut = 0, Active = 1, Offline = 2, Revoked = 3 };

    using ApiCallback = std::function<void(int status, const QJsonObject& reply, const QString& error)>;

    static Session* instance();

    State state() const { return state_; }
    QString lastMessage() const { return lastMessage_; }

    // Takes up the sign-in stored by an earlier run; true when there is one.
    bool resumeStoredSignIn();

    // POSTs body to path under a valid access token; callback runs once on
    // receiver's thread while receiver exists (status 200 means success).
    void callApi(const QString& path, const QJsonObject& body, QObject* receiver, ApiCallback callback);

signals:
    void stateChanged();
    void signedIn();
    void signInFailed(const QString& message);
    void revoked(const QString& message);
    void diagnosticsRequested(const QString& request);

private:
    Session() = default;
    void setState(State state);

    State state_ = SignedOut;
    QString lastMessage_;
};

} // namespace qd::secure
