// The study opening: reads on worker threads, the series list into the
// window, the screen protocol, stored hanging protocol or modality layout,
// the staggered pane loads on the shared pool and the open-progress session.
#include "app/opening/study_opener.h"

#include "app/aiworkspace/ai_screen_guard.h"
#include "app/database/database_panel.h"
#include "app/jobs/path_jobs.h"
#include "app/launch/ris_folders.h"
#include "app/log/program_log.h"
#include "app/opening/gui_relay.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/opening/opening_host.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/pane_load_job.h"
#include "app/opening/path_kinds.h"
#include "app/opening/paths_opened.h"
#include "app/screen/screen_protocols.h"
#include "app/teardown/window_close.h"
#include "db/import/import_job.h" // the scan's texts, shared with the import
#include "db/study_database.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/header/read_tags.h"
#include "dicom/pool/shared_pool.h"
#include "dicom/protocols/hanging_protocol.h"
#include "dicom/protocols/mammography.h"
#include "dicom/protocols/protocol_choice.h"
#include "dicom/scan/file_scan.h"
#include "dicom/text/latin1.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <optional>
#include <utility>

namespace qd::app {
namespace {

using SeriesVector = std::vector<qd::dicom::SeriesInfo>;

// The opening's texts keep the main window's translation context.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::MainWindow)
};

// A scan's series with what it left out or kept apart.
struct ScanOutcome
{
    SeriesVector series;
    qd::dicom::ScanReport report;
};

// The viewed marks run on one low-priority thread of the process with one
// connection of their own, so a mark never waits for an opening.
QThreadPool* viewMarkPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return pool;
}

bool writeViewMark(const std::filesystem::path& file, const std::string& studyUid, const std::string& stamp)
{
    QThread::currentThread()->setPriority(QThread::LowPriority);
    static qd::db::StudyDatabase connection; // used by the pool's one thread only
    static std::filesystem::path openedFile;
    if (connection.isOpen() && openedFile != file)
        connection.close(); // the data folder changed (tests)
    if (!connection.isOpen()) {
        if (!connection.open(file))
            return false;
        openedFile = file;
    }
    return connection.markViewed(studyUid, stamp);
}

// "rows x columns", both whole numbers from 1 up.
std::optional<std::pair<int, int>> strictLayout(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('x'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    bool okRows = false;
    bool okColumns = false;
    const int rows = parts[0].trimmed().toInt(&okRows);
    const int columns = parts[1].trimmed().toInt(&okColumns);
    if (!okRows || !okColumns || rows < 1 || columns < 1)
        return std::nullopt;
    return std::make_pair(rows, columns);
}

// BodyPartExamined and ProtocolName of the first image of the open study's
// first series that has images, each after one blank.
std::string headerText(const SeriesVector& list)
{
    if (list.empty())
        return {};
    const std::string& study = list.front().studyUid;
    for (const auto& s : list) {
        if (s.studyUid != study || s.images.empty())
            continue;
        const auto tags = qd::dicom::readTags(s.images.front().path, {"BodyPartExamined", "ProtocolName"});
        std::string text;
        for (const char* name : {"BodyPartExamined", "ProtocolName"}) {
            const auto it = tags.find(name);
            if (it != tags.end() && !it->second.empty()) {
                text += ' ';
                text += qd::dicom::toUtf8(it->second);
            }
        }
        return text;
    }
    return {};
}

} // namespace

StudyOpener::StudyOpener(OpeningHost& host, QObject* parent)
    : QObject(parent), host_(host), quickOpenDatabase_(std::make_shared<qd::db::StudyDatabase>())
{}

StudyOpener::~StudyOpener()
{
    // Every background job owns its flag and data: raise them and let the
    // jobs end on their own.
    quickOpenRequest_.cancelCurrent();
    pathOpenRequest_.cancelCurrent();
    for (auto& flag : paneCancel_)
        if (flag)
            flag->store(true);
    // A read in flight keeps the connection it shares; the pool goes
    // once it is idle, without the window waiting for it.
    retirePool(quickOpenPool_);
    quickOpenPool_ = nullptr;
}

// ---------------------------------------------------------------- study list

void StudyOpener::openStudyQuick(const QString& studyUid)
{
    if (deferWhileAiWorkspace([this, studyUid] { openStudyQuick(studyUid); }))
        return;
    host_.queueStudyOpened(studyUid, true);
    beginOpenTiming(OpenTiming::Click);
    beginOpenProgress(false);
    const LatestRequest::Ticket ticket = quickOpenRequest_.next();
    // A folder or file opening still being read is older: it is dropped.
    pathOpenRequest_.cancelCurrent();
    auto* watcher = new QFutureWatcher<std::shared_ptr<SeriesVector>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket, studyUid] {
        const std::shared_ptr<SeriesVector> result = watcher->result();
        watcher->deleteLater();
        if (!quickOpenRequest_.isCurrent(ticket))
            return;
        if (!result) {
            openStudyFromDatabase(studyUid);
            return;
        }
        if (result->empty()) {
            host_.queueOpenFailed(studyUid);
            endOpenProgress();
            host_.showStatusText(Tr::tr("O estudo não tem séries no banco."));
            return;
        }
        openSeriesList(*result, {});
    });
    const std::shared_ptr<qd::db::StudyDatabase> database = quickOpenDatabase_;
    const std::filesystem::path file = qd::db::databaseFile(qd::db::dataFolder());
    const std::string uid = studyUid.toUtf8().toStdString();
    watcher->setFuture(
        QtConcurrent::run(quickOpenPool(), [database, file, uid, ticket]() -> std::shared_ptr<SeriesVector> {
            if (ticket.raised())
                return std::make_shared<SeriesVector>();
            if (!database->isOpen() && !database->open(file))
                return nullptr;
            return std::make_shared<SeriesVector>(database->seriesOf(uid));
        }));
}

