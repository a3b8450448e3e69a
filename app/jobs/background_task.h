// One long task of a main window run in the background (stations,
// analyses, exports): its record and the job that runs it on a pool thread.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace qd::app {

// (done, total): may be called from any thread, as often as the work likes.
using TaskProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

struct BackgroundTask
{
    // The work; the text it returns is the result message the user sees.
    using Job = std::function<QString(const TaskProgress& progress, std::atomic<bool>& cancel)>;

    QString name;
    Job job;
    std::function<void(const QString& result)> done; // GUI thread, after the job ended
    int kind = 0;                                    // CancelMode
    std::shared_ptr<std::atomic<bool>> cancelFlag;

    // How "Cancelar" treats the task: Wait raises the flag and keeps the task
    // current until its job returns; Detach raises the flag and frees the
    // queue at once (the job ends on its own, its result is dropped from the
    // label but its completion still runs); None shows no cancel button.
    enum CancelMode { Wait = 0, Detach = 1, None = 2 };
    static constexpr int kNotCancellable = None;
};

// Runs one task's work on a pool thread and gives back its result text. It
// never throws: work that throws still ends with a text (the standard
// interrupted-action sentence, out-of-memory apart), and the detail is
// logged, so the window's queue always moves on.
QString runTaskJob(const BackgroundTask::Job& job, const std::shared_ptr<std::atomic<bool>>& cancel,
                   const TaskProgress& progress);

} // namespace qd::app
