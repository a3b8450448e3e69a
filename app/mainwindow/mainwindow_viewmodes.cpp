// The window's side of the view modes (app/viewmodes/): MPR and 3D entry,
// grid layouts and free panes, the layout snapshot and its restore, the
// floating controls with the cine, the Projection menu, the load gate of the
// mode actions and clearing the window for another study.
#include "app/imagecache/image_cache.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/pane_load_cover.h"
#include "app/report/report_room.h"
#include "app/viewmodes/cine_bar.h"
#include "app/viewmodes/view_modes.h"
#include "app/volume3d/volume3d_actions.h"
#include "app/workspace/workspace_store.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/header/read_tags.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <vtkRenderWindow.h>

#include <algorithm>
#include <cmath>

namespace qd::app {
namespace {

constexpr int kCrossTool = 7;

QList<QPointer<MainWindow>>& loadGateWindows()
{
    static QList<QPointer<MainWindow>> windows;
    return windows;
}

int phasesOf(const qd::dicom::Volume& volume)
{
    return std::max<int>(1, static_cast<int>(volume.phaseImages.size()));
}

// Runs a callable on every resize of the watched widget.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent), onResize_(std::move(onResize))
    {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && onResize_)
            onResize_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onResize_;
};

// Places the exit button over no text: the panes' letters, corner texts and
// controls as laid out now, and the whole 3D pane, are taken.
void placeExitButton(QPushButton* button, qd::view::ViewerGrid* grid)
{
    std::vector<QRect> panes;
    std::vector<QRect> taken;
    for (int i = 0; i < grid->paneCount(); ++i) {
        qd::view::SliceView* view = grid->pane(i);
        QFrame* frame = grid->paneFrame(i);
        if (!view || !frame || !frame->isVisible() || !view->isVisible())
            continue;
        const QRect viewRect(view->mapTo(grid, QPoint(0, 0)), view->size());
        panes.push_back(viewRect);
        const int* size = view->renderWindow()->GetSize();
        const double scale = size[1] > 0 && view->height() > 0 ? double(size[1]) / view->height() : 1.0;
        for (int item = 0; item <= 8; ++item) {
            const auto box = view->overlayTextBox(item); // display x, y, w, h; y upward
            if (box[2] <= 0 || box[3] <= 0)
                continue;
            const QRectF r(box[0] / scale, (size[1] - box[1] - box[3]) / scale, box[2] / scale,
                           box[3] / scale);
            taken.push_back(r.toAlignedRect().translated(viewRect.topLeft()).adjusted(-3, -3, 3, 3));
        }
        for (const QObject* child : view->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && !w->isHidden() && w->width() * w->height() < view->width() * view->height() / 4)
                taken.push_back(w->geometry().translated(viewRect.topLeft()).adjusted(-2, -2, 2, 2));
        }
    }
    for (QFrame* frame : {grid->volumeFrame(), grid->secondVolumeFrame(), grid->cinematicFrame()})
        if (frame && frame->isVisible())
            taken.push_back(QRect(frame->mapTo(grid, QPoint(0, 0)), frame->size()));
    button->adjustSize();
    const QPoint spot = exitButtonPosition(grid->size(), button->size(), panes, taken);
    if (button->pos() != spot)
        button->move(spot);
    button->raise();
}

} // namespace

// ---------------------------------------------------------------- construction

