// The deferred actions of a window and the study check gate.
#include "app/deferred/ris_deferral.h"

#include "app/log/program_log.h"

#include <QTimer>

#include <utility>
#include <vector>

namespace qd::app {

RisDeferral::RisDeferral(std::function<bool(bool)> busy, QObject* parent)
    : QObject(parent), busy_(std::move(busy))
{}

void RisDeferral::whenDone(const QString& key, bool waitForImports, std::function<void()> action)
{
    if (!entries_.contains(key))
        logLine(QStringLiteral("Adiado até o download do RIS terminar: %1").arg(key));
    entries_.insert(key, Entry{waitForImports, std::move(action)});
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(kTickMs);
        connect(timer_, &QTimer::timeout, this, &RisDeferral::tick);
    }
    if (!timer_->isActive())
        timer_->start();
}

void RisDeferral::tick()
{
    if (busy_ && busy_(false))
        return;
    const bool strict = busy_ && busy_(true);
    std::vector<std::function<void()>> released;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->waitForImports && strict) {
            ++it;
            continue;
        }
        released.push_back(std::move(it->action));
        it = entries_.erase(it);
    }
    if (entries_.isEmpty() && timer_)
        timer_->stop();
    // An action may defer again or close the window: the map is settled first.
    for (auto& action : released)
        if (action)
            action();
}

bool RisDeferral::studyCheckDue(const QString& studyUid, std::int64_t nowMs) const
{
    const auto it = checks_.constFind(studyUid);
    return it == checks_.constEnd() || nowMs - it.value() >= kStudyCheckGapMs;
}

void RisDeferral::noteStudyChecked(const QString& studyUid, std::int64_t nowMs)
{
    checks_.insert(studyUid, nowMs);
}

} // namespace qd::app
