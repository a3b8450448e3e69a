// Web endpoints, address checks, presets and guarded GET requests.
#include "app/pacs/web/web_endpoint.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace qd::app {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

constexpr int kMaxRedirects = 5;

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

WebEndpoint dicomWebEndpoint(const qd::net::Node& node)
{
    WebEndpoint endpoint;
    QString base = fromUtf8(node.wadoUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    endpoint.baseUrl = base;
    const QString credential = fromUtf8(node.wadoAuth).trimmed();
    if (credential.isEmpty())
        return endpoint;
    QByteArray value;
    if (credential.startsWith(QLatin1String("Bearer ")) || credential.startsWith(QLatin1String("Basic ")))
        value = credential.toUtf8();
    else if (credential.contains(QLatin1Char(':')))
        value = "Basic " + credential.toUtf8().toBase64();
    else
        value = "Bearer " + credential.toUtf8();
    endpoint.headers.emplace_back(QByteArrayLiteral("Authorization"), value);
    return endpoint;
}

QString checkDicomWebUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Tr::tr("Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor.");
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Tr::tr("A URL DICOMweb precisa começar com http:// ou https://.");
    if (url.host(QUrl::FullyDecoded).isEmpty())
        return Tr::tr("A URL DICOMweb precisa do endereço do servidor (IP ou nome).");
    if (url.port() == 0 || url.port() > 65535)
        return Tr::tr("Porta da URL DICOMweb inválida.");
    if (!url.userInfo().isEmpty())
        return Tr::tr(
            "Tire o usuário e a senha da URL DICOMweb: use o campo Autenticação, que guarda a senha no "
            "cofre do sistema.");
    return {};
}

QString dicomWebPresetUrl(int kind, const QString& host, int port, const QString& aeTitle)
{
    QString h = host.trimmed();
    if (h.isEmpty())
        h = QStringLiteral("IP-DO-PACS");
    switch (kind) {
    case 0:
        return QStringLiteral("http://%1:%2/dicom-web").arg(h).arg(port < 1 ? 8042 : port);
    case 1: {
        QString ae = aeTitle.trimmed();
        if (ae.isEmpty())
            ae = QStringLiteral("DCM4CHEE");
        return QStringLiteral("http://%1:%2/dcm4chee-arc/aets/%3/rs")
            .arg(h)
            .arg(port < 1 ? 8080 : port)
            .arg(ae);
    }
    case 3:
        return QStringLiteral("http://%1:%2/wado").arg(h).arg(port < 1 ? 9090 : port);
    default:
        return QStringLiteral("http://%1:%2/dicom-web").arg(h).arg(port < 1 ? 80 : port);
    }
}

QString plainHttpCredentialWarning(const QString& urlText, const QString& credential)
{
    if (credential.trimmed().isEmpty())
        return {};
    const QUrl url(urlText.trimmed());
    if (url.scheme().toLower() != QLatin1String("http") || isLoopbackHost(url.host(QUrl::FullyDecoded)))
        return {};
    return Tr::tr(
               "A senha ou o token vai sem criptografia (http://) até %1: quem estiver na rede pode ler. Use "
               "https:// se o PACS oferecer.")
        .arg(url.host(QUrl::FullyDecoded));
}

QNetworkRequest webRequest(const WebEndpoint& endpoint, const QUrl& url, const QByteArray& accept,
                           int timeoutMs)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Accept"), accept);
    for (const auto& [name, value] : endpoint.headers)
        request.setRawHeader(name, value);
    // Redirects are followed by hand (sendWebGet): Qt's own policies would
    // carry the Authorization header to whatever host the answer names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setTransferTimeout(timeoutMs);
    return request;
}

namespace {

void sendHop(QNetworkAccessManager* manager, const QNetworkRequest& request, int hops,
             const std::function<void(QNetworkReply*)>& issued,
             const std::function<void(QNetworkReply*, const QString&)>& done)
{
    QNetworkReply* reply = manager->get(request);
    if (issued)
        issued(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [manager, request, hops, issued, done, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        const bool redirect = reply->error() == QNetworkReply::NoError && status >= 300 && status < 400 &&
                              target.isValid() && !target.toUrl().isEmpty();
        if (!redirect) {
            done(reply, QString());
            return;
        }
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target.toUrl());
        const bool sameHost = to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
        const QString fromScheme = from.scheme().toLower();
        const QString toScheme = to.scheme().toLower();
        const bool sameServer =
            sameHost && fromScheme == toScheme && effectivePort(from) == effectivePort(to);
        const bool upgrade =
            sameHost && fromScheme == QLatin1String("http") && toScheme == QLatin1String("https");
        if (!sameServer && !upgrade) {
            done(reply,
                 Tr::tr("o servidor mandou para outro endereço (%1), que não recebe a senha nem o pedido: "
                        "confira a URL")
                     .arg(to.host(QUrl::FullyDecoded) +
                          (to.port() > 0 ? QStringLiteral(":%1").arg(to.port()) : QString())));
            return;
        }
        if (hops >= kMaxRedirects) {
            done(reply, Tr::tr("redirecionamentos demais: confira a URL"));
            return;
        }
        QNetworkRequest next = request;
        next.setUrl(to);
        sendHop(manager, next, hops + 1, issued, done);
    });
}

} // namespace

void sendWebGet(QNetworkAccessManager* manager, const QNetworkRequest& request,
                std::function<void(QNetworkReply*)> issued,
                std::function<void(QNetworkReply* reply, const QString& refusal)> done)
{
    sendHop(manager, request, 0, issued, done);
}

} // namespace qd::app
