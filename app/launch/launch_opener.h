// The one road from a RIS launch link to the screen: the link's RIS context
// (exam ids, request keys, origin, portal reports), then the cheapest way to
// the exam (local database, a folder already downloaded, the RIS archive with
// resume, the clinic PACS over DICOMweb), the batch of exams a link may bring
// into the study list, and the completion of local studies from the RIS or
// the PACS with its deferral while RIS transfers and imports run. One per
// main window, on the GUI thread.
#pragma once

#include "app/examrefresh/exam_refresh.h"
#include "app/launch/launch_host.h"
#include "app/launch/ris_zip_download.h"
#include "secure/launch_link.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace qd::app {

class LaunchOpener : public QObject
{
    Q_OBJECT
public:
    LaunchOpener(LaunchHost& host, QObject* parent);
    ~LaunchOpener() override;

    // ---- the RIS context of the window
    struct Context
    {
        QString lastExamId;
        QString lastRisOrigin;
        QString lastStudyUid;
        QStringList lastStudyUids;
        QHash<QString, QString> examIdByUid;
        QHash<QString, QString> requestKeyByUid;
        QUrl lastPortalReportsUrl;
    };
    const Context& context() const { return context_; }
    QString examIdFor(const QString& studyUid) const { return context_.examIdByUid.value(studyUid); }
    QString requestKeyFor(const QString& studyUid) const { return context_.requestKeyByUid.value(studyUid); }
    void setRequestKey(const QString& studyUid, const QString& key);
    RisDownloads& downloads() { return *downloads_; }

    // ---- launch links
    // `done` is called at most once: never for a repeated click or a
    // download a newer launch overtook.
    void openLaunchUrl(const QString& link, std::function<void(bool)> done);
    void downloadByWado(const qd::secure::RisRequest& request, std::function<void(bool)> done);
    // Imports the folder once after it opened, then forwards the result.
    std::function<void(bool)> importWhenOpened(const QString& folder, std::function<void(bool)> done);
    // Keeps the study's request key and archive address for a later refresh
    // (the vault entry "ris-exames-atualizar"; this session only when the
    // vault refuses).
    void rememberRisRefreshLink(const QString& studyUid, const QString& requestKey, const QUrl& zipUrl);
    QUrl refreshZipUrl(const QString& studyUid) const { return risZipByUid_.value(studyUid); }

    // ---- batches
    void enqueueRisBatch(const QList<qd::secure::RisRequest::Entry>& batch);
    void startNextRisBatch();
    QString batchCurrent() const { return batchCurrent_; }
    int batchTotal() const { return batchTotal_; }
    int batchDone() const { return batchDone_; }
    int batchFailed() const { return batchFailed_; }
    // No data for this long ends a batch download (the batch goes on).
    int batchStallMs = 120000;
    // The most one batch archive may take on disk.
    qint64 batchMaxBytes = qint64(16) << 30;

    // ---- completion from the PACS and the RIS
    void completeStudyFromPacs(const QString& studyUid);
    void completeStudyFromRis(const QString& studyUid, const QString& requestKey);
    bool startPacsCompletion(const QString& studyUid);
    using OutcomeCallback = std::function<void(const examrefresh::Outcome&)>;
    void checkStudyOnRis(const QString& studyUid, const QString& requestKey, OutcomeCallback done,
                         bool force);
    // Runs the action once no RIS transfer (and, with waitForImports, no
    // import) runs in any window; a later call with the same key replaces it
    // (the replaced action is told through `superseded` when given).
    void whenRisDownloadDone(const QString& key, bool waitForImports, std::function<void()> action,
                             std::function<void()> superseded = {});
    int deferredCount() const { return int(deferred_.size()); }
    int deferralTickMs = 3000;
    int completionThrottleMs = 60000;

    // The checks beside an open study: after 3 s, then every 90 s for 30
    // minutes while the study stays open, the local copy is compared with
    // the RIS's clinic PACS (when the study came with a request key) or the
    // PACS.
    void startCompletenessChecks(const QString& studyUid);
    void autoCheckOpenStudy(const QString& studyUid);
    int completenessFirstMs = 3000;
    int completenessEveryMs = 90000;
    qint64 completenessForMs = 1800000;

    // Some window has a RIS transfer in flight (with imports: also a launch
    // download in any phase or a database import).
    static bool anyWindowBusy(bool includeImports);
    bool busy(bool includeImports) const;

private:
    void fail(const QString& studyUid, const std::function<void(bool)>& done, const QString& message);
    void wadoFail(const QString& studyUid, const std::function<void(bool)>& done, const QString& message);
    void doneStep(const QString& studyUid, const std::function<void(bool)>& done, bool ok);
    void startArchiveRoad(const qd::secure::RisRequest& request, std::function<void(bool)> done);
    void batchDownloadFinished(const qd::secure::RisRequest::Entry& entry, QNetworkReply* reply,
                               const std::shared_ptr<QFile>& file, const QString& archive,
                               const std::shared_ptr<bool>& tooBig);
    void batchExtracted(const QString& studyUid, const QString& folder, const QString& archive, bool ok,
                        const QString& error);
    void endBatchExam();
    void deferralTick();
    bool throttled(const QString& studyUid) const;

    LaunchHost& host_;
    Context context_;
    RisDownloads* downloads_ = nullptr;
    QHash<QString, QUrl> risZipByUid_;

    // batch
    QList<qd::secure::RisRequest::Entry> batchQueue_;
    QSet<QString> batchQueued_;
    QString batchCurrent_;
    QPointer<QNetworkReply> batchReply_;
    int batchTotal_ = 0;
    int batchDone_ = 0;
    int batchFailed_ = 0;

    // completion
    QHash<QString, qint64> lastStudyCheck_;
    QHash<QString, QSet<QString>> clinicFetchedSops_;
    struct Deferred
    {
        bool waitForImports = false;
        std::function<void()> action;
        std::function<void()> superseded;
    };
    std::map<QString, Deferred> deferred_;
    QTimer* deferralTimer_ = nullptr;
    QTimer* completenessTimer_ = nullptr;
    QString completenessUid_;
    qint64 completenessSince_ = 0;
};

// The per-series image counts and known SOP instance UIDs of a study as the
// local database holds them: series UIDs whose last part after the final dot
// is not a number count under the UID before it.
QString normalizedSeriesUid(const QString& seriesUid);
void localCompletionRequest(const std::vector<qd::dicom::SeriesInfo>& series,
                            std::map<std::string, int>* counts, QSet<QString>* known);

} // namespace qd::app
