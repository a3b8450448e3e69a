// WADO-RS study download (see wado_download.h).
#include "app/pacs/web/wado_download.h"

#include "app/examrefresh/exam_refresh.h"
#include "net/series_order.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace qd::app {
namespace {

constexpr int kMetadataTimeoutMs = 120000;
constexpr int kInstanceTimeoutMs = 120000;
constexpr int kConnectionsPerManager = 6; // Qt's limit per host and manager

const QList<QByteArray>& defaultAccept()
{
    static const QList<QByteArray> list{
        QByteArrayLiteral("multipart/related; type=\"application/dicom\"; transfer-syntax=*"),
        QByteArrayLiteral("multipart/related; type=application/dicom; transfer-syntax=*"),
        QByteArrayLiteral("multipart/related; type=\"application/dicom\""),
        QByteArrayLiteral("application/dicom; transfer-syntax=*"),
        QByteArrayLiteral("application/dicom"),
    };
    return list;
}

QJsonValue firstValue(const QJsonObject& object, const char* tag)
{
    const QJsonArray values =
        object.value(QLatin1String(tag)).toObject().value(QStringLiteral("Value")).toArray();
    return values.isEmpty() ? QJsonValue() : values.first();
}

QString firstTagValue(const QJsonObject& object, const char* tag)
{
    return firstValue(object, tag).toString().trimmed();
}

int statusOf(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

bool isDicomUid(const QString& text)
{
    // UIDs name folders and files: "." and ".." (and a leading dot) never pass.
    static const QRegularExpression uid(QStringLiteral("^[0-9.]{1,64}$"));
    return uid.match(text).hasMatch() && !text.startsWith(QLatin1Char('.')) &&
           !text.contains(QLatin1String(".."));
}

bool looksLikeDicom(const QByteArray& bytes)
{
    return bytes.size() >= 132 && bytes.mid(128, 4) == "DICM";
}

QByteArray firstMultipartPart(const QByteArray& contentType, const QByteArray& body)
{
    QByteArray delimiter;
    if (contentType.trimmed().toLower().startsWith("multipart/")) {
        static const QRegularExpression boundary(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto match = boundary.match(QString::fromLatin1(contentType));
        if (!match.hasMatch())
            return {};
        delimiter = "--" + match.captured(1).trimmed().toLatin1();
    } else {
        if (!body.startsWith("--"))
            return body;
        const int eol = body.indexOf("\r\n");
        if (eol < 3)
            return body;
        delimiter = body.left(eol).trimmed();
    }
    const int start = body.indexOf(delimiter);
    if (start < 0)
        return {};
    const int headersEnd = body.indexOf("\r\n\r\n", start);
    if (headersEnd < 0)
        return {};
    const int from = headersEnd + 4;
    const int end = body.indexOf("\r\n" + delimiter, from);
    return end < 0 ? body.mid(from) : body.mid(from, end - from);
}

WadoDownload::WadoDownload(QNetworkAccessManager* manager, WebEndpoint endpoint, QString studyUid,
                           QString folder, int parallel, QObject* parent)
    : QObject(parent), manager_(manager), endpoint_(std::move(endpoint)), studyUid_(std::move(studyUid)),
      folder_(std::move(folder)), parallel_(std::clamp(parallel, 1, 32)), accept_(defaultAccept())
{
    instanceManagers_.push_back(manager_);
    for (int extra = kConnectionsPerManager; extra < parallel_; extra += kConnectionsPerManager)
        instanceManagers_.push_back(new QNetworkAccessManager(this));
}

void WadoDownload::setTransferSyntax(const QString& uid)
{
    accept_ = defaultAccept();
    if (uid.isEmpty())
        return;
    const QByteArray u = uid.toLatin1();
    accept_.prepend("application/dicom; transfer-syntax=" + u);
    accept_.prepend("multipart/related; type=\"application/dicom\"; transfer-syntax=" + u);
}

void WadoDownload::start()
{
    if (!isDicomUid(studyUid_) || endpoint_.baseUrl.isEmpty()) {
        finish(tr("Estudo ou endereço DICOMweb inválido."));
        return;
    }
    requestMetadata();
}

void WadoDownload::cancel()
{
    if (finished_)
        return;
    stop_ = tr("cancelado");
    for (const auto& reply : std::as_const(requests_))
        if (reply)
            reply->abort();
}

QString WadoDownload::instancePath(const QString& seriesUid, const QString& sopUid) const
{
    return QDir(QDir(folder_).filePath(seriesUid)).filePath(sopUid + QStringLiteral(".dcm"));
}

void WadoDownload::requestMetadata()
{
    const QUrl url(endpoint_.baseUrl + QStringLiteral("/studies/") + studyUid_ + QStringLiteral("/metadata"));
    QPointer<WadoDownload> self(this);
    sendWebGet(
        manager_, webRequest(endpoint_, url, "application/dicom+json, application/json", kMetadataTimeoutMs),
        [self](QNetworkReply* r) {
            if (self)
                self->requests_.append(r);
        },
        [self](QNetworkReply* r, const QString& refusal) {
            if (self)
                self->onMetadata(r, refusal);
        });
}

void WadoDownload::onMetadata(QNetworkReply* reply, const QString& refusal)
{
    const int status = statusOf(reply);
    if (!refusal.isEmpty() || reply->error() != QNetworkReply::NoError || status >= 300) {
        const QString why = !refusal.isEmpty() ? refusal
                            : status < 1       ? reply->errorString()
                                               : QStringLiteral("HTTP %1").arg(status);
        finish(tr("metadados do estudo: %1").arg(why));
        return;
    }
    const QJsonArray items = QJsonDocument::fromJson(reply->readAll()).array();

    struct SeriesEntry
    {
        int number = 0;
        QString description;
    };
    std::map<QString, SeriesEntry> entries;
    for (const QJsonValue& value : items) {
        const QJsonObject o = value.toObject();
        const QString series = firstTagValue(o, "0020000E");
        const QString sop = firstTagValue(o, "00080018");
        // UIDs name folders and files: anything but a plain UID is dropped.
        if (!isDicomUid(series) || !isDicomUid(sop))
            continue;
        if (!entries.count(series)) {
            SeriesEntry e;
            const QJsonValue n = firstValue(o, "00200011");
            if (n.isDouble()) {
                e.number = n.toInt();
            } else {
                bool ok = false;
                const int v = n.toString().trimmed().toInt(&ok, 10);
                e.number = ok ? v : 0;
            }
            e.description = firstTagValue(o, "0008103E");
            entries.emplace(series, e);
        }
        if (knownInstances.contains(sop)) {
            ++skipped_;
            continue;
        }
        if (imagesOnly) {
            const QString modality = firstTagValue(o, "00080060");
            if (!examrefresh::isImageModality(modality) ||
                !examrefresh::isImageSopClass(firstTagValue(o, "00080016"))) {
                ++skipped_;
                continue;
            }
        }
        QFile existing(instancePath(series, sop));
        if (existing.open(QIODevice::ReadOnly) && looksLikeDicom(existing.read(132))) {
            ++files_;
            continue;
        }
        queue_.push_back(Pending{series, sop, -1, 0});
    }

    // The preferred series first; the others in order of first appearance.
    std::vector<QString> order;
    std::vector<std::pair<int, std::string>> described;
    for (const Pending& p : queue_) {
        if (remaining_.count(p.seriesUid) == 0) {
            order.push_back(p.seriesUid);
            const auto it = entries.find(p.seriesUid);
            described.emplace_back(it == entries.end() ? 0 : it->second.number,
                                   it == entries.end() ? std::string()
                                                       : it->second.description.toStdString());
        }
        ++remaining_[p.seriesUid];
    }
    std::map<QString, std::size_t> rank;
    const auto ranked = qd::net::seriesFetchOrder(described);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        rank[order[ranked[i]]] = i;
    std::stable_sort(queue_.begin(), queue_.end(), [&rank](const Pending& a, const Pending& b) {
        return rank[a.seriesUid] < rank[b.seriesUid];
    });

    total_ = files_ + int(queue_.size());
    done_ = files_;
    if (total_ > 0) {
        emit progress(files_, total_);
        for (int i = 0; i < parallel_ && !queue_.empty(); ++i)
            startNext();
        if (inFlight_ == 0)
            finish(QString());
        return;
    }
    finish(skipped_ < 1 ? tr("o PACS não listou nenhuma imagem do estudo") : QString());
}

void WadoDownload::startNext()
{
    if (queue_.empty() || !stop_.isEmpty())
        return;
    Pending entry = queue_.front();
    queue_.pop_front();
    if (entry.acceptIndex < 0)
        entry.acceptIndex = preferredAccept_;
    ++inFlight_;
    const QUrl url(endpoint_.baseUrl + QStringLiteral("/studies/") + studyUid_ + QStringLiteral("/series/") +
                   entry.seriesUid + QStringLiteral("/instances/") + entry.sopUid);
    QPointer<WadoDownload> self(this);
    QNetworkAccessManager* manager = instanceManagers_[nextManager_++ % instanceManagers_.size()];
    sendWebGet(
        manager, webRequest(endpoint_, url, accept_.value(entry.acceptIndex), kInstanceTimeoutMs),
        [self](QNetworkReply* r) {
            if (self)
                self->requests_.append(r);
        },
        [self, entry](QNetworkReply* r, const QString& refusal) {
            if (self)
                self->onInstance(r, refusal, entry);
        });
}

void WadoDownload::onInstance(QNetworkReply* reply, const QString& refusal, Pending entry)
{
    --inFlight_;
    const int status = statusOf(reply);
    const bool transportError = reply->error() != QNetworkReply::NoError;
    if (stop_.isEmpty() && refusal.isEmpty() && (status == 415 || status == 406) &&
        entry.acceptIndex + 1 < accept_.size()) {
        ++entry.acceptIndex;
        queue_.push_front(entry);
        startNext();
        return;
    }
    if (stop_.isEmpty() && refusal.isEmpty() && transportError &&
        (status == 0 || status == 429 || status >= 500) &&
        reply->error() != QNetworkReply::OperationCanceledError && entry.retries <= 1) {
        ++entry.retries;
        queue_.push_back(entry);
        startNext();
        return;
    }
    if (stop_.isEmpty()) {
        if (!refusal.isEmpty() || transportError || status >= 300) {
            const QString why = !refusal.isEmpty() ? refusal
                                : status <= 0      ? reply->errorString()
                                                   : QStringLiteral("HTTP %1").arg(status);
            stop_ = tr("imagem %1: %2").arg(entry.sopUid, why);
        } else {
            const QByteArray bytes = firstMultipartPart(
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll());
            if (looksLikeDicom(bytes)) {
                const QString path = instancePath(entry.seriesUid, entry.sopUid);
                QDir().mkpath(QDir(folder_).filePath(entry.seriesUid));
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
                    preferredAccept_ = entry.acceptIndex;
                    ++files_;
                    savedFiles.append(path);
                    seriesFiles_[entry.seriesUid].append(path);
                    if (--remaining_[entry.seriesUid] == 0) {
                        const QStringList list = seriesFiles_[entry.seriesUid];
                        seriesFiles_.erase(entry.seriesUid);
                        emit seriesFinished(list);
                    }
                } else {
                    stop_ = tr("não foi possível gravar %1").arg(path);
                }
            } else {
                stop_ = tr("imagem %1 não veio como DICOM").arg(entry.sopUid);
            }
        }
    }
    ++done_;
    emit progress(done_, total_);
    if (stop_.isEmpty())
        startNext();
    if (inFlight_ == 0 && (queue_.empty() || !stop_.isEmpty()))
        finish(stop_);
}

void WadoDownload::finish(const QString& error)
{
    if (finished_)
        return;
    finished_ = true;
    if (!error.isEmpty())
        emit finished(false, files_, error);
    else if (files_ >= total_ && (total_ > 0 || skipped_ > 0))
        emit finished(true, files_, QString());
    else
        emit finished(false, files_, tr("download incompleto (%1 de %2)").arg(files_).arg(total_));
}

} // namespace qd::app
