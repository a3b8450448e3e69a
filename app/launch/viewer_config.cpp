// Viewer configuration: its address, its request and the data source it names.
#include "app/launch/viewer_config.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace qd::app {
namespace {

constexpr qint64 kMaxConfigBytes = 1 << 20;
const char* kMakerConfigUrl = "https://visualizador.orvane.com.br/api/viewer-config/";

bool loopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool webRoot(const QString& text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

ViewerConfigReply readReply(QNetworkReply* reply)
{
    ViewerConfigReply out;
    out.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.cancelled = reply->error() == QNetworkReply::OperationCanceledError;
    out.ok = reply->error() == QNetworkReply::NoError && out.httpStatus >= 200 && out.httpStatus <= 299;
    out.error = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
    if (out.ok) {
        const DicomWebEndpoint endpoint = parseViewerConfig(reply->read(kMaxConfigBytes));
        out.root = endpoint.root;
        out.headers = endpoint.headers;
    }
    return out;
}

QNetworkReply* send(QNetworkAccessManager* network, const QUrl& url, int timeoutMs, bool bypassCache)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (bypassCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxConfigBytes)
            reply->abort();
    });
    return reply;
}

} // namespace

bool dicomOriginIsLocal()
{
    return QSettings().value(QStringLiteral("origem/dicom")).toString() == QLatin1String("local");
}

DicomWebEndpoint parseViewerConfig(const QByteArray& body)
{
    const QJsonObject top = QJsonDocument::fromJson(body).object();
    const QString wanted = top.value(QStringLiteral("defaultDataSourceName")).toString();
    QJsonObject chosen;
    bool found = false;
    for (const QJsonValue& v : top.value(QStringLiteral("dataSources")).toArray()) {
        const QJsonObject source = v.toObject();
        const QJsonObject config = source.value(QStringLiteral("configuration")).toObject();
        const bool usable = config.contains(QStringLiteral("qidoRoot")) ||
                            config.contains(QStringLiteral("wadoRoot")) ||
                            config.contains(QStringLiteral("wadoUriRoot"));
        if (!usable)
            continue;
        if (!found || (!wanted.isEmpty() && source.value(QStringLiteral("sourceName")).toString() == wanted &&
                       chosen.value(QStringLiteral("sourceName")).toString() != wanted)) {
            chosen = source;
            found = true;
        }
    }
    DicomWebEndpoint out;
    if (!found)
        return out;
    const QJsonObject config = chosen.value(QStringLiteral("configuration")).toObject();
    QString root;
    for (const char* key : {"wadoRoot", "qidoRoot", "wadoUriRoot"}) {
        root = config.value(QLatin1String(key)).toString();
        if (!root.isEmpty())
            break;
    }
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!webRoot(root))
        return out;
    out.root = root;
    const QJsonObject options = config.value(QStringLiteral("requestOptions")).toObject();
    const QJsonValue auth = options.value(QStringLiteral("auth"));
    if (auth.isString() && !auth.toString().isEmpty())
        out.headers.append({"Authorization", "Basic " + auth.toString().toUtf8().toBase64()});
    const QJsonObject headers = options.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        const QByteArray name = it.key().toLatin1();
        const QByteArray value = it.value().toString().toUtf8();
        // A header name or value with a line break would split the request.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':') ||
            value.contains('\r') || value.contains('\n'))
            continue;
        out.headers.append({name, value});
    }
    return out;
}

QUrl viewerConfigUrl(const QString& requestKey, bool local)
{
    QString base = qEnvironmentVariable("QD_VIEWER_CONF_URL");
    if (base.isEmpty())
        base = QString::fromLatin1(kMakerConfigUrl);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base + QString::fromLatin1(QUrl::toPercentEncoding(requestKey)));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || requestKey.isEmpty() ||
        !(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopbackHost(url.host()))))
        return {};
    if (local) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("local"), QStringLiteral("true"));
        url.setQuery(query);
    }
    return url;
}

QNetworkReply* requestViewerConfig(QNetworkAccessManager* network, const QString& requestKey, int timeoutMs,
                                   bool bypassCache, QObject* context,
                                   std::function<void(const ViewerConfigReply&)> done)
{
    QPointer<QObject> guard(context);
    const QUrl remoteUrl = viewerConfigUrl(requestKey, false);
    if (!network || remoteUrl.isEmpty()) {
        QTimer::singleShot(0, context, [guard, done] {
            if (!guard || !done)
                return;
            ViewerConfigReply refused;
            refused.error = QStringLiteral("endereço da configuração do visualizador recusado");
            done(refused);
        });
        return nullptr;
    }
    if (!dicomOriginIsLocal()) {
        QNetworkReply* reply = send(network, remoteUrl, timeoutMs, bypassCache);
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
            reply->deleteLater();
            if (done)
                done(readReply(reply));
        });
        return reply;
    }

    // Local-origin mode: the clinic's own source first, the remote one as backup.
    struct Pair
    {
        std::optional<ViewerConfigReply> local;
        std::optional<ViewerConfigReply> remote;
    };
    auto pair = std::make_shared<Pair>();
    const auto settle = [pair, done] {
        if (!pair->local || !pair->remote || !done)
            return;
        const ViewerConfigReply& local = *pair->local;
        if (local.cancelled) {
            done(local);
            return;
        }
        if (local.ok && !local.root.isEmpty()) {
            ViewerConfigReply out = local;
            out.localOrigin = true;
            if (pair->remote->ok && pair->remote->root != local.root) {
                out.backupRoot = pair->remote->root;
                out.backupHeaders = pair->remote->headers;
            }
            done(out);
            return;
        }
        done(*pair->remote);
    };
    QNetworkReply* localReply = send(network, viewerConfigUrl(requestKey, true), timeoutMs, bypassCache);
    QNetworkReply* remoteReply = send(network, remoteUrl, timeoutMs, bypassCache);
    QPointer<QNetworkReply> remoteGuard(remoteReply);
    QObject::connect(localReply, &QNetworkReply::finished, context, [localReply, pair, settle, remoteGuard] {
        localReply->deleteLater();
        pair->local = readReply(localReply);
        if (pair->local->cancelled && remoteGuard)
            remoteGuard->abort();
        settle();
    });
    QObject::connect(remoteReply, &QNetworkReply::finished, context, [remoteReply, pair, settle] {
        remoteReply->deleteLater();
        pair->remote = readReply(remoteReply);
        settle();
    });
    return localReply;
}

} // namespace qd::app
