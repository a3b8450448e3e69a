// The main window's side of its task queue (app/jobs/task_queue.h): the
// running task's caption, progress and cancel button.
#include "app/jobs/task_queue.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace qd::app {
namespace {

int narrowed(std::uint64_t v)
{
    return static_cast<int>(
        std::min<std::uint64_t>(v, static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
}

// The box layout (at any depth under root) whose direct item is widget.
QBoxLayout* boxHolding(QLayout* root, QWidget* widget, int& index)
{
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return qobject_cast<QBoxLayout*>(root);
        }
        if (QBoxLayout* inner = boxHolding(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

} // namespace

void MainWindow::submitTask(const QString& name, BackgroundTask::Job job,
                            std::function<void(const QString&)> done, int kind,
                            std::shared_ptr<std::atomic<bool>> cancelFlag)
{
    d_->tasks_->submit(name, std::move(job), std::move(done), kind, std::move(cancelFlag));
}

void MainWindow::cancelCurrentTask()
{
    d_->tasks_->cancelCurrent();
}

bool MainWindow::taskRunning() const
{
    return d_->tasks_->busy();
}

void MainWindow::wireTaskQueue()
{
    connect(d_->tasks_, &TaskQueue::queued, this, [this](const QString& name, const QString& running) {
        if (d_->statusLabel_)
            d_->statusLabel_->showText(tr("Na fila: %1 Começa quando terminar: %2")
                                           .arg(name.toHtmlEscaped(), running.toHtmlEscaped()));
    });
    connect(d_->tasks_, &TaskQueue::started, this, [this](const QString& name, int kind) {
        if (d_->statusLabel_)
            d_->statusLabel_->showCaption(name.toHtmlEscaped());
        if (d_->statusProgress_) {
            d_->statusProgress_->setRange(0, 0);
            d_->statusProgress_->show();
        }
        if (QToolButton* cancel = taskCancelButton()) {
            cancel->setEnabled(true);
            cancel->setVisible(kind != BackgroundTask::kNotCancellable);
        }
    });
    connect(d_->tasks_, &TaskQueue::progressed, this, [this](quint64 done, quint64 total) {
        if (!d_->statusProgress_)
            return;
        d_->statusProgress_->setRange(0, narrowed(total));
        d_->statusProgress_->setValue(narrowed(std::min<quint64>(done, total)));
        d_->statusProgress_->show();
    });
    connect(d_->tasks_, &TaskQueue::cancelling, this, [this](const QString& name) {
        if (QToolButton* cancel = taskCancelButton())
            cancel->setEnabled(false);
        if (d_->statusLabel_)
            d_->statusLabel_->showCaption(tr("Cancelando: %1").arg(name.toHtmlEscaped()));
    });
    connect(d_->tasks_, &TaskQueue::detached, this, [this](const QString& name) {
        if (QToolButton* cancel = taskCancelButton())
            cancel->hide();
        if (d_->statusProgress_)
            d_->statusProgress_->hide();
        if (d_->statusLabel_)
            d_->statusLabel_->showPlain(
                tr("Cancelado: %1 O que já estava sendo calculado termina sozinho e é descartado.")
                    .arg(name));
    });
    connect(d_->tasks_, &TaskQueue::finished, this, [this](const QString& result) {
        if (QToolButton* cancel = taskCancelButton())
            cancel->hide();
        if (d_->statusProgress_)
            d_->statusProgress_->hide();
        // Results may carry data (names, descriptions): shown literally.
        if (d_->statusLabel_)
            d_->statusLabel_->showPlain(result);
    });
}

QToolButton* MainWindow::taskCancelButton()
{
    if (!d_->statusProgress_ || !d_->statusProgress_->parentWidget())
        return nullptr;
    // Looked up beside the bar only: other windows may hang below this one.
    if (auto* existing = d_->statusProgress_->parentWidget()->findChild<QToolButton*>(
            QStringLiteral("cancelarTarefa"), Qt::FindDirectChildrenOnly))
        return existing;
    int index = -1;
    QBoxLayout* box = boxHolding(d_->statusProgress_->parentWidget()->layout(), d_->statusProgress_, index);
    if (!box)
        return nullptr;
    auto* button = new QToolButton(d_->statusProgress_->parentWidget());
    button->setObjectName(QStringLiteral("cancelarTarefa"));
    button->setText(tr("Cancelar"));
    button->setToolTip(tr("Para a tarefa em andamento"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) {
        // The bar moves into a row of its own with the button after it.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        box->removeWidget(d_->statusProgress_);
        row->addWidget(d_->statusProgress_, 1);
        row->addWidget(button, 0, Qt::AlignVCenter);
        box->insertLayout(index, row);
    } else {
        box->insertWidget(index + 1, button, 0, Qt::AlignVCenter);
    }
    connect(button, &QToolButton::clicked, this, &MainWindow::cancelCurrentTask);
    return button;
}

} // namespace qd::app
