// Closing a main window by its kind (primary, extra monitor window, report
// window) and its teardown: nothing it started may call back into it, and it
// waits for none of its jobs.
#include "app/aiworkspace/ai_screen_guard.h"
#include "app/jobs/task_queue.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/study_opener.h"
#include "app/teardown/window_close.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>

namespace qd::app {
namespace {

MainWindow::MiniPacsHooks& miniPacs()
{
    static MainWindow::MiniPacsHooks hooks;
    return hooks;
}

bool miniPacsRunning()
{
    return miniPacs().running && miniPacs().running();
}

void resetStationGrid(qd::view::ViewerGrid* grid)
{
    if (grid && !grid->stationName().isEmpty()) {
        grid->leaveModes();
        grid->setGridSize(1, 1);
    }
}

} // namespace

void MainWindow::setMiniPacsHooks(MiniPacsHooks hooks)
{
    miniPacs() = std::move(hooks);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    CloseSituation situation;
    situation.kind = d_->autoReportWindow_ ? WindowKind::BareReport
                     : hasLivePrimary()    ? WindowKind::Extra
                                           : WindowKind::Primary;
    situation.visible = isVisible();
    situation.quitRequested = d_->quitRequested_;
    situation.miniPacsRunning = miniPacsRunning();
    situation.trayAvailable =
        miniPacs().trayAvailable ? miniPacs().trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    MainWindow* primary = d_->primaryWindow_.data();
    if (situation.kind == WindowKind::Extra) {
        situation.primaryHidden = primary && primary->isHidden();
        for (const auto& w : primary->d_->extraWindows_)
            situation.otherExtraVisible = situation.otherExtraVisible || (w && w != this && w->isVisible());
    } else {
        for (const auto& w : d_->extraWindows_)
            situation.otherExtraVisible = situation.otherExtraVisible || (w && w->isVisible());
    }
    const ClosePlan plan = planClose(situation);

    const auto resetStations = [this] {
        resetStationGrid(d_->viewerGrid_);
        resetStationGrid(d_->aiGrid_);
    };
    if (situation.kind == WindowKind::BareReport) {
        resetStations();
        forgetWindow(this, false, true);
        event->accept();
        return;
    }
    if (situation.kind == WindowKind::Extra) {
        forgetWindow(this, true, false);
        resetStations();
        if (plan.quitPrimary) {
            // The last visible window of a hidden primary: the program ends.
            QPointer<MainWindow> target = primary;
            QTimer::singleShot(0, primary, [target] {
                if (!target)
                    return;
                target->d_->quitRequested_ = true;
                target->close();
            });
        }
        event->accept();
        return;
    }

    if (plan.saveGeometry) {
        saveCurrentWorkspace();
        QSettings settings;
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("window/state"), saveState(0));
    }
    if (plan.closeExtras)
        for (const auto& w : QList<QPointer<MainWindow>>(d_->extraWindows_))
            if (w)
                w->close();
    if (plan.stopMiniPacs && miniPacs().stop)
        miniPacs().stop();
    if (!plan.accept) {
        event->ignore();
        if (plan.hide) {
            hide();
            if (plan.notifyMiniPacs && miniPacs().notifyStillRunning)
                miniPacs().notifyStillRunning();
        } else if (plan.minimize) {
            showMinimized();
            showStatusPlain(tr("O Mini-PACS continua recebendo exames, por isso a janela foi minimizada. "
                               "Para encerrar de vez, use Arquivo › Sair."));
            logLine(QStringLiteral("Janela minimizada ao fechar: Mini-PACS ligado e sem bandeja do sistema"));
        }
        return;
    }
    resetStations();
    event->accept();
}

void MainWindow::tearDown()
{
    // The screen guard filters every event of the application and reads
    // this window's state: it goes before that state does.
    delete d_->screenGuard_;
    d_->screenGuard_ = nullptr;
    // 1. stations back to a plain grid
    resetStationGrid(d_->viewerGrid_);
    resetStationGrid(d_->aiGrid_);
    // 2.-5. nothing may call back: the registries forget the window (the
    // status card's provider is cleared by the destructor)
    forgetWindow(this, true, true);
    // 6. every load is told to stop; none is waited for. Each job holds its
    // own flag and data, and reaches the window only through a guarded
    // pointer or a context object the window owns.
    for (auto& flag : d_->aiPaneCancel_)
        if (flag)
            flag->store(true);
    for (int i = 0; i < kPanes; ++i)
        if (d_->opener_)
            d_->opener_->cancelPaneLoad(i);
    if (d_->tasks_)
        if (const auto task = d_->tasks_->current(); task && task->cancelFlag)
            task->cancelFlag->store(true); // quietly: the queue's signals would reach a window going away
    retirePool(d_->previewPool_);
    d_->previewPool_ = nullptr;
}

} // namespace qd::app
