// Loading series into panes: the volume from the cache or loadVolume on the
// global pool, per-pane cancel flags, progress, the load cover, and showing
// the finished volume by the grid's layout with its automatic follow-ups.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/gui_relay.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/pane_load_job.h"
#include "app/series/series_items.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>
#include <optional>

namespace qd::app {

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
    // Whoever waits on a load is told when there is nothing to load.
    const auto nothing = [&done] {
        if (done)
            done(false);
    };
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()))
        return nothing();
    qd::view::ViewerGrid* grid = viewerGrid();
    if (pane < 0)
        pane = grid->activePane();
    if (pane < 0 || pane >= kPanes)
        return nothing();
    if (staggerLoad(seriesIndex, done, pane))
        return;
    cancelPaneLoad(pane);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    paneCancel_[pane] = cancel;
    paneSeries_[pane] = seriesIndex;

    const qd::dicom::SeriesInfo series = seriesList_[seriesIndex];
    const int images = qd::dicom::imageCount(series);
    openProgressPane(pane, images, cancel);
    // A running background task keeps the card's caption and bar.
    if (!openInProgress() && !currentTask) {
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
                    // Never shown; a caller waiting on the completion is told
                    // so rather than left waiting.
                    if (done)
                        done(false);
                    return;
                }
                // The list may have been replaced meanwhile (an import
                // completion): the series keeps its identity, not its index.
                int index = seriesIndex;
                if (index < 0 || index >= static_cast<int>(seriesList_.size()) ||
                    seriesList_[std::size_t(index)].seriesUid != series.seriesUid) {
                    index = -1;
                    for (std::size_t k = 0; k < seriesList_.size(); ++k)
                        if (seriesList_[k].seriesUid == series.seriesUid)
                            index = static_cast<int>(k);
                }
                const bool swapped = askedInAi != aiWorkspaceActive_;
                if (swapped)
                    swapWorkspaceGrid();
                showVolumeInPane(volume, series, station, done, pane, index);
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
    showLoadedSeries(volume, series, done, pane, seriesIndex, stationLoad);
}

void MainWindow::showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                                  std::function<void(bool)> done, int pane, int seriesIndex, bool keepStation)
{
    const auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    hideBusyBar();
    if (!volume.image || !volume.error.empty()) {
        const QString error = QString::fromUtf8(volume.error.c_str());
        showStatusPlain(error.isEmpty() ? tr("A série não pôde ser carregada.") : error);
        finish(false);
        return;
    }
    markShownStudyViewed(series.studyUid);
    qd::view::ViewerGrid* grid = viewerGrid();
    bool stationClosed = false;
    if (!grid->stationName().isEmpty() && !keepStation) {
        grid->leaveModes();
        const QList<QAction*> presets = layoutGroup_ ? layoutGroup_->actions() : QList<QAction*>();
        if (!presets.isEmpty())
            presets.front()->trigger();
        else
            applyGridLayout(1, 1);
        pane = 0;
        paneSeries_[0] = seriesIndex;
        stationClosed = true;
    }
    const bool stationOpen = !grid->stationName().isEmpty();
    const bool cinematic = grid->cinematicMode();
    const bool mpr = grid->mprMode();
    const bool volumeOnly = grid->volumePaneInUse() && !mpr;

    // An MPR or 3D rebuilt from blocks of different inclination would come
    // out distorted: such a series is only offered for scrolling.
    const int blocks = qd::dicom::inclinationBlockCount(volume);
    if (blocks >= 1 && !stationOpen && !cinematic && (mpr || volumeOnly)) {
        showStatusText(
            tr("%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia "
               "distorcido). Abra a série num layout de quadros para rolar.")
                .arg(QStringLiteral("MPR/3D"))
                .arg(blocks));
        finish(false);
        return;
    }

    const QString label =
        fromDicomText(series.patientName) + QLatin1Char('\n') + fromDicomText(series.description);
    if (pane < 0 || pane >= kPanes)
        pane = 0;
    qd::view::SliceView* target = grid->pane(pane);
    if (cinematic || stationOpen || volumeOnly) {
        qd::view::SliceView* first = grid->pane(0);
        if (!first) {
            finish(false);
            return;
        }
        first->setVolume(volume, label);
        paneSeries_[0] = seriesIndex;
        if (stationOpen) {
            if (first->axis() != 2)
                first->setOrientation(2);
            openAtFirstImage(series.images, volume, 0);
        } else if (volumeOnly) {
            grid->showVolumeOnly(volume, label);
        }
        // The cinematic scene follows pane 0 once the cinematic view takes volumes.
    } else if (mpr) {
        grid->enterMpr(volume, label, grid->volumePaneInUse());
        for (int i = 0; i < kPanes; ++i)
            paneSeries_[i] = i < 3 ? seriesIndex : -1;
    } else {
        if (!target) {
            finish(false);
            return;
        }
        const int coverSlice = paneCoverSlice(target);
        {
            // The series and the slice the cover showed are drawn together,
            // once, instead of the first slice and then the cover's.
            std::optional<qd::view::RenderBatchScope> batch;
            if (!qd::view::legacyPerformanceMode())
                batch.emplace();
            target->setVolume(volume, label);
            if (target->axis() != 2)
                target->setOrientation(2);
            openAtFirstImage(series.images, volume, pane);
            if (coverSlice >= 0 && coverSlice < target->sliceCount())
                target->setSlice(coverSlice);
        }
        paneSeries_[pane] = seriesIndex;
        // lining up with neighbours: the first other pane of the same plane
        // whose camera the user moved lends its place and zoom
        for (int i = 0; i < kPanes; ++i) {
            qd::view::SliceView* other = i == pane ? nullptr : grid->pane(i);
            if (other && other->hasVolume() && !other->fitFlag() && target->samePlaneAs(other)) {
                target->matchViewTo(other, false);
                break;
            }
        }
    }

    if (volume.modality == "PT" && volume.petSuvFactor > 0.0)
        petVolume = std::make_shared<const qd::dicom::Volume>(volume);

    grid->updateReferenceLines(grid->activePane());
    refreshPaneModeControls();
    if (statusLabel_ && !openInProgress() && !currentTask)
        statusLabel_->showPlain(QString());
    if (stationClosed)
        showStatusText(tr("Outra série aberta: a estação foi fechada."));

    if (pane == grid->activePane() || mpr || volumeOnly || cinematic)
        selectSeriesInList(seriesIndex);

    if (!monitorWindow_ && primaryWindow_.isNull()) {
        autoAngioOnOpen();
        autoChestOnOpen();
        if (mpr) {
            for (int i = 0; i < 3; ++i)
                labelSpine(i, true);
        } else if (!volumeOnly && !cinematic) {
            labelSpine(pane, true);
        }
    }
    finish(true);
}

