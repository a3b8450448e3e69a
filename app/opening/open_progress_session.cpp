// The open-progress session of a window.
#include "app/opening/open_progress_session.h"

#include <QStatusBar>

#include <algorithm>

namespace qd::app {

OpenProgressSession::OpenProgressSession(QObject* parent, Hooks hooks)
    : QObject(parent), hooks_(std::move(hooks))
{
    tickTimer.setInterval(100);
    connect(&tickTimer, &QTimer::timeout, this, &OpenProgressSession::tick);
}

void OpenProgressSession::begin()
{
    if (phase == 0) {
        sinceStart.start();
        footerShown = false;
    }
    panes.clear();
    filesTotal = 0;
    filesRead = 0;
    phase = 1;
    studyUid.clear();
    lastActivity.start();
    idleOffsetMs_ = 0;
    tickTimer.start();
}

void OpenProgressSession::files(std::uint64_t done, std::uint64_t total)
{
    if (phase != 1 && phase != 2)
        return;
    phase = 2;
    filesTotal = total;
    filesRead = std::min(done, total);
    lastActivity.start();
    idleOffsetMs_ = 0;
}

void OpenProgressSession::study(const std::string& uid)
{
    if (phase == 0)
        begin();
    if (!(phase == 3 && studyUid == uid)) {
        panes.clear();
        filesTotal = 0;
        filesRead = 0;
        phase = 3;
    }
    studyUid = uid;
    lastActivity.start();
    idleOffsetMs_ = 0;
    postCheck();
}

void OpenProgressSession::pane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel)
{
    if (phase != 3 || pane < 0)
        return;
    auto it =
        std::find_if(panes.begin(), panes.end(), [pane](const PaneProgress& p) { return p.pane == pane; });
    if (it == panes.end()) {
        panes.push_back(PaneProgress{});
        it = panes.end() - 1;
    }
    it->pane = pane;
    it->token = cancel.get();
    it->total = static_cast<std::uint64_t>(std::max(imageCount, 0));
    it->done = 0;
    it->finished = false;
    lastActivity.start();
    idleOffsetMs_ = 0;
}

OpenProgressSession::PaneProgress* OpenProgressSession::find(int pane, const void* token)
{
    for (auto& p : panes)
        if (p.pane == pane && p.token == token)
            return &p;
    return nullptr;
}

void OpenProgressSession::paneProgress(int pane, const std::shared_ptr<std::atomic<bool>>& cancel,
                                       std::uint64_t done, std::uint64_t total)
{
    if (!cancel)
        return;
    PaneProgress* p = find(pane, cancel.get());
    if (!p || p->finished)
        return;
    if (total > 0)
        p->total = total;
    p->done = std::min(done, p->total);
    lastActivity.start();
    idleOffsetMs_ = 0;
}

void OpenProgressSession::paneDone(int pane, const std::shared_ptr<std::atomic<bool>>& cancel, bool complete)
{
    if (!cancel)
        return;
    PaneProgress* p = find(pane, cancel.get());
    if (!p || p->finished)
        return;
    p->finished = true;
    if (complete)
        p->done = p->total;
    lastActivity.start();
    idleOffsetMs_ = 0;
    postCheck();
}

void OpenProgressSession::postCheck()
{
    if (checkPending)
        return;
    checkPending = true;
    QTimer::singleShot(0, this, &OpenProgressSession::checkDone);
}

void OpenProgressSession::reset()
{
    panes.clear();
    phase = 0;
    filesTotal = 0;
    filesRead = 0;
    studyUid.clear();
    footerShown = false;
    tickTimer.stop();
    if (footer)
        footer->hideProgress();
}

int OpenProgressSession::loadingCount() const
{
    return static_cast<int>(std::count_if(panes.begin(), panes.end(),
                                          [](const PaneProgress& p) { return p.token && !p.finished; }));
}

int OpenProgressSession::waitingCount() const
{
    return static_cast<int>(std::count_if(panes.begin(), panes.end(),
                                          [](const PaneProgress& p) { return !p.token && !p.finished; }));
}

bool OpenProgressSession::nothingLeft() const
{
    if (loadingCount() > 0)
        return false;
    return waitingCount() == 0 || !(hooks_.staggerActive && hooks_.staggerActive());
}

void OpenProgressSession::checkDone()
{
    checkPending = false;
    if (phase == 3 && nothingLeft())
        reset();
}

OpenProgressCounts OpenProgressSession::counts() const
{
    OpenProgressCounts c;
    c.phase = phase;
    c.series = panes.size();
    for (const auto& p : panes) {
        if (p.finished)
            ++c.seriesDone;
        c.imagesTotal += p.total;
        c.imagesDone += std::min(p.done, p.total);
    }
    c.filesTotal = filesTotal;
    c.filesRead = filesRead;
    return c;
}

double OpenProgressSession::fraction() const
{
    const OpenProgressCounts c = counts();
    if (phase == 2 && c.filesTotal > 0)
        return static_cast<double>(c.filesRead) / static_cast<double>(c.filesTotal);
    if (phase == 3 && c.imagesTotal > 0)
        return static_cast<double>(c.imagesDone) / static_cast<double>(c.imagesTotal);
    return -1.0;
}

void OpenProgressSession::setIdleClockForTest(qint64 msAgo)
{
    idleOffsetMs_ = msAgo;
}

void OpenProgressSession::tick()
{
    if (phase == 0) {
        tickTimer.stop();
        return;
    }
    if (lastActivity.elapsed() + idleOffsetMs_ > kIdleLimitMs) {
        reset();
        return;
    }
    if (phase == 3 && (panes.empty() || nothingLeft())) {
        reset();
        return;
    }
    if (!footerShown && sinceStart.elapsed() < kFooterDelayMs)
        return;
    if (!footer) {
        QStatusBar* bar = hooks_.statusBar ? hooks_.statusBar() : nullptr;
        if (!bar)
            return;
        auto* made = new OpenProgressFooter(bar);
        bar->addPermanentWidget(made, 0);
        made->onStop = [this] {
            if (hooks_.interrupt)
                hooks_.interrupt();
        };
        footer = made;
    }
    footerShown = true;
    const bool ai = hooks_.aiWorkspace && hooks_.aiWorkspace();
    const bool stop = phase == 3 && (loadingCount() > 0 || waitingCount() > 0) && !ai;
    footer->showProgress(openProgressText(counts()), stop, fraction());
}

} // namespace qd::app
