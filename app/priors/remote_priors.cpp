// Remote prior search: the clinic PACS over QIDO-RS and the DICOM nodes over
// C-FIND, one generation per opened study.
#include "app/priors/remote_priors.h"

#include "app/examrefresh/exam_refresh.h"
#include "app/log/program_log.h"
#include "app/series/series_items.h"
#include "app/teaching/case_image.h"
#include "net/query.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QThreadPool>
#include <QUrlQuery>
#include <QtConcurrent>

namespace qd::app {
namespace {

QJsonArray valuesOf(const QJsonObject& dataset, const char* tag)
{
    return dataset.value(QLatin1String(tag)).toObject().value(QStringLiteral("Value")).toArray();
}

QString firstText(const QJsonObject& dataset, const char* tag)
{
    const QJsonArray values = valuesOf(dataset, tag);
    return values.isEmpty() ? QString() : values.first().toString();
}

int firstInt(const QJsonObject& dataset, const char* tag)
{
    const QJsonArray values = valuesOf(dataset, tag);
    if (values.isEmpty())
        return 0;
    const QJsonValue v = values.first();
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return v.isDouble() ? v.toInt() : 0;
}

bool searchAllowed()
{
    return QSettings().value(QStringLiteral("anteriores/buscarAuto"), true).toBool();
}

} // namespace

QUrl clinicPriorsUrl(const QString& root, const QString& patientId)
{
    QUrl url(root + QStringLiteral("/studies"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("PatientID"), QString::fromLatin1(QUrl::toPercentEncoding(patientId)));
    for (const char* tag : {"00081030", "00080061", "00201208", "00080020"})
        query.addQueryItem(QStringLiteral("includefield"), QString::fromLatin1(tag));
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("200"));
    url.setQuery(query);
    return url;
}

QList<RemotePrior> parseClinicPriors(const QByteArray& body, const QString& requestKey)
{
    QList<RemotePrior> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(body).array()) {
        const QJsonObject dataset = v.toObject();
        RemotePrior p;
        p.studyUid = firstText(dataset, "0020000D");
        if (p.studyUid.isEmpty())
            continue;
        p.date = formatDicomDate(firstText(dataset, "00080020"));
        p.description = firstText(dataset, "00081030");
        QStringList modalities;
        for (const QJsonValue& m : valuesOf(dataset, "00080061")) {
            const QString text = m.toString();
            if (!text.isEmpty() && text != QLatin1String("SR") && text != QLatin1String("PR"))
                modalities.append(text);
        }
        p.modalities = modalities.join(QLatin1Char('/'));
        p.imageCount = firstInt(dataset, "00201208");
        p.nodeIndex = -1;
        p.requestKey = requestKey;
        out.append(p);
    }
    return out;
}

QList<RemotePrior> priorsFromNode(int nodeIndex, const std::string& patientId,
                                  const std::vector<qd::net::RemoteStudy>& studies)
{
    QList<RemotePrior> out;
    for (const auto& s : studies) {
        // Servers match IDs with wildcards: only this patient, byte for byte.
        if (s.patientId != patientId || s.studyInstanceUid.empty())
            continue;
        RemotePrior p;
        p.studyUid = QString::fromStdString(s.studyInstanceUid);
        p.date = formatDicomDate(QString::fromStdString(s.studyDate));
        p.description = fromDicomText(s.studyDescription);
        p.modalities =
            QString::fromStdString(s.modalitiesInStudy).replace(QLatin1Char('\\'), QLatin1Char('/'));
        p.imageCount = s.imageCount;
        p.nodeIndex = nodeIndex;
        out.append(p);
    }
    return out;
}

QList<RemotePrior> searchNodes(const qd::net::LocalAe& local, const std::vector<qd::net::Node>& nodes,
                               const std::string& patientId)
{
    QList<RemotePrior> out;
    qd::net::StudyQuery query;
    query.patientId = patientId;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::vector<qd::net::RemoteStudy> studies;
        if (!qd::net::findStudies(local, nodes[i], query, studies).ok)
            continue;
        out.append(priorsFromNode(int(i), patientId, studies));
    }
    return out;
}

