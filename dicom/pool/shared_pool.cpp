// Parallel work on the shared pool: the caller works too, helpers join while
// threads are free, late helpers are withdrawn.
#include "dicom/pool/shared_pool.h"

#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qd::dicom {
namespace {

// Below the pool's ordinary jobs: a job queued after a parallel run started
// gets the next free thread before that run's remaining helpers.
constexpr int kHelperPriority = -1;

struct Shared
{
    std::mutex mutex;
    std::condition_variable ended;
    bool closed = false;       // the caller's run ended: no helper may start now
    std::vector<char> started; // per helper, set when the pool ran it
    int running = 0;
    std::exception_ptr failure;
};

class Helper : public QRunnable
{
public:
    Helper(std::shared_ptr<Shared> shared, std::size_t index, const std::function<void()>* work,
           std::atomic<bool>* abort)
        : shared_(std::move(shared)), index_(index), work_(work), abort_(abort)
    {
        setAutoDelete(true);
    }

    void run() override
    {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->started[index_] = 1;
            if (shared_->closed)
                return; // the caller no longer waits: `work` may be gone
            ++shared_->running;
        }
        runGuarded(*shared_, *work_, abort_);
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (--shared_->running == 0)
            shared_->ended.notify_all();
    }

    static void runGuarded(Shared& shared, const std::function<void()>& work, std::atomic<bool>* abort)
    {
        try {
            work();
        } catch (...) {
            if (abort)
                abort->store(true);
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (!shared.failure)
                shared.failure = std::current_exception();
        }
    }

private:
    std::shared_ptr<Shared> shared_;
    std::size_t index_;
    const std::function<void()>* work_;
    std::atomic<bool>* abort_;
};

} // namespace

QThreadPool* sharedPool()
{
    return QThreadPool::globalInstance();
}

unsigned hardwareThreads()
{
    const unsigned h = std::thread::hardware_concurrency();
    return h == 0 ? 1 : h;
}

void runParallel(unsigned helpers, const std::function<void()>& work, std::atomic<bool>* abort)
{
    auto shared = std::make_shared<Shared>();
    QThreadPool* pool = sharedPool();
    std::vector<Helper*> queued;
    if (pool) {
        // More helpers than the pool has threads could never all run at once.
        const int most = std::max(0, pool->maxThreadCount() - 1);
        helpers = std::min<unsigned>(helpers, static_cast<unsigned>(most));
        queued.reserve(helpers);
        shared->started.assign(helpers, 0);
        for (unsigned i = 0; i < helpers; ++i) {
            auto* helper = new Helper(shared, i, &work, abort);
            queued.push_back(helper);
            pool->start(helper, kHelperPriority);
        }
    }
    Helper::runGuarded(*shared, work, abort);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->closed = true;
    // A helper the pool has not run yet is still alive (it is deleted only
    // after its run, which marks it started under this lock): take it back
    // from the queue. One the pool already dequeued is not in the queue; it
    // finds the run closed and deletes itself.
    for (std::size_t i = 0; i < queued.size(); ++i)
        if (!shared->started[i] && pool->tryTake(queued[i]))
            delete queued[i];
    shared->ended.wait(lock, [&] { return shared->running == 0; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

} // namespace qd::dicom
