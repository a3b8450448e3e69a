// The progress record of one window's study opening: phases, per-pane loads,
// file counts, the 100 ms tick that shows the footer after 400 ms and ends
// the session when nothing is left to wait for (or after 120 s idle).
#pragma once

#include "app/opening/open_progress_footer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QStatusBar;

namespace qd::app {

class OpenProgressSession : public QObject
{
    Q_OBJECT
public:
    struct PaneProgress
    {
        int pane = -1;
        const void* token = nullptr; // null: waiting in the stagger queue
        std::uint64_t total = 0;
        std::uint64_t done = 0;
        bool finished = false;
    };

    static constexpr int kFooterDelayMs = 400;
    static constexpr qint64 kIdleLimitMs = 120000;

    // What the session asks of its window.
    struct Hooks
    {
        std::function<bool()> staggerActive;
        std::function<bool()> aiWorkspace;
        std::function<QStatusBar*()> statusBar;
        std::function<void()> interrupt;
    };

    OpenProgressSession(QObject* parent, Hooks hooks);

    int phase = 0;
    std::vector<PaneProgress> panes;
    std::uint64_t filesTotal = 0;
    std::uint64_t filesRead = 0;
    QElapsedTimer sinceStart;
    QElapsedTimer lastActivity;
    QTimer tickTimer;
    QPointer<OpenProgressFooter> footer;
    std::string studyUid;
    bool footerShown = false;
    bool checkPending = false;

    void begin();
    void files(std::uint64_t done, std::uint64_t total);
    void study(const std::string& uid);
    void pane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel);
    void paneProgress(int pane, const std::shared_ptr<std::atomic<bool>>& cancel, std::uint64_t done,
                      std::uint64_t total);
    void paneDone(int pane, const std::shared_ptr<std::atomic<bool>>& cancel, bool complete);
    void reset();
    void tick();
    void checkDone();

    int loadingCount() const;
    int waitingCount() const;
    OpenProgressCounts counts() const;
    double fraction() const;
    // Tests may age the session instead of waiting.
    void setIdleClockForTest(qint64 msAgo);

private:
    PaneProgress* find(int pane, const void* token);
    void postCheck();
    bool nothingLeft() const;

    Hooks hooks_;
    qint64 idleOffsetMs_ = 0;
};

} // namespace qd::app