void MainWindow::buildViewModes()
{
    auto* modes = new ViewModes(this);
    d_->modes_ = modes;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;

    modes->exitModeButton = new QPushButton(tr("✕  Sair do MPR/3D"), grid);
    modes->exitModeButton->setObjectName(QStringLiteral("sairModo"));
    modes->exitModeButton->setToolTip(tr("Volta ao layout de um quadro"));
    modes->exitModeButton->setCursor(Qt::PointingHandCursor);
    modes->exitModeButton->setFocusPolicy(Qt::NoFocus);
    modes->exitModeButton->hide();
    modes->exitPlaceTimer = new QTimer(modes->exitModeButton);
    modes->exitPlaceTimer->setInterval(400);
    connect(modes->exitPlaceTimer, &QTimer::timeout, this, [this] {
        if (d_->modes_->exitModeButton->isVisible())
            placeExitButton(d_->modes_->exitModeButton, d_->viewerGrid_);
    });
    connect(modes->exitModeButton, &QPushButton::clicked, this, [this] {
        if (d_->layout1x1_) {
            d_->layout1x1_->setChecked(true);
            d_->layout1x1_->trigger();
        }
    });

    modes->cineTimer = new QTimer(this);
    modes->cineTimer->setTimerType(Qt::PreciseTimer);
    connect(modes->cineTimer, &QTimer::timeout, this, [this] { cineStep(1); });
    modes->playAction = new QAction(tr("Cine: reproduzir / pausar  (M)"), this);
    modes->playAction->setObjectName(QStringLiteral("cineReproduzirPausar"));
    modes->playAction->setCheckable(true);
    // A single key: it acts on the viewer only, never on the study list.
    modes->playAction->setShortcut(QKeySequence(QStringLiteral("M")));
    modes->playAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(modes->playAction);
    connect(modes->playAction, &QAction::triggered, this, [this](bool on) {
        if (on != cinePlaying())
            toggleCine();
    });
    modes->cineBar = new CineBar(grid);
    modes->cineBar->hide();
    modes->cineBar->onToggle = [this] { toggleCine(); };
    modes->cineBar->onFps = [this](int fps) { setCineFps(fps); };

    // Leaving the MPR: the measurements of the coronal and sagittal panes stay
    // with their series (the grid empties those panes right after this), and
    // the mouse tool checked before the MPR comes back.
    connect(grid, &qd::view::ViewerGrid::mprExited, this, [this] {
        qd::view::SliceView* v0 = d_->viewerGrid_->pane(0);
        if (v0 && v0->hasVolume()) {
            std::array<std::vector<qd::measure::Measurement>, 2> kept;
            bool any = false;
            for (int i = 1; i <= 2; ++i)
                if (auto* v = d_->viewerGrid_->pane(i); v && v->hasVolume()) {
                    kept[static_cast<std::size_t>(i - 1)] = v->measurements();
                    any = any || !v->measurements().empty();
                }
            const QString uid = QString::fromStdString(v0->volume().seriesUid);
            if (any) {
                d_->modes_->mprMeasurements.insert(uid, kept);
                showStatusText(tr("As medidas dos planos coronal e sagital ficam guardadas com a série e "
                                  "voltam ao entrar de novo no MPR."));
            } else {
                d_->modes_->mprMeasurements.remove(uid);
            }
        }
        if (QAction* previous = d_->previousToolAction_.data()) {
            d_->previousToolAction_ = nullptr;
            previous->setChecked(true);
        }
    });
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* view = grid->pane(i)) {
            connect(view, &qd::view::SliceView::phaseStepRequested, this,
                    [this, view](int step) { stepPhase(view, step); });
            connect(view, &qd::view::SliceView::phaseShown, this, [this, view](int) { stepPhase(view, 0); });
            // A click of the MPR cross moves the shared cursor in all three planes.
            if (i < 3)
                connect(view, &qd::view::SliceView::crosshairPicked, grid,
                        &qd::view::ViewerGrid::setMprCrosshair);
        }
    grid->installEventFilter(new ResizeWatcher(this, [this] { refreshViewBar(); }));
    connect(grid, &qd::view::ViewerGrid::activeChanged, this, [this] {
        if (d_->modes_->slabDock && d_->modes_->slabDock->isVisible())
            syncSlabPanel();
    });
    if (QMenu* projection = menuBar()->findChild<QMenu*>(QStringLiteral("menuProjecao")))
        buildProjectionMenu(projection);
    installLoadGate();
}

// ---------------------------------------------------------------- MPR and 3D

bool MainWindow::enterMpr(bool with3d)
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    const int active = grid->activePane();
    qd::view::SliceView* view = grid->activeView();
    if (!view || !view->hasVolume() || view->sliceCount() < 2) {
        showStatusText(tr("O MPR precisa de uma série com várias imagens no viewport ativo."));
        return false;
    }
    if (const int blocks = qd::dicom::inclinationBlockCount(view->volume()); blocks > 0) {
        showStatusText(
            tr("%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia "
               "distorcido).")
                .arg(QStringLiteral("MPR"))
                .arg(blocks));
        return false;
    }
    for (int i = 0; i < kPanes; ++i)
        if (i != active)
            cancelPaneLoad(i);
    const int series =
        active >= 0 && active < kPanes ? d_->paneSeries_[static_cast<std::size_t>(active)] : -1;
    const qd::dicom::Volume volume = view->volume();
    const QString name = view->seriesLabel();
    const int mode = view->slabMode();
    const double thickness = view->slabThickness();
    // One draw per pane at the end: the planes, slabs and tool below would
    // otherwise each draw all three panes in turn.
    std::optional<qd::view::RenderBatchScope> batch;
    if (!qd::view::legacyPerformanceMode())
        batch.emplace();
    grid->enterMpr(volume, name, with3d);
    const auto kept = d_->modes_->mprMeasurements.constFind(QString::fromStdString(volume.seriesUid));
    for (int i = 0; i < 3; ++i) {
        qd::view::SliceView* pane = grid->pane(i);
        if (!pane)
            continue;
        pane->setSlab(mode, thickness);
        if (i > 0 && kept != d_->modes_->mprMeasurements.constEnd())
            pane->loadMeasurements((*kept)[static_cast<std::size_t>(i - 1)]);
        labelSpine(i, true);
    }
    rememberSlab();
    grid->setActivePane(0);
    if (QAction* checked = d_->mouseTools_ ? d_->mouseTools_->checkedAction() : nullptr;
        checked && checked->data().toInt() != kCrossTool) {
        for (QAction* a : d_->mouseTools_->actions())
            if (a->data().toInt() == kCrossTool) {
                const QPointer<QAction> previous = checked;
                a->setChecked(true);
                d_->previousToolAction_ = previous;
                break;
            }
    }
    for (int i = 0; i < kPanes; ++i)
        d_->paneSeries_[static_cast<std::size_t>(i)] = i < 3 ? series : -1;
    applyOverlayLayer();
    refreshViewBar();
    return true;
}

