// The program log. Lines are sealed one record each for the diagnostics
// recipient; the program never reads its log back.
#include "app/log/program_log.h"

#include "secure/sealed_record.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <vtkObjectFactory.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace qd::app {
namespace {

struct LogState
{
    std::mutex mutex; // serialises line building, rotation, reopening and appends
    std::unique_ptr<secure::SealedRecordFile> writer;
    QString path;
    QString keyName;
    QByteArray key;
    std::function<void()> probe;
    QtMessageHandler previousHandler = nullptr;
};

LogState& state()
{
    // Never freed: threads may still log while the process ends.
    static LogState* s = new LogState;
    return *s;
}

char g_ring[kActionSlots][kActionSlotBytes];
std::atomic<std::uint32_t> g_ringCount{0};

// The log lock is not recursive: a message raised while this thread holds it
// (a Qt warning from a file operation, a probe) is queued here and written
// right after the current line instead of taking the lock again.
constexpr int kMaxPending = 64;
thread_local bool t_inWriter = false;
thread_local std::vector<QString> t_pending;

class WriterScope
{
public:
    WriterScope() { t_inWriter = true; }
    ~WriterScope() { t_inWriter = false; }
    WriterScope(const WriterScope&) = delete;
    WriterScope& operator=(const WriterScope&) = delete;
};

void writeLocked(LogState& s, const QString& text)
{
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
                         text + QLatin1Char('\n');
    if (!s.writer)
        return;
    if (s.writer->isOpen() && s.writer->size() > kLogRotateBytes) {
        s.writer->close();
        rotateLogFile(s.path);
        s.writer->open(s.path, s.keyName, s.key);
    }
    s.writer->append(line.toUtf8());
}

void drainPending(LogState& s)
{
    std::vector<QString> pending;
    pending.swap(t_pending);
    for (const QString& text : pending)
        writeLocked(s, text);
}

// Folders that may hold patient text are the owner's alone.
void makeOwnerOnlyFolder(const QString& folder)
{
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

const char* typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtWarningMsg:
        return "aviso";
    case QtCriticalMsg:
        return "crítico";
    case QtFatalMsg:
        return "fatal";
    default:
        return "info";
    }
}

} // namespace

QString registryFilePath()
{
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    if (!dataDir.isEmpty())
        return dataDir + QStringLiteral("/logs/orvane.reg");
    // Beside, never inside, the data folder: a start-up step moves an older
    // data folder only while the data folder does not exist yet.
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateHome.isEmpty() || !QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("/orvane.reg");
}

void rotateLogFile(const QString& path)
{
    if (QFileInfo(path).size() <= kLogRotateBytes)
        return;
    // rename(2) replaces an older ".1" in one step.
    std::rename(QFile::encodeName(path).constData(),
                QFile::encodeName(path + QStringLiteral(".1")).constData());
}

void openLog()
{
    LogState& s = state();
    const QtMessageHandler previous = qInstallMessageHandler(qtMessageHandler);
    if (previous != qtMessageHandler)
        s.previousHandler = previous;

    const QString path = registryFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const secure::DiagnosticsKey key = secure::diagnosticsKey();
    {
        std::lock_guard lock(s.mutex);
        WriterScope scope;
        makeOwnerOnlyFolder(folder);
        if (s.writer)
            s.writer->close();
        s.writer.reset();
        rotateLogFile(path);
        QFile::remove(folder + QStringLiteral("/orvane.log"));
        QFile::remove(folder + QStringLiteral("/orvane.log.1"));
        s.path = path;
        s.keyName = key.name;
        s.key = key.key;
        if (!key.key.isEmpty()) {
            auto writer = std::make_unique<secure::SealedRecordFile>();
            if (writer->open(path, key.name, key.key))
                s.writer = std::move(writer);
        }
        drainPending(s);
    }

    writeLogLine(QStringLiteral("==== %1 %2 · %3 · %4")
                     .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                          QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture()));

    LogOutputWindow* window = LogOutputWindow::New();
    vtkOutputWindow::SetInstance(window);
    window->Delete();
}

void logLine(const QString& text)
{
    writeLogLine(text);
}

void writeLogLine(const QString& text)
{
    rememberAction(text);
    if (t_inWriter) {
        if (t_pending.size() < size_t(kMaxPending))
            t_pending.push_back(text);
        return;
    }
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    WriterScope scope;
    if (s.probe)
        s.probe();
    writeLocked(s, text);
    drainPending(s);
}

void setLogWriteProbe(std::function<void()> probe)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.probe = std::move(probe);
}

void rememberAction(const QString& text)
{
    const QByteArray entry =
        (QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text.left(220)).toUtf8();
    const std::uint32_t n = g_ringCount.load(std::memory_order_relaxed);
    char* slot = g_ring[n % kActionSlots];
    const size_t size = std::min<size_t>(size_t(entry.size()), kActionSlotBytes - 1);
    std::memcpy(slot, entry.constData(), size);
    slot[size] = '\0';
    for (size_t i = 0; i < size; ++i) {
        if (slot[i] == '\r' || slot[i] == '\n')
            slot[i] = ' ';
    }
    g_ringCount.fetch_add(1, std::memory_order_release);
}

const char (&actionRingSlots())[kActionSlots][kActionSlotBytes]
{
    return g_ring;
}

std::uint32_t actionRingCount()
{
    return g_ringCount.load(std::memory_order_acquire);
}

QStringList recentActions()
{
    const std::uint32_t count = actionRingCount();
    const std::uint32_t first = count > std::uint32_t(kActionSlots) ? count - kActionSlots : 0;
    QStringList out;
    for (std::uint32_t n = first; n < count; ++n) {
        const char* slot = g_ring[n % kActionSlots];
        if (slot[0] != '\0')
            out.append(QString::fromUtf8(slot, int(strnlen(slot, kActionSlotBytes))));
    }
    return out;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context);
    writeLogLine(QStringLiteral("[Qt %1] %2").arg(QString::fromUtf8(typeName(type)), message));
}

vtkStandardNewMacro(LogOutputWindow);

void LogOutputWindow::DisplayText(const char* text)
{
    displayTextAt(text, QDateTime::currentMSecsSinceEpoch());
}

void LogOutputWindow::displayTextAt(const char* text, qint64 nowMs)
{
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    const QString t = QString::fromUtf8(text ? text : "").trimmed();
    QString key = t;
    key.replace(hex, QStringLiteral("0x"));

    bool write = false;
    qint32 repeats = 0;
    {
        std::lock_guard lock(mutex_);
        if (seen_.size() >= 257)
            seen_.clear();
        Seen& seen = seen_[key];
        if (seen.lastWritten == 0 || nowMs - seen.lastWritten >= kFoldMs) {
            write = true;
            repeats = seen.suppressed;
            seen.suppressed = 0;
            seen.lastWritten = nowMs;
        } else {
            ++seen.suppressed;
        }
    }
    if (!write)
        return;
    QString line = QStringLiteral("[VTK] ") + t;
    if (repeats >= 1)
        line += QStringLiteral(" (repetida mais %1 vezes desde a última linha)").arg(repeats);
    writeLogLine(line);
}

vtkStandardNewMacro(ForwardVtkOutput);

void ForwardVtkOutput::DisplayText(const char* text)
{
    qWarning("VTK: %s", text ? text : "");
}

} // namespace qd::app