bool storePrior(std::map<QString, RemotePrior>& priors, const RemotePrior& record)
{
    const auto it = priors.find(record.studyUid);
    if (it == priors.end()) {
        priors.emplace(record.studyUid, record);
        return true;
    }
    RemotePrior& entry = it->second;
    if (entry.nodeIndex >= 0 && record.nodeIndex == -1 && !entry.downloading) {
        entry = record;
        return true;
    }
    return false;
}

RemotePriorSearch::RemotePriorSearch(PriorsHost& host, QObject* parent) : QObject(parent), host_(host)
{
    network_ = new QNetworkAccessManager(this);
}

RemotePrior* RemotePriorSearch::prior(const QString& studyUid)
{
    const auto it = priors_.find(studyUid);
    return it == priors_.end() ? nullptr : &it->second;
}

void RemotePriorSearch::search()
{
    const QString open = host_.openStudyUid();
    if (open.isEmpty())
        return;
    if (open != searchUid_ && host_.risDownloadRunning() && searchAllowed()) {
        QPointer<RemotePriorSearch> self(this);
        host_.whenRisDownloadDone(QStringLiteral("anteriores"), [self] {
            if (self)
                self->search();
        });
        return;
    }
    if (open == searchUid_) {
        QList<RemotePrior> known;
        for (const auto& [uid, prior] : priors_)
            known.append(prior);
        add(generation_, known, true);
        return;
    }
    searchUid_ = open;
    ++generation_;
    priors_.clear();
    const QString patientId = host_.patientId();
    if (qd::app::teaching::isCaseImage(host_.firstImagePath()) || patientId.isEmpty() || !searchAllowed())
        return;
    const int generation = generation_;
    const QString key = host_.requestKeyFor(open);
    if (!key.isEmpty()) {
        QPointer<RemotePriorSearch> self(this);
        requestViewerConfig(
            network_, key, 30000, false, this,
            [self, generation, patientId, key](const ViewerConfigReply& reply) {
                if (!self || generation != self->generation_ || !reply.ok || reply.root.isEmpty())
                    return;
                self->queryClinic(generation, patientId, key, reply.endpoint(), reply.backup());
            });
    }
    const std::vector<qd::net::Node> nodes = host_.nodes();
    if (!nodes.empty()) {
        auto* watcher = new QFutureWatcher<QList<RemotePrior>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
            const QList<RemotePrior> found = watcher->result();
            watcher->deleteLater();
            add(generation, found, false);
        });
        watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                             [local = host_.localAe(), nodes, id = patientId.toStdString()] {
                                                 return searchNodes(local, nodes, id);
                                             }));
    }
}

void RemotePriorSearch::queryClinic(int generation, const QString& patientId, const QString& requestKey,
                                    const DicomWebEndpoint& endpoint, const DicomWebEndpoint& backup)
{
    QNetworkRequest request(clinicPriorsUrl(endpoint.root, patientId));
    request.setRawHeader("Accept", "application/dicom+json, application/json");
    for (const auto& header : endpoint.headers)
        request.setRawHeader(header.first, header.second);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(backup.root.isEmpty() ? 30000 : 15000);
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, patientId, requestKey, backup] {
        reply->deleteLater();
        if (generation != generation_)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            // The reply's text carries the address, and with it the patient ID.
            logLine(QStringLiteral("Anteriores: busca no PACS da clínica falhou (%1)")
                        .arg(hideAddresses(reply->errorString())));
            if (!backup.root.isEmpty())
                queryClinic(generation, patientId, requestKey, backup, {});
            return;
        }
        const QList<RemotePrior> found = parseClinicPriors(reply->read(16 << 20), requestKey);
        logLine(QStringLiteral("Anteriores: %1 estudo(s) do paciente no PACS da clínica").arg(found.size()));
        add(generation, found, false);
    });
}

void RemotePriorSearch::add(int generation, const QList<RemotePrior>& priors, bool fromGroup)
{
    const QString open = host_.openStudyUid();
    if (generation != generation_ || open.isEmpty())
        return;
    if (!fromGroup)
        host_.shareRemotePriors(priors);
    QList<RemotePrior> shown;
    for (const RemotePrior& record : priors) {
        if (record.studyUid == open || host_.isLocalStudy(record.studyUid))
            continue;
        storePrior(priors_, record);
        shown.append(priors_.at(record.studyUid));
    }
    host_.showRemotePriors(shown);
}

} // namespace qd::app
