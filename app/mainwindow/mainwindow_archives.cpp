// Opening an archive of DICOM files: extraction into a private work folder on
// a worker thread, then the folder opening of the extracted study.
#include "app/jobs/path_jobs.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

namespace qd::app {

void MainWindow::openZip(const QString& archive, std::function<void(bool)> done, bool addToDatabase,
                         const QString& targetFolder)
{
    const auto fail = [this](const std::function<void(bool)>& callback) {
        if (callback)
            QTimer::singleShot(0, this, [callback] { callback(false); });
    };
    // Only a private folder of our own may be unpacked into, or trusted when
    // its marker says it already holds the exam.
    QString target = targetFolder;
    // A fresh folder is this opening's alone: it goes when nothing opens from it.
    const bool fresh = target.isEmpty();
    if (fresh)
        target = newArchiveWorkFolder();
    else if (!prepareArchiveWorkFolder(target))
        target.clear();
    if (target.isEmpty()) {
        showStatusPlain(tr("Não foi possível preparar a pasta de trabalho do arquivo compactado."));
        logLine(QStringLiteral("Arquivo compactado: pasta de trabalho recusada ou não criada"));
        fail(done);
        return;
    }
    if (addToDatabase)
        done = importAfterOpening({target}, std::move(done));

    const QString marker = QDir(target).filePath(extractedMarkerName());
    if (QFileInfo::exists(marker)) {
        openFolder(target, std::move(done));
        return;
    }

    if (!taskRunning()) // a running task keeps the card's caption and bar
        showStatusText(tr("Preparando o exame..."), true);
    showBusyBar(0, 0);
    const LatestRequest::Ticket ticket = pathOpenRequest_.next();
    auto* watcher = new QFutureWatcher<ArchiveResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, done, ticket, target, marker, fresh] {
                const ArchiveResult result = watcher->result();
                watcher->deleteLater();
                const auto dropFresh = [&target, fresh] {
                    if (fresh)
                        QDir(target).removeRecursively();
                };
                // A newer opening replaced this one: nothing is shown.
                if (!pathOpenRequest_.isCurrent(ticket)) {
                    dropFresh();
                    if (done)
                        done(false);
                    return;
                }
                hideBusyBar();
                if (!result.ok) {
                    dropFresh();
                    showStatusPlain(tr("Não foi possível abrir o arquivo compactado: %1.").arg(result.error));
                    logLine(QStringLiteral("Arquivo compactado não aberto: %1%2")
                                .arg(result.error, result.detail.isEmpty()
                                                       ? QString()
                                                       : QStringLiteral(" [%1]").arg(result.detail)));
                    if (done)
                        done(false);
                    return;
                }
                QFile mark(marker);
                if (mark.open(QIODevice::WriteOnly))
                    mark.close();
                openFolder(target, done);
            });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [archive, target] { return extractArchive(archive, target); }));
}

void MainWindow::showSameDayExams()
{
    // The list of the patient's other exams of the day comes from the reading
    // queue; without one there is nothing to show for the armed study.
    if (seriesList_.empty() || sameDayStudyUid.isEmpty())
        return;
    if (QString::fromStdString(seriesList_.front().studyUid) != sameDayStudyUid)
        return;
}

} // namespace qd::app
