// The one account session of the process: its state, the tokens (the long
// one in the vault, the short one in memory), the renewal shared by every
// waiting caller, the calls to the maker's service, the browser sign-in
// through a loopback listener with PKCE, sign-out, and the device key that
// signs the code exchange and every renewal. Without a configured service the
// local user works Offline and nothing leaves the machine.
#pragma once

#include "secure/crypto.h"
#include "secure/service.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace qd::secure {

// "-teste" when QD_TESTE is set, then "-regua" when QD_REGUA is set.
QString vaultNameSuffix();
// The vault names of the refresh token and of the device seed.
QString refreshTokenSecretName();
inline constexpr const char* kDeviceSecretName = "ornep-dispositivo";

// The user's text for a service error code; `fallback` (else the generic
// text) for an unknown or empty code.
QString serverErrorText(const QString& code, const QString& fallback);
// base64url of the SHA-256 of the machine prefix and the system's machine id;
// empty when the system gives none.
QString machineId();
// Host name (80) and product name (60): "host (product)".
QString deviceName();

// The browser pages of the loopback return.
enum class PageKind { Success, Failure, Waiting };
QByteArray resultPage(PageKind kind, const QString& message, bool risLink);
QByteArray resultPageHtml(const QString& badge, const QString& title, const QString& text, bool closeTab);
// At most one answer per connection; "Connection: close", no-store.
void sendLoopbackAnswer(QTcpSocket* socket, const QByteArray& status, const QByteArray& body);

// Delays of the loopback listener; tests shorten them.
struct LoopbackTimings
{
    int connectionMs = 60000;     // a browser connection lives at most this long
    int waitingPageMs = 25000;    // a held connection gets the waiting page after this
    int closeListenerMs = 180000; // the listener outlives the outcome by this
    int maxRequestBytes = 16384;
};

class Session : public QObject
{
    Q_OBJECT
public:
    enum State : int { SignedOut = 0, Active = 1, Offline = 2, Revoked = 3 };

    using ApiCallback = std::function<void(int status, const QJsonObject& reply, const QString& error)>;
    using TokenCallback = std::function<void(const QString& token, const QString& error)>;

    static Session* instance();

    State state() const { return state_; }
    QString lastMessage() const { return lastMessage_; }
    // The access token while it is fresh, else empty.
    QString accessToken() const;
    qint64 accessTokenExpiry() const { return expiry_; }
    QString deviceId();
    QByteArray devicePublicKey();
    QNetworkAccessManager* network() const { return network_; }

    // Takes up the sign-in stored by an earlier run; true when there is one
    // (always true without a service: the local user works offline).
    bool restore();
    bool resumeStoredSignIn() { return restore(); }

    // A fresh bearer token, at once when one is held, else after one shared
    // renewal; exactly one of the two texts is non-empty.
    void withAccessToken(QObject* context, TokenCallback callback);
    // POSTs body to path under a valid access token; callback runs once on
    // receiver's thread while receiver exists (status 200 means success).
    void callApi(const QString& path, const QJsonObject& body, QObject* receiver, ApiCallback callback);
    void postJson(const QString& path, const QJsonObject& body, const QString& token, JsonCallback callback);
    void refresh();

    // Empty on success, else the user's text.
    QString storeTokens(const QJsonObject& answer);
    void endSession(const QString& message, bool refused);
    void signOut();
    void ensureDeviceKey();

    // Browser sign-in.
    void signIn();
    void cancelSignIn();
    bool signInPending() const { return !stateValue_.isEmpty(); }
    QUrl pendingAddress() const { return pendingAddress_; }
    quint16 loopbackPort() const;

    // Tests: shorter loopback delays, a clock in seconds since the epoch, and
    // a clean session (state, tokens, listener, device key in memory).
    static void setLoopbackTimings(const LoopbackTimings& timings);
    void setClockForTests(std::function<qint64()> nowSeconds);
    void resetForTests();

signals:
    void stateChanged();
    void signedIn();
    void signInFailed(const QString& message);
    void revoked(const QString& message);
    void diagnosticsRequested(const QString& request);
    void risAccountLinked(const QJsonObject& reply);
    void risLinkFailed(const QString& message);

private:
    Session();
    void setState(State state);
    qint64 now() const;
    void answerWaiting(const QString& token, const QString& error);
    bool openBrowser(const QUrl& url);
    void exchangeCode(const QByteArray& code, const QString& returnAddress);
    void acceptLoopbackConnections();
    void handleLoopbackRequest(QTcpSocket* socket, const QByteArray& request);
    void answerWaitingPages(int outcome, const QString& message);
    void holdConnection(QTcpSocket* socket);
    void closeListener();

    struct Waiting
    {
        QPointer<QObject> context;
        TokenCallback callback;
    };

    QNetworkAccessManager* network_ = nullptr;
    DeviceKey deviceKey_;
    State state_ = SignedOut;
    QString lastMessage_;
    QString accessToken_;
    qint64 expiry_ = 0;
    bool refreshing_ = false;
    QList<Waiting> waiting_;
    QTimer* refreshTimer_ = nullptr;
    // Raised by sign-out: a late answer of an earlier renewal is dropped.
    quint64 generation_ = 0;
    // Raised by a new or cancelled sign-in: a late code exchange is dropped.
    quint64 signInGeneration_ = 0;
    QPointer<QNetworkReply> exchangeReply_;
    std::function<qint64()> clock_;

    QPointer<QTcpServer> listener_;
    QByteArray verifier_;
    QByteArray stateValue_;
    QString returnAddress_;
    int pageOutcome_ = 0;
    QString pageMessage_;
    QList<QPointer<QTcpSocket>> held_;
    QUrl pendingAddress_;
    bool risLinkMode_ = false;
};

} // namespace qd::secure
