// The window's side of the monitors: the extra windows of a primary, one per
// enabled monitor, placed and re-placed as monitors come and go, the study
// handed to them, series sent between windows, and the View menu's entries
// for the other screens.
#include "app/database/database_panel.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/monitors/monitor_layout.h"
#include "app/opening/study_opener.h"
#include "app/series/series_thumb_list.h"
#include "dicom/series_info.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <numeric>

namespace qd::app {
namespace {

bool standsOn(MainWindow* w, QScreen* s)
{
    return w->isVisible() && (w->monitorScreen() == s || w->screen() == s);
}

} // namespace

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    watchScreenChanges();
    if (hasLivePrimary() || d_->autoReportWindow_ || d_->arrangementScheduled_)
        return;
    d_->arrangementScheduled_ = true;
    QTimer::singleShot(600, this, [this] { arrangeMonitorWindows(true); });
}

void MainWindow::watchScreenChanges()
{
    QWindow* handle = windowHandle();
    if (!handle || handle == d_->watchedHandle_)
        return;
    d_->watchedHandle_ = handle;
    connect(handle, &QWindow::screenChanged, this,
            [this] { QTimer::singleShot(150, this, [this] { refreshAfterScreenChange(); }); });
    QTimer::singleShot(300, this, [this] { refreshAfterScreenChange(); });
    QTimer::singleShot(1500, this, [this] { refreshAfterScreenChange(); });
}

void MainWindow::refreshAfterScreenChange()
{
    if (!isVisible())
        return;
    if (d_->seriesList_.empty() && d_->centralStack_->currentWidget() != d_->homePage_)
        showDatabasePage();
    if (QWidget* page = d_->centralStack_->currentWidget()) {
        page->updateGeometry();
        page->update();
        for (QWidget* child : page->findChildren<QWidget*>())
            child->update();
        if (page == d_->viewerGrid_)
            for (int i = 0; i < kPanes; ++i)
                if (auto* v = d_->viewerGrid_->pane(i))
                    v->refresh();
    }
    update();
}

void MainWindow::watchScreens()
{
    connect(qApp, &QGuiApplication::screenAdded, this,
            [this] { QTimer::singleShot(800, this, [this] { arrangeMonitorWindows(false); }); });
    connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::onScreenRemoved);
}

void MainWindow::handleScreenRemoved(QScreen* gone)
{
    onScreenRemoved(gone);
}

void MainWindow::onScreenRemoved(QScreen* gone)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<QPointer<MainWindow>> affected;
    for (const auto& w : d_->extraWindows_) {
        if (!w)
            continue;
        if (w->d_->monitorScreen_.data() == gone) {
            QPointer<MainWindow> extra = w;
            QTimer::singleShot(10000, Qt::CoarseTimer, extra, [extra, now] {
                if (extra)
                    extra->checkScreenGone(now);
            });
        }
        if (w->d_->monitorScreen_.data() == gone || w->screen() == gone)
            affected.append(w);
    }
    if (screen() == gone)
        affected.append(this);
    // Qt hands the windows of a vanished screen to another one but keeps
    // their position, often outside every screen left: they come back,
    // maximised, on the first enabled screen still there.
    QTimer::singleShot(0, this, [affected, gone] {
        QScreen* target = nullptr;
        for (QScreen* s : MainWindow::orderedScreens())
            if (s != gone && screenEnabled(s)) {
                target = s;
                break;
            }
        if (!target)
            target = QGuiApplication::primaryScreen();
        for (const auto& w : affected)
            if (w && w->isVisible() && target)
                placeOnScreen(w, target);
    });
}

void MainWindow::checkScreenGone(qint64 removedAtMs)
{
    bool keyPresent = false;
    for (QScreen* s : QGuiApplication::screens())
        keyPresent = keyPresent || (!d_->monitorKey_.isEmpty() && screenKey(s) == d_->monitorKey_);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    switch (screenGoneStep(true, keyPresent, now - removedAtMs, windowGroup().isEmpty())) {
    case ScreenGoneStep::Close:
        close();
        break;
    case ScreenGoneStep::CheckAgain:
        QTimer::singleShot(10000, Qt::CoarseTimer, this, [this, now] { checkScreenGone(now); });
        break;
    case ScreenGoneStep::Stop:
        break;
    }
}