QThreadPool* StudyOpener::quickOpenPool()
{
    if (!quickOpenPool_) {
        quickOpenPool_ = new QThreadPool(this);
        quickOpenPool_->setMaxThreadCount(1);
        quickOpenPool_->setExpiryTimeout(-1);
    }
    return quickOpenPool_;
}

void StudyOpener::readStudySeries(const QString& studyUid, const LatestRequest::Ticket& ticket,
                                  QObject* context, std::function<void(std::shared_ptr<SeriesVector>)> done)
{
    auto* watcher = new QFutureWatcher<std::shared_ptr<SeriesVector>>(context);
    connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        const std::shared_ptr<SeriesVector> result = watcher->result();
        watcher->deleteLater();
        done(result);
    });
    const std::shared_ptr<qd::db::StudyDatabase> database = quickOpenDatabase_;
    const std::filesystem::path file = qd::db::databaseFile(qd::db::dataFolder());
    const std::string uid = studyUid.toUtf8().toStdString();
    watcher->setFuture(
        QtConcurrent::run(quickOpenPool(), [database, file, uid, ticket]() -> std::shared_ptr<SeriesVector> {
            if (ticket.raised())
                return nullptr;
            if (!database->isOpen() && !database->open(file))
                return nullptr;
            return std::make_shared<SeriesVector>(database->seriesOf(uid));
        }));
}

void StudyOpener::openStudyFromDatabase(const QString& studyUid)
{
    qd::db::StudyDatabase& database = host_.studyDatabase();
    if (!database.isOpen() && !database.open(qd::db::databaseFile(qd::db::dataFolder()))) {
        endOpenProgress();
        host_.showStatusText(Tr::tr("O banco de estudos não pôde ser aberto."));
        return;
    }
    const SeriesVector series = database.seriesOf(studyUid.toUtf8().toStdString());
    if (series.empty()) {
        host_.queueOpenFailed(studyUid);
        endOpenProgress();
        host_.showStatusText(Tr::tr("O estudo não tem séries no banco."));
        return;
    }
    openSeriesList(series, {});
}

void StudyOpener::markStudyViewedQuietly(const QString& studyUid)
{
    DatabasePanel* panelNow = host_.databasePanel();
    if (!panelNow)
        return;
    const std::string stamp = panelNow->noteViewPending(studyUid);
    if (stamp.empty())
        return;
    QPointer<StudyOpener> self(this);
    QPointer<DatabasePanel> panel(panelNow);
    auto* watcher = new QFutureWatcher<bool>(panelNow);
    connect(watcher, &QFutureWatcherBase::finished, watcher, [self, panel, watcher, studyUid, stamp] {
        const bool written = watcher->result();
        watcher->deleteLater();
        if (panel)
            panel->viewMarkWritten(studyUid, stamp, written);
        // During a staggered start the list refresh waits for the first series.
        if (written && self && !self->stagger_.active)
            self->refreshStudyNavigation();
    });
    const std::filesystem::path file = qd::db::databaseFile(qd::db::dataFolder());
    const std::string uid = studyUid.toUtf8().toStdString();
    watcher->setFuture(
        QtConcurrent::run(viewMarkPool(), [file, uid, stamp] { return writeViewMark(file, uid, stamp); }));
}

void StudyOpener::markShownStudyViewed(const std::string& studyUid)
{
    const QString uid = QString::fromStdString(studyUid);
    if (uid.isEmpty() || studiesMarkedViewed_.contains(uid))
        return;
    studiesMarkedViewed_.insert(uid);
    markStudyViewedQuietly(uid);
}

// ---------------------------------------------------------------- paths

void StudyOpener::finishScan(SeriesVector series, const qd::dicom::ScanReport& report,
                             std::function<void(bool)> done, const LatestRequest::Ticket& ticket)
{
    // A newer opening replaced this one: its answer is dropped, and whoever
    // waits on it is told that nothing opened.
    if (!pathOpenRequest_.isCurrent(ticket)) {
        if (done)
            done(false);
        return;
    }
    host_.hideBusyBar();
    if (series.empty()) {
        endOpenProgress();
        // A path that does not exist is named; files that are not DICOM and
        // entries that could not be read are counted.
        host_.showStatusPlain(qd::db::nothingFoundText(report));
        if (done)
            done(false);
        return;
    }
    openSeriesList(series, std::move(done));
    // What the scan left out or kept apart (unreadable entries, another
    // patient's series with the same UID ...) is said, never silent.
    const QString notes = qd::db::scanNotesText(report);
    if (!notes.isEmpty()) {
        host_.showStatusPlain(notes);
        logLine(QStringLiteral("Abrir: %1").arg(notes));
    }
}

