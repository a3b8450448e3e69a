// The program log: one sealed file per user that every subsystem writes to,
// Qt's and VTK's messages routed into it, and a ring of the last actions for
// failure reports.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vtkOutputWindow.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace qd::app {

// Opens (or reopens) the log at registryFilePath(): routes Qt and VTK
// messages into it and writes the run header.
void openLog();
// One line of the log, from any thread; before openLog() only the ring gets it.
void logLine(const QString& text);
void writeLogLine(const QString& text);
// Full path of "orvane.reg".
QString registryFilePath();
// Moves a file larger than kLogRotateBytes aside to path + ".1".
void rotateLogFile(const QString& path);
inline constexpr qint64 kLogRotateBytes = 2097152;

// Recent-actions ring: fixed static storage so a fatal-signal handler can
// print it without allocating. Entry n lives in slot n % kActionSlots.
inline constexpr int kActionSlots = 40;
inline constexpr int kActionSlotBytes = 256;
void rememberAction(const QString& text);
// The slots and the number of entries written since start.
const char (&actionRingSlots())[kActionSlots][kActionSlotBytes];
std::uint32_t actionRingCount();
// The ring's entries, oldest to newest (not for signal handlers).
QStringList recentActions();

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Called while the log lock is held, before a line is written; tests use it
// to prove that a message raised inside the writer cannot deadlock.
void setLogWriteProbe(std::function<void()> probe);

// VTK output window of the main process: VTK text reaches the log, repeats
// within 10 s (addresses ignored) folded into one count.
class LogOutputWindow : public vtkOutputWindow
{
public:
    static LogOutputWindow* New();
    vtkTypeMacro(LogOutputWindow, vtkOutputWindow);
    void DisplayText(const char* text) override;
    // The same with the clock given, in milliseconds since the epoch.
    void displayTextAt(const char* text, qint64 nowMs);

    static constexpr qint64 kFoldMs = 10000;

protected:
    LogOutputWindow() = default;

private:
    struct Seen
    {
        qint64 lastWritten = 0;
        qint32 suppressed = 0;
    };
    std::mutex mutex_;
    QHash<QString, Seen> seen_;
};

// VTK output window of the report worker: VTK text leaves as Qt warnings.
class ForwardVtkOutput : public vtkOutputWindow
{
public:
    static ForwardVtkOutput* New();
    vtkTypeMacro(ForwardVtkOutput, vtkOutputWindow);
    void DisplayText(const char* text) override;

protected:
    ForwardVtkOutput() = default;
};

} // namespace qd::app
