// Opening a study, from the study list's double click, a folder, files or an
// archive to the images in the panes: the requests in flight, the quick-open
// connection, the staggering of the pane loads, the pane cancel flags and
// covers, the progress session and the screen, hanging and modality layouts.
// It owns that state and talks to its window through OpeningHost.
#pragma once

#include "app/opening/latest_request.h"
#include "app/opening/stagger_state.h"
#include "dicom/protocols/hanging_protocol.h"
#include "dicom/series_info.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace qd::db {
class StudyDatabase;
}
namespace qd::dicom {
struct ScanReport;
struct Volume;
} // namespace qd::dicom

namespace qd::app {

class OpeningHost;

// The stored hanging protocols, in list order, followed by the built-in ones
// when asked for.
std::vector<qd::dicom::HangingProtocol> loadHangingProtocols(bool withBuiltins);

class OpenProgressSession;
class PaneLoadFeedback;

class StudyOpener : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPanes = 12;
    // The watchdog that releases the other panes when the first series does
    // not show.
    static constexpr int kStaggerWatchdogMs = 5000;
    // How long after the first series the open study's preload starts.
    static constexpr int kPreloadDelayMs = 1500;

    // host outlives the opener (the window deletes it first).
    StudyOpener(OpeningHost& host, QObject* parent);
    ~StudyOpener() override;

    // ---- from the study list
    void openStudyQuick(const QString& studyUid);
    // The same read on the GUI thread (when the quick-open connection failed).
    void openStudyFromDatabase(const QString& studyUid);
    void markStudyViewedQuietly(const QString& studyUid);
    // The study's series read on the quick-open thread, after the readings
    // queued before; `done` runs on the GUI thread while `context` lives,
    // with null when the ticket was raised or the database did not open.
    void readStudySeries(const QString& studyUid, const LatestRequest::Ticket& ticket, QObject* context,
                         std::function<void(std::shared_ptr<std::vector<qd::dicom::SeriesInfo>>)> done);
    // A study whose series is shown in a pane is viewed: marked once per
    // opening, the opened study by openSeriesList and every other (another
    // patient of an archive, a prior shown beside it) when first shown.
    void markShownStudyViewed(const std::string& studyUid);

    // ---- from paths: files, folders, DICOMDIR files, archives
    void openPaths(const QStringList& paths, std::function<void(bool)> done, bool addToDatabase);
    void openFolder(const QString& folder, std::function<void(bool)> done);
    void openZip(const QString& archive, std::function<void(bool)> done, bool addToDatabase,
                 const QString& targetFolder);

    // ---- a series list, into the panes
    void openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series, std::function<void(bool)> done);
    // A study handed over by another window (extra monitors).
    void receiveStudy(const std::vector<qd::dicom::SeriesInfo>& series,
                      const QList<QString>& excludedSeriesUids, int startOffset, int screenNumber);
    bool receivedFromAnotherWindow() const { return monitorWindow_; }
    void setReceivedFromAnotherWindow(bool on) { monitorWindow_ = on; } // a series sent from another window
    // The AI workspace's swap exchanges the pane cancel flags with the other grid's.
    void swapPaneCancel(std::array<std::shared_ptr<std::atomic<bool>>, kPanes>& other)
    {
        paneCancel_.swap(other);
    }

    // ---- layouts of an opening
    bool applyScreenProtocol(std::function<void(bool)> done);
    // Lays the grid out by the protocol that fits the open study and loads its
    // frames; done goes to one pane's load and is not called on false. The
    // built-in protocols are considered on an explicit request only.
    bool applyHangingProtocol(std::function<void(bool)>& done, bool explicitRequest);
    bool applyHangingScreen(int screenNumber);
    bool applyModalityLayout(std::function<void(bool)> done);
    static QString layoutModalityKey(const std::vector<qd::dicom::SeriesInfo>& series);
    // The catalogue station's opener for this window, empty for an unknown key.
    std::function<void(bool)> stationOpener(const QString& stationId);
    void runScreenStation(const QString& examType, const QString& stationId, bool compute);

    // ---- pane loads
    void loadSeries(int seriesIndex, std::function<void(bool)> done, int pane);
    void cancelPaneLoad(int pane);
    bool deferWhileAiWorkspace(std::function<void()> retry);

    // ---- the staggering
    void beginStaggeredOpening();
    bool staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane);
    void paneReady(int pane);
    const StaggerState& stagger() const { return stagger_; }

    // ---- the series column's thumbnails wait while the opening staggers:
    // true when the decode from `firstIndex` on is held back for later
    bool holdThumbnails(int firstIndex);

    // ---- the busy flag: set while a user's series choice loads
    void runWithBusyFlag(const std::function<void()>& fn);
    bool busyFlag() const { return busyFlag_; }

    // ---- the open-progress session
    bool beginOpenProgress(bool hideBusyBar);
    bool openInProgress() const;
    void openProgressFiles(std::uint64_t done, std::uint64_t total);
    void openProgressStudy(const std::string& studyUid);
    void openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel);
    void endOpenProgress();
    void interruptOpening();
    OpenProgressSession* session() const { return session_; }

private:
    QThreadPool* quickOpenPool();
    void runStaggerQueue(std::vector<StaggerState::Entry> entries);
    void releaseThumbnails();
    void afterFirstSeries();
    void schedulePreload();
    void refreshStudyNavigation();
    void ensureSession();
    int firstStudySeries() const;
    // Loads the open study's series not shown yet into the empty frames.
    void fillEmptyFrames();
    void finishScan(std::vector<qd::dicom::SeriesInfo> series, const qd::dicom::ScanReport& report,
                    std::function<void(bool)> done, const LatestRequest::Ticket& ticket);
    std::function<void(bool)> importAfterOpening(const QStringList& paths, std::function<void(bool)> done);
    void paneLoadEnded(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                       const std::shared_ptr<std::atomic<bool>>& cancel,
                       const std::function<void(bool)>& done, int pane, int seriesIndex,
                       bool askedInWorkspace, bool station, const std::shared_ptr<PaneLoadFeedback>& feedback,
                       int images);

    OpeningHost& host_;
    LatestRequest quickOpenRequest_;
    LatestRequest pathOpenRequest_;
    // One thread with one connection of its own for the study-list reads.
    QThreadPool* quickOpenPool_ = nullptr;
    std::shared_ptr<qd::db::StudyDatabase> quickOpenDatabase_;
    StaggerState stagger_;
    int deferredThumbnailStart_ = -1;
    QSet<QString> studiesMarkedViewed_; // in the current opening
    std::array<std::shared_ptr<std::atomic<bool>>, kPanes> paneCancel_;
    std::array<std::shared_ptr<PaneLoadFeedback>, kPanes> paneFeedback_;
    OpenProgressSession* session_ = nullptr;
    bool busyFlag_ = false;
    bool stationLoad_ = false;   // a station asked for the load: it keeps its layout
    bool monitorWindow_ = false; // the study came from another window
};

} // namespace qd::app
