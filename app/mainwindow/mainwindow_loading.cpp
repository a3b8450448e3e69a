// Showing a loaded series: the finished volume placed by the grid's layout,
// opened at its first image, with its automatic follow-ups; and volumes
// fetched for other uses than a pane. The pane loads themselves are the
// StudyOpener's (app/opening/study_opener.h).
#include "app/aiworkspace/ai_screen_guard.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/pane_load_job.h"
#include "app/opening/study_opener.h"
#include "app/series/series_items.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/pool/shared_pool.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>
#include <optional>

namespace qd::app {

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
    QTimer::singleShot(0, this, [this] { updateExamDateLabels(); }); // exam-date labels, once it is shown
    qd::view::ViewerGrid* grid = viewerGrid();
    bool stationClosed = false;
    if (!grid->stationName().isEmpty() && !keepStation) {
        grid->leaveModes();
        const QList<QAction*> presets = d_->layoutGroup_ ? d_->layoutGroup_->actions() : QList<QAction*>();
        if (!presets.isEmpty())
            presets.front()->trigger();
        else
            applyGridLayout(1, 1);
        pane = 0;
        d_->paneSeries_[0] = seriesIndex;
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
        d_->paneSeries_[0] = seriesIndex;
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
            d_->paneSeries_[i] = i < 3 ? seriesIndex : -1;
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
        d_->paneSeries_[pane] = seriesIndex;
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
        d_->petVolume_ = std::make_shared<const qd::dicom::Volume>(volume);
    shareSuvSource(); // reading controls: SUV through a PET of the same frame of reference

    grid->updateReferenceLines(grid->activePane());
    refreshPaneModeControls();
    if (d_->statusLabel_ && !openInProgress() && !taskRunning())
        d_->statusLabel_->showPlain(QString());
    if (stationClosed)
        showStatusText(tr("Outra série aberta: a estação foi fechada."));

    if (pane == grid->activePane() || mpr || volumeOnly || cinematic)
        selectSeriesInList(seriesIndex);

    if (!d_->opener_->receivedFromAnotherWindow() && d_->primaryWindow_.isNull()) {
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
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(d_->seriesList_.size()))
        return;
    const qd::dicom::SeriesInfo series = d_->seriesList_[seriesIndex];
    if (auto hit = d_->volumeCache_->get(series)) {
        if (callback)
            callback(*hit);
        return;
    }
    if (d_->statusLabel_ && !taskRunning())
        d_->statusLabel_->showText(tr("Carregando %1 imagens...").arg(qd::dicom::imageCount(series)), true);
    showBusyBar(0, 0);
    auto* watcher = new QFutureWatcher<qd::dicom::Volume>(this);
    const bool askedInAi = d_->aiWorkspaceActive_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, callback, askedInAi] {
        const qd::dicom::Volume volume = watcher->result();
        watcher->deleteLater();
        hideBusyBar();
        if (!volume.image || !volume.error.empty()) {
            showStatusPlain(QString::fromUtf8(volume.error.c_str()));
            return;
        }
        const bool swapped = askedInAi != d_->aiWorkspaceActive_;
        std::optional<AiSwapScope> side; // the other side for the callback, always swapped back
        if (swapped)
            side.emplace([this] { swapWorkspaceGrid(); });
        if (callback)
            callback(volume);
    });
    const std::shared_ptr<VolumeCache> cache = d_->volumeCache_;
    watcher->setFuture(
        QtConcurrent::run(qd::dicom::sharedPool(), [series, cache] { return runFetchLoad(series, cache); }));
}

} // namespace qd::app
