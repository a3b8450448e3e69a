// Posting an image into the report the RIS is writing: the list of RIS web
// origins that may receive it, the JPEG data URL, and one push that tries the
// origins in turn over verified HTTPS.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::app {

struct RisPushSettings
{
    QString defaultOrigin = QStringLiteral("https://ris.orvane.com.br");
    // Extra trust anchors beside the system's (tests give their own CA).
    QList<QSslCertificate> extraCaCertificates;
    int timeoutMs = 20000;
    qint64 maxReplyBytes = 65536;
};

// Process-wide; tests replace it.
RisPushSettings& risPushSettings();

// An HTTPS address without user information whose host is a RIS service host.
bool isAllowedRisOrigin(const QString& origin);
// Launch-link origin, the "ris/origem" setting, the default origin: each
// once, in that order, and only when allowed. Refused ones are logged.
QStringList risPushOrigins(const QString& launchOrigin, const QString& settingOrigin,
                           const QString& defaultOrigin);
// The origin with its trailing slashes removed, plus the push path.
QUrl risPushUrl(const QString& origin);
// "data:image/jpeg;base64," and the JPEG (quality 80) of the image.
QByteArray risImageDataUrl(const QImage& image);

// How one attempt at an origin ended.
enum class RisAnswer {
    Accepted, // "success" is the boolean true
    Answered, // anything else once the request reached the origin: an HTTP
              // error, a login page, a body that is not the RIS's JSON, a
              // "success" that is not true, a time-out after sending, an
              // unsafe redirect, an oversized reply
    Unreached // the request never reached the origin: no connection, name not
              // resolved, TLS refused, a time-out before anything was sent
};
// reached: some of the request went out to the origin, or the origin
// answered; transportOk: the reply ended without a transport or HTTP error.
RisAnswer classifyRisReply(bool reached, bool transportOk, const QByteArray& body);
// What one attempt ended with, for the log and the details of the message.
QString risReplyReason(bool reached, int networkError, int httpStatus, const QByteArray& body,
                       const QString& transportText);

// One push: origins tried one after the other. Only an origin that the
// request never reached is passed over for the next one: once an origin had
// the request, any answer (or silence) ends the push, since another origin
// could be another deployment where the same exam id is another patient.
class RisPushRun : public QObject
{
    Q_OBJECT
public:
    RisPushRun(QNetworkAccessManager* network, QStringList origins, QString examId, QByteArray dataUrl,
               QObject* parent = nullptr);

    void start();
    const QStringList& tried() const { return tried_; }

    // accepted, the origins tried, and how the last attempt ended.
    std::function<void(bool accepted, const QStringList& tried, const QString& reason)> onFinished;

private:
    void attempt(int index);
    void answered(int index, RisAnswer answer, const QString& reason);

    QPointer<QNetworkAccessManager> network_;
    QStringList origins_;
    QString examId_;
    QByteArray dataUrl_;
    QStringList tried_;
    bool finished_ = false;
};

} // namespace qd::app

namespace qd::app {

// Writes a label ("Exame anterior (date)") in the image's bottom-left corner.
void stampPriorLabel(QImage& image, const QString& label);

} // namespace qd::app
