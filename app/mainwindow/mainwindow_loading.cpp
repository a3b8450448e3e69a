// Loading series into panes: the volume from the cache or loadVolume on the
// global pool, per-pane cancel flags, progress, the load cover and the
// hand-over to the pane on the GUI thread.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/gui_relay.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/pane_load_job.h"
#include "app/opening/volume_cache.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <optional>

namespace qd::app {
namespace {

QString seriesLabel(const qd::dicom::SeriesInfo& series)
{
    QString text = QString::fromUtf8(series.description.c_str());
    text.replace(QLatin1Char('^'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

bool MainWindow::deferWhileAiWorkspace(std::function<void()> retry)
{
    if (!aiWorkspaceActive_)
        return false;
    QTimer::singleShot(100, this, [this, retry] {
        if (!deferWhileAiWorkspace(retry))
            retry();
    });
    return true;
}

void MainWindow::loadSeries(int seriesIndex, std::function<void(bool)> done, int pane)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()))
        return;
    qd::view::ViewerGrid* grid = viewerGrid();
    if (pane < 0)
        pane = grid->activePane();
    if (pane < 0 || pane >= kPanes)
        return;
    if (staggerLoad(seriesIndex, done, pane))
        return;
    cancelPaneLoad(pane);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    paneCancel_[pane] = cancel;
    paneSeries_[pane] = seriesIndex;

    const qd::dicom::SeriesInfo series = seriesList_[seriesIndex];
    const int images = qd::dicom::imageCount(series);
    openProgressPane(pane, images, cancel);
    if (!openInProgress()) {
        if (statusLabel_)
            statusLabel_->showText(tr("Carregando %1 imagens...").arg(images), true);
        showBusyBar(0, 0);
    }

    qd::view::SliceView* view = grid->pane(pane);
    std::shared_ptr<PaneLoadFeedback> feedback;
    const bool plainGrid = !modeOn() && pane < grid->rows() * grid->columns();
    if (!aiWorkspaceActive_ && !stationLoad_ && !autoReportWindow_ && plainGrid &&
        !volumeCache_->contains(series))
        feedback = PaneLoadFeedback::create(view, view && !view->hasVolume(), cancel);
    paneFeedback_[pane] = feedback;

    auto* watcher = new QFutureWatcher<qd::dicom::Volume>(this);
    const bool askedInAi = aiWorkspaceActive_;
    const bool station = stationLoad_;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, series, cancel, done, pane, seriesIndex, askedInAi, station, feedback, images] {
                const qd::dicom::Volume volume = watcher->result();
                watcher->deleteLater();
                const bool cancelled = cancel->load();
                if (session_)
                    session_->paneDone(pane, cancel, volume.image && volume.error.empty() && !cancelled);
                if (cancelled) {
                    if (feedback)
                        feedback->finish();
                    return;
                }
                const bool swapped = askedInAi != aiWorkspaceActive_;
                if (swapped)
                    swapWorkspaceGrid();
                showVolumeInPane(volume, series, station, done, pane, seriesIndex);
                if (swapped)
                    swapWorkspaceGrid();
                if (!askedInAi) {
                    paneReady(pane);
                    if (!swapped)
                        finishOpenTiming(images);
                }
                if (feedback)
                    feedback->finish();
                if (paneFeedback_[pane] == feedback)
                    paneFeedback_[pane].reset();
            });

    PaneLoadRequest request;
    request.series = series;
    request.cache = volumeCache_;
    request.cancel = cancel;
    request.feedback = feedback;
    const std::shared_ptr<const GuiRelay> relay = GuiRelay::to(this);
    request.progress = [relay, pane, cancel](std::uint64_t doneImages, std::uint64_t total) {
        relay->post([pane, cancel, doneImages, total](QObject* target) {
            auto* window = static_cast<MainWindow*>(target);
            if (cancel->load())
                return;
            if (window->statusProgress_ && window->statusProgress_->isVisible())
                window->showBusyBar(static_cast<int>(doneImages), static_cast<int>(total));
            if (window->session_)
                window->session_->paneProgress(pane, cancel, doneImages, total);
        });
    };
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [request] { return runPaneLoad(request); }));
}

void MainWindow::showVolumeInPane(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                                  bool stationLoad, const std::function<void(bool)>& done, int pane,
                                  int seriesIndex)
{
    Q_UNUSED(stationLoad);
    Q_UNUSED(seriesIndex);
    hideBusyBar();
    if (!volume.image || !volume.error.empty()) {
        const QString error = QString::fromUtf8(volume.error.c_str());
        showStatusPlain(error.isEmpty() ? tr("A série não pôde ser carregada.") : error);
        if (done)
            done(false);
        return;
    }
    qd::view::SliceView* view = viewerGrid()->pane(pane);
    if (!view) {
        if (done)
            done(false);
        return;
    }
    const int coverSlice = paneCoverSlice(view);
    {
        // The series and the slice the cover showed are drawn together,
        // once, instead of the first slice and then the cover's.
        std::optional<qd::view::RenderBatchScope> batch;
        if (!qd::view::legacyPerformanceMode())
            batch.emplace();
        view->setVolume(volume, seriesLabel(series));
        if (coverSlice >= 0 && coverSlice < view->sliceCount())
            view->setSlice(coverSlice);
    }
    if (statusLabel_ && !openInProgress())
        statusLabel_->showPlain(QString());
    if (done)
        done(true);
}

void MainWindow::fetchVolume(int seriesIndex, std::function<void(const qd::dicom::Volume&)> callback)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()))
        return;
    const qd::dicom::SeriesInfo series = seriesList_[seriesIndex];
    if (auto hit = volumeCache_->get(series)) {
        if (callback)
            callback(*hit);
        return;
    }
    if (statusLabel_)
        statusLabel_->showText(tr("Carregando %1 imagens...").arg(qd::dicom::imageCount(series)), true);
    showBusyBar(0, 0);
    auto* watcher = new QFutureWatcher<qd::dicom::Volume>(this);
    const bool askedInAi = aiWorkspaceActive_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, callback, askedInAi] {
        const qd::dicom::Volume volume = watcher->result();
        watcher->deleteLater();
        hideBusyBar();
        if (!volume.image || !volume.error.empty()) {
            showStatusPlain(QString::fromUtf8(volume.error.c_str()));
            return;
        }
        const bool swapped = askedInAi != aiWorkspaceActive_;
        if (swapped)
            swapWorkspaceGrid();
        if (callback)
            callback(volume);
        if (swapped)
            swapWorkspaceGrid();
    });
    const std::shared_ptr<VolumeCache> cache = volumeCache_;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [series, cache] { return runFetchLoad(series, cache); }));
}

} // namespace qd::app
