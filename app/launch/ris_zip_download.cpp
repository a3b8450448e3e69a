// RIS archive download: attempts, resume, retries and the archive check.
#include "app/launch/ris_zip_download.h"

#include "app/examrefresh/exam_refresh.h"
#include "app/log/program_log.h"
#include "app/usererror/user_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

namespace qd::app {
namespace {

constexpr double kMb = 1048576.0;
constexpr int kWriteKindFallback = 22;

QString mb(qint64 bytes)
{
    return QString::number(double(bytes) / kMb, 'f', 1);
}

QString seconds(const QElapsedTimer& timer)
{
    return QString::number(double(timer.elapsed()) / 1000.0, 'f', 1);
}

bool retryableNetworkError(QNetworkReply::NetworkError err)
{
    switch (err) {
    case QNetworkReply::NoError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return false;
    default:
        return true;
    }
}

int intOf(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return value.isDouble() ? value.toInt() : 0;
}

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::RisDownloads)
};

} // namespace

bool zipHasEnd(const QString& path, QByteArray* head)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (head)
        *head = file.peek(160);
    const qint64 size = file.size();
    if (size < 22)
        return false;
    const qint64 tail = std::min(size, kZipTailBytes);
    if (!file.seek(size - tail))
        return false;
    return file.read(tail).contains(QByteArray("PK\x05\x06", 4));
}

void parseContentRange(const QByteArray& header, qint64* first, qint64* total)
{
    *first = -1;
    *total = -1;
    const QByteArray text = header.trimmed();
    if (!text.startsWith("bytes "))
        return;
    const QByteArray rest = text.mid(6);
    const int dash = rest.indexOf('-');
    if (dash >= 1) {
        bool ok = false;
        const qint64 n = rest.left(dash).trimmed().toLongLong(&ok);
        if (ok)
            *first = n;
    }
    const int slash = rest.indexOf('/');
    if (slash >= 1) {
        const QByteArray t = rest.mid(slash + 1).trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (t != "*" && ok)
            *total = n;
    }
}

RisDownloads::RisDownloads(QObject* parent) : QObject(parent)
{}

RisDownloads::~RisDownloads() = default;

QNetworkAccessManager* RisDownloads::network()
{
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    return network_;
}

bool RisDownloads::transferring() const
{
    return !reply.isNull() || !wadoDownload.isNull() || retryPending;
}

void RisDownloads::say(const QString& text, bool working)
{
    if (showStatus)
        showStatus(text, working);
}

void RisDownloads::startAttempt(const std::shared_ptr<RisZipDownload>& d)
{
    d->file.flush();
    d->resumeOffset = d->file.size();
    d->headState = 0;
    QNetworkRequest request(d->url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(stallTimeoutMs);
    // Compressed transfer encodings would shift offsets and sizes.
    request.setRawHeader("Accept-Encoding", "identity");
    if (d->resumeOffset > 0 && !d->restartFromZero) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(d->resumeOffset) + '-');
        if (!d->validator.isEmpty())
            request.setRawHeader("If-Range", d->validator);
    }
    QNetworkReply* r = network()->get(request);
    reply = r;
    connect(r, &QNetworkReply::readyRead, this, [this, d, r] { dataStep(d, r); });
    connect(r, &QNetworkReply::downloadProgress, this,
            [this, d, r](qint64 received, qint64 total) { progressStep(d, r, received, total); });
    connect(r, &QNetworkReply::finished, this, [this, d, r] { finishStep(d, r); });
}

