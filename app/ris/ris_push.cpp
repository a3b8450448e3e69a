// RIS image push over HTTPS.
#include "app/ris/ris_push.h"

#include "app/log/program_log.h"
#include "app/ris/ris_sync.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace qd::app {

RisPushSettings& risPushSettings()
{
    static RisPushSettings settings;
    return settings;
}

bool isAllowedRisOrigin(const QString& origin)
{
    const QUrl url(origin.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || !url.userInfo().isEmpty())
        return false;
    return isRisServiceHost(url.host().toLower());
}

QStringList risPushOrigins(const QString& launchOrigin, const QString& settingOrigin,
                           const QString& defaultOrigin)
{
    QStringList out;
    for (const QString& origin : {launchOrigin, settingOrigin, defaultOrigin}) {
        if (origin.isEmpty() || out.contains(origin))
            continue;
        if (!isAllowedRisOrigin(origin)) {
            logLine(
                QStringLiteral("RIS: endereço recusado para o envio de imagem (precisa ser https num domínio "
                               "do RIS): %1")
                    .arg(QUrl(origin).host()));
            continue;
        }
        out.append(origin);
    }
    return out;
}

QUrl risPushUrl(const QString& origin)
{
    QString base = origin;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/exame/viewerBridgePushImage"), QUrl::TolerantMode);
}

QByteArray risImageDataUrl(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return QByteArrayLiteral("data:image/jpeg;base64,") + jpeg.toBase64();
}

RisAnswer classifyRisReply(bool reached, bool transportOk, const QByteArray& body)
{
    if (!reached)
        return RisAnswer::Unreached;
    if (!transportOk)
        return RisAnswer::Answered;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return RisAnswer::Answered;
    const QJsonValue success = doc.object().value(QStringLiteral("success"));
    return success.isBool() && success.toBool() ? RisAnswer::Accepted : RisAnswer::Answered;
}

QString risReplyReason(bool reached, int networkError, int httpStatus, const QByteArray& body,
                       const QString& transportText)
{
    if (!reached)
        return QStringLiteral("não alcançado (%1)").arg(transportText);
    if (httpStatus >= 300 || (networkError != QNetworkReply::NoError && httpStatus > 0))
        return QStringLiteral("HTTP %1").arg(httpStatus);
    if (networkError != QNetworkReply::NoError)
        return QStringLiteral("sem resposta depois do envio (%1)").arg(transportText);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return QStringLiteral("resposta que não é do RIS");
    const QJsonValue success = doc.object().value(QStringLiteral("success"));
    if (success.isUndefined())
        return QStringLiteral("resposta sem \"success\"");
    if (success.isBool() && success.toBool())
        return QStringLiteral("aceito");
    return QStringLiteral("recusado pelo RIS");
}

RisPushRun::RisPushRun(QNetworkAccessManager* network, QStringList origins, QString examId,
                       QByteArray dataUrl, QObject* parent)
    : QObject(parent), network_(network), origins_(std::move(origins)), examId_(std::move(examId)),
      dataUrl_(std::move(dataUrl))
{}

void RisPushRun::start()
{
    attempt(0);
}

void RisPushRun::attempt(int index)
{
    if (index >= origins_.size() || !network_) {
        answered(index, RisAnswer::Unreached, QStringLiteral("nenhum endereço"));
        return;
    }
    const QString origin = origins_[index];
    tried_.append(origin);
    const RisPushSettings& settings = risPushSettings();

    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart exam;
    exam.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"exame_id\""));
    exam.setBody(examId_.toUtf8());
    QHttpPart image;
    image.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"image_data_url\""));
    image.setBody(dataUrl_);
    body->append(exam);
    body->append(image);

    QNetworkRequest request(risPushUrl(origin));
    // Redirects are checked one by one: never to plain http, never outside
    // the RIS domains.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(settings.timeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!settings.extraCaCertificates.isEmpty())
        ssl.addCaCertificates(settings.extraCaCertificates);
    request.setSslConfiguration(ssl);

    QNetworkReply* reply = network_->post(request, body);
    body->setParent(reply);

    auto received = std::make_shared<QByteArray>();
    auto overflow = std::make_shared<bool>(false);
    // Whether any of the request went out (or anything came back): from then
    // on the origin may have acted on it.
    auto reached = std::make_shared<bool>(false);
    const qint64 cap = settings.maxReplyBytes;
    connect(reply, &QNetworkReply::uploadProgress, reply, [reached](qint64 sent, qint64) {
        if (sent > 0)
            *reached = true;
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reached] { *reached = true; });
    connect(reply, &QNetworkReply::redirected, reply, [reply, reached](const QUrl& target) {
        *reached = true;
        if (isAllowedRisOrigin(
                target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString())) {
            emit reply->redirectAllowed();
            return;
        }
        logLine(QStringLiteral("RIS: redirecionamento recusado no envio de imagem (%1://%2)")
                    .arg(target.scheme(), target.host()));
        reply->abort();
    });
    connect(reply, &QIODevice::readyRead, reply, [reply, received, overflow, reached, cap] {
        *reached = true;
        if (*overflow)
            return;
        received->append(reply->read(cap + 1 - received->size()));
        if (received->size() > cap) {
            *overflow = true;
            reply->abort();
        }
    });
    QPointer<RisPushRun> self(this);
    connect(
        reply, &QNetworkReply::finished, this, [this, self, reply, received, overflow, reached, cap, index] {
            reply->deleteLater();
            if (!self || finished_)
                return;
            if (!*overflow && received->size() <= cap)
                received->append(reply->read(cap + 1 - received->size()));
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                *reached = true;
            const bool ok = reply->error() == QNetworkReply::NoError && !*overflow && received->size() <= cap;
            const QString reason = *overflow || received->size() > cap
                                       ? QStringLiteral("resposta grande demais")
                                       : risReplyReason(*reached, reply->error(), status.toInt(), *received,
                                                        reply->errorString());
            answered(index, classifyRisReply(*reached, ok, *received), reason);
        });
}

void RisPushRun::answered(int index, RisAnswer answer, const QString& reason)
{
    if (finished_)
        return;
    const QString host = QUrl(origins_.value(index)).host();
    if (answer == RisAnswer::Unreached && index + 1 < origins_.size()) {
        logLine(QStringLiteral("RIS: %1 não foi alcançado no envio de imagem (%2); tentando o próximo")
                    .arg(host, reason));
        attempt(index + 1);
        return;
    }
    finished_ = true;
    if (answer == RisAnswer::Answered)
        logLine(QStringLiteral("RIS: o envio de imagem terminou em %1 (%2); não vai para outros endereços")
                    .arg(host, reason));
    if (onFinished)
        onFinished(answer == RisAnswer::Accepted, tried_,
                   host.isEmpty() ? reason : host + QStringLiteral(": ") + reason);
}

} // namespace qd::app

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace qd::app {

void stampPriorLabel(QImage& image, const QString& label)
{
    if (image.isNull() || label.isEmpty())
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(12, image.height() / 32));
    const QFontMetrics metrics(font);
    const int px = font.pixelSize();
    const int m = px / 3 < 5 ? 4 : px / 3;
    const int textHeight = metrics.height();
    const QRect box(QPoint(m, image.height() - textHeight - 3 * m),
                    QPoint(metrics.horizontalAdvance(label) + 3 * m - 1, image.height() - m - 1));
    QPainter painter(&image);
    painter.fillRect(box, QColor(0, 0, 0, 200));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, label);
}

} // namespace qd::app