void StudyOpener::openFolder(const QString& folder, std::function<void(bool)> done)
{
    if (!beginOpenProgress(true)) {
        if (!host_.taskRunning())
            host_.showStatusText(Tr::tr("Abrindo o exame..."), true);
        host_.showBusyBar(0, 0);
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
    watcher->setFuture(QtConcurrent::run(qd::dicom::sharedPool(), [relay, path, ticket] {
        ScanOutcome outcome;
        if (ticket.raised())
            return outcome;
        outcome.series = qd::dicom::scanFolder(
            std::filesystem::u8path(path),
            [relay, ticket](std::uint64_t read, std::uint64_t total) {
                relay->post([read, total, ticket](QObject* target) {
                    auto* opener = static_cast<StudyOpener*>(target);
                    if (!opener->pathOpenRequest_.isCurrent(ticket))
                        return;
                    if (opener->host_.busyBarVisible())
                        opener->host_.showBusyBar(static_cast<int>(read), static_cast<int>(total));
                    opener->openProgressFiles(read, total);
                });
            },
            0, ticket.cancelled.get(), &outcome.report); // a newer opening stops the scan
        return outcome;
    }));
}

std::function<void(bool)> StudyOpener::importAfterOpening(const QStringList& paths,
                                                          std::function<void(bool)> done)
{
    return PathsOpened(host_.databasePanel(), paths, std::move(done));
}

void StudyOpener::openPaths(const QStringList& paths, std::function<void(bool)> done, bool addToDatabase)
{
    logLine(QStringLiteral("Abrir: %1 caminho(s)").arg(paths.size()));
    host_.announceOpen(paths);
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
        if (!host_.taskRunning())
            host_.showStatusText(Tr::tr("Abrindo o exame..."), true);
        host_.showBusyBar(0, 0);
    }
    const LatestRequest::Ticket ticket = pathOpenRequest_.next();
    quickOpenRequest_.cancelCurrent();
    auto* watcher = new QFutureWatcher<ScanOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done, ticket] {
        ScanOutcome outcome = watcher->result();
        watcher->deleteLater();
        finishScan(std::move(outcome.series), outcome.report, done, ticket);
    });
    watcher->setFuture(QtConcurrent::run(qd::dicom::sharedPool(), [opening, ticket] {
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

void StudyOpener::openZip(const QString& archive, std::function<void(bool)> done, bool addToDatabase,
                          const QString& targetFolder)
{
    const auto fail = [this](const std::function<void(bool)>& callback) {
        if (callback)
            QTimer::singleShot(0, this, [callback] { callback(false); });
    };
    host_.queueStudyOpened(QString(), true);
    // Work folders of archives are swept after a week, whatever their state.
    sweepOldFolders(QFileInfo(zipWorkPath(QStringLiteral("x"))).absolutePath(), 8);
    // Only a private folder of our own may be unpacked into, or trusted when
    // its marker says it already holds the exam. An archive gets the same
    // folder while it is unchanged (path, size and time), so opening it again
    // needs no second extraction.
    QString target = targetFolder.isEmpty() ? archiveWorkFolder(archive) : targetFolder;
    if (!prepareArchiveWorkFolder(target))
        target.clear();
    if (target.isEmpty()) {
        host_.showStatusPlain(Tr::tr("Não foi possível preparar a pasta de trabalho do arquivo compactado."));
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

    if (!host_.taskRunning()) // a running task keeps the card's caption and bar
        host_.showStatusText(Tr::tr("Preparando o exame..."), true);
    // A folder without its marker is what an interrupted extraction left.
    QDir(target).removeRecursively();
    if (!prepareArchiveWorkFolder(target)) {
        fail(done);
        return;
    }
    host_.showBusyBar(0, 0);
    const LatestRequest::Ticket ticket = pathOpenRequest_.next();
    auto* watcher = new QFutureWatcher<ArchiveResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done, ticket, target, marker] {
        const ArchiveResult result = watcher->result();
        watcher->deleteLater();
        // A newer opening replaced this one: nothing is shown. The
        // folder, without its marker, is emptied by the next opening
        // of the archive or swept with the old ones.
        if (!pathOpenRequest_.isCurrent(ticket)) {
            if (done)
                done(false);
            return;
        }
        host_.hideBusyBar();
        if (!result.ok) {
            // What a refused or failed extraction left is of no use.
            QDir(target).removeRecursively();
            host_.showStatusPlain(
                Tr::tr("Não foi possível abrir o arquivo compactado: %1.").arg(result.error));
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
    watcher->setFuture(QtConcurrent::run(qd::dicom::sharedPool(),
                                         [archive, target] { return extractArchive(archive, target); }));
}

// ---------------------------------------------------------------- series list

void StudyOpener::openSeriesList(const SeriesVector& series, std::function<void(bool)> done)
{
    host_.queueStudyOpened(series.empty() ? QString() : QString::fromStdString(series.front().studyUid),
                           false);
    if (deferWhileAiWorkspace([this, series, done] { openSeriesList(series, done); }))
        return;
    // Any other opening in flight is now stale.
    quickOpenRequest_.cancelCurrent();
    pathOpenRequest_.cancelCurrent();
    markOpenTimingSeries();
    const SeriesVector& before = host_.seriesList();
    const std::string oldUid = before.empty() ? std::string() : before.front().studyUid;
    const std::string newUid = series.empty() ? std::string() : series.front().studyUid;
    host_.saveCurrentWorkspace();
    if (!series.empty())
        host_.prepareForStudy(series.front().studyUid);
    host_.clearPanes();
    // The preload of the study being left stops.
    host_.stopPreload();
    // The volumes of the study being left leave the memory cache unless a
    // pane still holds them.
    if (!host_.isReportWorker() && !series.empty() && newUid != oldUid && host_.volumeCache()) {
        const std::uint64_t released = host_.volumeCache()->releaseIdle(newUid);
        if (released > 0)
            qInfo("Memória: %.0f MB de exames anteriores saíram do cache", double(released) / 1048576.0);
    }
    if (series.empty()) {
        host_.installStudySeries(series);
        endOpenProgress();
        if (done)
            done(false);
        return;
    }
    studiesMarkedViewed_.clear();
    markShownStudyViewed(series.front().studyUid);
    openProgressStudy(series.front().studyUid);
    beginStaggeredOpening();
    host_.installStudySeries(series);
    const SeriesVector& list = host_.seriesList();
    if (DatabasePanel* panel = host_.databasePanel())
        panel->setCurrentStudy(QString::fromStdString(list.front().studyUid),
                               QString::fromStdString(list.front().patientId));
    // Without the first-series gate (automatic windows) the preload starts on
    // its own clock; with it, the first series starts it.
    if (!stagger_.active)
        schedulePreload();
    host_.startStudySideWork(QString::fromStdString(newUid));
    host_.showViewerPage();
    if (host_.applySavedWorkspace(done))
        return;
    if (applyScreenProtocol(done))
        return;
    if (applyHangingProtocol(done, false))
        return;
    if (!applyModalityLayout(done)) {
        host_.applyGridLayout(1, 1);
        host_.viewerGrid()->setActivePane(0);
        loadSeries(firstStudySeries(), done, 0);
    }
}

void StudyOpener::receiveStudy(const SeriesVector& series, const QList<QString>& excludedSeriesUids,
                               int startOffset, int screenNumber)
{
    if (deferWhileAiWorkspace(
            [=, this] { receiveStudy(series, excludedSeriesUids, startOffset, screenNumber); }))
        return;
    host_.saveCurrentWorkspace();
    host_.clearPanes();
    host_.installStudySeries(series);
    const SeriesVector& list = host_.seriesList();
    if (list.empty())
        return;
    openProgressStudy(list.front().studyUid);
    monitorWindow_ = true;
    host_.showViewerPage();
    std::vector<int> candidates;
    for (int i : host_.currentStudySeries())
        if (!excludedSeriesUids.contains(QString::fromStdString(list[std::size_t(i)].seriesUid)))
            candidates.push_back(i);
    if (candidates.empty())
        for (std::size_t i = 0; i < list.size(); ++i)
            candidates.push_back(static_cast<int>(i));
    if (host_.applySavedWorkspace({}))
        return;
    if (applyHangingScreen(screenNumber))
        return;
    int rows = 1;
    int columns = 1;
    if (const auto stored = strictLayout(
            QSettings().value(QStringLiteral("layout/modalidade/") + layoutModalityKey(list)).toString())) {
        rows = stored->first;
        columns = stored->second;
    } else if (const auto other = host_.gridOfOtherWindow(list.front().studyUid)) {
        rows = other->first;
        columns = other->second;
    }
    host_.applyGridLayout(rows, columns);
    qd::view::ViewerGrid* grid = host_.viewerGrid();
    const int start = startOffset < static_cast<int>(candidates.size()) ? std::max(startOffset, 0) : 0;
    const int panes = grid->rows() * grid->columns();
    for (int k = start, pane = 0; k < static_cast<int>(candidates.size()) && pane < panes; ++k, ++pane)
        loadSeries(candidates[std::size_t(k)], {}, pane);
    grid->setActivePane(0);
}

int StudyOpener::firstStudySeries() const
{
    const auto all = host_.currentStudySeries();
    return all.empty() ? 0 : all.front();
}

// ---------------------------------------------------------------- layouts

std::vector<qd::dicom::HangingProtocol> loadHangingProtocols(bool withBuiltins)
{
    const QByteArray stored = QSettings().value(QStringLiteral("hanging/protocols")).toByteArray();
    const auto text = qd::dicom::readHangingProtocolText(stored.toStdString());
    if (!text.unreadLines.empty())
        logLine(QString::fromStdString(qd::dicom::unreadLinesMessage(text)));
    std::vector<qd::dicom::HangingProtocol> protocols = text.protocols;
    if (withBuiltins)
        for (auto& builtin : qd::dicom::builtinHangingProtocols())
            protocols.push_back(std::move(builtin));
    return protocols;
}

bool StudyOpener::applyHangingProtocol(std::function<void(bool)>& done, bool explicitRequest)
{
    // A study that opens by itself uses the stored protocols alone; the
    // built-in ones join only when the user applies protocols on request.
    if (!explicitRequest && !QSettings().value(QStringLiteral("hanging/auto"), true).toBool())
        return false;
    const auto protocols = loadHangingProtocols(explicitRequest);
    if (protocols.empty())
        return false;
    const SeriesVector& list = host_.seriesList();
    if (list.empty())
        return false;
    std::string region;
    if (!list.front().images.empty())
        region = qd::dicom::headerRegionText(list.front().images.front().path);
    const auto layout = qd::dicom::hangingLayoutForStudy(protocols, list, qd::view::ViewerGrid::kMaxRows,
                                                         qd::view::ViewerGrid::kMaxColumns, {}, region);
    if (layout.protocol < 0)
        return false;
    const qd::dicom::HangingProtocol& protocol = protocols[std::size_t(layout.protocol)];
    host_.leaveCurvedLayout();
    host_.applyGridLayout(layout.rows, layout.cols);
    qd::view::ViewerGrid* grid = host_.viewerGrid();
    grid->setActivePane(0);
    const int panes = std::min(grid->rows() * grid->columns(), kPanes);
    const int frames = std::min(static_cast<int>(layout.paneSeries.size()), panes);
    bool first = true;
    for (int pane = 0; pane < frames; ++pane) {
        const int index = layout.paneSeries[std::size_t(pane)];
        if (index < 0 || index >= static_cast<int>(list.size()))
            continue;
        std::function<void(bool)> loaded = first ? done : std::function<void(bool)>();
        if (layout.paneMirrored[std::size_t(pane)]) {
            // Mirrored once, after the load that put the view there succeeded.
            QPointer<qd::view::SliceView> view = grid->pane(pane);
            loaded = [view, next = std::move(loaded)](bool ok) {
                if (next)
                    next(ok);
                if (ok && view)
                    view->flipHorizontal();
            };
        }
        loadSeries(index, std::move(loaded), pane);
        first = false;
    }
    // No frame found its series: one series still shows in pane 0, the first
    // the protocol would open by itself.
    const auto opensByItself = [&](int index) {
        const auto& s = list[std::size_t(index)];
        return !qd::dicom::isClosedSeries(protocol, s) && !qd::dicom::isAuxiliarySeries(s);
    };
    const std::vector<int> studySeries = host_.currentStudySeries();
    const bool fallback = first;
    if (fallback) {
        int chosen = studySeries.empty() ? 0 : studySeries.front();
        for (int index : studySeries)
            if (opensByItself(index)) {
                chosen = index;
                break;
            }
        loadSeries(chosen, done, 0);
    }
    const auto emptyPane = [&](int pane) {
        cancelPaneLoad(pane);
        host_.setPaneSeries(pane, -1);
        if (qd::view::SliceView* view = grid->pane(pane))
            view->clear();
    };
    const auto clearOtherStudies = [&] {
        for (int pane = 0; pane < kPanes; ++pane) {
            const int shown = host_.paneSeries(pane);
            if (shown >= 0 && std::find(studySeries.begin(), studySeries.end(), shown) == studySeries.end())
                emptyPane(pane);
        }
    };
    if (qd::dicom::protocolUsesReadyTerms(protocol)) {
        // A frame that no series fits by its region rule stays empty, even
        // when the previous layout showed a series there.
        clearOtherStudies();
        for (int pane = 0; pane < frames; ++pane) {
            if (layout.paneSeries[std::size_t(pane)] >= 0 || (pane == 0 && fallback))
                continue;
            qd::view::SliceView* view = grid->pane(pane);
            if (host_.paneSeries(pane) >= 0 || (view && view->hasVolume()))
                emptyPane(pane);
        }
    } else if (protocol.closedSeries.empty()) {
        fillEmptyFrames();
    } else {
        clearOtherStudies();
        const auto shownAnywhere = [this](int index) {
            for (int pane = 0; pane < kPanes; ++pane)
                if (host_.paneSeries(pane) == index)
                    return true;
            return false;
        };
        for (int pane = 0; pane < panes; ++pane) {
            if (grid->mprMode() || host_.modeOn())
                break;
            if ((pane == 0 && fallback) || host_.paneSeries(pane) >= 0)
                continue;
            for (int index : studySeries)
                if (opensByItself(index) && !shownAnywhere(index)) {
                    loadSeries(index, {}, pane);
                    break;
                }
        }
    }
    host_.showProtocolInTitle(QString::fromStdString(protocol.name));
    return true;
}

bool StudyOpener::applyHangingScreen(int screenNumber)
{
    // Hanging protocols arrive with the protocol engine.
    Q_UNUSED(screenNumber);
    return false;
}

QString StudyOpener::layoutModalityKey(const SeriesVector& series)
{
    static const QStringList skipped = {
        QStringLiteral("PR"),     QStringLiteral("SR"),     QStringLiteral("SEG"), QStringLiteral("RTSTRUCT"),
        QStringLiteral("RTPLAN"), QStringLiteral("RTDOSE"), QStringLiteral("ECG"), QStringLiteral("KO")};
    for (const auto& s : series) {
        const QString modality = QString::fromStdString(s.modality).trimmed().toUpper();
        if (!modality.isEmpty() && !skipped.contains(modality))
            return modality;
    }
    return {};
}

bool StudyOpener::applyModalityLayout(std::function<void(bool)> done)
{
    const QString key = layoutModalityKey(host_.seriesList());
    if (key.isEmpty())
        return false;
    // Malformed values (an empty, zero or non-numeric part, more than two
    // parts) are ignored rather than turned into a 1 × 1 grid.
    const auto layout =
        strictLayout(QSettings().value(QStringLiteral("layout/modalidade/") + key).toString());
    if (!layout)
        return false;
    host_.applyGridLayout(layout->first, layout->second);
    qd::view::ViewerGrid* grid = host_.viewerGrid();
    grid->setActivePane(0);
    const int first = firstStudySeries();
    loadSeries(first, std::move(done), 0);
    const auto candidates = host_.currentStudySeries();
    int pane = 1;
    const int panes = grid->rows() * grid->columns();
    for (int index : candidates) {
        if (pane >= panes)
            break;
        if (index == first)
            continue;
        loadSeries(index, {}, pane++);
    }
    return true;
}

void StudyOpener::fillEmptyFrames()
{
    qd::view::ViewerGrid* grid = host_.viewerGrid();
    const int panes = std::min(grid->rows() * grid->columns(), kPanes);
    const auto shown = [this](int index) {
        for (int pane = 0; pane < kPanes; ++pane)
            if (host_.paneSeries(pane) == index)
                return true;
        return false;
    };
    std::vector<int> waiting;
    for (int index : host_.currentStudySeries())
        if (!shown(index))
            waiting.push_back(index);
    std::size_t next = 0;
    for (int pane = 0; pane < panes && next < waiting.size(); ++pane)
        if (host_.paneSeries(pane) < 0)
            loadSeries(waiting[next++], {}, pane);
}

bool StudyOpener::applyScreenProtocol(std::function<void(bool)> done)
{
    const SeriesVector& list = host_.seriesList();
    if (list.empty() || host_.isExtraMonitor() || host_.isReportWorker() || host_.workspaceShown())
        return false;
    const std::vector<qd::dicom::HangingProtocol> rows = loadScreenProtocols();
    if (!anyProtocolEnabled(rows))
        return false;
    const std::int32_t chosen = qd::dicom::pickHangingProtocol(rows, list, headerText(list), {});
    if (chosen < 0)
        return false;
    const qd::dicom::HangingProtocol& row = rows[std::size_t(chosen)];
    if (row.opensIn == "nada")
        return false;
    qd::view::ViewerGrid* grid = host_.viewerGrid();

    if (row.opensIn.empty()) {
        const std::vector<std::int32_t> frames = qd::dicom::assignHangingProtocol(row, list);
        grid->leaveModes();
        host_.applyGridLayout(std::clamp(row.rows, 1, 3), std::clamp(row.cols, 1, 4));
        grid->setActivePane(0);
        const int panes = std::min<int>(grid->rows() * grid->columns(), kPanes);
        bool loaded = false;
        for (int f = 0; f < std::min<int>(static_cast<int>(frames.size()), panes); ++f) {
            const int index = frames[std::size_t(f)];
            if (index < 0 || index >= static_cast<int>(list.size()))
                continue;
            loadSeries(index, loaded ? std::function<void(bool)>() : std::move(done), f);
            loaded = true;
        }
        if (!loaded)
            loadSeries(firstStudySeries(), std::move(done), grid->activePane());
        fillEmptyFrames();
        host_.showTimedStatus(
            Tr::tr("Abrindo no layout %1×%2 (%3)").arg(row.rows).arg(row.cols).arg(screenProtocolLink()),
            6000);
        return true;
    }

    const QString stationId = QString::fromStdString(row.opensIn);
    const ScreenStation* station = findScreenStation(stationId);
    if (!station || !stationOpener(stationId))
        return false;
    int series = pickStationSeries(station->seriesTerms, list);
    if (series < 0)
        series = firstStudySeries();
    const bool compute = row.computeOnOpen && station->computesOnOpen;
    const QString examType = QString::fromStdString(row.name);
    const std::string study = list.front().studyUid;
    QPointer<StudyOpener> self(this);
    loadSeries(
        series,
        [self, done = std::move(done), examType, stationId, compute, study](bool ok) {
            if (done)
                done(ok);
            if (!self || !ok)
                return;
            QTimer::singleShot(0, self, [self, examType, stationId, compute, study] {
                if (!self)
                    return;
                const SeriesVector& now = self->host_.seriesList();
                if (now.empty() || now.front().studyUid != study)
                    return;
                const qd::view::ViewerGrid* g = self->host_.viewerGrid();
                if (g->mprMode() || g->volumePaneInUse() || g->cinematicMode())
                    return;
                self->runScreenStation(examType, stationId, compute);
            });
        },
        grid->activePane());
    fillEmptyFrames();
    return true;
}

std::function<void(bool)> StudyOpener::stationOpener(const QString& stationId)
{
    const qd::measure::Station* station = qd::measure::findStation(stationId);
    if (!station || !station->open)
        return {};
    QPointer<StudyOpener> self(this);
    const auto open = station->open;
    return [self, open](bool compute) {
        if (self)
            open(self->host_, compute);
    };
}

void StudyOpener::runScreenStation(const QString& examType, const QString& stationId, bool compute)
{
    const ScreenStation* station = findScreenStation(stationId);
    const std::function<void(bool)> opener = stationOpener(stationId);
    if (!station || !opener)
        return;
    const QString name = station->displayName.toHtmlEscaped();
    if (compute || !station->screenAfterComputation) {
        const QString message = Tr::tr("Abrindo na estação %1 (%2)").arg(name, screenProtocolLink());
        if (station->screenAfterComputation) {
            host_.showTimedStatus(message, 6000);
            opener(compute);
        } else {
            opener(compute);
            host_.showTimedStatus(message, 6000);
        }
        return;
    }
    host_.offerStation([opener] { opener(true); });
    host_.showTimedStatus(Tr::tr("%1: <a href=\"estacao-pronta\">abrir na estação %2</a> (%3)")
                              .arg(examType.toHtmlEscaped(), name, screenProtocolLink()),
                          15000);
}

// ---------------------------------------------------------------- pane loads

bool StudyOpener::deferWhileAiWorkspace(std::function<void()> retry)
{
    if (!host_.workspaceShown())
        return false;
    QTimer::singleShot(100, this, [this, retry] {
        if (!deferWhileAiWorkspace(retry))
            retry();
    });
    return true;
}

void StudyOpener::loadSeries(int seriesIndex, std::function<void(bool)> done, int pane)
{
    // Whoever waits on a load is told when there is nothing to load.
    const auto nothing = [&done] {
        if (done)
            done(false);
    };
    const SeriesVector& list = host_.seriesList();
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(list.size()))
        return nothing();
    qd::view::ViewerGrid* grid = host_.viewerGrid();
    if (pane < 0)
        pane = grid->activePane();
    if (pane < 0 || pane >= kPanes)
        return nothing();
    if (staggerLoad(seriesIndex, done, pane))
        return;
    cancelPaneLoad(pane);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    paneCancel_[std::size_t(pane)] = cancel;
    host_.setPaneSeries(pane, seriesIndex);

    const qd::dicom::SeriesInfo series = list[std::size_t(seriesIndex)];
    const int images = qd::dicom::imageCount(series);
    openProgressPane(pane, images, cancel);
    // A running background task keeps the card's caption and bar.
    if (!openInProgress() && !host_.taskRunning()) {
        host_.showStatusText(Tr::tr("Carregando %1 imagens...").arg(images), true);
        host_.showBusyBar(0, 0);
    }

    qd::view::SliceView* view = grid->pane(pane);
    std::shared_ptr<PaneLoadFeedback> feedback;
    const bool plainGrid = !host_.modeOn() && pane < grid->rows() * grid->columns();
    if (!host_.workspaceShown() && !stationLoad_ && !host_.isReportWorker() && plainGrid &&
        !host_.volumeCache()->contains(series))
        feedback = PaneLoadFeedback::create(view, view && !view->hasVolume(), cancel);
    paneFeedback_[std::size_t(pane)] = feedback;

    auto* watcher = new QFutureWatcher<qd::dicom::Volume>(this);
    const bool askedInWorkspace = host_.workspaceShown();
    const bool station = stationLoad_;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, series, cancel, done, pane, seriesIndex, askedInWorkspace, station, feedback,
             images] {
                const qd::dicom::Volume volume = watcher->result();
                watcher->deleteLater();
                paneLoadEnded(volume, series, cancel, done, pane, seriesIndex, askedInWorkspace, station,
                              feedback, images);
            });

    PaneLoadRequest request;
    request.series = series;
    request.cache = host_.volumeCache();
    request.cancel = cancel;
    request.feedback = feedback;
    const std::shared_ptr<const GuiRelay> relay = GuiRelay::to(this);
    request.progress = [relay, pane, cancel](std::uint64_t doneImages, std::uint64_t total) {
        relay->post([pane, cancel, doneImages, total](QObject* target) {
            auto* opener = static_cast<StudyOpener*>(target);
            if (cancel->load())
                return;
            if (opener->host_.busyBarVisible())
                opener->host_.showBusyBar(static_cast<int>(doneImages), static_cast<int>(total));
            if (opener->session_)
                opener->session_->paneProgress(pane, cancel, doneImages, total);
        });
    };
    watcher->setFuture(
        QtConcurrent::run(qd::dicom::sharedPool(), [request] { return runPaneLoad(request); }));
}

void StudyOpener::paneLoadEnded(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                                const std::shared_ptr<std::atomic<bool>>& cancel,
                                const std::function<void(bool)>& done, int pane, int seriesIndex,
                                bool askedInWorkspace, bool station,
                                const std::shared_ptr<PaneLoadFeedback>& feedback, int images)
{
    const bool cancelled = cancel->load();
    if (session_)
        session_->paneDone(pane, cancel, volume.image && volume.error.empty() && !cancelled);
    if (cancelled) {
        if (feedback)
            feedback->finish();
        // Never shown; a caller waiting on the completion is told so rather
        // than left waiting.
        if (done)
            done(false);
        return;
    }
    // The list may have been replaced meanwhile (an import completion): the
    // series keeps its identity, not its index.
    const SeriesVector& list = host_.seriesList();
    int index = seriesIndex;
    if (index < 0 || index >= static_cast<int>(list.size()) ||
        list[std::size_t(index)].seriesUid != series.seriesUid) {
        index = -1;
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k].seriesUid == series.seriesUid)
                index = static_cast<int>(k);
    }
    const bool swapped = askedInWorkspace != host_.workspaceShown();
    {
        // Shown on the side that asked; the swap comes back on every way out.
        std::optional<AiSwapScope> side;
        if (swapped)
            side.emplace([this] { host_.swapWorkspaceGrid(); });
        host_.showLoadedSeries(volume, series, done, pane, index, station);
    }
    if (!askedInWorkspace) {
        paneReady(pane);
        if (!swapped)
            finishOpenTiming(images);
    }
    if (feedback)
        feedback->finish();
    if (paneFeedback_[std::size_t(pane)] == feedback)
        paneFeedback_[std::size_t(pane)].reset();
}