void RisDownloads::headCheck(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r)
{
    if (d->headState != 0)
        return;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 206) {
        if (status < 200 || status > 299) {
            d->headState = 2;
            return;
        }
        if (d->resumeOffset > 0) {
            logLine(QStringLiteral("RIS %1: o servidor não retoma o download (HTTP %2); recomeça do zero")
                        .arg(d->studyUid)
                        .arg(status));
            d->file.resize(0);
            d->file.seek(0);
            d->resumeOffset = 0;
        }
    } else if (d->resumeOffset > 0) {
        const QByteArray range = r->rawHeader("Content-Range").trimmed();
        qint64 first = -1;
        qint64 total = -1;
        parseContentRange(range, &first, &total);
        if (first != d->resumeOffset || (total > 0 && d->expectedSize > 0 && total != d->expectedSize)) {
            logLine(QStringLiteral("RIS %1: retomada com faixa inesperada (%2); recomeça do zero")
                        .arg(d->studyUid, QString::fromLatin1(range)));
            d->restartFromZero = true;
            d->headState = 2;
            return;
        }
        if (total > 0)
            d->expectedSize = total;
        d->headState = 1;
        logLine(QStringLiteral("RIS %1: download retomado de %2 MB").arg(d->studyUid, mb(d->resumeOffset)));
        return;
    }
    d->expectedSize = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const QByteArray etag = r->rawHeader("ETag").trimmed();
    d->validator = (etag.isEmpty() || etag.startsWith("W/")) ? r->rawHeader("Last-Modified").trimmed() : etag;
    d->headState = 1;
}

void RisDownloads::dataStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r)
{
    headCheck(d, r);
    const QByteArray bytes = r->readAll();
    if (d->headState == 1 && !bytes.isEmpty() && d->file.write(bytes) != bytes.size())
        d->writeFailed = true;
}

void RisDownloads::progressStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r, qint64 received,
                                qint64 total)
{
    if (r != reply.data())
        return;
    const qint64 done = received + (d->headState == 2 ? 0 : d->resumeOffset);
    qint64 full = total;
    if (d->expectedSize > 0)
        full = d->expectedSize;
    else if (total > 0)
        full = total + d->resumeOffset;
    if (d->quiet) {
        if (d->onProgress)
            d->onProgress(double(done) / kMb, full > 0 ? double(full) / kMb : 0.0);
        return;
    }
    if (full > 0) {
        if (showBar)
            showBar(int(done * 1000 / full), 1000);
        say(Tr::tr("Baixando o exame do RIS: %1 de %2 MB").arg(mb(done), mb(full)), true);
        return;
    }
    if (*d->expectedImages > 0) {
        const double perImage = QSettings().value(QStringLiteral("ris/bytesPorImagem"), 102400.0).toDouble();
        const double estimate = std::max(1.0, perImage * double(*d->expectedImages));
        const int percent = std::clamp(int(double(done) * 100.0 / estimate), 0, 99);
        if (showBar)
            showBar(percent, 100);
    }
    say(Tr::tr("Baixando o exame do RIS: %1 MB").arg(mb(done)), true);
}

void RisDownloads::abandon(const std::shared_ptr<RisZipDownload>& d)
{
    d->file.close();
    d->file.remove();
    if (launchDownloadUid == d->studyUid)
        launchDownloadUid.clear();
    if (d->onSuperseded)
        d->onSuperseded();
}

