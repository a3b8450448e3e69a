// The task queue: one job at a time on the shared pool, results and progress
// back on the queue's thread, the next task started after the previous one's
// completion ran.
#include "app/jobs/task_queue.h"

#include "app/log/program_log.h"
#include "app/opening/gui_relay.h"
#include "dicom/pool/shared_pool.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace qd::app {

TaskQueue::TaskQueue(QObject* parent) : QObject(parent)
{}

TaskQueue::~TaskQueue() = default;

void TaskQueue::submit(const QString& name, BackgroundTask::Job job, std::function<void(const QString&)> done,
                       int kind, std::shared_ptr<std::atomic<bool>> cancelFlag)
{
    auto task = std::make_shared<BackgroundTask>();
    task->name = name;
    task->job = std::move(job);
    task->done = std::move(done);
    task->kind = kind;
    task->cancelFlag = cancelFlag ? std::move(cancelFlag) : std::make_shared<std::atomic<bool>>(false);
    if (current_) {
        queue_.push_back(task);
        emit queued(name, current_->name);
        return;
    }
    start(task);
}

QString TaskQueue::queuedName(std::size_t index) const
{
    return index < queue_.size() ? queue_[index]->name : QString();
}

bool TaskQueue::cancelCurrent()
{
    if (!current_ || current_->kind == BackgroundTask::kNotCancellable || !current_->cancelFlag)
        return false;
    current_->cancelFlag->exchange(true);
    if (current_->kind == BackgroundTask::Detach) {
        const QString name = current_->name;
        current_.reset();
        emit detached(name);
        startNext();
        return true;
    }
    emit cancelling(current_->name);
    return true;
}

void TaskQueue::startNext()
{
    if (current_ || queue_.empty())
        return;
    const std::shared_ptr<BackgroundTask> next = queue_.front();
    queue_.pop_front();
    start(next);
}

void TaskQueue::start(const std::shared_ptr<BackgroundTask>& task)
{
    current_ = task;
    emit started(task->name, task->kind);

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
        ended(task, result);
    });

    const std::shared_ptr<const GuiRelay> relay = GuiRelay::to(this);
    const std::weak_ptr<BackgroundTask> weakTask = task;
    const TaskProgress progress = [relay, weakTask](std::uint64_t done, std::uint64_t total) {
        relay->post([weakTask, done, total](QObject* target) {
            auto* queue = static_cast<TaskQueue*>(target);
            const std::shared_ptr<BackgroundTask> running = weakTask.lock();
            // Calls that arrive after the task ended, or once a newer one runs, are dropped.
            if (running && queue->current_ == running)
                emit queue->progressed(done, total);
        });
    };
    const BackgroundTask::Job job = task->job;
    const std::shared_ptr<std::atomic<bool>> cancelFlag = task->cancelFlag;
    watcher->setFuture(QtConcurrent::run(qd::dicom::sharedPool(), [job, cancelFlag, progress] {
        return runTaskJob(job, cancelFlag, progress);
    }));
}

void TaskQueue::ended(const std::shared_ptr<BackgroundTask>& task, const QString& result)
{
    const bool wasCurrent = current_ == task;
    if (wasCurrent) {
        emit finished(result);
        current_.reset();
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
    // A completion may itself have submitted a task, which then runs first.
    if (wasCurrent)
        startNext();
}

} // namespace qd::app