void MainWindow::arrangeMonitorWindows(bool atOpening)
{
    if (hasLivePrimary() || d_->autoReportWindow_)
        return;
    const bool automatic = QSettings().value(QStringLiteral("telas/automatico"), true).toBool();
    const QList<QScreen*> screens = orderedScreens();
    d_->extraWindows_.removeAll(QPointer<MainWindow>());
    QStringList described;
    for (QScreen* s : screens)
        described.append(
            QStringLiteral("%1 %2x%3%4")
                .arg(s->name())
                .arg(s->geometry().width())
                .arg(s->geometry().height())
                .arg(screenEnabled(s) ? QString() : QStringLiteral(" (desligada nas Preferências)")));
    logLine(
        QStringLiteral("Monitores (%1): %2; abrir uma janela em cada: %3; janelas extras abertas: %4")
            .arg(atOpening ? QStringLiteral("ao abrir") : QStringLiteral("mudança"),
                 described.join(QStringLiteral(", ")),
                 automatic ? QStringLiteral("sim") : QStringLiteral("não (Preferências › Telas e Janelas)"))
            .arg(d_->extraWindows_.size()));

    // An extra window made for a monitor's key goes back to that monitor.
    for (QScreen* s : screens) {
        const QString key = screenKey(s);
        MainWindow* made = nullptr;
        for (const auto& w : d_->extraWindows_)
            if (w && w->d_->monitorKey_ == key)
                made = w;
        if (made && made->d_->monitorScreen_.data() != s) {
            made->d_->monitorScreen_ = s;
            placeOnScreen(made, s);
        }
    }

    std::vector<MonitorSlot> monitors;
    for (QScreen* s : screens) {
        MonitorSlot slot;
        slot.key = screenKey(s);
        slot.enabled = screenEnabled(s);
        slot.primaryHere = screen() == s;
        for (MainWindow* w : openWindows())
            if (w != this && standsOn(w, s))
                slot.occupied = true;
        for (const auto& w : d_->extraWindows_)
            if (w && w->d_->monitorScreen_.data() == s)
                slot.extraAssigned = true;
        monitors.push_back(slot);
    }
    const MonitorPlan plan = planMonitorWindows(monitors, automatic, atOpening, d_->seenScreenKeys_);
    if (plan.closeExtraOn >= 0)
        for (const auto& w : d_->extraWindows_)
            if (w && w->d_->monitorScreen_.data() == screens[plan.closeExtraOn])
                w->close();
    if (plan.movePrimaryTo >= 0)
        placeOnScreen(this, screens[plan.movePrimaryTo]);
    for (int i : plan.openOn)
        openMonitorWindow(screens[i]);
    if (!atOpening)
        shareStudyWithMonitors({});
}

QList<QScreen*> MainWindow::orderedScreens()
{
    if (const auto& provider = screenOrderProvider())
        return provider();
    return applySavedScreenOrder();
}