void RisDownloads::finishStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r)
{
    r->deleteLater();
    if (reply == r)
        reply.clear();
    const QNetworkReply::NetworkError err = r->error();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (d->generation != generation) {
        abandon(d);
        return;
    }
    headCheck(d, r);
    const QByteArray rest = r->readAll();
    if (d->headState == 1 && !rest.isEmpty() && d->file.write(rest) != rest.size())
        d->writeFailed = true;
    d->file.flush();
    const qint64 size = d->file.size();
    if (d->writeFailed) {
        const QString error = d->file.errorString();
        d->file.close();
        d->file.remove();
        if (d->onFailure)
            d->onFailure(usererror::report(usererror::kindForWriteFailure(d->zipPath), error));
        return;
    }
    const bool truncated =
        err == QNetworkReply::NoError && d->headState == 1 && d->expectedSize > 0 && size < d->expectedSize;
    bool retryable = false;
    bool restart = false;
    if (status == 416) {
        retryable = true;
        restart = true;
    } else if (status >= 400) {
        retryable = status == 502 || status == 503 || status == 504;
    } else {
        retryable = retryableNetworkError(err);
    }
    const bool rangeRejected = d->headState == 2 && status < 300 && d->restartFromZero;
    const bool success = status < 300 && !truncated && d->headState == 1 && err == QNetworkReply::NoError;
    if (success) {
        d->file.close();
        QFile::remove(d->zipPath);
        if (!d->file.rename(d->zipPath)) {
            const QString error = d->file.errorString();
            d->file.remove();
            if (d->onFailure)
                d->onFailure(usererror::report(usererror::kindForWriteFailure(d->zipPath), error));
            return;
        }
        checkArchive(d);
        return;
    }
    const QString errorText = truncated ? QStringLiteral("zip incompleto") : hideAddresses(r->errorString());
    if ((retryable || truncated || rangeRejected) && d->retries < 3) {
        d->retries += 1;
        if (restart || rangeRejected) {
            d->restartFromZero = true;
            d->file.resize(0);
            d->file.seek(0);
        }
        const int pause =
            retryPausesMs.value(d->retries - 1, retryPausesMs.isEmpty() ? 10000 : retryPausesMs.last());
        scheduledPauses.append(pause);
        logLine(QStringLiteral(
                    "RIS %1: download caiu aos %2 s com %3 MB (HTTP %4, %5); tentativa %6 de %7 em %8 s")
                    .arg(d->studyUid, seconds(d->timer), mb(size))
                    .arg(status)
                    .arg(errorText)
                    .arg(d->retries + 1)
                    .arg(4)
                    .arg((pause + 500) / 1000));
        if (!d->quiet)
            say(usererror::text(8, std::max(1, (pause + 500) / 1000)), false);
        retryPending = true;
        QTimer::singleShot(pause, Qt::CoarseTimer, this, [this, d] {
            retryPending = false;
            if (d->generation == generation) {
                if (d->restartFromZero) {
                    d->file.resize(0);
                    d->file.seek(0);
                }
                startAttempt(d);
            } else {
                abandon(d);
            }
        });
        return;
    }
    d->file.close();
    d->file.remove();
    logLine(QStringLiteral("RIS %1: falha no download (HTTP %2, %3)")
                .arg(d->studyUid)
                .arg(status)
                .arg(errorText));
    if (d->onFailure)
        d->onFailure(usererror::text(9));
}

void RisDownloads::checkArchive(const std::shared_ptr<RisZipDownload>& d)
{
    QByteArray head;
    const bool whole = zipHasEnd(d->zipPath, &head);
    const qint64 size = QFileInfo(d->zipPath).size();
    if (whole) {
        logLine(QStringLiteral("RIS %1: zip baixado: %2 MB em %3 s%4")
                    .arg(d->studyUid, mb(size), seconds(d->timer),
                         d->retries >= 1 ? QStringLiteral(" (%1 nova(s) tentativa(s))").arg(d->retries)
                                         : QString()));
        if (*d->expectedImages > 0) {
            const double perImage = double(size) / double(*d->expectedImages);
            if (perImage > 1024) {
                QSettings settings;
                const QString key = QStringLiteral("ris/bytesPorImagem");
                settings.setValue(key, settings.contains(key)
                                           ? 0.5 * settings.value(key).toDouble() + 0.5 * perImage
                                           : perImage);
            }
        }
        if (d->onSuccess)
            d->onSuccess();
        return;
    }
    const bool cut = head.startsWith("PK");
    const QString cause = cut ? QStringLiteral("zip cortado") : QStringLiteral("não é zip");
    QString preview = QString::fromLatin1(head.left(120));
    for (QChar& c : preview)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            c = QLatin1Char('.');
    logLine(QStringLiteral("RIS %1: o download terminou sem o fim do zip (%2 bytes, %3; começo: %4)")
                .arg(d->studyUid)
                .arg(size)
                .arg(cause, preview));
    QFile::remove(d->zipPath);
    if (!d->incompleteRetried) {
        d->incompleteRetried = true;
        d->restartFromZero = true;
        d->headState = 0;
        d->expectedSize = -1;
        d->validator.clear();
        d->file.setFileName(d->zipPath + QStringLiteral(".parcial"));
        if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (d->onFailure)
                d->onFailure(
                    usererror::report(usererror::kindForWriteFailure(d->zipPath), d->file.errorString()));
            return;
        }
        if (!d->quiet)
            say(Tr::tr("O exame chegou incompleto; baixando de novo..."), false);
        scheduledPauses.append(incompletePauseMs);
        QTimer::singleShot(incompletePauseMs, Qt::CoarseTimer, this, [this, d] {
            if (d->generation == generation)
                startAttempt(d);
            else {
                d->file.close();
                d->file.remove();
                if (d->onSuperseded)
                    d->onSuperseded();
            }
        });
        return;
    }
    if (d->onIncomplete) {
        logLine(QStringLiteral("RIS %1: zip incompleto de novo; baixando pelo PACS da clínica (WADO)")
                    .arg(d->studyUid));
        say(Tr::tr("O RIS mandou o exame incompleto; baixando pelo PACS da clínica..."), false);
        d->onIncomplete();
        return;
    }
    if (d->onFailure)
        d->onFailure(
            cut ? Tr::tr(
                      "O RIS mandou o exame incompleto duas vezes (o arquivo chegou cortado). Abra de novo "
                      "pelo RIS em alguns minutos; se continuar, o problema está no envio do RIS.")
                : Tr::tr("O RIS mandou outra coisa no lugar do exame (não é um arquivo zip). Abra de novo "
                         "pelo RIS; se continuar, o problema está no RIS."));
}

