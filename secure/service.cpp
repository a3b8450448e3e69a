// Requests to the maker's service and the pin check of its keys.
#include "secure/service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStringList>

#include <memory>

namespace qd::secure {
namespace {

constexpr qint64 kMaxAnswerBytes = 4 << 20;

QMutex& configMutex()
{
    static QMutex mutex;
    return mutex;
}

ServiceConfig& configStore()
{
    static ServiceConfig config;
    return config;
}

const char* kPinRefused = "qdPinRecusado";

} // namespace

const ServiceConfig& serviceConfig()
{
    QMutexLocker lock(&configMutex());
    return configStore();
}

void setServiceConfig(const ServiceConfig& config)
{
    QMutexLocker lock(&configMutex());
    configStore() = config;
}

QUrl serverBaseUrl()
{
    QString text = serviceConfig().baseUrl.toString();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return QUrl(text, QUrl::TolerantMode);
}

QUrl serviceUrl(const QString& path)
{
    QUrl url = serverBaseUrl();
    if (!url.isValid() || url.isEmpty())
        return {};
    url.setPath(url.path(QUrl::FullyDecoded) + path, QUrl::DecodedMode);
    return url;
}

QNetworkRequest apiRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("User-Agent", QByteArray("OrvanePro/") + kAppVersion + " medico");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(serviceConfig().timeoutMs);
    const QList<QSslCertificate> extra = serviceConfig().extraCaCertificates;
    if (!extra.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> anchors = tls.caCertificates();
        anchors.append(extra);
        tls.setCaCertificates(anchors);
        request.setSslConfiguration(tls);
    }
    return request;
}

QStringList parsePins(const QString& text)
{
    QStringList pins;
    QString t = text;
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    for (const QString& piece : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString pin = piece.trimmed();
        if (!pin.isEmpty())
            pins.append(pin);
    }
    return pins;
}

QString publicKeyPin(const QSslCertificate& certificate)
{
    const QByteArray der = certificate.publicKey().toDer();
    if (der.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64());
}

bool chainMatchesPins(const QList<QSslCertificate>& chain, const QStringList& pins)
{
    if (pins.isEmpty())
        return false;
    for (const QSslCertificate& certificate : chain) {
        const QString pin = publicKeyPin(certificate);
        if (!pin.isEmpty() && pins.contains(pin))
            return true;
    }
    return false;
}

QString pinningRefusal(const QUrl& url, const QStringList& pins)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return QStringLiteral("endereço do servidor sem https");
    if (pins.isEmpty())
        return QStringLiteral("nenhuma chave do servidor conhecida");
    return {};
}

void pinServerKeys(QNetworkReply* reply, const QStringList& pins)
{
    if (!reply)
        return;
    if (!pinningRefusal(reply->url(), pins).isEmpty()) {
        reply->setProperty(kPinRefused, true);
        reply->abort();
        return;
    }
    // The handshake is done and nothing of the request has been written yet:
    // an abort here keeps the request line and the token off the wire.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [reply, pins] {
        if (!chainMatchesPins(reply->sslConfiguration().peerCertificateChain(), pins)) {
            reply->setProperty(kPinRefused, true);
            reply->abort();
        }
    });
}

bool replyPassedPins(QNetworkReply* reply, const QStringList& pins)
{
    if (!reply || reply->property(kPinRefused).toBool())
        return false;
    if (!pinningRefusal(reply->url(), pins).isEmpty())
        return false;
    return chainMatchesPins(reply->sslConfiguration().peerCertificateChain(), pins);
}

QNetworkReply* postPinnedJson(QNetworkAccessManager* network, const QUrl& url, const QJsonObject& body,
                              const QString& bearer, QObject* context, JsonCallback callback)
{
    const QStringList pins = serviceConfig().pins;
    QPointer<QObject> guard(context);
    const QString refusal = pinningRefusal(url, pins);
    if (!network || !refusal.isEmpty()) {
        // Nothing leaves the machine; the answer still comes later, never
        // inside the call.
        QMetaObject::invokeMethod(
            context,
            [guard, callback, refusal] {
                if (guard && callback)
                    callback(0, {}, refusal.isEmpty() ? QStringLiteral("sem rede") : refusal);
            },
            Qt::QueuedConnection);
        return nullptr;
    }
    QNetworkRequest request = apiRequest(url);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", QByteArray("Bearer ") + bearer.toUtf8());
    QNetworkReply* reply = network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    pinServerKeys(reply, pins);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, pins, callback, guard] {
        reply->deleteLater();
        if (!guard || !callback)
            return;
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString transport;
        QJsonObject object;
        if (status != 0 && !replyPassedPins(reply, pins)) {
            // An answer from a server whose keys were never checked is no answer.
            status = 0;
            transport = QStringLiteral("chave do servidor não confere");
        } else if (status == 0) {
            transport = reply->property(kPinRefused).toBool()
                            ? QStringLiteral("chave do servidor não confere")
                            : reply->errorString();
        } else {
            object = QJsonDocument::fromJson(reply->readAll()).object();
        }
        callback(status, object, transport);
    });
    return reply;
}

} // namespace qd::secure
