// DICOMweb study download: metadata, then WADO-RS instance by instance.
#include "app/launch/wado_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace qd::app {
namespace {

constexpr qint64 kMaxMetadataBytes = qint64(256) << 20;
constexpr int kStallMs = 120000;

QString firstValue(const QJsonObject& dataset, const char* tag)
{
    const QJsonArray values =
        dataset.value(QLatin1String(tag)).toObject().value(QStringLiteral("Value")).toArray();
    return values.isEmpty() ? QString() : values.first().toString().trimmed();
}

bool hasDicomPreamble(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 132)
        return false;
    file.seek(128);
    return file.read(4) == "DICM";
}

QByteArray boundaryOf(const QByteArray& contentType)
{
    static const QRegularExpression re(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

bool unwrapFirstPart(const QString& path, const QByteArray& contentType)
{
    if (!contentType.toLower().startsWith("multipart/"))
        return true;
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (!data)
        return false;
    const QByteArray view =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(std::min<qint64>(size, INT_MAX)));
    const QByteArray delimiter = "--" + boundary;
    const int open = view.indexOf(delimiter);
    const int headersEnd = open < 0 ? -1 : view.indexOf("\r\n\r\n", open);
    const int close = headersEnd < 0 ? -1 : view.indexOf("\r\n" + delimiter, headersEnd + 4);
    if (open < 0 || headersEnd < 0 || close < 0) {
        file.unmap(data);
        return false;
    }
    const qint64 begin = headersEnd + 4;
    const qint64 length = close - begin;
    // Move the part to the start of the file (regions may overlap).
    std::memmove(data, data + begin, size_t(length));
    file.unmap(data);
    return file.resize(length);
}

WadoDownload::WadoDownload(QNetworkAccessManager* network, const DicomWebEndpoint& endpoint,
                           const QString& studyUid, const QString& folder, int parallel, QObject* parent)
    : QObject(parent), network_(network), endpoint_(endpoint), studyUid_(studyUid), folder_(folder),
      parallel_(std::clamp(parallel, 1, 32))
{}

WadoDownload::~WadoDownload()
{
    for (const auto& reply : running_)
        if (reply)
            reply->abort();
}

bool WadoDownload::isFileUid(const QString& uid)
{
    static const QRegularExpression re(QStringLiteral("^[0-9.]{1,64}$"));
    return re.match(uid).hasMatch() && !uid.startsWith(QLatin1Char('.')) &&
           !uid.contains(QLatin1String(".."));
}

bool WadoDownload::isNonImage(const QString& modality, const QString& sopClass)
{
    static const QStringList modalities{
        QStringLiteral("SR"),     QStringLiteral("PR"),       QStringLiteral("KO"),
        QStringLiteral("AU"),     QStringLiteral("HD"),       QStringLiteral("BI"),
        QStringLiteral("PLAN"),   QStringLiteral("RESP"),     QStringLiteral("BDUS"),
        QStringLiteral("DOC"),    QStringLiteral("REG"),      QStringLiteral("FID"),
        QStringLiteral("ECG"),    QStringLiteral("RWV"),      QStringLiteral("EPS"),
        QStringLiteral("RTPLAN"), QStringLiteral("RTSTRUCT"), QStringLiteral("RTRECORD")};
    if (modalities.contains(modality.toUpper()))
        return true;
    return sopClass.startsWith(QLatin1String("1.2.840.10008.5.1.4.1.1.481.")) ||
           sopClass.startsWith(QLatin1String("1.2.840.10008.5.1.4.1.1.66."));
}

QNetworkReply* WadoDownload::get(const QString& url, const QByteArray& accept)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", accept);
    for (const auto& header : (onBackup_ ? backup_ : endpoint_).headers)
        request.setRawHeader(header.first, header.second);
    // The credentials of the clinic's service go to that service only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(kStallMs);
    QNetworkReply* reply = network_->get(request);
    running_.append(reply);
    return reply;
}

void WadoDownload::start()
{
    const QUrl root(endpoint_.root);
    const QString scheme = root.scheme().toLower();
    if (!network_ || !isFileUid(studyUid_) || !root.isValid() ||
        !(scheme == QLatin1String("http") || scheme == QLatin1String("https")) || folder_.isEmpty()) {
        QTimer::singleShot(0, this, [this] { finish(false, tr("Estudo ou endereço DICOMweb inválido.")); });
        return;
    }
    requestMetadata(endpoint_);
}

void WadoDownload::requestMetadata(const DicomWebEndpoint& endpoint)
{
    QNetworkReply* reply =
        get(endpoint.root + QStringLiteral("/studies/") + studyUid_ + QStringLiteral("/metadata"),
            "application/dicom+json");
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxMetadataBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { metadataArrived(reply); });
}

