// The import queue: order, gate, one job at a time, results and the list of
// unfinished file imports kept across runs.
#include "db/import/import_queue.h"

#include "dicom/scan/file_scan.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace qd::db {
namespace fs = std::filesystem;
namespace {

const QString kPrefetch = QStringLiteral("precarga");
const QString kCompletion = QStringLiteral("completar");

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(DatabasePanel)
};

fs::path localPath(const QString& text)
{
    return fs::path(QFile::encodeName(text).toStdString());
}

QString displayPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

ScanFunction folderScan(const QString& folder, int threads)
{
    const fs::path dir = localPath(folder);
    return [dir, threads](const ScanProgress& progress, dicom::ScanReport& report) {
        return dicom::scanFolder(
            dir,
            [progress](std::uint64_t d, std::uint64_t t) {
                if (progress)
                    progress(d, t);
            },
            threads, nullptr, &report);
    };
}

ScanFunction filesScan(const std::vector<fs::path>& files, int threads)
{
    return [files, threads](const ScanProgress& progress, dicom::ScanReport& report) {
        return dicom::scanFiles(
            files,
            [progress](std::uint64_t d, std::uint64_t t) {
                if (progress)
                    progress(d, t);
            },
            threads, nullptr, &report);
    };
}

// Runs behind the user's work: the idle scheduling class for the CPU and the
// idle class for the disk (Linux ioprio, best effort).
void lowerCurrentThread()
{
    QThread::currentThread()->setPriority(QThread::IdlePriority);
    constexpr int whoThread = 1;       // IOPRIO_WHO_PROCESS, with 0 for the calling thread
    constexpr int idleClass = 3 << 13; // IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0)
    ::syscall(SYS_ioprio_set, whoThread, 0, idleClass);
}

} // namespace

// Lets worker threads post progress to the queue while it exists; the queue
// clears the pointer under the lock when it goes.
struct ImportQueue::ProgressRelay
{
    std::mutex lock;
    ImportQueue* queue = nullptr;
};

QString importOutcomeText(const ImportResult& result, qint64 elapsedMs)
{
    QString text = Tr::tr("%1 imagem(ns) nova(s) de %2 estudo(s) importada(s) em %3 s")
                       .arg(result.newImages)
                       .arg(result.studies)
                       .arg(qd::platform::formatNumber(1, static_cast<double>(elapsedMs) / 1000.0));
    if (result.notCopied > 0)
        text += Tr::tr(" (%1 arquivo(s) não puderam ser copiados)").arg(result.notCopied);
    const QString notes = importNotesText(result);
    if (!notes.isEmpty())
        text += QStringLiteral(". ") + notes;
    return text;
}

QString importNotesText(const ImportResult& result)
{
    QStringList parts;
    if (result.withoutStudyUid > 0)
        parts << withoutStudyText(result.withoutStudyUid);
    const QString scan = scanNotesText(result.scan);
    if (!scan.isEmpty())
        parts << scan;
    if (result.keptApartFromStored > 0)
        parts << keptApartFromStoredText(result.keptApartFromStored);
    return parts.join(QLatin1Char(' '));
}

QString prefetchLogText(const ImportResult& result)
{
    if (result.error.isEmpty() && result.notCopied == 0 && result.repeated == 0)
        return {};
    return QStringLiteral(
               "Pré-carga: importação (%1; %2 arquivo(s) não copiados; %3 imagem(ns) repetida(s) fora)")
        .arg(result.error)
        .arg(result.notCopied)
        .arg(result.repeated);
}

std::string prefetchStudyUidFromPath(const fs::path& path)
{
    for (auto it = path.begin(); it != path.end(); ++it) {
        if (it->native() == "precarga") {
            ++it;
            return it == path.end() ? std::string() : it->native();
        }
    }
    return {};
}

fs::path ImportQueue::pendingFile(const fs::path& dataDir)
{
    return dataDir / "importacoes-pendentes.json";
}

ImportQueue::ImportQueue(const fs::path& dataDir, QObject* parent)
    : QObject(parent), dataDir_(dataDir), relay_(std::make_shared<ProgressRelay>())
{
    qRegisterMetaType<ImportResult>();
    qRegisterMetaType<ImportJobInfo>();
    qRegisterMetaType<std::vector<fs::path>>();
    relay_->queue = this;
    // Read now, so that anything queued before the event loop runs is saved
    // together with what an earlier run left; start once the owner has
    // connected to the signals.
    resumeUnfinished();
    if (!queue_.empty()) {
        QTimer::singleShot(0, this, [this] {
            emit logLine(QStringLiteral("Importações pendentes retomadas: %1").arg(resumed_));
            startNext();
        });
    }
}

