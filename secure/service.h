// How the workstation talks to the maker's account service: its address and
// paths, the one request template, JSON posts with an optional bearer token,
// and the check of the server's public keys against pinned digests. Pinning
// fails closed: no pins, or an address that is not https, and nothing is sent.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace qd::secure {

inline constexpr const char* kAppVersion = "1.1.18";

// The service as this build knows it. A release build carries no address
// (the service is not reachable from these machines), so the account session
// stays offline; tests install a stand-in through setServiceConfig.
struct ServiceConfig
{
    QUrl baseUrl;
    // base64 of the SHA-256 of a DER public key of any certificate of the chain.
    QStringList pins;
    // Trust anchors beside the system's (a stand-in's own CA).
    QList<QSslCertificate> extraCaCertificates;
    QString authorisePath = QStringLiteral("/conta/entrar");
    QString exchangePath = QStringLiteral("/conta/codigo");
    QString refreshPath = QStringLiteral("/conta/renovar");
    QString signOutPath = QStringLiteral("/conta/sair");
    QString risStatusPath = QStringLiteral("/ris/exame/situacao");
    QByteArray exchangePrefix = "orvanepro/codigo/v1\n";
    QByteArray refreshPrefix = "orvanepro/renovar/v1\n";
    QByteArray machinePrefix = "orvanepro/maquina/v1\n";
    int timeoutMs = 60000;
    // Opens an address in the system browser; tests play the browser.
    std::function<bool(const QUrl&)> openBrowser;
};

const ServiceConfig& serviceConfig();
// Test-only hook: the stand-in's address, pins, CA and browser.
void setServiceConfig(const ServiceConfig& config);

// The base address with every trailing "/" removed; empty without a service.
QUrl serverBaseUrl();
// "OrvanePro/1.1.18 medico", JSON, no redirects, the transfer time-out, and
// the configured trust anchors.
QNetworkRequest apiRequest(const QUrl& url);
// The base address with `path` appended to its own path.
QUrl serviceUrl(const QString& path);

// Commas and semicolons separate pins; empty entries are dropped.
QStringList parsePins(const QString& text);
// base64 of the SHA-256 of the certificate's DER public key.
QString publicKeyPin(const QSslCertificate& certificate);
bool chainMatchesPins(const QList<QSslCertificate>& chain, const QStringList& pins);
// Why a request to `url` may not be sent at all (not https, no pins); empty
// when it may.
QString pinningRefusal(const QUrl& url, const QStringList& pins);
// Aborts the reply as soon as its handshake shows a chain that matches no
// pin, before any request byte is written; an empty pin list aborts it at
// once. The check is repeated when the reply finishes (replyPassedPins), so
// a reply served on a kept-alive connection is covered as well.
void pinServerKeys(QNetworkReply* reply, const QStringList& pins);
bool replyPassedPins(QNetworkReply* reply, const QStringList& pins);

// One JSON POST through `network` under `context`: status (0 without an
// HTTP answer), the body's JSON object ({} otherwise) and the transport
// error text (only at status 0). Returns the reply (null when nothing was
// sent), which the caller may abort.
using JsonCallback = std::function<void(int status, const QJsonObject& reply, const QString& transportError)>;
QNetworkReply* postPinnedJson(QNetworkAccessManager* network, const QUrl& url, const QJsonObject& body,
                              const QString& bearer, QObject* context, JsonCallback callback);

} // namespace qd::secure
