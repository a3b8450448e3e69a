// The status card of the main window, its links and the one sentence of the
// entries whose feature is not in this build yet.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/report/report_room.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

namespace qd::app {

void MainWindow::buildStatusCard()
{
    // status card: floats over the viewer area, watches the panes for its pills
    statusCard_ = new StatusCard(this, centralStack_);
    statusLabel_ = statusCard_->title();
    statusProgress_ = statusCard_->bar();
    statusBar(); // the window keeps its status bar for the strips and bar messages
    connect(statusLabel_, &QLabel::linkActivated, this, &MainWindow::handleStatusLink);
    for (int i = 0; i < kPanes; ++i)
        if (QWidget* pane = viewerGrid_->pane(i))
            pane->installEventFilter(statusCard_);
    statusCard_->areaProvider = [this] {
        QList<QRect> rects;
        for (int i = 0; i < viewerGrid_->rows() * viewerGrid_->columns(); ++i) {
            QWidget* pane = viewerGrid_->pane(i);
            if (pane && pane->isVisible() && pane->width() > 40 && pane->height() > 40)
                rects.append(QRect(pane->mapTo(this, QPoint(0, 0)), pane->size()));
        }
        return rects;
    };
    statusCard_->updatePills();
}

void MainWindow::handleStatusLink(const QString& link)
{
    if (link == QLatin1String("estacao-pronta")) {
        auto action = std::move(pendingStationAction);
        pendingStationAction = nullptr;
        if (action)
            action();
        return;
    }
    static const QStringList later = {QStringLiteral("auto-evar"),     QStringLiteral("auto-angio"),
                                      QStringLiteral("auto-chest"),    QStringLiteral("serie-chave"),
                                      QStringLiteral("cancelar-coro"), QStringLiteral("protocolo-tela")};
    // "laudo:<key>" names a report entry: the report of the open study opens.
    if (link.startsWith(QLatin1String("laudo:"))) {
        ReportRoom::of(this)->openForActive();
        return;
    }
    if (later.contains(link))
        sayNotAvailable();
}

void MainWindow::sayNotAvailable()
{
    showStatusText(tr("Esta função ainda não está disponível nesta versão do Orvane Pro."));
}

QAction* MainWindow::addPendingEntry(QMenu* menu, const QString& text, const QString& objectName)
{
    QAction* action = menu->addAction(text);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    action->setProperty("qdIndisponivel", true);
    connect(action, &QAction::triggered, this, &MainWindow::sayNotAvailable);
    return action;
}

void MainWindow::showStatusText(const QString& richText, bool busy)
{
    if (statusLabel_)
        statusLabel_->showText(richText, busy);
}

void MainWindow::showStatusPlain(const QString& text, bool busy)
{
    if (statusLabel_)
        statusLabel_->showPlain(text, busy);
}

// Openings, loads and imports share the card's bar with the background
// tasks; while a task runs the bar, its caption and its cancel button are the
// task's (startTask and its end drive the bar directly).
void MainWindow::showBusyBar(int done, int total)
{
    if (!statusProgress_ || currentTask)
        return;
    statusProgress_->setRange(0, std::max(total, 0));
    if (total > 0)
        statusProgress_->setValue(std::min(done, total));
    statusProgress_->show();
}

void MainWindow::hideBusyBar()
{
    if (statusProgress_ && !currentTask)
        statusProgress_->hide();
}

} // namespace qd::app