void MainWindow::rememberSlab()
{
    qd::view::SliceView* view = activeView();
    if (!view || !view->hasVolume())
        return;
    d_->modes_->lastSlabMode = view->slabMode();
    if (view->slabThickness() > 0)
        d_->modes_->lastSlabThickness = view->slabThickness();
}

void MainWindow::chooseGridLayout(int rows, int columns)
{
    if (d_->viewerGrid_->mprMode())
        for (int i = 1; i < kPanes; ++i)
            d_->paneSeries_[static_cast<std::size_t>(i)] = -1;
    applyGridLayout(rows, columns);
    fillEmptyPanes();
    refreshViewBar();
}

void MainWindow::clearForeignPanes()
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (grid->mprMode() || grid->volumePaneInUse() || grid->cinematicMode())
        return;
    QSet<QString> studies;
    for (const auto& s : d_->seriesList_)
        studies.insert(QString::fromStdString(s.studyUid));
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* v = grid->pane(i);
        if (!v || !v->hasVolume() || v->volume().studyUid.empty())
            continue;
        if (!studies.contains(QString::fromStdString(v->volume().studyUid)))
            closePane(i);
    }
}

// ---------------------------------------------------------------- snapshot

std::optional<session::Layout> MainWindow::captureLayout() const
{
    if (d_->seriesList_.empty())
        return std::nullopt;
    const qd::view::ViewerGrid* grid = d_->viewerGrid_;
    const auto uidOf = [this](int index) {
        return index >= 0 && index < static_cast<int>(d_->seriesList_.size())
                   ? QString::fromStdString(d_->seriesList_[static_cast<std::size_t>(index)].seriesUid)
                   : QString();
    };
    session::Layout layout;
    layout.study = QString::fromStdString(d_->seriesList_.front().studyUid);
    if (!grid->stationName().isEmpty()) {
        session::Frame frame;
        frame.series = uidOf(d_->paneSeries_[0]);
        frame.slice = -1;
        layout.frames.push_back(frame);
        return layout;
    }
    layout.rows = grid->rows();
    layout.columns = grid->columns();
    layout.asymmetric = grid->presetName();
    layout.active = grid->activePane();
    if (grid->mprMode())
        layout.reconstruction = grid->volumePaneInUse() ? QStringLiteral("mpr3d") : QStringLiteral("mpr");
    else if (grid->volumePaneInUse())
        layout.reconstruction = QStringLiteral("3d");
    else if (grid->cinematicMode())
        layout.reconstruction = QStringLiteral("cine");
    const bool plain = layout.reconstruction.isEmpty();
    const int frames = plain ? std::min(grid->paneCount(), static_cast<int>(kPanes)) : 1;
    for (int i = 0; i < frames; ++i) {
        session::Frame frame;
        const qd::view::SliceView* v = grid->pane(i);
        const QString uid = uidOf(d_->paneSeries_[static_cast<std::size_t>(i)]);
        if (!uid.isEmpty() && v && v->hasVolume()) {
            frame.series = uid;
            frame.slice = plain ? v->sliceIndex() : -1;
            frame.windowWidth = v->windowWidth();
            frame.windowCenter = v->windowLevel();
            const qd::view::SliceViewState state = v->viewState();
            if (plain && !v->fitFlag() && state.parallelScale > 0 && v->fitScale() > 0) {
                frame.zoom = v->fitScale() / state.parallelScale;
                frame.centre = state.cameraFocalPoint;
            }
        }
        layout.frames.push_back(frame);
    }
    return layout;
}

QString MainWindow::workspaceKey() const
{
    if (d_->seriesList_.empty())
        return {};
    const bool monitor = hasLivePrimary() && !d_->autoReportWindow_;
    const QScreen* s = d_->monitorScreen_ ? d_->monitorScreen_.data() : screen();
    return session::workspaceKey(QString::fromStdString(d_->seriesList_.front().studyUid), monitor,
                                 s ? s->name() : QString());
}

int MainWindow::seriesIndexByUid(const QString& seriesUid) const
{
    for (std::size_t i = 0; i < d_->seriesList_.size(); ++i)
        if (QString::fromStdString(d_->seriesList_[i].seriesUid) == seriesUid)
            return static_cast<int>(i);
    return -1;
}

void MainWindow::saveCurrentWorkspace()
{
    if (d_->autoReportWindow_ || d_->aiWorkspaceActive_)
        return;
    if (const auto layout = captureLayout())
        session::saveStudyWorkspace(workspaceKey(), *layout);
}

