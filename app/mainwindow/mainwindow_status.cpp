// The status card of the main window, its links, timed texts and offers, and
// the one sentence of the entries whose feature is not in this build yet.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/report/report_room.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace qd::app {

void MainWindow::buildStatusCard()
{
    // status card: floats over the viewer area, watches the panes for its pills
    d_->statusCard_ = new StatusCard(this, d_->centralStack_);
    d_->statusLabel_ = d_->statusCard_->title();
    d_->statusProgress_ = d_->statusCard_->bar();
    statusBar(); // the window keeps its status bar for the strips and bar messages
    connect(d_->statusLabel_, &QLabel::linkActivated, this, &MainWindow::handleStatusLink);
    for (int i = 0; i < kPanes; ++i)
        if (QWidget* pane = d_->viewerGrid_->pane(i))
            pane->installEventFilter(d_->statusCard_);
    d_->statusCard_->areaProvider = [this] {
        QList<QRect> rects;
        for (int i = 0; i < d_->viewerGrid_->rows() * d_->viewerGrid_->columns(); ++i) {
            QWidget* pane = d_->viewerGrid_->pane(i);
            if (pane && pane->isVisible() && pane->width() > 40 && pane->height() > 40)
                rects.append(QRect(pane->mapTo(this, QPoint(0, 0)), pane->size()));
        }
        return rects;
    };
    d_->statusCard_->updatePills();
}

void MainWindow::handleStatusLink(const QString& link)
{
    if (link == QLatin1String("estacao-pronta")) {
        auto action = std::move(d_->pendingStationAction_);
        d_->pendingStationAction_ = nullptr;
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

void MainWindow::offerStation(std::function<void()> open)
{
    d_->pendingStationAction_ = std::move(open);
}

void MainWindow::showTimedStatus(const QString& text, int milliseconds)
{
    if (!d_->statusLabel_ || d_->statusLabel_->held)
        return;
    d_->statusLabel_->showText(text);
    const QString shown = d_->statusLabel_->text();
    QPointer<StatusLabel> label(d_->statusLabel_);
    QTimer::singleShot(milliseconds, this, [label, shown] {
        if (label && !label->held && label->text() == shown)
            label->showText(QString());
    });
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
    if (d_->statusLabel_)
        d_->statusLabel_->showText(richText, busy);
}

void MainWindow::showStatusPlain(const QString& text, bool busy)
{
    if (d_->statusLabel_)
        d_->statusLabel_->showPlain(text, busy);
}

// Openings, loads and imports share the card's bar with the background
// tasks; while a task runs the bar, its caption and its cancel button are the
// task's (the task queue's signals drive the bar directly).
void MainWindow::showBusyBar(int done, int total)
{
    if (!d_->statusProgress_ || taskRunning())
        return;
    d_->statusProgress_->setRange(0, std::max(total, 0));
    if (total > 0)
        d_->statusProgress_->setValue(std::min(done, total));
    d_->statusProgress_->show();
}

void MainWindow::hideBusyBar()
{
    if (d_->statusProgress_ && !taskRunning())
        d_->statusProgress_->hide();
}

} // namespace qd::app