void StudyOpener::cancelPaneLoad(int pane)
{
    if (pane < 0 || pane >= kPanes)
        return;
    if (paneCancel_[std::size_t(pane)])
        paneCancel_[std::size_t(pane)]->exchange(true);
    if (qd::view::ViewerGrid* grid = host_.viewerGrid())
        removePaneCovers(grid->pane(pane));
}

// ---------------------------------------------------------------- staggering

void StudyOpener::beginStaggeredOpening()
{
    deferredThumbnailStart_ = -1;
    if (host_.isReportWorker() || host_.workspaceShown()) {
        stagger_.disarm();
        return;
    }
    const std::uint64_t generation = stagger_.arm();
    QTimer::singleShot(kStaggerWatchdogMs, Qt::CoarseTimer, this, [this, generation] {
        if (!stagger_.watchdogDue(generation))
            return;
        logLine(QStringLiteral("Abertura: a primeira série não apareceu em %1 ms; os outros quadros seguem")
                    .arg(kStaggerWatchdogMs));
        runStaggerQueue(stagger_.release());
        afterFirstSeries();
    });
}

bool StudyOpener::staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane)
{
    const SeriesVector& list = host_.seriesList();
    if (!stagger_.active || seriesIndex < 0 || seriesIndex >= static_cast<int>(list.size()) ||
        host_.workspaceShown())
        return false;
    if (busyFlag_) {
        stagger_.removePane(pane);
        return false;
    }
    QPointer<StudyOpener> self(this);
    const std::string studyUid = list.front().studyUid;
    auto holder = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = holder;
    *holder = [self, seriesIndex, done, pane, studyUid, weak] {
        if (!self)
            return;
        const auto me = weak.lock();
        if (me && self->deferWhileAiWorkspace(*me))
            return;
        // A load the opening no longer wants still tells whoever waits on it.
        const auto dropped = [&done] {
            if (done)
                done(false);
        };
        OpeningHost& host = self->host_;
        const auto& now = host.seriesList();
        if (now.empty() || now.front().studyUid != studyUid || host.modeOn())
            return dropped();
        const int panes = host.viewerGrid()->rows() * host.viewerGrid()->columns();
        if (pane >= panes || pane < 0 || host.paneSeries(pane) != seriesIndex)
            return dropped();
        self->loadSeries(seriesIndex, done, pane);
    };
    if (stagger_.deferOrRun(pane, [holder] { (*holder)(); }))
        return false;
    if (pane >= 0 && pane < kPanes) {
        if (paneCancel_[std::size_t(pane)])
            paneCancel_[std::size_t(pane)]->exchange(true);
        removePaneCovers(host_.viewerGrid()->pane(pane));
        host_.setPaneSeries(pane, seriesIndex);
        openProgressPane(pane, qd::dicom::imageCount(list[std::size_t(seriesIndex)]), nullptr);
    }
    return true;
}

