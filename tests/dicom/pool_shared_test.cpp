// The shared pool: parallel work spread over the caller and free pool
// threads, from inside pool jobs too, never more threads than the pool has,
// failures passed on; loads and scans run on it without threads of their own.
#include "dicom/load/load_volume.h"
#include "dicom/pool/shared_pool.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using qd::dicom::runParallel;

// Items taken from a shared counter, with the most runs seen at once.
struct Counted
{
    explicit Counted(int n) : done(std::size_t(n)) {}
    std::atomic<int> next{0};
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::vector<std::atomic<int>> done;

    void operator()()
    {
        const int now = inside.fetch_add(1) + 1;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= static_cast<int>(done.size()))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            done[std::size_t(i)].fetch_add(1);
        }
        inside.fetch_sub(1);
    }

    bool eachOnce() const
    {
        for (const auto& d : done)
            if (d.load() != 1)
                return false;
        return true;
    }
};

int processThreads()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

TEST(SharedPool, CallerAndHelpersDoEveryItemOnceAndHelpersEndBeforeTheReturn)
{
    Counted work(400);
    std::function<void()> run = [&work] { work(); };
    runParallel(7, run);
    EXPECT_TRUE(work.eachOnce());
    EXPECT_EQ(work.inside.load(), 0); // nobody still inside after the return
    EXPECT_GE(work.most.load(), 1);

    // No helpers at all: the caller alone.
    Counted alone(10);
    runParallel(
        0, [&alone] { alone(); }, nullptr);
    EXPECT_TRUE(alone.eachOnce());
    EXPECT_EQ(alone.most.load(), 1);
}

// Every pool thread busy with a job that itself asks for helpers: each job
// finishes on its own thread, and no more runs are ever active than the pool
// has threads.
TEST(SharedPool, JobsThatFillThePoolStillFinishWithoutExtraThreads)
{
    QThreadPool* pool = qd::dicom::sharedPool();
    const int threads = pool->maxThreadCount();
    std::atomic<int> active{0};
    std::atomic<int> mostActive{0};
    std::vector<QFuture<bool>> jobs;
    for (int j = 0; j < threads; ++j)
        jobs.push_back(QtConcurrent::run(pool, [&active, &mostActive, threads] {
            auto counted = std::make_shared<Counted>(64);
            runParallel(static_cast<unsigned>(threads), [&] {
                const int now = active.fetch_add(1) + 1;
                int seen = mostActive.load();
                while (now > seen && !mostActive.compare_exchange_weak(seen, now)) {
                }
                (*counted)();
                active.fetch_sub(1);
            });
            return counted->eachOnce();
        }));
    for (auto& job : jobs)
        EXPECT_TRUE(job.result());
    EXPECT_LE(mostActive.load(), threads);
}

TEST(SharedPool, AFailureRaisesTheAbortAndIsRethrownOnceAllRunsEnded)
{
    std::atomic<bool> abort{false};
    std::atomic<int> runs{0};
    std::atomic<int> inside{0};
    EXPECT_THROW(runParallel(
                     3,
                     [&] {
                         inside.fetch_add(1);
                         if (runs.fetch_add(1) == 0) {
                             inside.fetch_sub(1);
                             throw std::runtime_error("falhou");
                         }
                         while (!abort.load())
                             std::this_thread::sleep_for(std::chrono::microseconds(100));
                         inside.fetch_sub(1);
                     },
                     &abort),
                 std::runtime_error);
    EXPECT_TRUE(abort.load());
    EXPECT_EQ(inside.load(), 0);
}

// Four loads and a scan at once from pool jobs, as four panes ask for them:
// the process never holds more threads than the pool allows besides the
// ones it had.
TEST(SharedPool, ParallelLoadsAndScansStartNoThreadsOfTheirOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qd::tools::samplegen::CtOptions o;
    o.columns = 64;
    o.rows = 64;
    o.slices = 120;
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto written = qd::tools::samplegen::writeCt(o, dir.path().toStdString());
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFolder(dir.path().toStdString(), {}, 0);
    ASSERT_EQ(series.size(), 1u);

    QThreadPool* pool = qd::dicom::sharedPool();
    const int before = processThreads() - pool->activeThreadCount();
    std::atomic<int> most{0};
    std::atomic<bool> running{true};
    std::thread watch([&] {
        while (running.load()) {
            const int now = processThreads();
            if (now > most.load())
                most.store(now);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    std::vector<QFuture<int>> jobs;
    for (int j = 0; j < 4; ++j)
        jobs.push_back(QtConcurrent::run(
            pool, [&series] { return qd::dicom::loadVolume(series.front()).image ? 1 : 0; }));
    jobs.push_back(QtConcurrent::run(pool, [&dir] {
        return static_cast<int>(qd::dicom::scanFolder(dir.path().toStdString(), {}, 0).size());
    }));
    int ok = 0;
    for (auto& job : jobs)
        ok += job.result();
    running = false;
    watch.join();
    EXPECT_EQ(ok, 5);
    // The watcher is the one thread this test adds.
    EXPECT_LE(most.load(), before + pool->maxThreadCount() + 1);
}

} // namespace