ImportQueue::~ImportQueue()
{
    {
        std::lock_guard<std::mutex> hold(relay_->lock);
        relay_->queue = nullptr;
    }
    if (cancel_)
        cancel_->store(true);
}

bool ImportQueue::importFolder(const QString& folder)
{
    const QString key = QDir::cleanPath(folder);
    if (running_ && current_.key == key)
        return false;
    for (const auto& p : queue_)
        if (p.key == key)
            return false;
    PendingImport pending;
    pending.label = Tr::tr("Importando o exame...");
    pending.scan = folderScan(folder, 0);
    pending.keepSelection = false;
    pending.source = QStringLiteral("manual");
    pending.key = key;
    enqueue(std::move(pending));
    return true;
}

bool ImportQueue::importFiles(const std::vector<fs::path>& files, const QString& label, const QString& source)
{
    if (files.empty())
        return true;
    const bool prefetch = source == kPrefetch;
    PendingImport pending;
    pending.label = label;
    pending.scan = filesScan(files, prefetch ? 1 : 0);
    pending.keepSelection = true;
    pending.source = source;
    if (prefetch)
        pending.prefetchStudyUid = prefetchStudyUidFromPath(files.front());
    else
        pending.files = files; // kept on disk until imported
    return enqueue(std::move(pending));
}

void ImportQueue::importPrefetchFolder(const QString& folder)
{
    PendingImport pending;
    pending.scan = folderScan(folder, 1);
    pending.keepSelection = true;
    pending.source = kPrefetch;
    pending.prefetchStudyUid = prefetchStudyUidFromPath(localPath(folder));
    enqueue(std::move(pending));
}

bool ImportQueue::enqueue(PendingImport pending)
{
    const bool keep = !pending.files.empty();
    queue_.push_back(std::move(pending));
    const bool kept = !keep || saveUnfinished();
    if (!running_)
        startNext();
    return kept;
}

void ImportQueue::setImportGate(std::function<bool()> gate)
{
    gate_ = std::move(gate);
    if (!gate_ && !running_)
        startNext();
}

bool ImportQueue::userImportPending() const
{
    if (running_ && current_.source != kPrefetch)
        return true;
    for (const auto& p : queue_)
        if (p.source != kPrefetch)
            return true;
    return false;
}

bool ImportQueue::hasQueuedPrefetch() const
{
    for (const auto& p : queue_)
        if (p.source == kPrefetch)
            return true;
    return false;
}

void ImportQueue::removePrefetchImports(const std::set<std::string>& studyUids)
{
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (!it->prefetchStudyUid.empty() && studyUids.count(it->prefetchStudyUid))
            it = queue_.erase(it);
        else
            ++it;
    }
}

void ImportQueue::startNext()
{
    if (queue_.empty() || running_ || (deletionRunning_ && deletionRunning_()))
        return;
    auto chosen = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->source != kPrefetch) {
            chosen = it;
            break;
        }
    }
    if (chosen == queue_.end()) {
        if (gate_ && gate_()) {
            if (!retryScheduled_) {
                retryScheduled_ = true;
                QTimer::singleShot(1000, this, [this] {
                    retryScheduled_ = false;
                    startNext();
                });
            }
            return;
        }
        chosen = queue_.begin();
    }
    PendingImport pending = std::move(*chosen);
    queue_.erase(chosen);

    running_ = true;
    current_ = pending;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const bool prefetch = pending.source == kPrefetch;
    if (!prefetch)
        emit busy(pending.label);

    auto* watcher = new QFutureWatcher<ImportResult>(this);
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, timer] {
        ImportResult result;
        try {
            result = watcher->result();
        } catch (...) {
            result.error = Tr::tr("A importação falhou e foi interrompida; nenhum exame foi gravado.");
        }
        watcher->deleteLater();
        handleResult(result, timer->elapsed());
    });

    QThreadPool* pool = QThreadPool::globalInstance();
    if (prefetch) {
        if (!prefetchPool_) {
            prefetchPool_ = new QThreadPool(this);
            prefetchPool_->setMaxThreadCount(1);
        }
        pool = prefetchPool_;
    }

    ImportJobInput input;
    input.scan = pending.scan;
    input.dataDir = dataDir_;
    input.cancel = cancel_;
    input.isPrefetch = prefetch;
    input.isCompletion = pending.source == kCompletion;
    if (!prefetch) {
        auto relay = relay_;
        input.progress = [relay](int done, int total) {
            std::lock_guard<std::mutex> hold(relay->lock);
            if (relay->queue)
                QMetaObject::invokeMethod(
                    relay->queue, [q = relay->queue, done, total] { emit q->progress(done, total); },
                    Qt::QueuedConnection);
        };
    }
    watcher->setFuture(QtConcurrent::run(pool, [input, prefetch] {
        if (prefetch)
            lowerCurrentThread();
        return runImportJob(input);
    }));
}

