// Background tasks of a real main window: one at a time, the queue, a job
// that throws, the progress relay acting only for the running task, the
// cancel button and a window closed under a running task.
#include "app/jobs/task_queue.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "tests/app/startup_env.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using qd::app::MainWindow;
using qd::app::TaskProgress;

bool waitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Work that waits until the test lets it go.
struct Gate
{
    std::atomic<bool> open{false};
    void waitOpen() const
    {
        while (!open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST(JobsTask, QueueMovesOnPastAJobThatThrows)
{
    MainWindow window;
    auto gate = std::make_shared<Gate>();
    QStringList finished;
    window.submitTask(
        QStringLiteral("Primeira"),
        [gate](const TaskProgress&, std::atomic<bool>&) -> QString {
            gate->waitOpen();
            throw std::runtime_error("falha interna");
        },
        [&finished](const QString& text) { finished << QStringLiteral("1:") + text; });
    window.submitTask(
        QStringLiteral("Segunda <b>"),
        [](const TaskProgress&, std::atomic<bool>&) { return QStringLiteral("ok 2"); },
        [&finished](const QString& text) { finished << QStringLiteral("2:") + text; });
    window.submitTask(
        QStringLiteral("Terceira"), [](const TaskProgress&, std::atomic<bool>&) -> QString { throw 42; },
        [&finished](const QString& text) { finished << QStringLiteral("3:") + text; });

    ASSERT_TRUE(window.taskQueue()->current());
    EXPECT_EQ(window.taskQueue()->current()->name, QStringLiteral("Primeira"));
    EXPECT_EQ(window.taskQueue()->queuedCount(), 2u);
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("Na fila: Terceira")));
    EXPECT_TRUE(finished.isEmpty());

    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 3; })) << finished.join('|').toStdString();
    const QString interrupted = QStringLiteral("A última ação falhou e foi interrompida. O exame continua "
                                               "aberto; o erro ficou registrado para a equipe.");
    EXPECT_EQ(finished, (QStringList{QStringLiteral("1:") + interrupted, QStringLiteral("2:ok 2"),
                                     QStringLiteral("3:") + interrupted}));
    EXPECT_FALSE(window.taskRunning());
    EXPECT_EQ(window.taskQueue()->queuedCount(), 0u);
    EXPECT_TRUE(window.statusProgress()->isHidden());

    // A completion that throws does not stall the queue either.
    bool after = false;
    window.submitTask(
        QStringLiteral("A"), [](const TaskProgress&, std::atomic<bool>&) { return QString(); },
        [](const QString&) { throw std::runtime_error("conclusão"); });
    window.submitTask(
        QStringLiteral("B"), [](const TaskProgress&, std::atomic<bool>&) { return QString(); },
        [&after](const QString&) { after = true; });
    EXPECT_TRUE(waitUntil([&] { return after; }));
}

TEST(JobsTask, ProgressReachesTheBarOnlyWhileItsTaskRuns)
{
    MainWindow window;
    auto firstGate = std::make_shared<Gate>();
    auto secondGate = std::make_shared<Gate>();
    auto saved = std::make_shared<TaskProgress>();
    std::atomic<bool> reported{false};
    bool firstDone = false;
    bool secondDone = false;
    window.submitTask(
        QStringLiteral("Com progresso"),
        [firstGate, saved, &reported](const TaskProgress& progress, std::atomic<bool>&) {
            *saved = progress;
            progress(5, 10);
            reported = true;
            firstGate->waitOpen();
            return QStringLiteral("feito");
        },
        [&firstDone](const QString&) { firstDone = true; });
    QProgressBar* bar = window.statusProgress();
    ASSERT_TRUE(waitUntil([&] { return reported.load() && bar->maximum() == 10; }));
    EXPECT_EQ(bar->value(), 5);
    EXPECT_FALSE(bar->isHidden());

    window.submitTask(
        QStringLiteral("Sem progresso"),
        [secondGate](const TaskProgress&, std::atomic<bool>&) {
            secondGate->waitOpen();
            return QStringLiteral("fim");
        },
        [&secondDone](const QString&) { secondDone = true; });
    firstGate->open = true;
    ASSERT_TRUE(waitUntil([&] { return firstDone && window.taskRunning(); }));
    // The new task's bar is busy; a late call of the old task's relay leaves it so.
    EXPECT_EQ(bar->maximum(), 0);
    std::thread late([saved] { (*saved)(7, 20); });
    late.join();
    qd::test::waitMs(50);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isHidden());
    secondGate->open = true;
    ASSERT_TRUE(waitUntil([&] { return secondDone; }));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("fim"));
}

TEST(JobsTask, CancelButtonRaisesTheFlagExceptForUncancellableTasks)
{
    MainWindow window;
    auto gate = std::make_shared<Gate>();
    QString result;
    auto flag = std::make_shared<std::atomic<bool>>(false);
    window.submitTask(
        QStringLiteral("Cancelável"),
        [](const TaskProgress&, std::atomic<bool>& cancel) {
            while (!cancel.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return QStringLiteral("Parou a pedido.");
        },
        [&result](const QString& text) { result = text; }, 0, flag);
    QToolButton* cancel = window.taskCancelButton();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->objectName(), QStringLiteral("cancelarTarefa"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_EQ(window.taskCancelButton(), cancel); // one button per window
    cancel->click();
    EXPECT_TRUE(flag->load());
    ASSERT_TRUE(waitUntil([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result, QStringLiteral("Parou a pedido."));
    EXPECT_TRUE(cancel->isHidden());

    bool fixedDone = false;
    window.submitTask(
        QStringLiteral("Fixa"),
        [gate](const TaskProgress&, std::atomic<bool>& c) {
            gate->waitOpen();
            return c.load() ? QStringLiteral("cancelada") : QStringLiteral("inteira");
        },
        [&](const QString& text) {
            fixedDone = true;
            result = text;
        },
        MainWindow::BackgroundTask::kNotCancellable);
    EXPECT_TRUE(cancel->isHidden());
    cancel->click(); // a stale click does nothing
    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return fixedDone; }));
    EXPECT_EQ(result, QStringLiteral("inteira"));
}

TEST(JobsTask, ClosingTheWindowDropsTheRunningTasksRelay)
{
    auto gate = std::make_shared<Gate>();
    auto saved = std::make_shared<TaskProgress>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    {
        auto* window = new MainWindow;
        window->submitTask(
            QStringLiteral("Longa"),
            [gate, saved, ended](const TaskProgress& progress, std::atomic<bool>&) {
                *saved = progress;
                gate->waitOpen();
                progress(1, 2);
                *ended = true;
                return QStringLiteral("não aparece");
            },
            [&done](const QString&) { done = true; });
        delete window;
    }
    gate->open = true;
    ASSERT_TRUE(waitUntil([&] { return ended->load(); }));
    qd::test::waitMs(50);
    EXPECT_FALSE(done);
}

} // namespace
