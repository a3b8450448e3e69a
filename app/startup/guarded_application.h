// The application object of the workstation: an exception thrown by any event
// handler is caught at the dispatch, logged, and the user told that the last
// action was interrupted, while the exam stays open.
#pragma once

#include <QApplication>

#include <functional>

namespace qd::app {

class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs one delivery; an exception leaving it is reported and gives false.
bool deliverGuarded(const std::function<bool()>& deliver);

// Logs a caught failure and, at most every 30 s, tells the user (a box posted
// to the event loop, parented to the active window).
void reportInterruptedAction(const char* message, bool outOfMemory);
// The same at a given clock (ms since the epoch); true when a notice was posted.
bool reportInterruptedActionAt(const char* message, bool outOfMemory, qint64 nowMs);
QString interruptedActionText(bool outOfMemory);

} // namespace qd::app