void ImportQueue::handleResult(const ImportResult& result, qint64 elapsedMs)
{
    const PendingImport done = std::move(current_);
    current_ = PendingImport();
    running_ = false;
    const bool prefetch = done.source == kPrefetch;

    // An import whose files could not be stored stays listed for the next
    // start; everything else that finished leaves the list.
    if (!done.files.empty() && !result.error.isEmpty() && result.newImages < 0)
        retryAtNextStart_.push_back(done);
    if (!done.files.empty())
        saveUnfinished();

    ImportJobInfo info;
    info.label = done.label;
    info.source = done.source;
    info.keepSelection = done.keepSelection;
    info.isPrefetch = prefetch;
    info.prefetchStudyUid = done.prefetchStudyUid;
    info.elapsedMs = elapsedMs;
    emit resultReady(result, info);

    if (prefetch) {
        const QString line = prefetchLogText(result);
        if (!line.isEmpty())
            emit logLine(line);
    } else if (result.nothingNew) {
        emit logLine(
            QStringLiteral("Conferência com o PACS: os arquivos novos não são imagens; nada a acrescentar"));
        emit finished(QString(), true);
    } else if (!result.error.isEmpty()) {
        emit finished(result.error, false);
    } else {
        // Anything left out or kept apart is shown, not only logged.
        emit finished(importOutcomeText(result, elapsedMs),
                      result.notCopied == 0 && importNotesText(result).isEmpty());
        if (!done.source.isEmpty() && !result.files.empty())
            emit imported(result.files, done.source);
        emit storageLimitDue(QStringList{result.firstStudy});
    }
    startNext();
}

bool ImportQueue::saveUnfinished()
{
    QJsonArray list;
    const auto add = [&list](const PendingImport& p) {
        if (p.files.empty())
            return;
        QJsonArray files;
        for (const auto& f : p.files)
            files.append(displayPath(f));
        list.append(QJsonObject{{QStringLiteral("rotulo"), p.label},
                                {QStringLiteral("origem"), p.source},
                                {QStringLiteral("arquivos"), files}});
    };
    for (const auto& p : retryAtNextStart_)
        add(p);
    if (running_)
        add(current_);
    for (const auto& p : queue_)
        add(p);

    const QString file = displayPath(pendingFile(dataDir_));
    if (list.isEmpty() && !QFile::exists(file))
        return true;
    QDir().mkpath(displayPath(dataDir_));
    const platform::WriteResult written = platform::writeJsonAtomically(
        file,
        QJsonDocument(QJsonObject{{QStringLiteral("versao"), 1}, {QStringLiteral("importacoes"), list}}),
        QJsonDocument::Compact);
    if (!written.ok)
        emit logLine(
            QStringLiteral("Importações pendentes: não foi possível gravar a lista (%1)").arg(written.error));
    return written.ok;
}

void ImportQueue::resumeUnfinished()
{
    const QJsonDocument doc =
        platform::readJsonWithBackup(displayPath(pendingFile(dataDir_))).value_or(QJsonDocument());
    const QJsonArray list = doc.object().value(QStringLiteral("importacoes")).toArray();
    for (const auto& value : list) {
        const QJsonObject entry = value.toObject();
        std::vector<fs::path> files;
        for (const auto& f : entry.value(QStringLiteral("arquivos")).toArray()) {
            const fs::path path = localPath(f.toString());
            std::error_code ec;
            if (!f.toString().isEmpty() && fs::exists(path, ec))
                files.push_back(path);
        }
        const QString source = entry.value(QStringLiteral("origem")).toString();
        if (files.empty() || source == kPrefetch)
            continue;
        PendingImport pending;
        pending.label = entry.value(QStringLiteral("rotulo")).toString();
        pending.scan = filesScan(files, 0);
        pending.keepSelection = true;
        pending.source = source;
        pending.files = std::move(files);
        queue_.push_back(std::move(pending));
    }
    resumed_ = static_cast<int>(queue_.size());
}

} // namespace qd::db