void MainWindow::openAtFirstImage(const std::vector<qd::dicom::ImageEntry>& images,
                                  const qd::dicom::Volume& volume, int pane)
{
    qd::view::SliceView* view = viewerGrid()->pane(pane);
    if (!view || images.empty() || !volume.image || view->sliceCount() <= 0 || view->axis() != 2)
        return;
    const qd::dicom::ImageEntry* first = nullptr;
    for (const auto& image : images)
        if (image.frames <= 1 && image.hasPosition && image.instanceNumber > 0 &&
            (!first || image.instanceNumber < first->instanceNumber))
            first = &image;
    if (!first)
        return;
    int index = -1;
    for (std::size_t i = 0; i < volume.sliceUids.size(); ++i)
        if (volume.sliceUids[i] == first->sopInstanceUid) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0 && volume.hasGeometry) {
        // Not one of the volume's slices by UID: its position projected on
        // the slice axis names the slice.
        const auto& n = volume.normal;
        const double n2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
        if (n2 > 0.0) {
            double z = 0.0;
            for (int a = 0; a < 3; ++a)
                z += (first->position[std::size_t(a)] - volume.origin[std::size_t(a)]) * n[std::size_t(a)];
            z /= n2;
            const double spacing = volume.image->GetSpacing()[2];
            const double at =
                spacing != 0.0 ? std::round((z - volume.image->GetOrigin()[2]) / spacing) : -1.0;
            if (std::isfinite(at) && at >= 0.0 && at < double(view->sliceCount()))
                index = static_cast<int>(at);
        }
    }
    if (index < 0 || index >= view->sliceCount())
        return;
    view->setSlice(index);
    view->syncSliceSlider();
}

void MainWindow::autoAngioOnOpen()
{
    // The automatic angiography arrives with its station; the setting
    // already decides whether it would run.
    if (!QSettings().value(QStringLiteral("auto/angioAoAbrir"), false).toBool())
        return;
}

void MainWindow::autoChestOnOpen()
{
    if (!QSettings().value(QStringLiteral("auto/toraxAoAbrir"), false).toBool())
        return;
}

void MainWindow::labelSpine(int pane, bool quiet)
{
    // Quiet labelling is the opt-in one; the spine labeller itself arrives
    // with its station.
    if (quiet && !QSettings().value(QStringLiteral("coluna/autoAoAbrir"), false).toBool())
        return;
    Q_UNUSED(pane);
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
    if (statusLabel_ && !currentTask)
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