void MainWindow::placeOnScreen(QWidget* window, QScreen* screen)
{
    if (!window || !screen)
        return;
    if (window->isMaximized() || window->isMinimized())
        window->showNormal();
    if (!window->isVisible()) {
        window->winId(); // the native window, so its screen can be set before showing
        if (QWindow* handle = window->windowHandle())
            handle->setScreen(screen);
    }
    window->setGeometry(screen->availableGeometry());
    window->show();
    if (QWindow* handle = window->windowHandle())
        handle->setScreen(screen);
    window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

MainWindow* MainWindow::openMonitorWindow(QScreen* screen)
{
    d_->extraWindows_.removeAll(QPointer<MainWindow>());
    auto* window = new MainWindow(nullptr, this, false); // appends itself to the extra windows
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMonitorScreen(screen, screenKey(screen));
    if (screen && !d_->seenScreenKeys_.contains(screenKey(screen)))
        d_->seenScreenKeys_.append(screenKey(screen));
    if (screen) {
        placeOnScreen(window, screen);
    } else {
        window->resize(1200, 800);
        window->show();
    }
    if (QAction* tool = d_->mouseTools_ ? d_->mouseTools_->checkedAction() : nullptr)
        window->checkToolAction(tool->data().toInt());
    window->d_->viewerGrid_->setLinkedScrolling(d_->viewerGrid_->linkedScrolling());
    return window;
}

void MainWindow::checkToolAction(int toolId)
{
    if (!d_->mouseTools_)
        return;
    for (QAction* a : d_->mouseTools_->actions())
        if (a->data().toInt() == toolId)
            a->setChecked(true);
}

void MainWindow::shareStudyWithMonitors(const std::string& studyUid)
{
    if (d_->seriesList_.empty() || !isVisible())
        return;
    QList<QString> shown;
    const int panes = d_->viewerGrid_->rows() * d_->viewerGrid_->columns();
    for (int i = 0; i < std::min(panes, int(kPanes)); ++i) {
        const int k = d_->paneSeries_[std::size_t(i)];
        if (k >= 0 && k < static_cast<int>(d_->seriesList_.size()))
            shown.append(QString::fromStdString(d_->seriesList_[std::size_t(k)].seriesUid));
    }
    int offset = 0;
    int screenNumber = 2;
    for (MainWindow* w : windowGroup()) {
        const bool showsNothing =
            w->d_->seriesList_.empty() || w->d_->centralStack_->currentWidget() != w->d_->viewerGrid_;
        const bool showsThat = !studyUid.empty() && !w->d_->seriesList_.empty() &&
                               w->d_->seriesList_.front().studyUid == studyUid;
        if (!showsNothing && !showsThat)
            continue;
        w->receiveStudy(d_->seriesList_, shown, offset, screenNumber++);
        w->copyRemotePriorsFrom(this);
        offset += std::max(1, w->d_->viewerGrid_->rows() * w->d_->viewerGrid_->columns());
    }
}

void MainWindow::copyRemotePriorsFrom(MainWindow* source)
{
    // Only between windows showing the same study. The remote-prior search
    // keeps no record in this build, so there is nothing to copy yet.
    if (!source || source == this || source->d_->seriesList_.empty() || d_->seriesList_.empty() ||
        source->d_->seriesList_.front().studyUid != d_->seriesList_.front().studyUid)
        return;
}

MainWindow* MainWindow::openOnOtherMonitor(bool create, int index)
{
    const QList<MainWindow*> group = windowGroup();
    if (index >= 0 && index < group.size())
        return group[index];
    if (!create)
        return nullptr;
    QScreen* free = nullptr;
    for (QScreen* s : orderedScreens()) {
        if (!screenEnabled(s))
            continue;
        bool taken = false;
        for (MainWindow* w : openWindows())
            taken = taken || standsOn(w, s);
        if (!taken) {
            free = s;
            break;
        }
    }
    showStatusPlain(free ? tr("Janela aberta em outro monitor.")
                         : tr("Todos os monitores têm janela: a nova abriu à parte."));
    MainWindow* primary = hasLivePrimary() ? d_->primaryWindow_.data() : this;
    return primary->openMonitorWindow(free);
}

void MainWindow::showSeriesOnOtherMonitor(int seriesIndex, int pane, int index)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(d_->seriesList_.size()))
        return;
    MainWindow* target = openOnOtherMonitor(true, index);
    if (!target || target == this)
        return;
    if (pane < 0) {
        qd::view::ViewerGrid* grid = target->d_->viewerGrid_;
        const int count = std::min(grid->rows() * grid->columns(), int(kPanes));
        pane = grid->activePane();
        for (int i = 0; i < count; ++i)
            if (grid->pane(i) && !grid->pane(i)->hasVolume()) {
                pane = i;
                break;
            }
    }
    target->showSeriesFrom(this, seriesIndex, pane);
}

