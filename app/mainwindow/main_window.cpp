// Construction, window registry, lookups and window-level events of the main
// window.
#include "app/mainwindow/main_window.h"

#include "app/jobs/task_queue.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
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

// Screens in the order saved under "telas/ordem" (names), the rest after.
QList<QScreen*> savedScreenOrder()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    const QStringList order = QSettings().value(QStringLiteral("telas/ordem")).toStringList();
    QList<QScreen*> sorted;
    for (const QString& key : order)
        for (QScreen* s : screens)
            if (!sorted.contains(s) && (s->name() == key || s->serialNumber() == key))
                sorted.append(s);
    for (QScreen* s : screens)
        if (!sorted.contains(s))
            sorted.append(s);
    return sorted;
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
    if (!primary && !d_->autoReportWindow_)
        connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::handleScreenRemoved);
}

MainWindow::~MainWindow()
{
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
        for (auto signal : {&qd::view::SliceView::layersRequested, &qd::view::SliceView::windowMenuRequested,
                            &qd::view::SliceView::crossSectionsRequested})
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
    const QList<QScreen*> order = registry().screenOrder ? registry().screenOrder() : savedScreenOrder();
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

void MainWindow::handleScreenRemoved(QScreen* screen)
{
    for (const auto& w : d_->extraWindows_) {
        if (!w || w->d_->monitorScreen_.data() != screen)
            continue;
        QPointer<MainWindow> extra = w;
        QTimer::singleShot(10000, Qt::CoarseTimer, this, [extra] {
            // The monitor did not come back: the orphan window closes.
            if (extra && (!extra->d_->monitorScreen_ ||
                          !QGuiApplication::screens().contains(extra->d_->monitorScreen_)))
                extra->close();
        });
    }
}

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

void MainWindow::setRisOrigin(const QString& origin)
{
    d_->risOrigin_ = origin;
}

QHash<QString, QString>& MainWindow::risExamByStudy()
{
    return d_->risExamIds_;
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
    return d_->aiWorkspaceActive_ && d_->aiGrid_ ? d_->aiGrid_ : d_->viewerGrid_;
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
    return uid.isEmpty() ? QString() : d_->risExamIds_.value(uid);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        registry().lastActive = this;
    QMainWindow::changeEvent(event);
}

// Drag and drop handlers: mainwindow_dragdrop.cpp.

void MainWindow::swapWorkspaceGrid()
{
    if (!d_->aiGrid_) {
        d_->aiGrid_ = new qd::view::ViewerGrid(d_->centralStack_);
        d_->centralStack_->addWidget(d_->aiGrid_);
    }
    d_->aiWorkspaceActive_ = !d_->aiWorkspaceActive_;
    if (d_->statusLabel_)
        d_->statusLabel_->setHeld(d_->aiWorkspaceActive_);
    if (d_->centralStack_->currentWidget() != d_->homePage_)
        d_->centralStack_->setCurrentWidget(d_->aiWorkspaceActive_ ? d_->aiGrid_ : d_->viewerGrid_);
}

void MainWindow::openPreferences(bool showSpecialPage)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("PreferencesDialog"));
    dialog->setWindowTitle(tr("Preferências"));
    dialog->setProperty("qdPaginaEspecial", showSpecialPage);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The preference pages are not in this build yet: the window says so.
    auto* layout = new QVBoxLayout(dialog);
    auto* notice =
        new QLabel(tr("Esta função ainda não está disponível nesta versão do Orvane Pro."), dialog);
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->open();
    sayNotAvailable();
}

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

void MainWindow::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    if (!d_->autoReportWindow_ && !hasLivePrimary())
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    if (!d_->autoReportWindow_)
        settings.setValue(QStringLiteral("window/state"), saveState(0));
    if (d_->autoReportWindow_)
        registry().autoReport.removeAll(this);
    else if (hasLivePrimary())
        registry().open.removeAll(this);
    QMainWindow::closeEvent(event);
}

} // namespace qd::app