void WadoDownload::metadataArrived(QNetworkReply* reply)
{
    reply->deleteLater();
    running_.removeAll(reply);
    if (ended_)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QJsonArray listing;
    QString error;
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        error = status > 0 ? QStringLiteral("metadados do estudo: HTTP %1").arg(status)
                           : QStringLiteral("metadados do estudo: %1").arg(reply->errorString());
    else
        listing = QJsonDocument::fromJson(reply->readAll()).array();
    if ((!error.isEmpty() || listing.isEmpty()) && !onBackup_ && !backup_.root.isEmpty() && written_ == 0) {
        onBackup_ = true;
        requestMetadata(backup_);
        return;
    }
    if (!error.isEmpty()) {
        finish(false, error);
        return;
    }
    QSet<QString> seen;
    for (const QJsonValue& v : listing) {
        const QJsonObject dataset = v.toObject();
        const Item item{firstValue(dataset, "0020000E"), firstValue(dataset, "00080018")};
        if (item.sop.isEmpty() || seen.contains(item.sop))
            continue;
        seen.insert(item.sop);
        if (skip_.contains(item.sop))
            continue;
        if (skipNonImages_ && isNonImage(firstValue(dataset, "00080060"), firstValue(dataset, "00080016")))
            continue;
        ++total_;
        if (!isFileUid(item.series) || !isFileUid(item.sop)) {
            // Listed, but its name could leave the folder: never fetched.
            ++failed_;
            continue;
        }
        if (hasDicomPreamble(QStringLiteral("%1/%2/%3.dcm").arg(folder_, item.series, item.sop)))
            ++done_;
        else
            pending_.append(item);
    }
    emit progress(done_, total_);
    pump();
}

void WadoDownload::pump()
{
    if (ended_)
        return;
    while (!pending_.isEmpty() && running_.size() < parallel_)
        fetch(pending_.takeFirst());
    if (pending_.isEmpty() && running_.isEmpty()) {
        if (failed_ > 0)
            finish(false, QStringLiteral("download incompleto (%1 de %2)").arg(done_).arg(total_));
        else
            finish(true, QString());
    }
}

void WadoDownload::fetch(const Item& item)
{
    const QString seriesFolder = folder_ + QLatin1Char('/') + item.series;
    const QString partPath = seriesFolder + QLatin1Char('/') + item.sop + QStringLiteral(".dcm.parcial");
    if (!QDir().mkpath(seriesFolder)) {
        ++failed_;
        error_ = tr("Não foi possível gravar o arquivo.");
        return;
    }
    auto file = std::make_shared<QFile>(partPath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ++failed_;
        return;
    }
    const QString base = (onBackup_ ? backup_ : endpoint_).root;
    QNetworkReply* reply = get(
        QStringLiteral("%1/studies/%2/series/%3/instances/%4").arg(base, studyUid_, item.series, item.sop),
        "multipart/related; type=\"application/dicom\"; transfer-syntax=*");
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file] {
        const QByteArray chunk = reply->readAll();
        if (file->write(chunk) != chunk.size())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, item, partPath, file] {
        file->write(reply->readAll());
        file->close();
        instanceArrived(reply, item, partPath);
    });
}

void WadoDownload::instanceArrived(QNetworkReply* reply, const Item& item, const QString& partPath)
{
    reply->deleteLater();
    running_.removeAll(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = !ended_ && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
    if (ok)
        ok = unwrapFirstPart(partPath, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()) &&
             hasDicomPreamble(partPath);
    const QString target = QStringLiteral("%1/%2/%3.dcm").arg(folder_, item.series, item.sop);
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(partPath, target);
    }
    if (!ok) {
        QFile::remove(partPath);
        if (ended_)
            return;
        ++failed_;
        if (error_.isEmpty() && reply->error() != QNetworkReply::NoError)
            error_ = reply->errorString();
    } else {
        ++done_;
        ++written_;
    }
    emit progress(done_, total_);
    pump();
}

void WadoDownload::cancel()
{
    if (ended_)
        return;
    pending_.clear();
    const auto running = running_;
    ended_ = true;
    for (const auto& reply : running)
        if (reply)
            reply->abort();
    running_.clear();
    ended_ = false;
    finish(false, QStringLiteral("cancelado"));
}

void WadoDownload::finish(bool ok, const QString& error)
{
    if (ended_)
        return;
    ended_ = true;
    emit finished(ok, done_, error);
}

} // namespace qd::app
