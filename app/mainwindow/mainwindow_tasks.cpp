// Background tasks of the main window: one long task at a time, the others
// wait in a queue; the running task's caption, progress and cancel button.
#include "app/jobs/background_task.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/gui_relay.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QThreadPool>
#include <QToolButton>
#include <QtConcurrent>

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
    auto task = std::make_shared<BackgroundTask>();
    task->name = name;
    task->job = std::move(job);
    task->done = std::move(done);
    task->kind = kind;
    task->cancelFlag = cancelFlag ? std::move(cancelFlag) : std::make_shared<std::atomic<bool>>(false);
    if (currentTask) {
        queuedTasks.push_back(task);
        if (statusLabel_)
            statusLabel_->showText(tr("Na fila: %1 Começa quando terminar: %2")
                                       .arg(name.toHtmlEscaped(), currentTask->name.toHtmlEscaped()));
        return;
    }
    startTask(task);
}

void MainWindow::startTask(const std::shared_ptr<BackgroundTask>& task)
{
    if (!task)
        return;
    currentTask = task;
    if (statusLabel_)
        statusLabel_->showCaption(task->name.toHtmlEscaped());
    if (statusProgress_) {
        statusProgress_->setRange(0, 0);
        statusProgress_->show();
    }
    if (QToolButton* cancel = taskCancelButton()) {
        cancel->setEnabled(true);
        cancel->setVisible(task->kind != BackgroundTask::kNotCancellable);
    }

    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, task] {
        QString result;
        try {
            result = watcher->result();
        } catch (...) {
            // runTaskJob never throws; a stray exception must not stall the queue either.
            logLine(QStringLiteral("Tarefa em segundo plano sem resultado: %1").arg(task->name));
        }
        watcher->deleteLater();
        const bool wasCurrent = currentTask == task;
        if (wasCurrent) {
            if (QToolButton* cancel = taskCancelButton())
                cancel->hide();
            if (statusProgress_)
                statusProgress_->hide();
            // Results may carry data (names, descriptions): shown literally.
            if (statusLabel_)
                statusLabel_->showPlain(result);
            currentTask.reset();
        }
        if (task->done) {
            try {
                task->done(result);
            } catch (const std::exception& e) {
                logLine(QStringLiteral("Conclusão de tarefa interrompida | detalhe: %1")
                            .arg(QString::fromUtf8(e.what())));
            } catch (...) {
                logLine(QStringLiteral("Conclusão de tarefa interrompida"));
            }
        }
        if (wasCurrent && !currentTask && !queuedTasks.empty()) {
            const std::shared_ptr<BackgroundTask> next = queuedTasks.front();
            queuedTasks.erase(queuedTasks.begin());
            startTask(next);
        }
    });

    const std::shared_ptr<const GuiRelay> relay = GuiRelay::to(this);
    const std::weak_ptr<BackgroundTask> weakTask = task;
    const TaskProgress progress = [relay, weakTask](std::uint64_t done, std::uint64_t total) {
        relay->post([weakTask, done, total](QObject* target) {
            auto* window = static_cast<MainWindow*>(target);
            const std::shared_ptr<BackgroundTask> task = weakTask.lock();
            // Calls that arrive after the task ended, or once a newer one runs, are ignored.
            if (!task || window->currentTask != task || !window->statusProgress_)
                return;
            window->statusProgress_->setRange(0, narrowed(total));
            window->statusProgress_->setValue(narrowed(std::min(done, total)));
            window->statusProgress_->show();
        });
    };
    const BackgroundTask::Job job = task->job;
    const std::shared_ptr<std::atomic<bool>> cancelFlag = task->cancelFlag;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [job, cancelFlag, progress] {
        return runTaskJob(job, cancelFlag, progress);
    }));
}

QToolButton* MainWindow::taskCancelButton()
{
    if (!statusProgress_ || !statusProgress_->parentWidget())
        return nullptr;
    // Looked up beside the bar only: other windows may hang below this one.
    if (auto* existing = statusProgress_->parentWidget()->findChild<QToolButton*>(
            QStringLiteral("cancelarTarefa"), Qt::FindDirectChildrenOnly))
        return existing;
    int index = -1;
    QBoxLayout* box = boxHolding(statusProgress_->parentWidget()->layout(), statusProgress_, index);
    if (!box)
        return nullptr;
    auto* button = new QToolButton(statusProgress_->parentWidget());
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
        box->removeWidget(statusProgress_);
        row->addWidget(statusProgress_, 1);
        row->addWidget(button, 0, Qt::AlignVCenter);
        box->insertLayout(index, row);
    } else {
        box->insertWidget(index + 1, button, 0, Qt::AlignVCenter);
    }
    connect(button, &QToolButton::clicked, this, [this] {
        if (currentTask && currentTask->kind != BackgroundTask::kNotCancellable && currentTask->cancelFlag)
            currentTask->cancelFlag->store(true);
    });
    return button;
}

} // namespace qd::app
