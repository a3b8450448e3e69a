// The task queue on its own, without a window: one task at a time in order,
// a job that throws still ends and the next starts, cancel, progress of the
// running task only, and a queue destroyed under a running job.
#include "app/jobs/task_queue.h"
#include "tests/app/startup_env.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using qd::app::BackgroundTask;
using qd::app::TaskProgress;
using qd::app::TaskQueue;

bool waitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Gate
{
    std::atomic<bool> open{false};
    void waitOpen() const
    {
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(TaskQueue, RunsOneAtATimeInOrderAndMovesOnPastAThrowingJob)
{
    TaskQueue queue;
    QSignalSpy started(&queue, &TaskQueue::started);
    QSignalSpy queued(&queue, &TaskQueue::queued);
    QSignalSpy finished(&queue, &TaskQueue::finished);
    auto gate = std::make_shared<Gate>();
    std::atomic<int> runningJobs{0};
    std::atomic<int> mostJobs{0};
    QStringList order;
    const auto job = [&](QString text) {
        return [&, text, gate](const TaskProgress&, std::atomic<bool>&) -> QString {
            const int now = ++runningJobs;
            mostJobs = std::max(mostJobs.load(), now);
            gate->waitOpen();
            --runningJobs;
            if (text.isEmpty())
                throw std::runtime_error("falha interna");
            return text;
        };
    };
    queue.submit(QStringLiteral("A"), job(QStringLiteral("a")), [&](const QString& r) { order << r; });
    queue.submit(QStringLiteral("B"), job(QString()), [&](const QString& r) { order << r; });
    queue.submit(QStringLiteral("C"), job(QStringLiteral("c")), [&](const QString& r) {
        order << r;
        // A task submitted from a completion runs at once: nothing else waits.
        queue.submit(QStringLiteral("D"), job(QStringLiteral("d")), [&](const QString& d) { order << d; });
    });
    ASSERT_TRUE(queue.busy());
    EXPECT_EQ(queue.current()->name, QStringLiteral("A"));
    EXPECT_EQ(queue.queuedCount(), 2u);
    EXPECT_EQ(queue.queuedName(1), QStringLiteral("C"));
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued.at(1).at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(queued.at(1).at(1).toString(), QStringLiteral("A"));

    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return order.size() == 4; })) << order.join('|').toStdString();
    const QString interrupted = QStringLiteral("A última ação falhou e foi interrompida. O exame continua "
                                               "aberto; o erro ficou registrado para a equipe.");
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("a"), interrupted, QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(mostJobs.load(), 1);
    EXPECT_EQ(started.size(), 4);
    EXPECT_EQ(finished.size(), 4);
    EXPECT_FALSE(queue.busy());
    EXPECT_EQ(queue.queuedCount(), 0u);

    // A completion that throws does not stall the queue either.
    bool after = false;
    queue.submit(
        QStringLiteral("E"), [](const TaskProgress&, std::atomic<bool>&) { return QString(); },
        [](const QString&) { throw std::runtime_error("conclusão"); });
    queue.submit(
        QStringLiteral("F"), [](const TaskProgress&, std::atomic<bool>&) { return QString(); },
        [&after](const QString&) { after = true; });
    EXPECT_TRUE(waitUntil([&] { return after; }));
}

TEST(TaskQueue, CancelReachesOnlyACancellableRunningTaskAndLateProgressIsDropped)
{
    TaskQueue queue;
    EXPECT_FALSE(queue.cancelCurrent()); // nothing runs
    QSignalSpy progress(&queue, &TaskQueue::progressed);
    auto saved = std::make_shared<TaskProgress>();
    QString result;
    queue.submit(
        QStringLiteral("Cancelável"),
        [saved](const TaskProgress& p, std::atomic<bool>& cancel) {
            *saved = p;
            p(3, 10);
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return QStringLiteral("parou");
        },
        [&result](const QString& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return progress.size() == 1; }));
    EXPECT_EQ(progress.at(0).at(0).value<quint64>(), 3u);
    EXPECT_TRUE(queue.cancelCurrent());
    ASSERT_TRUE(waitUntil([&] { return result == QStringLiteral("parou"); }));

    auto gate = std::make_shared<Gate>();
    bool fixedDone = false;
    queue.submit(
        QStringLiteral("Fixa"),
        [gate](const TaskProgress&, std::atomic<bool>& c) {
            gate->waitOpen();
            return c.load() ? QStringLiteral("cancelada") : QStringLiteral("inteira");
        },
        [&](const QString& r) {
            fixedDone = true;
            result = r;
        },
        BackgroundTask::kNotCancellable);
    EXPECT_FALSE(queue.cancelCurrent());
    // The ended task's progress, called late, never reaches the new one.
    std::thread late([saved] { (*saved)(7, 20); });
    late.join();
    qd::test::waitMs(50);
    EXPECT_EQ(progress.size(), 1);
    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return fixedDone; }));
    EXPECT_EQ(result, QStringLiteral("inteira"));
}