bool MainWindow::applySavedWorkspace(std::function<void(bool)> done)
{
    const QString key = workspaceKey();
    std::optional<session::Layout> saved = session::loadStudyWorkspace(key);
    if (!saved)
        return false;
    // A snapshot filed under this key for another study is not this one's.
    const QString study = QString::fromStdString(d_->seriesList_.front().studyUid);
    if (!saved->study.isEmpty() && saved->study != study) {
        logLine(QStringLiteral("Espaço de trabalho de outro estudo ignorado | chave: %1").arg(key));
        return false;
    }
    if (!saved->reconstruction.isEmpty()) {
        if (saved->frames.empty())
            return false;
        const int series = seriesIndexByUid(saved->frames.front().series);
        if (series < 0)
            return false;
        applyGridLayout(1, 1);
        d_->viewerGrid_->setActivePane(0);
        const QString mode = saved->reconstruction;
        QPointer<MainWindow> self(this);
        loadSeries(
            series,
            [self, mode, done](bool ok) {
                // The mode's own function, not its action: the load gate may
                // still hold the action disabled at this moment.
                if (ok && self) {
                    const char* name = mode == QLatin1String("mpr3d")  ? "modoMpr3d"
                                       : mode == QLatin1String("mpr")  ? "modoMpr"
                                       : mode == QLatin1String("cine") ? "modoCinematico3d"
                                                                       : "modoVolume3d";
                    QAction* entry = self->findChild<QAction*>(QString::fromLatin1(name));
                    const auto enter = [self, mode]() -> bool {
                        if (mode == QLatin1String("mpr3d"))
                            return self->enterMpr(true);
                        if (mode == QLatin1String("mpr"))
                            return self->enterMpr(false);
                        if (mode == QLatin1String("cine"))
                            return false;
                        return self->enter3d();
                    };
                    if (entry) {
                        entry->setChecked(true);
                        self->triggerModeEntry(entry, enter);
                    } else {
                        enter();
                    }
                }
                if (done)
                    done(ok);
            },
            0);
        return true;
    }
    struct Kept
    {
        session::Frame frame;
        int pane;
        int series;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < std::min<int>(static_cast<int>(saved->frames.size()), kPanes); ++i) {
        const int series = seriesIndexByUid(saved->frames[static_cast<std::size_t>(i)].series);
        if (series >= 0)
            kept.push_back({saved->frames[static_cast<std::size_t>(i)], i, series});
    }
    if (kept.empty())
        return false;
    const int savedActive = saved->active;
    std::stable_partition(kept.begin(), kept.end(),
                          [savedActive](const Kept& k) { return k.pane == savedActive; });
    if (!saved->asymmetric.isEmpty() && d_->viewerGrid_->applyLayoutPreset(saved->asymmetric)) {
        if (QAction* a = findChild<QAction*>(QStringLiteral("layout-%1").arg(saved->asymmetric)))
            a->setChecked(true);
    } else {
        applyGridLayout(saved->rows, saved->columns);
    }
    const QPointer<MainWindow> self(this);
    bool first = true;
    for (const Kept& k : kept) {
        const session::Frame frame = k.frame;
        const int pane = k.pane;
        std::function<void(bool)> report = first ? done : std::function<void(bool)>();
        first = false;
        loadSeries(
            k.series,
            [self, frame, pane, report](bool ok) {
                if (ok && self)
                    if (qd::view::SliceView* v = self->viewerGrid()->pane(pane); v && v->hasVolume()) {
                        if (frame.slice >= 0)
                            v->setSlice(std::min(frame.slice, v->sliceCount() - 1));
                        if (frame.windowWidth > 0)
                            v->setWindowLevel(frame.windowWidth, frame.windowCenter);
                        if (frame.zoom && *frame.zoom > 0 && v->fitScale() > 0) {
                            const qd::view::SliceViewState state = v->viewState();
                            v->setCameraFocus(frame.centre ? *frame.centre : state.cameraFocalPoint,
                                              v->fitScale() / *frame.zoom);
                        }
                    }
                if (report)
                    report(ok);
            },
            pane);
    }
    const int panes = std::max(1, d_->viewerGrid_->paneCount());
    d_->viewerGrid_->setActivePane(std::clamp(savedActive, 0, panes - 1));
    return true;
}

// ---------------------------------------------------------------- floating controls

void MainWindow::refreshViewBar()
{
    ViewModes* modes = d_->modes_;
    if (!modes || !modes->exitModeButton || d_->aiWorkspaceActive_)
        return;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    const bool noStation = grid->stationName().isEmpty();
    const bool only3d = grid->volumePaneInUse() && !grid->mprMode() && noStation;
    const bool exitShown =
        (grid->mprMode() || grid->volumePaneInUse() || grid->cinematicMode()) && noStation && !only3d;
    modes->exitModeButton->setVisible(exitShown);
    if (exitShown) {
        placeExitButton(modes->exitModeButton, grid);
        modes->exitPlaceTimer->start();
    } else {
        modes->exitPlaceTimer->stop();
    }
    // The 3D bar, its cinematic controls and the scissors hint are the 3D room's.
    if (d_->volume3d_)
        d_->volume3d_->refreshViewBar();
    placeCineBar();
    placeSlabDock();
}

