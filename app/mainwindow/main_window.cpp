// Construction, window registry, lookups and window-level events of the main
// window.
#include "app/mainwindow/main_window.h"

#include "app/jobs/task_queue.h"
#include "app/launch/launch_opener.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/mainwindow/window_launch_host.h"
#include "app/mainwindow/window_priors_host.h"
#include "app/mainwindow/window_queue_host.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/pane_load_cover.h"
#include "app/stations/built_in_stations.h"
#include "app/theme/station_finish.h"
#include "app/database/database_panel.h"
#include "db/study_database.h"
#include "dicom/cache/volume_cache.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::app {
namespace {

struct Registry
{
    QList<QPointer<MainWindow>> open;
    QList<QPointer<MainWindow>> autoReport;
    QPointer<MainWindow> lastActive;
    std::function<QList<QScreen*>()> screenOrder;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QList<MainWindow*> alive(const QList<QPointer<MainWindow>>& list)
{
    QList<MainWindow*> out;
    for (const auto& w : list)
        if (w)
            out.append(w.data());
    return out;
}

} // namespace

QString windowTitleText()
{
    const QString test = qEnvironmentVariable("QD_TESTE").trimmed();
    if (!test.isEmpty())
        return QObject::tr("CÓPIA DE TESTE %1 — Orvane Pro%2").arg(test, QString());
    return QStringLiteral("Orvane Pro");
}

QString testCopyTag()
{
    const QString test = qEnvironmentVariable("QD_TESTE").trimmed();
    QStringList parts;
    if (!test.isEmpty())
        parts << QStringLiteral("TESTE ") + test;
    return parts.join(QStringLiteral(" · "));
}

MainWindow::MainWindow(QWidget* parent, MainWindow* primary, bool autoReportWindow)
    : QMainWindow(parent), d_(std::make_unique<Private>())
{
    d_->primaryWindow_ = primary;
    d_->autoReportWindow_ = autoReportWindow;
    setObjectName(QStringLiteral("janelaPrincipal"));
    useBuiltInStations(); // the Tools menu and the screen protocols read the catalogue
    d_->paneSeries_.fill(-1);
    d_->aiPaneSeries_.fill(-1); // AI workspace
    d_->tasks_ = new TaskQueue(this);
    qd::view::setStationPaneFinisher(&qd::ui::installStationFinish);
    d_->volumeCache_ =
        primary ? primary->d_->volumeCache_ : std::make_shared<VolumeCache>(qd::dicom::volumeCacheBudget());
    d_->studyDatabase_ = std::make_shared<qd::db::StudyDatabase>();

    if (d_->autoReportWindow_)
        registry().autoReport.append(this);
    else
        registry().open.append(this);
    if (primary && !d_->autoReportWindow_)
        primary->d_->extraWindows_.append(this);

    if (!primary) {
        // The study list keeps open studies out of deletions.
        DatabasePanel::setOpenStudiesProvider([] {
            QStringList uids;
            for (MainWindow* w : alive(registry().open) + alive(registry().autoReport))
                for (const auto& s : w->d_->seriesList_)
                    if (!uids.contains(QString::fromStdString(s.studyUid)))
                        uids.append(QString::fromStdString(s.studyUid));
            return uids;
        });
        // The process-wide presentation flag, read once at start. The View
        // menu's switch keeps its own setting and may turn the mode on below.
        qd::view::setPresentationMode(QSettings().value(QStringLiteral("apresentacao/modo"), false).toBool());
    }

    setWindowTitle(windowTitleText());
    resize(1400, 900);

    d_->viewerGrid_ = new qd::view::ViewerGrid(this);
    createOpener();
    buildHomePage();
    wirePanes();
    buildSeriesColumn();
    buildDatabase();
    buildPacsDock();

    buildFileMenu();
    buildViewMenu();
    buildToolsMenu();
    buildLaterMenus();
    buildStatusCard();
    wireTaskQueue();
    buildVolume3d();
    buildPaneMenus();
    // curved layout, anonymisation and tag browser
    buildCurvedLayout();
    wireAnonymizeAndTags();
    buildMeasurementsDock(); // measurements panel
    arrangeToolbar(); // tools bar
    buildViewModes(); // view modes
    buildHomeBar();
    applySmartMeasureSetting(this, false);

    restoreWindowState();
    showDatabasePage();
    if (primary && !d_->autoReportWindow_)
        setWindowTitle(QStringLiteral("%1 — %2").arg(
            windowTitleText(), tr("monitor %1").arg(primary->d_->extraWindows_.size() + 1)));
    if (d_->homePage_ && d_->databasePanel_ && d_->databasePanel_->parentWidget() == d_->homePage_ &&
        d_->databaseDock_)
        d_->databaseDock_->hide();
    if (QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        if (width() > available.width())
            setGeometry(available);
    }
    // monitors, deferred actions and closing: their rooms
    if (!primary && !d_->autoReportWindow_)
        watchScreens();
    wireMonitorEntries();
}

MainWindow::~MainWindow()
{
    tearDown(); // stations, cancel flags and pools let go without waiting (mainwindow_teardown.cpp)
    // The launch room talks to the window through its host: it goes before the rest of the state.
    delete d_->launch_;
    d_->launch_ = nullptr;
    delete d_->readingQueue_;
    d_->readingQueue_ = nullptr;
    delete d_->priorSearch_;
    d_->priorSearch_ = nullptr;
    stopPreload();
    // status card: its area provider and pane filters refer to this window's panes
    if (d_->statusCard_) {
        d_->statusCard_->areaProvider = nullptr;
        delete d_->statusCard_;
        d_->statusCard_ = nullptr;
        d_->statusLabel_ = nullptr;
        d_->statusProgress_ = nullptr;
    }
    destroyOpener();
    auto prune = [this](QList<QPointer<MainWindow>>& list) {
        list.removeAll(QPointer<MainWindow>());
        list.removeAll(this);
    };
    prune(registry().open);
    prune(registry().autoReport);
    if (d_->primaryWindow_)
        prune(d_->primaryWindow_->d_->extraWindows_);
}

void MainWindow::wirePanes()
{
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        if (!view)
            continue;
        view->setProperty("qdViewIndex", i);
        connect(view, &qd::view::SliceView::seriesStepRequested, this, [this, i](int step) {
            const int n = static_cast<int>(d_->seriesList_.size());
            if (n <= 1 || modeOn())
                return;
            d_->viewerGrid_->setActivePane(i);
            const int c = std::max(d_->paneSeries_[i], 0);
            const int target = ((c + (step % n) + n) % n + n) % n;
            runWithBusyFlag([this, target, i] { loadSeries(target, {}, i); });
        });
        connect(view, &qd::view::SliceView::overlayToggleRequested, this, [this] {
            if (QAction* a = findChild<QAction*>(QStringLiteral("mostrar-informacoes")))
                a->toggle();
        });
        connect(view, &qd::view::SliceView::orientationRequested, this, [this, i](int axis) {
            d_->viewerGrid_->setActivePane(i);
            if (QAction* a = findChild<QAction*>(QStringLiteral("orientacao-%1").arg(axis)))
                a->trigger();
        });
        // Linked scrolling and the reference lines follow every slice change.
        connect(view, &qd::view::SliceView::sliceChanged, this,
                [this, i](int, int) { d_->viewerGrid_->syncFromPane(i, false); });
        connect(view, &qd::view::SliceView::windowLevelChanged, this,
                [this, i](double width, double center) { copyWindowLevel(i, width, center); });
        connect(view, &qd::view::SliceView::closeRequested, this, [this, i] { closePane(i); });
        // Pane buttons whose panels are not in this build say so.
        for (auto signal : {&qd::view::SliceView::layersRequested, &qd::view::SliceView::windowMenuRequested})
            connect(view, signal, this, &MainWindow::sayNotAvailable);
    }
}

