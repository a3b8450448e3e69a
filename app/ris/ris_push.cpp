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

RisAnswer classifyRisReply(bool transportOk, const QByteArray& body)
{
    if (!transportOk)
        return RisAnswer::Failed;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return RisAnswer::Failed;
    const QJsonValue success = doc.object().value(QStringLiteral("success"));
    if (success.isBool() && success.toBool())
        return RisAnswer::Accepted;
    if (success.isUndefined())
        return RisAnswer::Failed;
    return RisAnswer::Refused;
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
        answered(index, RisAnswer::Failed);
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
    const qint64 cap = settings.maxReplyBytes;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedRisOrigin(
                target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString())) {
            emit reply->redirectAllowed();
            return;
        }
        logLine(QStringLiteral("RIS: redirecionamento recusado no envio de imagem (%1://%2)")
                    .arg(target.scheme(), target.host()));
        reply->abort();
    });
    connect(reply, &QIODevice::readyRead, reply, [reply, received, overflow, cap] {
        if (*overflow)
            return;
        received->append(reply->read(cap + 1 - received->size()));
        if (received->size() > cap) {
            *overflow = true;
            reply->abort();
        }
    });
    QPointer<RisPushRun> self(this);
    connect(reply, &QNetworkReply::finished, this, [this, self, reply, received, overflow, cap, index] {
        reply->deleteLater();
        if (!self || finished_)
            return;
        if (!*overflow && received->size() <= cap)
            received->append(reply->read(cap + 1 - received->size()));
        const bool ok = reply->error() == QNetworkReply::NoError && !*overflow && received->size() <= cap;
        answered(index, classifyRisReply(ok, *received));
    });
}

void RisPushRun::answered(int index, RisAnswer answer)
{
    if (finished_)
        return;
    if (answer == RisAnswer::Failed && index + 1 < origins_.size()) {
        attempt(index + 1);
        return;
    }
    finished_ = true;
    if (answer == RisAnswer::Refused)
        logLine(QStringLiteral("RIS: o envio de imagem foi recusado por %1; não vai para outros endereços")
                    .arg(QUrl(origins_.value(index)).host()));
    if (onFinished)
        onFinished(answer == RisAnswer::Accepted, tried_);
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