void MainWindow::placeCineBar()
{
    CineBar* bar = d_->modes_ ? d_->modes_->cineBar : nullptr;
    if (!bar || !bar->isVisible())
        return;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    QWidget* target = nullptr;
    if (grid->volumePaneInUse() && !grid->mprMode())
        target = grid->volumeFrame();
    else if (grid->activePane() >= 0)
        target = grid->paneFrame(grid->activePane());
    if (!target)
        return;
    bar->adjustSize();
    const QRect rect(target->mapTo(grid, QPoint(0, 0)), target->size());
    bar->move(cineBarPosition(rect, bar->size()));
    bar->raise();
}

void MainWindow::placeSlabDock()
{
    QFrame* dock = d_->modes_ ? d_->modes_->slabDock.data() : nullptr;
    if (!dock || !dock->isVisible())
        return;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    QWidget* target = grid;
    if (QFrame* frame = grid->paneFrame(grid->activePane()); frame && frame->isVisible())
        target = frame;
    dock->adjustSize();
    const QRect rect =
        target == grid ? grid->rect() : QRect(target->mapTo(grid, QPoint(0, 0)), target->size());
    dock->move(slabDockPosition(rect, dock->size(), grid->size()));
    dock->raise();
}

// ---------------------------------------------------------------- cine

bool MainWindow::cinePlaying() const
{
    return d_->modes_ && d_->modes_->cineTimer->isActive();
}

QAction* MainWindow::playAction() const
{
    return d_->modes_ ? d_->modes_->playAction : nullptr;
}

void MainWindow::setCineFps(int fps)
{
    ViewModes* modes = d_->modes_;
    modes->cineFps = std::clamp(fps, 1, 90);
    modes->cineBar->setFps(modes->cineFps);
    if (modes->cineTimer->isActive())
        modes->cineTimer->setInterval(1000 / modes->cineFps);
}

void MainWindow::toggleCine()
{
    ViewModes* modes = d_->modes_;
    if (modes->cineTimer->isActive()) {
        modes->cineTimer->stop();
        modes->playAction->setChecked(false);
        modes->cineBar->setPlaying(false);
        return;
    }
    qd::view::SliceView* view = activeView();
    qd::view::VolumeView* view3d = d_->viewerGrid_->volumeView();
    const bool phases3d =
        d_->viewerGrid_->volumePaneInUse() && view3d && view3d->hasVolume() && phasesOf(view3d->volume()) > 1;
    const bool steps = view && view->hasVolume() && (view->sliceCount() > 1 || view->phaseCount() > 1);
    if (!steps && !phases3d) {
        modes->playAction->setChecked(false);
        showStatusText(tr("O cine precisa de uma série com várias imagens no painel ativo."));
        return;
    }
    // A series that declares its frame time plays at that rate.
    int rate = modes->cineFps;
    const int pane = d_->viewerGrid_->activePane();
    const int series = pane >= 0 && pane < kPanes ? d_->paneSeries_[static_cast<std::size_t>(pane)] : -1;
    if (view && series >= 0 && series < static_cast<int>(d_->seriesList_.size()) &&
        !d_->seriesList_[static_cast<std::size_t>(series)].images.empty()) {
        const std::string& path = d_->seriesList_[static_cast<std::size_t>(series)].images.front().path;
        const auto tags = qd::dicom::readTags(path, {"FrameTime"});
        if (const auto it = tags.find("FrameTime"); it != tags.end())
            rate = cineRateFromFrameTime(QString::fromStdString(it->second), rate);
    }
    modes->cineTimer->start(1000 / std::clamp(rate, 1, 90));
    modes->playAction->setChecked(true);
    modes->cineBar->setPlaying(true);
    modes->cineBar->show();
    placeCineBar();
}

void MainWindow::cineStep(int step)
{
    ViewModes* modes = d_->modes_;
    qd::view::SliceView* pane = activeView();
    qd::view::VolumeView* view3d = d_->viewerGrid_->volumeView();
    const bool phases3d =
        d_->viewerGrid_->volumePaneInUse() && view3d && view3d->hasVolume() && phasesOf(view3d->volume()) > 1;
    if ((!pane || !pane->hasVolume()) && !phases3d) {
        modes->cineTimer->stop();
        modes->playAction->setChecked(false);
        modes->cineBar->setPlaying(false);
        return;
    }
    if (stepPhase(pane, step))
        return;
    placeCineBar();
    const int n = pane->sliceCount();
    if (n > 1) {
        pane->setSlice(wrappedSlice(pane->sliceIndex(), step, n));
        return;
    }
    // One image, no phases: nothing to play, so the timer stops.
    if (modes->cineTimer->isActive())
        toggleCine();
}