TEST(TaskQueue, WaitKeepsTheQueueUntilTheJobReturnsAndDetachFreesItAtOnce)
{
    TaskQueue queue;
    QSignalSpy cancelling(&queue, &TaskQueue::cancelling);
    QSignalSpy detached(&queue, &TaskQueue::detached);
    QSignalSpy finished(&queue, &TaskQueue::finished);
    auto waitGate = std::make_shared<Gate>();
    auto detachGate = std::make_shared<Gate>();
    QStringList done;
    // A job that ends only when its gate opens, whatever its flag says.
    const auto stubborn = [](std::shared_ptr<Gate> gate, QString text) {
        return [gate, text](const TaskProgress&, std::atomic<bool>&) -> QString {
            gate->waitOpen();
            return text;
        };
    };
    queue.submit(
        QStringLiteral("Esperar"), stubborn(waitGate, QStringLiteral("w")),
        [&](const QString& r) { done << r; }, BackgroundTask::Wait);
    queue.submit(
        QStringLiteral("Soltar"), stubborn(detachGate, QStringLiteral("d")),
        [&](const QString& r) { done << r; }, BackgroundTask::Detach);
    queue.submit(
        QStringLiteral("Depois"), [](const TaskProgress&, std::atomic<bool>&) { return QStringLiteral("n"); },
        [&](const QString& r) { done << r; }, BackgroundTask::None);

    // Wait: the flag goes up, the task stays current, nothing else starts.
    auto waitFlag = std::const_pointer_cast<BackgroundTask>(queue.current())->cancelFlag;
    EXPECT_TRUE(queue.cancelCurrent());
    EXPECT_TRUE(waitFlag->load());
    ASSERT_EQ(cancelling.size(), 1);
    EXPECT_EQ(cancelling.at(0).at(0).toString(), QStringLiteral("Esperar"));
    EXPECT_EQ(queue.current()->name, QStringLiteral("Esperar"));
    EXPECT_EQ(queue.queuedCount(), 2u);

    waitGate->open = true;
    ASSERT_TRUE(
        waitUntil([&] { return queue.current() && queue.current()->name == QStringLiteral("Soltar"); }));
    // Detach: the next task starts at once; the detached completion still
    // runs later, without touching the newer task's label.
    const auto finishedBefore = finished.size();
    EXPECT_TRUE(queue.cancelCurrent());
    ASSERT_EQ(detached.size(), 1);
    EXPECT_EQ(queue.current()->name, QStringLiteral("Depois"));
    EXPECT_FALSE(queue.cancelCurrent()); // a task of mode None cannot be cancelled
    ASSERT_TRUE(waitUntil([&] { return done.contains(QStringLiteral("n")); }));
    detachGate->open = true;
    ASSERT_TRUE(waitUntil([&] { return done.size() == 3; }));
    EXPECT_EQ(done, (QStringList{QStringLiteral("w"), QStringLiteral("n"), QStringLiteral("d")}));
    // Only the current tasks' ends reach the label: "Esperar" and "Depois".
    EXPECT_EQ(finished.size() - finishedBefore, 1);
}

TEST(TaskQueue, ADestroyedQueueNeverCallsTheCompletion)
{
    auto gate = std::make_shared<Gate>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    {
        TaskQueue queue;
        queue.submit(
            QStringLiteral("Longa"),
            [gate, ended](const TaskProgress& p, std::atomic<bool>&) {
                gate->waitOpen();
                p(1, 2);
                *ended = true;
                return QString();
            },
            [&done](const QString&) { done = true; });
    }
    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return ended->load(); }));
    qd::test::waitMs(50);
    EXPECT_FALSE(done);
}

} // namespace