void StudyOpener::runStaggerQueue(std::vector<StaggerState::Entry> entries)
{
    for (auto& e : entries)
        if (e.load)
            e.load();
}

void StudyOpener::paneReady(int pane)
{
    if (!stagger_.active || pane != stagger_.firstPane)
        return;
    runStaggerQueue(stagger_.release());
    afterFirstSeries();
}

void StudyOpener::afterFirstSeries()
{
    releaseThumbnails();
    QTimer::singleShot(0, this, &StudyOpener::refreshStudyNavigation);
    schedulePreload();
}

void StudyOpener::schedulePreload()
{
    const SeriesVector& list = host_.seriesList();
    if (list.empty())
        return;
    // The open study's other series load in the background a moment later,
    // unless another study has opened by then.
    const std::string uid = list.front().studyUid;
    QTimer::singleShot(kPreloadDelayMs, this, [this, uid] {
        const SeriesVector& now = host_.seriesList();
        if (!now.empty() && now.front().studyUid == uid)
            host_.preloadStudy();
    });
}

bool StudyOpener::holdThumbnails(int firstIndex)
{
    if (!stagger_.active)
        return false;
    // No decode while the study opens: the end of the opening starts them.
    deferredThumbnailStart_ =
        deferredThumbnailStart_ < 0 ? firstIndex : std::min(deferredThumbnailStart_, firstIndex);
    return true;
}