bool MainWindow::stepPhase(qd::view::SliceView* pane, int step)
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    qd::view::VolumeView* view3d = grid->volumeView();
    if (!(grid->volumePaneInUse() && view3d && view3d->hasVolume() && phasesOf(view3d->volume()) > 1))
        view3d = nullptr;
    const bool panePhases = pane && pane->hasVolume() && pane->phaseCount() >= 2;
    int target = 0;
    if (view3d && !panePhases)
        target = view3d->phaseIndex() + step;
    else if (panePhases)
        target = pane->phase() + step;
    else
        return false;
    if (grid->mprMode()) {
        for (int i = 0; i < 3; ++i)
            if (auto* v = grid->pane(i); v && v->hasVolume())
                v->setPhase(target);
    } else if (pane && pane->hasVolume()) {
        pane->setPhase(target);
        QAction* propagate = findChild<QAction*>(QStringLiteral("propagarAjustes"));
        if (propagate && propagate->isChecked())
            for (int i = 0; i < kPanes; ++i)
                if (auto* v = grid->pane(i);
                    v && v != pane && v->hasVolume() && std::max(1, v->phaseCount()) == pane->phaseCount())
                    v->setPhase(pane->phase());
    }
    if (view3d) {
        const int count = phasesOf(view3d->volume());
        const int wanted = ((target % count) + count) % count;
        if (wanted != view3d->phaseIndex())
            view3d->stepPhase(wanted - view3d->phaseIndex());
    }
    if (CineBar* bar = d_->modes_->cineBar; bar && bar->isVisible()) {
        if (panePhases)
            bar->setPhaseLabel(pane->phase() + 1, pane->phaseCount());
        else if (view3d)
            bar->setPhaseLabel(view3d->phaseIndex() + 1, phasesOf(view3d->volume()));
        placeCineBar();
    }
    return true;
}

// ---------------------------------------------------------------- Projection menu

void MainWindow::applySlabToPanes()
{
    ViewModes* modes = d_->modes_;
    const double thickness = modes->slabMode == 0 ? 0.0 : modes->slabThickness;
    if (d_->viewerGrid_->mprMode()) {
        for (int i = 0; i < 3; ++i)
            if (auto* v = d_->viewerGrid_->pane(i); v && v->hasVolume())
                v->setSlab(modes->slabMode, thickness);
    } else if (qd::view::SliceView* v = activeView(); v && v->hasVolume()) {
        v->setSlab(modes->slabMode, thickness);
    }
    rememberSlab();
}

void MainWindow::readSlabFromPane()
{
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume())
        return;
    d_->modes_->slabMode = v->slabMode();
    if (v->slabThickness() > 0)
        d_->modes_->slabThickness = v->slabThickness();
}

void MainWindow::setSlabMode(int mode)
{
    ViewModes* modes = d_->modes_;
    if (qd::view::SliceView* v = activeView(); v && v->hasVolume() && v->slabThickness() > 0)
        modes->slabThickness = v->slabThickness();
    modes->slabMode = std::clamp(mode, 0, 3);
    applySlabToPanes();
    syncProjectionChecks();
}

void MainWindow::setSlabThickness(double mm)
{
    ViewModes* modes = d_->modes_;
    if (qd::view::SliceView* v = activeView(); v && v->hasVolume())
        modes->slabMode = v->slabMode();
    modes->slabThickness = mm;
    applySlabToPanes();
    syncProjectionChecks();
}

void MainWindow::syncProjectionChecks()
{
    ViewModes* modes = d_->modes_;
    if (modes->projectionModes)
        for (QAction* a : modes->projectionModes->actions())
            if (a->data().toInt() == modes->slabMode) {
                const QSignalBlocker block(a);
                a->setChecked(true);
            }
    if (modes->thicknessSteps) {
        const QString wanted = thicknessEntryText(modes->slabThickness);
        // An exclusive group cannot show "none": it is lifted while no step matches.
        modes->thicknessSteps->setExclusive(false);
        for (QAction* a : modes->thicknessSteps->actions()) {
            const QSignalBlocker block(a);
            a->setChecked(a->text() == wanted);
        }
        modes->thicknessSteps->setExclusive(true);
    }
}

