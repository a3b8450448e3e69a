// Opening folders, DICOMDIR files, loose files and archives, and the small
// database-side operations beside them.
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/gui_relay.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/path_kinds.h"
#include "app/opening/paths_opened.h" // database import after opening
#include "app/pacs/pacs_panel.h"
#include "db/import/import_job.h" // the scan's texts, shared with the import
#include "db/panel/database_panel.h"
#include "dicom/scan/file_scan.h"

#include <QFutureWatcher>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

namespace qd::app {

using SeriesVector = std::vector<qd::dicom::SeriesInfo>;

namespace {

// A scan's series with what it left out or kept apart.
struct ScanOutcome
{
    SeriesVector series;
    qd::dicom::ScanReport report;
};

} // namespace

void MainWindow::finishScan(SeriesVector series, const qd::dicom::ScanReport& report,
                            std::function<void(bool)> done, const LatestRequest::Ticket& ticket)
{
    // A newer opening replaced this one: its answer is dropped, and whoever
    // waits on it is told that nothing opened.
    if (!pathOpenRequest_.isCurrent(ticket)) {
        if (done)
            done(false);
        return;
    }
    hideBusyBar();
    if (series.empty()) {
        endOpenProgress();
        // A path that does not exist is named; files that are not DICOM and
        // entries that could not be read are counted.
        showStatusPlain(qd::db::nothingFoundText(report));
        if (done)
            done(false);
        return;
    }
    openSeriesList(series, std::move(done));
    // What the scan left out or kept apart (unreadable entries, another
    // patient's series with the same UID ...) is said, never silent.
    const QString notes = qd::db::scanNotesText(report);
    if (!notes.isEmpty()) {
        showStatusPlain(notes);
        logLine(QStringLiteral("Abrir: %1").arg(notes));
    }
}

void MainWindow::openFolder(const QString& folder, std::function<void(bool)> done)
{
    if (!beginOpenProgress(true)) {
        if (!currentTask)
            showStatusText(tr("Abrindo o exame..."), true);
        showBusyBar(0, 0);
    }
    const LatestRequest::Ticket ticket = pathOpenRequest_.next();
    quickOpenRequest_.cancelCurrent();
    auto* watcher = new QFutureWatcher<ScanOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done, ticket] {
        ScanOutcome outcome = watcher->result();
        watcher->deleteLater();
        finishScan(std::move(outcome.series), outcome.report, done, ticket);
    });
    const std::shared_ptr<const GuiRelay> relay = GuiRelay::to(this);
    const std::string path = folder.toUtf8().toStdString();
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [relay, path, ticket] {
        ScanOutcome outcome;
        if (ticket.raised())
            return outcome;
        outcome.series = qd::dicom::scanFolder(
            std::filesystem::u8path(path),
            [relay, ticket](std::uint64_t read, std::uint64_t total) {
                relay->post([read, total, ticket](QObject* target) {
                    auto* window = static_cast<MainWindow*>(target);
                    if (!window->pathOpenRequest_.isCurrent(ticket))
                        return;
                    if (window->statusProgress_ && window->statusProgress_->isVisible())
                        window->showBusyBar(static_cast<int>(read), static_cast<int>(total));
                    window->openProgressFiles(read, total);
                });
            },
            0, ticket.cancelled.get(), &outcome.report); // a newer opening stops the scan
        return outcome;
    }));
}

std::function<void(bool)> MainWindow::importAfterOpening(const QStringList& paths,
                                                         std::function<void(bool)> done)
{
    // Database import after opening: PathsOpened (app/opening/paths_opened.h).
    return PathsOpened(this, paths, std::move(done));
}

void MainWindow::openPaths(const QStringList& paths, std::function<void(bool)> done, bool addToDatabase)
{
    logLine(QStringLiteral("Abrir: %1 caminho(s)").arg(paths.size()));
    emit openRequested(paths);
    const PathOpening opening = classifyPaths(paths);
    if (addToDatabase && opening.kind != PathOpening::Archive)
        done = importAfterOpening(paths, std::move(done));
    if (opening.kind == PathOpening::Folder) {
        openFolder(opening.folder, std::move(done));
        return;
    }
    if (opening.kind == PathOpening::Archive) {
        openZip(opening.archive, std::move(done), addToDatabase, QString());
        return;
    }
    if (!beginOpenProgress(true)) {
        if (!currentTask)
            showStatusText(tr("Abrindo o exame..."), true);
        showBusyBar(0, 0);
    }
    const LatestRequest::Ticket ticket = pathOpenRequest_.next();
    quickOpenRequest_.cancelCurrent();
    auto* watcher = new QFutureWatcher<ScanOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done, ticket] {
        ScanOutcome outcome = watcher->result();
        watcher->deleteLater();
        finishScan(std::move(outcome.series), outcome.report, done, ticket);
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [opening, ticket] {
        ScanOutcome outcome;
        if (ticket.raised())
            return outcome;
        std::vector<std::filesystem::path> files;
        for (const auto& f : opening.files)
            files.push_back(std::filesystem::u8path(f));
        if (!files.empty())
            outcome.series = qd::dicom::scanFiles(files, {}, 0, ticket.cancelled.get(), &outcome.report);
        for (const auto& folder : opening.folders) {
            if (ticket.raised())
                break;
            SeriesVector more = qd::dicom::scanFolder(std::filesystem::u8path(folder), {}, 0,
                                                      ticket.cancelled.get(), &outcome.report);
            outcome.series.insert(outcome.series.end(), std::make_move_iterator(more.begin()),
                                  std::make_move_iterator(more.end()));
        }
        return outcome;
    }));
}

void MainWindow::openStartupPaths(const QStringList& paths, std::function<void(bool)> done)
{
    QPointer<MainWindow> self(this);
    openPaths(
        paths,
        [self, done = std::move(done)](bool ok) {
            if (!ok && self && self->statusCard_)
                self->statusCard_->keepShown();
            if (done)
                done(ok);
        },
        false);
}

// Archives: MainWindow::openZip lives in mainwindow_archives.cpp.

void MainWindow::openLaunchUrl(const QString& link, std::function<void(bool)> done)
{
    emit launchUrlRequested(link);
    sayNotAvailable();
    if (done)
        QTimer::singleShot(0, this, [done] { done(false); });
}

void MainWindow::importFolder(const QString& folder)
{
    if (databasePanel_)
        databasePanel_->importFolder(folder);
}

void MainWindow::sendStudy(const QString& studyUid, int nodeIndex)
{
    if (studyUid.isEmpty()) {
        showStatusText(tr("Selecione um estudo no banco para enviar."));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& series : studySeriesFromDatabase(studyUid))
        for (const auto& image : series.images)
            files.emplace_back(image.path);
    if (files.empty()) {
        showStatusText(tr("Este estudo não tem imagens no banco para enviar."));
        return;
    }
    pacsPanel_->chooseNodeAndSend(files, tr("o exame inteiro (%n imagem(ns))", nullptr, int(files.size())),
                                  nodeIndex);
}

std::vector<std::string> MainWindow::currentStudyFiles() const
{
    std::vector<std::string> out;
    if (seriesList_.empty())
        return out;
    if (!studyDatabase_->isOpen() && !studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder())))
        return out;
    for (const auto& series : studyDatabase_->seriesOf(seriesList_.front().studyUid))
        for (const auto& image : series.images)
            out.push_back(image.path);
    return out;
}

} // namespace qd::app