void StudyOpener::releaseThumbnails()
{
    const int first = std::exchange(deferredThumbnailStart_, -1);
    if (first >= 0)
        host_.loadThumbnails(first);
}

void StudyOpener::refreshStudyNavigation()
{
    // A hidden list (the viewer page is shown) refreshes itself when it is
    // shown again; reading 10,000 studies for it now would stall the panes
    // still loading for a quarter of a second.
    DatabasePanel* panel = host_.databasePanel();
    if (panel && !host_.isReportWorker() && panel->isVisible())
        panel->flushPendingRefresh();
}

void StudyOpener::runWithBusyFlag(const std::function<void()>& fn)
{
    const bool before = busyFlag_;
    busyFlag_ = true;
    try {
        fn();
    } catch (...) {
        busyFlag_ = before;
        throw;
    }
    busyFlag_ = before;
}

// ---------------------------------------------------------------- progress session

void StudyOpener::ensureSession()
{
    if (session_)
        return;
    OpenProgressSession::Hooks hooks;
    hooks.staggerActive = [this] { return stagger_.active; };
    hooks.aiWorkspace = [this] { return host_.workspaceShown(); };
    hooks.statusBar = [this] { return host_.statusBar(); };
    hooks.interrupt = [this] { interruptOpening(); };
    session_ = new OpenProgressSession(this, std::move(hooks));
}

