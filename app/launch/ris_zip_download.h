// The archive download of a RIS exam: streamed into a partial file, resumed
// with a guarded range after a cut, retried with growing pauses, checked for
// the end of the ZIP, downloaded once more from zero when it came without
// it, then handed to a fallback or failed with a message that names the
// cause. Shared by the launch-link opening and the exam refresh.
#pragma once

#include "app/launch/viewer_config.h"
#include "app/pacs/web/wado_download.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::app {

struct RisZipDownload
{
    QString studyUid;
    QUrl url;
    QString zipPath;
    QFile file; // zipPath + ".parcial", open for writing
    int generation = 0;
    int retries = 0;
    int headState = 0; // 0 not examined, 1 accepted, 2 rejected
    qint64 resumeOffset = 0;
    qint64 expectedSize = -1;
    QByteArray validator;
    bool restartFromZero = false;
    bool writeFailed = false;
    QElapsedTimer timer;
    std::shared_ptr<int> expectedImages = std::make_shared<int>(0);
    std::function<void(const QString&)> onFailure;
    std::function<void()> onSuccess;
    std::function<void()> onIncomplete;
    bool incompleteRetried = false;
    std::function<void()> onSuperseded;
    bool quiet = false;
    std::function<void(double doneMb, double fullMb)> onProgress;
};

// Bytes 0..n of the archive end: where "PK\5\6" must appear.
inline constexpr qint64 kZipTailBytes = 65557;
// True when the file's last 65557 bytes hold the end-of-central-directory
// signature; `head` receives its first 160 bytes.
bool zipHasEnd(const QString& path, QByteArray* head = nullptr);
// "bytes N-M/T" → first byte and total (-1 when absent).
void parseContentRange(const QByteArray& header, qint64* first, qint64* total);

// The RIS download state of a main window: the launch download's study and
// generation, the live reply, the DICOMweb download of a launch, the retry
// pause, the network manager, and where the status texts go. Everything on
// the GUI thread.
class RisDownloads : public QObject
{
    Q_OBJECT
public:
    explicit RisDownloads(QObject* parent = nullptr);
    ~RisDownloads() override;

    QNetworkAccessManager* network();

    QString launchDownloadUid;
    int generation = 0;
    QPointer<QNetworkReply> reply;
    QPointer<WadoDownload> wadoDownload;
    bool retryPending = false;
    std::weak_ptr<RisZipDownload> refreshDownload;

    // A transfer in flight: a live reply, a DICOMweb download or a retry pause.
    bool transferring() const;

    // Where the download writes (the window's status title and bar).
    std::function<void(const QString& text, bool working)> showStatus;
    std::function<void(int value, int maximum)> showBar; // maximum 0: busy
    std::function<void()> hideBar;

    // Pauses after the first, second and third failure; after a cut archive.
    QList<int> retryPausesMs{2000, 5000, 10000};
    int incompletePauseMs = 2000;
    int stallTimeoutMs = 120000;
    int imageCountTimeoutMs = 20000;

    void startAttempt(const std::shared_ptr<RisZipDownload>& download);
    void requestImageCount(const std::shared_ptr<RisZipDownload>& download, const QString& requestKey);
    void cancelRefreshExcept(const QString& studyUid);

    // Every pause scheduled, for the log and the tests.
    QList<int> scheduledPauses;

private:
    void headCheck(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r);
    void dataStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r);
    void progressStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r, qint64 received,
                      qint64 total);
    void finishStep(const std::shared_ptr<RisZipDownload>& d, QNetworkReply* r);
    void checkArchive(const std::shared_ptr<RisZipDownload>& d);
    void abandon(const std::shared_ptr<RisZipDownload>& d);
    void say(const QString& text, bool working);

    QNetworkAccessManager* network_ = nullptr;
};

} // namespace qd::app
