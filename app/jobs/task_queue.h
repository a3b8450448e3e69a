// The queue of long background tasks of one window: one task runs on the
// shared pool at a time, the others wait in order; the window shows what the
// queue reports through its signals.
#pragma once

#include "app/jobs/background_task.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace qd::app {

class TaskQueue : public QObject
{
    Q_OBJECT
public:
    explicit TaskQueue(QObject* parent = nullptr);
    ~TaskQueue() override;

    // Starts the task when none runs, else puts it at the end of the queue.
    // A missing cancel flag gets one of its own. `done` runs on this
    // object's thread once the job ended, whatever it threw.
    void submit(const QString& name, BackgroundTask::Job job, std::function<void(const QString&)> done,
                int kind = 0, std::shared_ptr<std::atomic<bool>> cancelFlag = {});

    // The running task (null when none), the ones waiting, in order.
    std::shared_ptr<const BackgroundTask> current() const { return current_; }
    bool busy() const { return current_ != nullptr; }
    std::size_t queuedCount() const { return queue_.size(); }
    QString queuedName(std::size_t index) const;

    // Raises the running task's cancel flag, unless it cannot be cancelled;
    // false when there was nothing to cancel. A Wait task stays current until
    // its job returns (cancelling() is emitted); a Detach task is let go at
    // once (detached()) and the next waiting task starts.
    bool cancelCurrent();
    // Starts the oldest waiting task when none is current.
    void startNext();

signals:
    // A task was put in the queue behind the running one.
    void queued(const QString& name, const QString& runningName);
    void started(const QString& name, int kind);
    // Progress of the running task (a late call of an ended task never arrives).
    void progressed(quint64 done, quint64 total);
    // The running task ended with this result text; its `done` runs next.
    void finished(const QString& result);
    // A Wait task was asked to stop; it ends when its job returns.
    void cancelling(const QString& name);
    // A Detach task was let go; its job may still run and is discarded.
    void detached(const QString& name);

private:
    void start(const std::shared_ptr<BackgroundTask>& task);
    void ended(const std::shared_ptr<BackgroundTask>& task, const QString& result);

    std::shared_ptr<BackgroundTask> current_;
    std::deque<std::shared_ptr<BackgroundTask>> queue_;
};

} // namespace qd::app