void RisDownloads::requestImageCount(const std::shared_ptr<RisZipDownload>& d, const QString& requestKey)
{
    std::shared_ptr<int> cell = d->expectedImages;
    const QString studyUid = d->studyUid;
    QPointer<RisDownloads> self(this);
    const QUrl configUrl = viewerConfigUrl(requestKey, false);
    if (configUrl.isEmpty())
        return;
    QNetworkRequest request(configUrl);
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(imageCountTimeoutMs);
    QNetworkReply* config = network()->get(request);
    connect(config, &QNetworkReply::finished, this, [this, config, cell, studyUid] {
        config->deleteLater();
        if (config->error() != QNetworkReply::NoError)
            return;
        const DicomWebEndpoint endpoint = parseViewerConfig(config->read(1 << 20));
        if (endpoint.root.isEmpty())
            return;
        QUrl url(endpoint.root + QStringLiteral("/studies"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("StudyInstanceUID"), studyUid);
        query.addQueryItem(QStringLiteral("includefield"), QStringLiteral("00201208"));
        url.setQuery(query);
        QNetworkRequest qido(url);
        qido.setRawHeader("Accept", "application/dicom+json, application/json");
        for (const auto& header : endpoint.headers)
            qido.setRawHeader(header.first, header.second);
        qido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::SameOriginRedirectPolicy);
        qido.setTransferTimeout(imageCountTimeoutMs);
        QNetworkReply* count = network()->get(qido);
        connect(count, &QNetworkReply::finished, this, [count, cell] {
            count->deleteLater();
            if (count->error() != QNetworkReply::NoError)
                return;
            const QJsonArray studies = QJsonDocument::fromJson(count->read(4 << 20)).array();
            if (studies.isEmpty())
                return;
            const QJsonArray values = studies.first()
                                          .toObject()
                                          .value(QStringLiteral("00201208"))
                                          .toObject()
                                          .value(QStringLiteral("Value"))
                                          .toArray();
            *cell = values.isEmpty() ? 0 : intOf(values.first());
        });
    });
}

void RisDownloads::cancelRefreshExcept(const QString& studyUid)
{
    const std::shared_ptr<RisZipDownload> d = refreshDownload.lock();
    if (!d) {
        refreshDownload.reset();
        return;
    }
    if (d->studyUid == studyUid)
        return;
    refreshDownload.reset();
    if (d->generation == generation) {
        d->generation = -1;
        if (reply)
            reply->abort();
    }
}

} // namespace qd::app