void MainWindow::buildProjectionMenu(QMenu* menu)
{
    menu->clear();
    ViewModes* modes = d_->modes_;
    modes->projectionModes = new QActionGroup(this);
    modes->projectionModes->setExclusive(true);
    const struct
    {
        int value;
        const char* text;
        const char* keys[2];
    } projections[] = {{0, QT_TR_NOOP("Fatia fina"), {"Shift+0", "Shift+F"}},
                       {1, QT_TR_NOOP("MIP (máximo)"), {"Shift+M", nullptr}},
                       {2, QT_TR_NOOP("MinIP (mínimo)"), {"Shift+N", nullptr}},
                       {3, QT_TR_NOOP("Média"), {"Shift+A", nullptr}}};
    for (const auto& p : projections) {
        QAction* a = menu->addAction(tr(p.text));
        a->setObjectName(QStringLiteral("projecao-%1").arg(p.value));
        a->setCheckable(true);
        a->setData(p.value);
        QList<QKeySequence> keys;
        for (const char* k : p.keys)
            if (k)
                keys << QKeySequence(QString::fromLatin1(k));
        a->setShortcuts(keys);
        a->setChecked(p.value == 0);
        modes->projectionModes->addAction(a);
        const int value = p.value;
        connect(a, &QAction::triggered, this, [this, value] { setSlabMode(value); });
    }
    menu->addSeparator();
    modes->thicknessSteps = new QActionGroup(this);
    modes->thicknessSteps->setExclusive(true);
    for (double mm : {5.0, 10.0, 20.0, 40.0}) {
        QAction* a = menu->addAction(thicknessEntryText(mm));
        a->setObjectName(QStringLiteral("espessura-%1").arg(mm));
        a->setCheckable(true);
        a->setChecked(mm == modes->slabThickness);
        modes->thicknessSteps->addAction(a);
        connect(a, &QAction::triggered, this, [this, mm] { setSlabThickness(mm); });
    }
    menu->addSeparator();
    QAction* continuous = menu->addAction(tr("Espessura contínua..."));
    continuous->setObjectName(QStringLiteral("espessuraContinua"));
    continuous->setShortcut(QKeySequence(QStringLiteral("Shift+T")));
    addAction(continuous);
    connect(continuous, &QAction::triggered, this, &MainWindow::thicknessPopup);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        readSlabFromPane();
        syncProjectionChecks();
    });
}

void MainWindow::thicknessPopup()
{
    ViewModes* modes = d_->modes_;
    if (!modes->slabDock) {
        auto* dock = new QFrame(d_->viewerGrid_);
        dock->setObjectName(QStringLiteral("slabDock"));
        dock->setStyleSheet(QStringLiteral(
            "#slabDock { background: rgba(0,0,0,209); border: 1px solid rgba(255,255,255,31); border-radius: "
            "8px; }"
            "#slabDock QLabel { color: white; font-size: 11px; font-weight: 600; }"
            "#slabDock QToolButton { color: rgba(255,255,255,191); border: none; }"
            "#slabDock QToolButton:hover { color: white; }"
            "#slabDock QSlider::groove:horizontal { height: 3px; background: rgba(255,255,255,90); }"
            "#slabDock QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px; "
            "background: white; }"
            "#slabDock QComboBox { background: #222; color: white; }"));
        auto* row = new QHBoxLayout(dock);
        row->setContentsMargins(6, 2, 4, 2);
        row->setSpacing(6);
        modes->slabPanel = new QWidget(dock);
        auto* panelRow = new QHBoxLayout(modes->slabPanel);
        panelRow->setContentsMargins(0, 0, 0, 0);
        panelRow->setSpacing(6);
        modes->slabModeBox = new QComboBox(modes->slabPanel);
        modes->slabModeBox->addItem(QStringLiteral("MIP"), 1);
        modes->slabModeBox->addItem(QStringLiteral("MinIP"), 2);
        modes->slabModeBox->addItem(tr("Média"), 3);
        modes->slabModeBox->setToolTip(tr("Modo da projeção"));
        modes->slabSlider = new QSlider(Qt::Horizontal, modes->slabPanel);
        modes->slabSlider->setRange(0, 100);
        modes->slabSlider->setPageStep(5);
        modes->slabSlider->setFixedWidth(110);
        modes->slabSlider->setToolTip(tr("Espessura (%1 a %2 mm)").arg(1).arg(200));
        modes->slabValue = new QLabel(modes->slabPanel);
        modes->slabValue->setMinimumWidth(44);
        auto* minimise = new QToolButton(modes->slabPanel);
        minimise->setText(QStringLiteral("–"));
        minimise->setToolTip(tr("Minimizar"));
        panelRow->addWidget(modes->slabModeBox);
        panelRow->addWidget(modes->slabSlider);
        panelRow->addWidget(modes->slabValue);
        panelRow->addWidget(minimise);
        modes->slabExpandButton = new QToolButton(dock);
        modes->slabExpandButton->setToolTip(tr("Ajustar a espessura e o modo"));
        modes->slabExpandButton->hide();
        auto* close = new QToolButton(dock);
        close->setText(QStringLiteral("×"));
        close->setToolTip(tr("Fechar (a projeção continua; o botão MIP abre de novo)"));
        row->addWidget(modes->slabPanel);
        row->addWidget(modes->slabExpandButton);
        row->addWidget(close);
        for (QWidget* w : dock->findChildren<QWidget*>()) {
            w->setCursor(Qt::PointingHandCursor);
            w->setFocusPolicy(Qt::NoFocus);
        }
        connect(modes->slabSlider, &QSlider::valueChanged, this, [this](int value) {
            ViewModes* m = d_->modes_;
            const double mm = slabSliderThickness(value);
            if (m->slabMode == 0)
                m->slabMode = 1;
            qd::view::SliceView* v = activeView();
            if (mm == m->slabThickness && v && v->hasVolume() && v->slabMode() != 0)
                return;
            m->slabThickness = mm;
            applySlabToPanes();
            syncSlabPanel();
        });
        connect(modes->slabModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
            ViewModes* m = d_->modes_;
            m->slabMode = m->slabModeBox->itemData(index).toInt();
            if (m->slabThickness <= 0)
                m->slabThickness = 5;
            applySlabToPanes();
            syncSlabPanel();
        });
        connect(minimise, &QToolButton::clicked, this, [this] {
            d_->modes_->slabPanel->hide();
            d_->modes_->slabExpandButton->show();
            syncSlabPanel();
        });
        connect(modes->slabExpandButton, &QToolButton::clicked, this, [this] {
            d_->modes_->slabExpandButton->hide();
            d_->modes_->slabPanel->show();
            syncSlabPanel();
        });
        connect(close, &QToolButton::clicked, dock, &QWidget::hide);
        modes->slabDock = dock;
    }
    readSlabFromPane();
    const qd::view::SliceView* v = activeView();
    if (modes->slabMode == 0 || (v && v->hasVolume() && v->slabMode() == 0)) {
        modes->slabMode = 1;
        modes->slabThickness = 5;
        applySlabToPanes();
    }
    modes->slabExpandButton->hide();
    modes->slabPanel->show();
    modes->slabDock->show();
    modes->slabDock->raise();
    syncSlabPanel();
}

