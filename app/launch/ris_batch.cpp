// RIS batches: the exams a launch link brings into the study list, one
// download and one extraction at a time. Each download has a stall time-out
// and a size cap, and only a whole ZIP is extracted, so one stalled or
// hostile server can neither block the batch for good nor fill the disk.
#include "app/database/database_panel.h"
#include "app/jobs/path_jobs.h"
#include "app/launch/launch_opener.h"
#include "app/launch/ris_folders.h"
#include "app/log/program_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QtConcurrent>

namespace qd::app {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::LaunchOpener)
};

} // namespace

void LaunchOpener::enqueueRisBatch(const QList<qd::secure::RisRequest::Entry>& batch)
{
    if (batchCurrent_.isEmpty() && batchQueue_.isEmpty()) {
        batchTotal_ = 0;
        batchDone_ = 0;
        batchFailed_ = 0;
    }
    int added = 0;
    for (const qd::secure::RisRequest::Entry& entry : batch) {
        if (batchQueued_.contains(entry.studyUid))
            continue;
        batchQueued_.insert(entry.studyUid);
        if (!entry.examId.isEmpty())
            context_.examIdByUid.insert(entry.studyUid, entry.examId);
        setRequestKey(entry.studyUid, entry.requestKey);
        rememberRisRefreshLink(entry.studyUid, entry.requestKey, entry.zipUrl);
        if (DatabasePanel* panel = host_.databasePanel())
            panel->recordRisPriority(entry.studyUid, entry.priority, entry.attendance, entry.requestedAt);
        batchQueue_.append(entry);
        ++added;
    }
    batchTotal_ += added;
    logLine(QStringLiteral("RIS: lote com %1 exame(s), %2 novo(s) na fila").arg(batch.size()).arg(added));
    if (added == 0) {
        host_.showStatus(Tr::tr("Esses exames já estão na fila de download do RIS."), false);
        return;
    }
    if (batchCurrent_.isEmpty())
        startNextRisBatch();
}

void LaunchOpener::startNextRisBatch()
{
    while (!batchQueue_.isEmpty()) {
        const qd::secure::RisRequest::Entry entry = batchQueue_.takeFirst();
        const QString uid = entry.studyUid;
        if (!host_.storedSeries(uid).empty() || downloads_->launchDownloadUid == uid) {
            ++batchDone_;
            batchQueued_.remove(uid);
            continue;
        }
        const QString ready = risReadyFolder(uid);
        if (!ready.isEmpty()) {
            host_.importFolder(ready);
            ++batchDone_;
            batchQueued_.remove(uid);
            continue;
        }
        const QString archive = risZipPath(uid);
        auto file = std::make_shared<QFile>(archive + QStringLiteral(".lote.parcial"));
        if (archive.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            logLine(QStringLiteral("RIS lote %1: não foi possível gravar o download").arg(uid));
            ++batchFailed_;
            batchQueued_.remove(uid);
            continue;
        }
        batchCurrent_ = uid;
        QNetworkRequest request(entry.zipUrl);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setRawHeader("Accept-Encoding", "identity");
        request.setTransferTimeout(batchStallMs);
        QNetworkReply* reply = downloads_->network()->get(request);
        batchReply_ = reply;
        auto tooBig = std::make_shared<bool>(false);
        const qint64 cap = batchMaxBytes;
        connect(reply, &QNetworkReply::readyRead, this, [reply, file, tooBig, cap] {
            const QByteArray chunk = reply->readAll();
            if (file->size() + chunk.size() > cap) {
                *tooBig = true;
                reply->abort();
                return;
            }
            file->write(chunk);
        });
        connect(reply, &QNetworkReply::finished, this, [this, entry, reply, file, archive, tooBig] {
            batchDownloadFinished(entry, reply, file, archive + QStringLiteral(".lote"), tooBig);
        });
        host_.showStatus(Tr::tr("Baixando exames do RIS para a lista: %1 de %2...")
                             .arg(batchDone_ + batchFailed_ + 1)
                             .arg(batchTotal_),
                         true);
        logLine(QStringLiteral("RIS lote %1: baixando o zip").arg(uid));
        return;
    }
    if (batchCurrent_.isEmpty() && batchTotal_ != 0) {
        if (batchFailed_ > 0)
            host_.showStatus(
                Tr::tr("Exames do RIS na lista: %1 de %2. %3 não baixaram; tente de novo pelo RIS.")
                    .arg(batchDone_)
                    .arg(batchTotal_)
                    .arg(batchFailed_),
                false);
        else
            host_.showStatus(Tr::tr("Exames do RIS na lista: %1 de %2.").arg(batchDone_).arg(batchTotal_),
                             false);
        logLine(QStringLiteral("RIS: lote terminado, %1 na lista, %2 com falha")
                    .arg(batchDone_)
                    .arg(batchFailed_));
    }
}

void LaunchOpener::batchDownloadFinished(const qd::secure::RisRequest::Entry& entry, QNetworkReply* reply,
                                         const std::shared_ptr<QFile>& file, const QString& archive,
                                         const std::shared_ptr<bool>& tooBig)
{
    reply->deleteLater();
    const QString uid = entry.studyUid;
    if (!*tooBig) {
        const QByteArray rest = reply->readAll();
        if (file->size() + rest.size() > batchMaxBytes)
            *tooBig = true;
        else
            file->write(rest);
    }
    file->close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Only a whole ZIP is worth extracting: a cut body or a web page in its
    // place fails here, without running the extractor.
    const bool ok =
        error == QNetworkReply::NoError && status == 200 && file->size() > 0 && zipHasEnd(file->fileName());
    if (!ok) {
        logLine(QStringLiteral("RIS lote %1: download falhou (erro %2, HTTP %3)%4")
                    .arg(uid)
                    .arg(int(error))
                    .arg(status)
                    .arg(*tooBig ? QStringLiteral(", maior que o limite") : QString()));
        file->remove();
        ++batchFailed_;
        endBatchExam();
        startNextRisBatch();
        return;
    }
    QFile::remove(archive);
    if (!file->rename(archive)) {
        file->remove();
        ++batchFailed_;
        endBatchExam();
        startNextRisBatch();
        return;
    }
    const QString folder = risExtractFolder(uid);
    QDir(folder).removeRecursively();
    if (!prepareArchiveWorkFolder(folder)) {
        QFile::remove(archive);
        ++batchFailed_;
        endBatchExam();
        startNextRisBatch();
        return;
    }
    auto* watcher = new QFutureWatcher<ArchiveResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, uid, folder, archive] {
        const ArchiveResult result = watcher->result();
        watcher->deleteLater();
        batchExtracted(uid, folder, archive, result.ok, result.error);
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [archive, folder] { return extractArchive(archive, folder); }));
}

void LaunchOpener::batchExtracted(const QString& studyUid, const QString& folder, const QString& archive,
                                  bool ok, const QString& error)
{
    QFile::remove(archive);
    if (ok) {
        writeMarker(folder, kExtractedMarker);
        host_.importFolder(folder);
        ++batchDone_;
    } else {
        logLine(QStringLiteral("RIS lote %1: não extraiu (%2)").arg(studyUid, error));
        QDir(folder).removeRecursively();
        ++batchFailed_;
    }
    endBatchExam();
    startNextRisBatch();
}

void LaunchOpener::endBatchExam()
{
    batchQueued_.remove(batchCurrent_);
    batchCurrent_.clear();
    batchReply_.clear();
}

} // namespace qd::app
