// The AI workspace's side effects kept off the screen: while the hidden grid
// is swapped in, the status bar's progress stays hidden and tool windows the
// assistant's tools open exist off screen; once it is out again those windows
// lose that mark, so the user can show them. Also the RAII swap that always
// swaps back, and the pane marks of the series column.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QWidget;

namespace qd::app {

class AiScreenGuard : public QObject
{
    Q_OBJECT
public:
    // window: the main window; progress: its status progress bar; active:
    // true while the AI workspace is swapped in.
    AiScreenGuard(QWidget* window, QProgressBar* progress, std::function<bool()> active);
    ~AiScreenGuard() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The AI workspace went out: the windows made off-screen for it may show
    // again (hidden first when Qt thinks them shown, so none pops up).
    void releaseWindows();
    int heldWindows() const;

private:
    QPointer<QWidget> window_;
    QPointer<QProgressBar> progress_;
    std::function<bool()> active_;
    QList<QPointer<QWidget>> held_;
};

// Swaps in on construction and back out on destruction, exception or early
// return alike. Swapping is a pair of calls of the same function.
class AiSwapScope
{
public:
    explicit AiSwapScope(std::function<void()> swap);
    ~AiSwapScope();
    AiSwapScope(const AiSwapScope&) = delete;
    AiSwapScope& operator=(const AiSwapScope&) = delete;
    // A nested event loop ran while swapped in (logged; the user could then
    // have acted on the other side's state).
    bool eventLoopRan() const { return *loopRan_; }

private:
    std::function<void()> swap_;
    std::shared_ptr<bool> loopRan_;
    QMetaObject::Connection watch_;
};

// The marks of one series of the column: the 1-based panes (among the first
// n) showing it joined by "," (empty unless n >= 2) and whether the active
// pane is one of them.
struct SeriesMark
{
    QString frames;
    bool active = false;
};
SeriesMark seriesMark(int seriesIndex, const std::vector<int>& paneSeries, int n, int activePane);

} // namespace qd::app