void MainWindow::showSeriesFrom(MainWindow* source, int seriesIndex, int pane)
{
    if (!source || seriesIndex < 0 || seriesIndex >= static_cast<int>(source->d_->seriesList_.size()))
        return;
    const qd::dicom::SeriesInfo wanted = source->d_->seriesList_[std::size_t(seriesIndex)];
    QPointer<MainWindow> self = this;
    QPointer<MainWindow> from = source;
    if (deferWhileAiWorkspace([self, from, seriesIndex, pane] {
            if (self && from)
                self->showSeriesFrom(from, seriesIndex, pane);
        }))
        return;
    if (d_->seriesList_.empty() ||
        d_->seriesList_.front().studyUid != source->d_->seriesList_.front().studyUid) {
        saveCurrentWorkspace();
        clearPanes();
        installStudySeries(source->d_->seriesList_);
        d_->opener_->setReceivedFromAnotherWindow(true);
        showViewerPage();
        copyRemotePriorsFrom(source);
    }
    showViewerPage();
    int index = -1;
    for (std::size_t i = 0; i < d_->seriesList_.size(); ++i)
        if (d_->seriesList_[i].seriesUid == wanted.seriesUid)
            index = static_cast<int>(i);
    if (index < 0)
        return;
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (modeOn()) {
        grid->leaveModes();
        applyGridLayout(1, 1);
    }
    const int count = std::max(1, std::min(grid->rows() * grid->columns(), int(kPanes)));
    if (pane < 0)
        pane = grid->activePane();
    pane = std::clamp(pane, 0, count - 1);
    grid->setActivePane(pane);
    // The measurements of the source's first pane that shows the series.
    std::vector<qd::measure::Measurement> measurements;
    for (int i = 0; i < kPanes && measurements.empty(); ++i) {
        qd::view::SliceView* v = source->d_->viewerGrid_->pane(i);
        if (source->d_->paneSeries_[std::size_t(i)] == seriesIndex && v && v->hasVolume() &&
            !v->measurements().empty())
            measurements = v->measurements();
    }
    runWithBusyFlag([this, self, index, pane, measurements] {
        loadSeries(
            index,
            [self, pane, measurements](bool ok) {
                if (!self || !ok || measurements.empty())
                    return;
                if (qd::view::SliceView* v = self->d_->viewerGrid_->pane(pane); v && v->hasVolume())
                    v->replaceMeasurements(measurements);
            },
            pane);
    });
    raise();
}

// ---- the View menu's entries for the other screens

void MainWindow::openWindowOnOtherMonitor()
{
    MainWindow* window = openOnOtherMonitor(true, -1);
    if (!window)
        return;
    shareStudyWithMonitors({});
    window->raise();
}

namespace {

int chosenSeries(QListWidget* column, const std::array<int, MainWindow::kPanes>& panes, int active)
{
    int index = -1;
    if (column && column->currentItem())
        index = column->currentItem()->data(seriesrole::kIndex).toInt();
    if (index < 0 && active >= 0 && active < MainWindow::kPanes)
        index = panes[std::size_t(active)];
    return index;
}

} // namespace

void MainWindow::sendSelectedSeriesToOtherWindow()
{
    const int index = chosenSeries(d_->seriesThumbs_, d_->paneSeries_, d_->viewerGrid_->activePane());
    if (index < 0 || index >= static_cast<int>(d_->seriesList_.size())) {
        showStatusPlain(tr("Selecione uma série na lista."));
        return;
    }
    showSeriesOnOtherMonitor(index, -1, 0);
}

void MainWindow::sendStudyToOtherWindow()
{
    const int n = static_cast<int>(d_->seriesList_.size());
    if (n == 0)
        return;
    MainWindow* target = openOnOtherMonitor(true, 0);
    if (!target || target == this)
        return;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return qd::dicom::imageCount(d_->seriesList_[std::size_t(a)]) >
               qd::dicom::imageCount(d_->seriesList_[std::size_t(b)]);
    });
    if (target->modeOn())
        target->d_->viewerGrid_->leaveModes();
    target->applyGridLayout(n == 1 ? 1 : n == 2 ? 1 : 2, n == 1 ? 1 : 2);
    for (int k = 0; k < std::min(n, 4); ++k)
        target->showSeriesFrom(this, order[std::size_t(k)], k);
}

