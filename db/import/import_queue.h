// The import queue of the study list: imports wait first-in first-out and run
// one at a time as background jobs; user imports go before prefetch imports,
// which a gate can hold back. Imports of file lists that have not finished are
// kept in the data folder ("importacoes-pendentes.json") and queued again at
// the next start, so images received from the network are never left out of
// the index. No widgets: the study list panel owns a queue, connects to its
// signals and does the list work (refresh, selection, storage limit).
#pragma once

#include "db/import/import_job.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QThreadPool;

namespace qd::db {

// One queued import.
struct PendingImport
{
    QString label;     // emitted with busy() when it starts
    ScanFunction scan; // reads the import's files
    bool keepSelection = false;
    QString source; // "manual", "receiver", "precarga", "completar", ...
    QString key;    // cleaned folder path of a folder import
    std::string prefetchStudyUid;
    // The file list of an importFiles import (kept on disk until it is done).
    std::vector<std::filesystem::path> files;
};

// What the panel needs to know of a finished job besides its result.
struct ImportJobInfo
{
    QString label;
    QString source;
    bool keepSelection = false;
    bool isPrefetch = false;
    std::string prefetchStudyUid;
    qint64 elapsedMs = 0;
};

// "%1 imagem(ns) nova(s) de %2 estudo(s) importada(s) em %3 s", with the
// suffix for files that could not be copied.
QString importOutcomeText(const ImportResult& result, qint64 elapsedMs);
// What an import left out or kept apart (images without study UID, the
// scan's notes), as sentences; empty when there is nothing to tell.
QString importNotesText(const ImportResult& result);
// The log line of a prefetch import with failures or left-out images; empty
// when there is nothing to log.
QString prefetchLogText(const ImportResult& result);
// The study UID a prefetch path names: the component after the first one
// named "precarga"; empty when there is none.
std::string prefetchStudyUidFromPath(const std::filesystem::path& path);

class ImportQueue : public QObject
{
    Q_OBJECT
public:
    // dataDir holds "estudos.sqlite", "Biblioteca" and the list of unfinished
    // imports. Unfinished imports of an earlier run are queued once control
    // returns to the event loop (after the owner has connected its signals).
    explicit ImportQueue(const std::filesystem::path& dataDir, QObject* parent = nullptr);
    ~ImportQueue() override; // cancels the running job: it stores nothing

    // A user import of a folder ("manual"); a folder already queued or running
    // (same cleaned path) is ignored. False when ignored.
    bool importFolder(const QString& folder);
    // The import of a list of files; "precarga" makes it a prefetch import.
    // Empty lists are ignored. True when the list is safe for a restart: kept
    // on disk with the unfinished imports (or nothing needed keeping), so a
    // sender's journal may let go of these files.
    bool importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                     const QString& source);
    // The import of one prefetch folder.
    void importPrefetchFolder(const QString& folder);
    // Starts the next import when none runs and no deletion runs.
    void startNext();
    // While the gate returns true, prefetch imports wait (retried every second).
    void setImportGate(std::function<bool()> gate);
    // Tells whether a study deletion runs; nothing starts meanwhile.
    void setDeletionRunning(std::function<bool()> running) { deletionRunning_ = std::move(running); }

    bool isRunning() const { return running_; }
    // An import that is not a prefetch import is running or waiting.
    bool userImportPending() const;
    bool hasQueuedPrefetch() const;
    // Drops waiting prefetch imports of deleted studies.
    void removePrefetchImports(const std::set<std::string>& studyUids);
    std::size_t queuedCount() const { return queue_.size(); }

    // The file keeping unfinished imports of file lists.
    static std::filesystem::path pendingFile(const std::filesystem::path& dataDir);

signals:
    void busy(const QString& label);
    void progress(int done, int total);
    // On this object's thread when a job has ended, before the next starts.
    // The panel refreshes its list here (and flushes viewed marks).
    void resultReady(const qd::db::ImportResult& result, const qd::db::ImportJobInfo& info);
    // After resultReady, for every import that is not a prefetch import: the
    // text to show (empty when nothing needs showing) and whether it is quiet.
    void finished(const QString& message, bool quiet);
    // After finished, for a successful import with a source that stored files.
    void imported(const std::vector<std::filesystem::path>& files, const QString& source);
    // After imported: the storage limit may now run, keeping these studies.
    void storageLimitDue(const QStringList& keepStudyUids);
    // Lines for the program log.
    void logLine(const QString& line);

private:
    struct ProgressRelay;
    bool enqueue(PendingImport pending);
    void handleResult(const ImportResult& result, qint64 elapsedMs);
    bool saveUnfinished();
    void resumeUnfinished();

    std::filesystem::path dataDir_;
    std::deque<PendingImport> queue_;
    bool running_ = false;
    PendingImport current_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::function<bool()> gate_;
    std::function<bool()> deletionRunning_;
    bool retryScheduled_ = false;
    QThreadPool* prefetchPool_ = nullptr;
    std::shared_ptr<ProgressRelay> relay_;
    std::vector<PendingImport> retryAtNextStart_; // store failed: tried again at the next start
    int resumed_ = 0;
};

} // namespace qd::db

Q_DECLARE_METATYPE(qd::db::ImportResult)
Q_DECLARE_METATYPE(qd::db::ImportJobInfo)
Q_DECLARE_METATYPE(std::vector<std::filesystem::path>)
