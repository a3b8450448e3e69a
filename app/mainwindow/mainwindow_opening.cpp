// Quick opening of a study from the database, the staggering of the pane
// loads and the window's open-progress session.
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/opening/pane_load_cover.h"
#include "db/panel/database_panel.h"
#include "db/study_database.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

namespace qd::app {
namespace {

using SeriesVector = std::vector<qd::dicom::SeriesInfo>;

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

} // namespace

void MainWindow::openStudyQuick(const QString& studyUid)
{
    if (deferWhileAiWorkspace([this, studyUid] { openStudyQuick(studyUid); }))
        return;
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
            endOpenProgress();
            showStatusText(tr("O estudo não tem séries no banco."));
            return;
        }
        openSeriesList(*result, {});
    });
    if (!quickOpenPool_) {
        quickOpenPool_ = new QThreadPool(this);
        quickOpenPool_->setMaxThreadCount(1);
        quickOpenPool_->setExpiryTimeout(-1);
    }
    const std::shared_ptr<qd::db::StudyDatabase> database = quickOpenDatabase_;
    const std::filesystem::path file = qd::db::databaseFile(qd::db::dataFolder());
    const std::string uid = studyUid.toUtf8().toStdString();
    watcher->setFuture(
        QtConcurrent::run(quickOpenPool_, [database, file, uid, ticket]() -> std::shared_ptr<SeriesVector> {
            if (ticket.raised())
                return std::make_shared<SeriesVector>();
            if (!database->isOpen() && !database->open(file))
                return nullptr;
            return std::make_shared<SeriesVector>(database->seriesOf(uid));
        }));
}

void MainWindow::markStudyViewedQuietly(const QString& studyUid)
{
    if (!databasePanel_)
        return;
    const std::string stamp = databasePanel_->noteViewPending(studyUid);
    if (stamp.empty())
        return;
    QPointer<MainWindow> self(this);
    QPointer<DatabasePanel> panel(databasePanel_);
    auto* watcher = new QFutureWatcher<bool>(databasePanel_);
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

void MainWindow::markShownStudyViewed(const std::string& studyUid)
{
    const QString uid = QString::fromStdString(studyUid);
    if (uid.isEmpty() || studiesMarkedViewed_.contains(uid))
        return;
    studiesMarkedViewed_.insert(uid);
    markStudyViewedQuietly(uid);
}

void MainWindow::openStudyFromDatabase(const QString& studyUid)
{
    // The same read on the GUI thread, for when the quick-open connection
    // could not be opened.
    if (!studyDatabase_->isOpen() && !studyDatabase_->open(qd::db::databaseFile(qd::db::dataFolder()))) {
        endOpenProgress();
        showStatusText(tr("O banco de estudos não pôde ser aberto."));
        return;
    }
    const SeriesVector series = studyDatabase_->seriesOf(studyUid.toUtf8().toStdString());
    if (series.empty()) {
        endOpenProgress();
        showStatusText(tr("O estudo não tem séries no banco."));
        return;
    }
    openSeriesList(series, {});
}

void MainWindow::beginStaggeredOpening()
{
    deferredThumbnailStart_ = -1;
    if (autoReportWindow_ || aiWorkspaceActive_) {
        stagger_.disarm();
        return;
    }
    const std::uint64_t generation = stagger_.arm();
    QTimer::singleShot(5000, Qt::CoarseTimer, this, [this, generation] {
        if (!stagger_.watchdogDue(generation))
            return;
        logLine(QStringLiteral("Abertura: a primeira série não apareceu em %1 ms; os outros quadros seguem")
                    .arg(5000));
        runStaggerQueue(stagger_.release());
        afterFirstSeries();
    });
}

bool MainWindow::staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane)
{
    if (!stagger_.active || seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()) ||
        aiWorkspaceActive_)
        return false;
    if (busyFlag_) {
        stagger_.removePane(pane);
        return false;
    }
    QPointer<MainWindow> self(this);
    const std::string studyUid = seriesList_.front().studyUid;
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
        const auto& list = self->seriesList_;
        if (list.empty() || list.front().studyUid != studyUid || self->modeOn())
            return dropped();
        const int panes = self->viewerGrid_->rows() * self->viewerGrid_->columns();
        if (pane >= panes || pane < 0 || self->paneSeries_[pane] != seriesIndex)
            return dropped();
        self->loadSeries(seriesIndex, done, pane);
    };
    if (stagger_.deferOrRun(pane, [holder] { (*holder)(); }))
        return false;
    if (pane >= 0 && pane < kPanes) {
        if (paneCancel_[pane])
            paneCancel_[pane]->exchange(true);
        removePaneCovers(viewerGrid_->pane(pane));
        paneSeries_[pane] = seriesIndex;
        openProgressPane(pane, qd::dicom::imageCount(seriesList_[seriesIndex]), nullptr);
    }
    return true;
}

