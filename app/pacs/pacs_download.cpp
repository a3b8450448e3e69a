// The PACS panel's downloads: the queue of selected studies, one background
// job per download by C-MOVE, C-GET, WADO-RS or WADO-URI, and the hand-over
// of the files to the study database import.
#include "app/examrefresh/exam_refresh.h"
#include "app/pacs/pacs_panel.h"
#include "app/pacs/pacs_panel_p.h"
#include "app/pacs/web/dicom_web.h"
#include "app/pacs/web/wado_uri.h"
#include "app/usererror/user_error.h"
#include "net/retrieve.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtConcurrent>

#include <map>

namespace qd::app {
using namespace pacspanel;
namespace {

struct RetrieveResult
{
    qd::net::Result result;
    int images = 0;
};

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

} // namespace

void PacsPanel::downloadSelected(bool open)
{
    std::map<int, std::vector<std::string>> byNode;
    for (const QTreeWidgetItem* item : results_->selectedItems())
        byNode[item->data(ColServer, Qt::UserRole).toInt()].push_back(
            item->data(ColPatient, Qt::UserRole).toString().toUtf8().toStdString());
    int count = 0;
    QStringList requested;
    const int nodeCount = int(networkConfig_.nodes.size());
    for (const auto& [index, uids] : byNode) {
        if (index < 0 || index >= nodeCount)
            continue;
        retrieveQueue_.push_back(QueuedRetrieve{networkConfig_.nodes[std::size_t(index)], uids, open});
        count += int(uids.size());
        for (const auto& uid : uids)
            requested.append(fromUtf8(uid));
    }
    if (count == 0)
        return;
    if (open)
        emit openRequested(requested);
    if (networkBusy_)
        emit finished(
            tr("%n exame(s) na fila: baixa(m) quando a operação em andamento terminar.", nullptr, count));
    else
        startNextQueued();
}

void PacsPanel::startNextQueued()
{
    if (networkBusy_)
        return;
    while (!retrieveQueue_.empty()) {
        const QueuedRetrieve entry = retrieveQueue_.front();
        retrieveQueue_.pop_front();
        retrieveStudies(entry.node, entry.studyUids, entry.open);
        if (networkBusy_)
            return;
    }
}

bool PacsPanel::canRetrieve() const
{
    const bool running = isReceiverRunning();
    for (const auto& node : networkConfig_.nodes)
        if (examrefresh::retrieveMethod(node.useWado, node.wadoUri, node.useGet, running) != 4)
            return true;
    return false;
}

QStringList PacsPanel::pendingStudyUids() const
{
    QStringList out = retrievingUids_;
    for (const auto& entry : retrieveQueue_)
        for (const auto& uid : entry.studyUids)
            out.append(fromUtf8(uid));
    for (const QString& uid : completingUids_)
        out.append(uid);
    return out;
}

void PacsPanel::postDownloadedFiles(const QPointer<PacsPanel>& panel, bool open, const QString& studyUid,
                                    std::vector<std::filesystem::path> files)
{
    QMetaObject::invokeMethod(
        qApp,
        [panel, open, studyUid, files = std::move(files)] {
            if (!panel)
                return;
            emit panel->studyArriving(studyUid, open);
            if (!files.empty())
                emit panel->filesReceived(files,
                                          tr("Importando %1 imagem(ns) baixada(s)...").arg(files.size()),
                                          QStringLiteral("manual"));
        },
        Qt::QueuedConnection);
}

bool PacsPanel::retrieveStudies(const qd::net::Node& node, const std::vector<std::string>& studyUids,
                                bool open)
{
    if (studyUids.empty())
        return false;
    if (!node.useGet && !node.useWado && !isReceiverRunning()) {
        emit finished(
            tr("Para baixar por C-MOVE o receptor precisa estar ligado (Configurar...), ou use C-GET ou "
               "WADO-RS."));
        return false;
    }
    if (!beginNetworkOperation(
            tr("Baixando %1 estudo(s) de %2...").arg(studyUids.size()).arg(fromUtf8(node.name))))
        return false;
    retrievingUids_.clear();
    for (const auto& uid : studyUids)
        retrievingUids_.append(fromUtf8(uid));

    const qd::net::LocalAe local = networkConfig_.local();
    const std::filesystem::path folder = incomingDir_;
    const auto cancel = operationCancel_;
    const QPointer<PacsPanel> progressPanel(this);
    const QPointer<PacsPanel> importPanel(this);
    const bool viaMove = !node.useGet && !node.useWado;

    auto* watcher = new QFutureWatcher<RetrieveResult>(this);
    connect(watcher, &QFutureWatcher<RetrieveResult>::finished, this, [this, watcher, cancel, viaMove] {
        const RetrieveResult done = watcher->result();
        watcher->deleteLater();
        retrievingUids_.clear();
        endNetworkOperation();
        const QString raw = fromUtf8(done.result.message);
        const QString text =
            done.result.ok || cancel->load()
                ? raw
                : usererror::logAndText(usererror::describe(usererror::kindFromText(raw, 3), raw));
        emit finished(text);
        emit retrieveFinished(done.result.ok, done.images, viaMove);
        emit answered(done.result.ok);
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [local, node, studyUids, folder, open,
                                                                         cancel, progressPanel, importPanel] {
        RetrieveResult overall;
        overall.result.ok = true;
        int studiesDone = 0;
        const auto progress = [progressPanel](std::uint64_t done, std::uint64_t total) {
            QMetaObject::invokeMethod(
                qApp,
                [progressPanel, done, total] {
                    if (progressPanel)
                        emit progressPanel->progress(int(done), int(total));
                },
                Qt::QueuedConnection);
        };
        for (const std::string& uid : studyUids) {
            if (cancel->load())
                break;
            const QString studyUid = fromUtf8(uid);
            int batchCount = 0;
            const WebBatch batch = [&batchCount, importPanel, open,
                                    studyUid](std::vector<std::filesystem::path> f) {
                batchCount += int(f.size());
                postDownloadedFiles(importPanel, open, studyUid, std::move(f));
            };
            const WebProgress webProgress = [&progress](std::size_t done, std::size_t total) {
                progress(done, total);
            };
            std::vector<std::filesystem::path> files;
            qd::net::Result result;
            if (node.useWado && node.wadoUri)
                result =
                    wadoUriRetrieveStudy(local, node, uid, folder, webProgress, &files, cancel.get(), batch);
            else if (node.useWado)
                result = wadoRsRetrieveStudy(node, uid, folder, webProgress, &files, cancel.get(), batch);
            else
                result = qd::net::retrieveStudy(local, node, uid, folder, progress, &files, cancel.get());
            overall.images += batchCount + int(files.size());
            postDownloadedFiles(importPanel, open, studyUid, std::move(files));
            if (result.ok) {
                ++studiesDone;
                if (studyUids.size() == 1)
                    overall.result = result;
            } else {
                overall.result = result;
            }
        }
        if (overall.result.ok && studyUids.size() >= 2)
            overall.result.message =
                PacsPanel::tr("%1 estudo(s) baixado(s)").arg(studiesDone).toUtf8().toStdString();
        return overall;
    }));
    return true;
}

} // namespace qd::app
