// Construction, window registry, lookups and window-level events of the main
// window.
#include "app/mainwindow/main_window.h"

#include "app/log/program_log.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/pane_load_cover.h"
#include "app/theme/station_finish.h"
#include "db/panel/database_panel.h"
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
    : QMainWindow(parent), primaryWindow_(primary), autoReportWindow_(autoReportWindow)
{
    setObjectName(QStringLiteral("janelaPrincipal"));
    paneSeries_.fill(-1);
    qd::view::setStationPaneFinisher(&qd::ui::installStationFinish);
    volumeCache_ =
        primary ? primary->volumeCache_ : std::make_shared<VolumeCache>(qd::dicom::volumeCacheBudget());
    studyDatabase_ = std::make_shared<qd::db::StudyDatabase>();
    quickOpenDatabase_ = std::make_shared<qd::db::StudyDatabase>();

    if (autoReportWindow_)
        registry().autoReport.append(this);
    else
        registry().open.append(this);
    if (primary && !autoReportWindow_)
        primary->extraWindows_.append(this);

    if (!primary) {
        // The study list keeps open studies out of deletions.
        DatabasePanel::setOpenStudiesProvider([] {
            QStringList uids;
            for (MainWindow* w : alive(registry().open) + alive(registry().autoReport))
                for (const auto& s : w->seriesList_)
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

    viewerGrid_ = new qd::view::ViewerGrid(this);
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
    buildVolume3d();
    buildPaneMenus();
    buildHomeBar();
    applySmartMeasureSetting(this, false);

    restoreWindowState();
    showDatabasePage();
    if (primary && !autoReportWindow_)
        setWindowTitle(QStringLiteral("%1 — %2").arg(
            windowTitleText(), tr("monitor %1").arg(primary->extraWindows_.size() + 1)));
    if (homePage_ && databasePanel_ && databasePanel_->parentWidget() == homePage_ && databaseDock_)
        databaseDock_->hide();
    if (QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        if (width() > available.width())
            setGeometry(available);
    }
    if (!primary && !autoReportWindow_)
        connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::handleScreenRemoved);
}

MainWindow::~MainWindow()
{
    // status card: its area provider and pane filters refer to this window's panes
    if (statusCard_) {
        statusCard_->areaProvider = nullptr;
        delete statusCard_;
        statusCard_ = nullptr;
        statusLabel_ = nullptr;
        statusProgress_ = nullptr;
    }
    // Every background job of the window owns its flag and data: raise them
    // and let the jobs end on their own.
    quickOpenRequest_.cancelCurrent();
    pathOpenRequest_.cancelCurrent();
    for (auto& flag : paneCancel_)
        if (flag)
            flag->store(true);
    if (quickOpenPool_) {
        // The pool's thread holds the quick-open connection; it must end
        // before the window's members go.
        quickOpenPool_->clear();
        quickOpenPool_->waitForDone();
    }
    auto prune = [this](QList<QPointer<MainWindow>>& list) {
        list.removeAll(QPointer<MainWindow>());
        list.removeAll(this);
    };
    prune(registry().open);
    prune(registry().autoReport);
    if (primaryWindow_)
        prune(primaryWindow_->extraWindows_);
}

void MainWindow::wirePanes()
{
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = viewerGrid_->pane(i);
        if (!view)
            continue;
        view->setProperty("qdViewIndex", i);
        connect(view, &qd::view::SliceView::seriesStepRequested, this, [this, i](int step) {
            const int n = static_cast<int>(seriesList_.size());
            if (n <= 1 || modeOn())
                return;
            viewerGrid_->setActivePane(i);
            const int c = std::max(paneSeries_[i], 0);
            const int target = ((c + (step % n) + n) % n + n) % n;
            runWithBusyFlag([this, target, i] { loadSeries(target, {}, i); });
        });
        connect(view, &qd::view::SliceView::overlayToggleRequested, this, [this] {
            if (QAction* a = findChild<QAction*>(QStringLiteral("mostrar-informacoes")))
                a->toggle();
        });
        connect(view, &qd::view::SliceView::orientationRequested, this, [this, i](int axis) {
            viewerGrid_->setActivePane(i);
            if (QAction* a = findChild<QAction*>(QStringLiteral("orientacao-%1").arg(axis)))
                a->trigger();
        });
        // Linked scrolling and the reference lines follow every slice change.
        connect(view, &qd::view::SliceView::sliceChanged, this,
                [this, i](int, int) { viewerGrid_->syncFromPane(i, false); });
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
    if (!geometry.isEmpty() && !hasLivePrimary() && !autoReportWindow_)
        restoreGeometry(geometry);
    const QByteArray state = settings.value(QStringLiteral("window/state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    else
        QTimer::singleShot(0, this, [this] {
            if (seriesDock_)
                resizeDocks({seriesDock_}, {140}, Qt::Horizontal);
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
        if (primaryWindow_->isVisible())
            group.append(primaryWindow_);
        for (const auto& w : primaryWindow_->extraWindows_)
            if (w && w != this && w->isVisible())
                group.append(w);
    } else {
        for (const auto& w : extraWindows_)
            if (w && w->isVisible())
                group.append(w);
    }
    const QList<QScreen*> order = registry().screenOrder ? registry().screenOrder() : savedScreenOrder();
    const auto rank = [&order](MainWindow* w) {
        const int i = order.indexOf(w->monitorScreen ? w->monitorScreen.data() : w->screen());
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
    for (const auto& w : extraWindows_) {
        if (!w || w->monitorScreen.data() != screen)
            continue;
        QPointer<MainWindow> extra = w;
        QTimer::singleShot(10000, Qt::CoarseTimer, this, [extra] {
            // The monitor did not come back: the orphan window closes.
            if (extra &&
                (!extra->monitorScreen || !QGuiApplication::screens().contains(extra->monitorScreen)))
                extra->close();
        });
    }
}

qd::view::ViewerGrid* MainWindow::viewerGrid() const
{
    return aiWorkspaceActive_ && aiGrid_ ? aiGrid_ : viewerGrid_;
}

qd::view::SliceView* MainWindow::activeView() const
{
    return viewerGrid()->activeView();
}

QString MainWindow::activeStudyUid() const
{
    if (seriesList_.empty())
        return {};
    const int active = viewerGrid()->activePane();
    int index = active >= 0 && active < kPanes ? paneSeries_[active] : -1;
    if (index < 0 || index >= static_cast<int>(seriesList_.size()))
        index = 0;
    return QString::fromStdString(seriesList_[index].studyUid);
}

QString MainWindow::activeRisExamId() const
{
    const QString uid = activeStudyUid();
    return uid.isEmpty() ? QString() : risExamIds_.value(uid);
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
    if (!aiGrid_) {
        aiGrid_ = new qd::view::ViewerGrid(centralStack_);
        centralStack_->addWidget(aiGrid_);
    }
    aiWorkspaceActive_ = !aiWorkspaceActive_;
    if (statusLabel_)
        statusLabel_->setHeld(aiWorkspaceActive_);
    if (centralStack_->currentWidget() != homePage_)
        centralStack_->setCurrentWidget(aiWorkspaceActive_ ? aiGrid_ : viewerGrid_);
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
    if (keeperTimer_)
        return;
    mayOfferResume_ = mayOfferResume;
    keeperTimer_ = new QTimer(this);
    keeperTimer_->setInterval(10000);
    connect(keeperTimer_, &QTimer::timeout, this, &MainWindow::saveSessionSnapshot);
    keeperTimer_->start();
}

void MainWindow::saveSessionSnapshot()
{
    // The workspace snapshot arrives with the workspace restore.
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    if (!autoReportWindow_ && !hasLivePrimary())
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    if (!autoReportWindow_)
        settings.setValue(QStringLiteral("window/state"), saveState(0));
    if (autoReportWindow_)
        registry().autoReport.removeAll(this);
    else if (hasLivePrimary())
        registry().open.removeAll(this);
    QMainWindow::closeEvent(event);
}

} // namespace qd::app