void MainWindow::restoreWindowState()
{
    QSettings settings;
    const QByteArray geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    if (!geometry.isEmpty() && !hasLivePrimary() && !d_->autoReportWindow_)
        restoreGeometry(geometry);
    const QByteArray state = settings.value(QStringLiteral("window/state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    else
        QTimer::singleShot(0, this, [this] {
            if (d_->seriesDock_)
                resizeDocks({d_->seriesDock_}, {140}, Qt::Horizontal);
        });
}

MainWindow* MainWindow::primary()
{
    for (MainWindow* w : alive(registry().open))
        if (!w->hasLivePrimary())
            return w;
    return nullptr;
}

QList<MainWindow*> MainWindow::openWindows()
{
    return alive(registry().open);
}

QList<MainWindow*> MainWindow::autoReportWindows()
{
    return alive(registry().autoReport);
}

MainWindow* MainWindow::current(MainWindow* fallback)
{
    if (auto* active = qobject_cast<MainWindow*>(QApplication::activeWindow()))
        return active;
    if (registry().lastActive && registry().lastActive->isVisible())
        return registry().lastActive;
    for (MainWindow* w : alive(registry().open))
        if (w->isVisible())
            return w;
    return fallback;
}

void MainWindow::setScreenOrderProvider(std::function<QList<QScreen*>()> provider)
{
    registry().screenOrder = std::move(provider);
}

void MainWindow::forgetWindow(MainWindow* window, bool open, bool autoReport)
{
    if (open)
        registry().open.removeAll(window);
    if (autoReport)
        registry().autoReport.removeAll(window);
}

const std::function<QList<QScreen*>()>& MainWindow::screenOrderProvider()
{
    return registry().screenOrder;
}

QList<MainWindow*> MainWindow::windowGroup() const
{
    QList<MainWindow*> group;
    if (hasLivePrimary()) {
        if (d_->primaryWindow_->isVisible())
            group.append(d_->primaryWindow_);
        for (const auto& w : d_->primaryWindow_->d_->extraWindows_)
            if (w && w != this && w->isVisible())
                group.append(w);
    } else {
        for (const auto& w : d_->extraWindows_)
            if (w && w->isVisible())
                group.append(w);
    }
    const QList<QScreen*> order = orderedScreens();
    const auto rank = [&order](MainWindow* w) {
        const int i = order.indexOf(w->d_->monitorScreen_ ? w->d_->monitorScreen_.data() : w->screen());
        return i < 0 ? order.size() : i;
    };
    std::stable_sort(group.begin(), group.end(),
                     [&rank](MainWindow* a, MainWindow* b) { return rank(a) < rank(b); });
    return group;
}

void MainWindow::refreshAllExamBands()
{
    // The exam bands arrive with the RIS integration; nothing to refresh yet.
}

// Monitors come and go: mainwindow_monitors.cpp.

bool MainWindow::isReportWorkerWindow() const
{
    return d_->autoReportWindow_;
}

bool MainWindow::hasLivePrimary() const
{
    return !d_->primaryWindow_.isNull();
}

QList<QPointer<MainWindow>>& MainWindow::extraWindows()
{
    return d_->extraWindows_;
}

QMenu* MainWindow::fileMenu() const
{
    return d_->fileMenu_;
}

QMenu* MainWindow::viewMenu() const
{
    return d_->viewMenu_;
}

QMenu* MainWindow::toolsMenu() const
{
    return d_->toolsMenu_;
}

QMenu* MainWindow::helpMenu() const
{
    return d_->helpMenu_;
}

DatabasePanel* MainWindow::databasePanel() const
{
    return d_->databasePanel_;
}

QActionGroup* MainWindow::mouseToolGroup() const
{
    return d_->mouseTools_;
}

StatusLabel* MainWindow::statusLabel() const
{
    return d_->statusLabel_;
}

StatusCard* MainWindow::statusCard() const
{
    return d_->statusCard_;
}

QProgressBar* MainWindow::statusProgress() const
{
    return d_->statusProgress_;
}

QStackedWidget* MainWindow::centralStack() const
{
    return d_->centralStack_;
}

QListWidget* MainWindow::seriesThumbs() const
{
    return d_->seriesThumbs_;
}

QDockWidget* MainWindow::seriesDock() const
{
    return d_->seriesDock_;
}

std::shared_ptr<VolumeCache> MainWindow::volumeCache() const
{
    return d_->volumeCache_;
}

const std::vector<qd::dicom::SeriesInfo>& MainWindow::seriesList() const
{
    return d_->seriesList_;
}

const std::array<int, MainWindow::kPanes>& MainWindow::paneSeries() const
{
    return d_->paneSeries_;
}

StudyOpener* MainWindow::opener() const
{
    return d_->opener_;
}

QString MainWindow::pendingLaunchUrl() const
{
    return d_->pendingLaunchUrl_;
}

void MainWindow::setPendingLaunchUrl(const QString& studyUid)
{
    d_->pendingLaunchUrl_ = studyUid;
}

QString MainWindow::sameDayStudyUid() const
{
    return d_->sameDayStudyUid_;
}

bool MainWindow::stationOffered() const
{
    return static_cast<bool>(d_->pendingStationAction_);
}

TaskQueue* MainWindow::taskQueue() const
{
    return d_->tasks_;
}

std::shared_ptr<const qd::dicom::Volume> MainWindow::petVolume() const
{
    return d_->petVolume_;
}

const MainWindow::OverlayLayer& MainWindow::overlayLayer() const
{
    return d_->layer_;
}

const MainWindow::ImportWaits& MainWindow::importWaits() const
{
    return d_->imports_;
}

StudyCardLabel* MainWindow::studyCard() const
{
    return d_->patientHeader_;
}

int MainWindow::seriesListGeneration() const
{
    return d_->seriesGeneration_;
}

QLabel* MainWindow::layerDropZone() const
{
    return d_->dropZone_;
}

bool MainWindow::workspaceShown() const
{
    return d_->aiWorkspaceActive_;
}

bool MainWindow::sessionKeeperRunning() const
{
    return d_->keeperTimer_ != nullptr;
}

PacsPanel* MainWindow::pacsPanel() const
{
    return d_->pacsPanel_;
}

QScreen* MainWindow::monitorScreen() const
{
    return d_->monitorScreen_.data();
}

void MainWindow::setMonitorScreen(QScreen* screen, const QString& key)
{
    d_->monitorScreen_ = screen;
    d_->monitorKey_ = key;
}

qd::view::ViewerGrid* MainWindow::viewerGrid() const
{
    return d_->viewerGrid_; // the current grid: the AI workspace's while it is swapped in
}

qd::view::SliceView* MainWindow::activeView() const
{
    return viewerGrid()->activeView();
}

QString MainWindow::activeStudyUid() const
{
    if (d_->seriesList_.empty())
        return {};
    const int active = viewerGrid()->activePane();
    int index = active >= 0 && active < kPanes ? d_->paneSeries_[active] : -1;
    if (index < 0 || index >= static_cast<int>(d_->seriesList_.size()))
        index = 0;
    return QString::fromStdString(d_->seriesList_[index].studyUid);
}

QString MainWindow::activeRisExamId() const
{
    const QString uid = activeStudyUid();
    return uid.isEmpty() ? QString() : const_cast<MainWindow*>(this)->launchOpener()->examIdFor(uid);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        registry().lastActive = this;
    QMainWindow::changeEvent(event);
}

// Drag and drop handlers: mainwindow_dragdrop.cpp.

// The AI workspace: mainwindow_aiworkspace.cpp.

// openPreferences: mainwindow_preferences.cpp

void MainWindow::startSessionKeeper(bool mayOfferResume)
{
    if (d_->keeperTimer_)
        return;
    d_->mayOfferResume_ = mayOfferResume;
    d_->keeperTimer_ = new QTimer(this);
    d_->keeperTimer_->setInterval(10000);
    connect(d_->keeperTimer_, &QTimer::timeout, this, &MainWindow::saveSessionSnapshot);
    d_->keeperTimer_->start();
}

void MainWindow::saveSessionSnapshot()
{
    // The workspace snapshot arrives with the workspace restore.
}

// Closing and teardown: mainwindow_teardown.cpp.

} // namespace qd::app