void MainWindow::runStaggerQueue(std::vector<StaggerState::Entry> entries)
{
    for (auto& e : entries)
        if (e.load)
            e.load();
}

void MainWindow::paneReady(int pane)
{
    if (!stagger_.active || pane != stagger_.firstPane)
        return;
    runStaggerQueue(stagger_.release());
    afterFirstSeries();
}

void MainWindow::afterFirstSeries()
{
    startDeferredThumbnails(); // series column: thumbnails held back during the opening
    QTimer::singleShot(0, this, &MainWindow::refreshStudyNavigation);
    if (seriesList_.empty())
        return;
    const std::string uid = seriesList_.front().studyUid;
    QTimer::singleShot(1500, this, [this, uid] {
        // The prefetch of the next study arrives with the reading queue.
        Q_UNUSED(uid);
    });
}

void MainWindow::refreshStudyNavigation()
{
    if (databasePanel_ && !autoReportWindow_)
        databasePanel_->flushPendingRefresh();
}

void MainWindow::cancelPaneLoad(int pane)
{
    if (pane < 0 || pane >= kPanes)
        return;
    if (paneCancel_[pane])
        paneCancel_[pane]->exchange(true);
    if (viewerGrid_)
        removePaneCovers(viewerGrid_->pane(pane));
}

void MainWindow::runWithBusyFlag(const std::function<void()>& fn)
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

void MainWindow::ensureSession()
{
    if (session_)
        return;
    OpenProgressSession::Hooks hooks;
    hooks.staggerActive = [this] { return stagger_.active; };
    hooks.aiWorkspace = [this] { return aiWorkspaceActive_; };
    hooks.statusBar = [this] { return findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); };
    hooks.interrupt = [this] { interruptOpening(); };
    session_ = new OpenProgressSession(this, std::move(hooks));
}

bool MainWindow::beginOpenProgress(bool hideBusyBar)
{
    if (autoReportWindow_)
        return false;
    ensureSession();
    session_->begin();
    if (hideBusyBar)
        this->hideBusyBar(); // a running task keeps its bar

    return true;
}

bool MainWindow::openInProgress() const
{
    return session_ && session_->phase != 0 && !autoReportWindow_ && !aiWorkspaceActive_;
}

void MainWindow::openProgressFiles(std::uint64_t done, std::uint64_t total)
{
    if (session_)
        session_->files(done, total);
}

void MainWindow::openProgressStudy(const std::string& studyUid)
{
    if (autoReportWindow_ || aiWorkspaceActive_)
        return;
    ensureSession();
    session_->study(studyUid);
}

void MainWindow::openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel)
{
    if (!session_ || aiWorkspaceActive_ || autoReportWindow_)
        return;
    session_->pane(pane, imageCount, cancel);
}

void MainWindow::endOpenProgress()
{
    if (session_)
        session_->reset();
}

void MainWindow::interruptOpening()
{
    if (!session_ || session_->phase == 0 || aiWorkspaceActive_ || autoReportWindow_)
        return;
    const auto panes = session_->panes;
    for (const auto& p : panes) {
        if (p.finished || p.pane < 0 || p.pane >= kPanes)
            continue;
        if (p.token)
            cancelPaneLoad(p.pane);
        int shown = -1;
        qd::view::SliceView* view = viewerGrid_->pane(p.pane);
        if (view && view->hasVolume())
            for (std::size_t i = 0; i < seriesList_.size(); ++i)
                if (seriesList_[i].seriesUid == view->volume().seriesUid) {
                    shown = static_cast<int>(i);
                    break;
                }
        paneSeries_[p.pane] = shown;
    }
    stagger_.disarm();
    startDeferredThumbnails(); // series column: thumbnails held back during the opening
    session_->reset();
    QTimer::singleShot(0, this, &MainWindow::refreshStudyNavigation);
    if (auto* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->showMessage(tr("Abertura interrompida: clique numa série da coluna para abrir."), 5000);
}

} // namespace qd::app