bool StudyOpener::beginOpenProgress(bool hideBusyBar)
{
    if (host_.isReportWorker())
        return false;
    ensureSession();
    session_->begin();
    if (hideBusyBar)
        host_.hideBusyBar(); // a running task keeps its bar
    return true;
}

bool StudyOpener::openInProgress() const
{
    return session_ && session_->phase != 0 && !host_.isReportWorker() && !host_.workspaceShown();
}

void StudyOpener::openProgressFiles(std::uint64_t done, std::uint64_t total)
{
    if (session_)
        session_->files(done, total);
}

void StudyOpener::openProgressStudy(const std::string& studyUid)
{
    if (host_.isReportWorker() || host_.workspaceShown())
        return;
    ensureSession();
    session_->study(studyUid);
}

void StudyOpener::openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel)
{
    if (!session_ || host_.workspaceShown() || host_.isReportWorker())
        return;
    session_->pane(pane, imageCount, cancel);
}

void StudyOpener::endOpenProgress()
{
    if (session_)
        session_->reset();
}

void StudyOpener::interruptOpening()
{
    if (!session_ || session_->phase == 0 || host_.workspaceShown() || host_.isReportWorker())
        return;
    const auto panes = session_->panes;
    const SeriesVector& list = host_.seriesList();
    for (const auto& p : panes) {
        if (p.finished || p.pane < 0 || p.pane >= kPanes)
            continue;
        if (p.token)
            cancelPaneLoad(p.pane);
        int shown = -1;
        qd::view::SliceView* view = host_.viewerGrid()->pane(p.pane);
        if (view && view->hasVolume())
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].seriesUid == view->volume().seriesUid) {
                    shown = static_cast<int>(i);
                    break;
                }
        host_.setPaneSeries(p.pane, shown);
    }
    stagger_.disarm();
    releaseThumbnails();
    session_->reset();
    QTimer::singleShot(0, this, &StudyOpener::refreshStudyNavigation);
    if (QStatusBar* bar = host_.statusBar())
        bar->showMessage(Tr::tr("Abertura interrompida: clique numa série da coluna para abrir."), 5000);
}

} // namespace qd::app