void MainWindow::syncSlabPanel()
{
    ViewModes* modes = d_->modes_;
    if (!modes->slabDock)
        return;
    readSlabFromPane();
    {
        const QSignalBlocker blockBox(modes->slabModeBox);
        const QSignalBlocker blockSlider(modes->slabSlider);
        const int index = modes->slabModeBox->findData(modes->slabMode);
        if (index >= 0)
            modes->slabModeBox->setCurrentIndex(index);
        modes->slabSlider->setValue(slabSliderValue(modes->slabThickness));
    }
    const QString mm = QString::number(std::lround(modes->slabThickness));
    modes->slabValue->setText(modes->slabMode == 0 ? tr("fina") : tr("%1 mm").arg(mm));
    modes->slabExpandButton->setText(modes->slabMode == 0
                                         ? QStringLiteral("MIP")
                                         : tr("%1 %2 mm").arg(modes->slabModeBox->currentText(), mm));
    syncProjectionChecks();
    modes->slabDock->adjustSize();
    placeSlabDock();
    modes->slabDock->raise();
}

// ---------------------------------------------------------------- load gate

void MainWindow::installLoadGate()
{
    ImageCache::install();
    if (d_->autoReportWindow_)
        return;
    loadGateWindows().append(QPointer<MainWindow>(this));
    paneCoverChangedHook() = [] {
        for (const QPointer<MainWindow>& w : loadGateWindows())
            if (w)
                w->applyLoadGate();
    };
    connect(d_->viewerGrid_, &qd::view::ViewerGrid::activeChanged, this, &MainWindow::applyLoadGate);
}

void MainWindow::applyLoadGate()
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (!grid)
        return;
    const bool loading = !grid->mprMode() && !grid->volumePaneInUse() && !grid->cinematicMode() &&
                         paneHasCover(grid->paneFrame(grid->activePane()));
    const QString text = tr("Carregando a série… MPR e 3D ficam disponíveis quando ela terminar.");
    static const char* const kGated[] = {"modoMpr", "modoMpr3d", "modoVolume3d", "modoCinematico3d"};
    for (const char* name : kGated) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(name));
        if (!a)
            continue;
        const bool held = a->property("qdDicaAntesDeCarregar").isValid();
        if (loading) {
            if (!held) {
                a->setProperty("qdDicaAntesDeCarregar", a->toolTip());
                a->setProperty("qdStatusAntesDeCarregar", a->statusTip());
            }
            a->setEnabled(false);
            a->setToolTip(text);
            a->setStatusTip(text);
        } else if (held) {
            a->setToolTip(a->property("qdDicaAntesDeCarregar").toString());
            a->setStatusTip(a->property("qdStatusAntesDeCarregar").toString());
            a->setProperty("qdDicaAntesDeCarregar", QVariant());
            a->setProperty("qdStatusAntesDeCarregar", QVariant());
            a->setEnabled(true);
        }
    }
}

// ---------------------------------------------------------------- another study

void MainWindow::closeExamWindows()
{
    // The analysis stations are not in this build; a station page still on
    // the grid is left for the one-pane layout.
    if (d_->viewerGrid_ && !d_->viewerGrid_->stationName().isEmpty() && d_->layout1x1_)
        d_->layout1x1_->trigger();
}

void MainWindow::prepareForStudy(const std::string& studyUid)
{
    closeExamWindows();
    // The report windows of another study close (each asks about unsaved
    // text first): nothing of the previous patient stays over the next one.
    ReportRoom::of(this)->closeOtherStudies(QString::fromStdString(studyUid));
    if (d_->modes_ && (d_->seriesList_.empty() || d_->seriesList_.front().studyUid != studyUid))
        d_->modes_->mprMeasurements.clear();
}

} // namespace qd::app