void MainWindow::fillSendToMonitorMenu(QMenu* menu)
{
    menu->clear();
    MainWindow* primary = hasLivePrimary() ? d_->primaryWindow_.data() : this;
    QList<MainWindow*> windows;
    if (primary->isVisible())
        windows.append(primary);
    for (const auto& w : primary->d_->extraWindows_)
        if (w && w->isVisible())
            windows.append(w);
    const int index = chosenSeries(d_->seriesThumbs_, d_->paneSeries_, d_->viewerGrid_->activePane());
    const bool valid = index >= 0 && index < static_cast<int>(d_->seriesList_.size());
    for (int i = 0; i < windows.size(); ++i) {
        MainWindow* w = windows[i];
        QAction* entry = menu->addAction(w == this ? tr("Monitor %1 (esta janela)").arg(i + 1)
                                                   : tr("Monitor %1").arg(i + 1));
        entry->setEnabled(w != this && valid);
        QPointer<MainWindow> target = w;
        QPointer<MainWindow> self = this;
        connect(entry, &QAction::triggered, this, [target, self, index] {
            if (target && self)
                target->showSeriesFrom(self, index, -1);
        });
    }
    if (windows.isEmpty())
        menu->addAction(tr("Nenhum outro monitor"))->setEnabled(false);
}

void MainWindow::detachStudyList()
{
    if (!d_->databaseDock_ || !d_->databasePanel_)
        return;
    // Floating first: the dock's re-parenting hides it for a moment, and a
    // hidden dock hands the list back to the home page.
    d_->databaseDock_->setTitleBarWidget(nullptr);
    d_->databaseDock_->setFloating(true);
    d_->databaseDock_->setWidget(d_->databasePanel_);
    d_->databasePanel_->show();
    d_->databaseDock_->show();
    d_->databaseDock_->resize(520, 700);
    for (QScreen* s : QGuiApplication::screens())
        if (s != screen()) {
            d_->databaseDock_->move(s->availableGeometry().topLeft() + QPoint(40, 40));
            break;
        }
}

void MainWindow::crossReferenceOtherWindows(qd::view::SliceView* view)
{
    if (!view || !view->hasVolume())
        return;
    for (MainWindow* other : openWindows()) {
        qd::view::ViewerGrid* grid = other->d_->viewerGrid_;
        if (other == this || !grid || grid->mprMode() || grid->volumePaneInUse() || grid->cinematicMode())
            continue;
        grid->showReferenceLinesOf(view);
    }
}

void MainWindow::wireMonitorEntries()
{
    // The other windows show where the newly active pane's plane cuts theirs.
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    connect(grid, &qd::view::ViewerGrid::activeChanged, this,
            [this, grid](int pane) { crossReferenceOtherWindows(grid->pane(pane)); });
    const auto wire = [this](const QString& name, void (MainWindow::*slot)()) {
        if (auto* a = findChild<QAction*>(name)) {
            disconnect(a, &QAction::triggered, this, &MainWindow::sayNotAvailable);
            a->setProperty("qdIndisponivel", false);
            connect(a, &QAction::triggered, this, slot);
        }
    };
    wire(QStringLiteral("abrirOutroMonitor"), &MainWindow::openWindowOnOtherMonitor);
    wire(QStringLiteral("enviarSerieOutraTela"), &MainWindow::sendSelectedSeriesToOtherWindow);
    wire(QStringLiteral("enviarEstudoOutraTela"), &MainWindow::sendStudyToOtherWindow);
    wire(QStringLiteral("listaJanelaPropria"), &MainWindow::detachStudyList);
    if (!d_->viewMenu_)
        return;
    for (QAction* a : d_->viewMenu_->actions()) {
        QMenu* sub = a->menu();
        if (!sub || sub->title() != tr("Enviar série para o monitor"))
            continue;
        sub->setObjectName(QStringLiteral("enviarSerieMonitor"));
        for (QAction* pending : sub->actions())
            disconnect(pending, &QAction::triggered, this, &MainWindow::sayNotAvailable);
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { fillSendToMonitorMenu(sub); });
    }
}

} // namespace qd::app
