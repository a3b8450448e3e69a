// The workstation's main window: home page with the study list, series
// column, viewer grid, menus and status line. The class is a front: the work
// is done by the opening objects it owns (app/opening) and its method bodies
// are split by subject into mainwindow_<subject>.cpp files.
#pragma once

#include "app/audit/audit.h"          // image push to the RIS report: audit subject
#include "app/jobs/background_task.h" // background tasks
#include "app/opening/latest_request.h"
#include "app/opening/stagger_state.h"
#include "dicom/series_info.h"

#include <QHash>
#include <QImage> // image push to the RIS report
#include <QMainWindow>
#include <QPointer>
#include <QSet> // import completion
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QDockWidget;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem; // series column
class QMenu;
class QNetworkAccessManager; // image push to the RIS report
class QProgressBar;
class QScreen;
class QStackedWidget;
class QThreadPool;
class QTimer;
class QToolButton;

namespace qd::db {
class StudyDatabase;
}
namespace qd::dicom {
struct ScanReport; // opening: what a scan left out or kept apart
struct Volume;
class VolumeCache; // volume cache: the shared in-memory cache of loaded volumes
} // namespace qd::dicom
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class DatabasePanel;
class PacsPanel; // PACS panel signals of the import completion
namespace examrefresh {
struct Outcome;
class StudyLock;
} // namespace examrefresh
class OpenProgressSession;
class PaneLoadFeedback;
class StatusCard;
class StatusLabel;
class StudyCardLabel;
class Volume3dActions;    // the 3D menu, bars and cut bar
class PaneContextMenu;    // the pane context menu
class ReportImageActions; // images to the report                       // series column: the study card
using VolumeCache = qd::dicom::VolumeCache; // volume cache

// "Orvane Pro", or the test-copy title when QD_TESTE is set.
QString windowTitleText();
// "TESTE <name>" when QD_TESTE is set, else empty.
QString testCopyTag();

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kPanes = 12;
    using StaggerState = qd::app::StaggerState;

    // primary: the primary window for an extra-monitor window or the
    // in-process automatic-report window, null otherwise; autoReportWindow:
    // an off-screen window of the automatic reporting.
    explicit MainWindow(QWidget* parent = nullptr, MainWindow* primary = nullptr,
                        bool autoReportWindow = false);
    ~MainWindow() override;

    // ---- registry and lookups
    static MainWindow* current(MainWindow* fallback);
    static MainWindow* primary();
    static QList<MainWindow*> openWindows();
    static QList<MainWindow*> autoReportWindows();
    QList<MainWindow*> windowGroup() const;
    // Screen order for windowGroup (tests replace it; default: the screens
    // in the order saved under "telas/ordem").
    static void setScreenOrderProvider(std::function<QList<QScreen*>()> provider);
    static void refreshAllExamBands();
    static void applySmartMeasureSetting(MainWindow* origin, bool announce);
    void handleScreenRemoved(QScreen* screen);

    bool isReportWorkerWindow() const { return autoReportWindow_; }
    bool hasLivePrimary() const { return !primaryWindow_.isNull(); }
    QList<QPointer<MainWindow>>& extraWindows() { return extraWindows_; }
    QPointer<QScreen> monitorScreen;
    QString monitorKey;

    qd::view::SliceView* activeView() const;
    qd::view::ViewerGrid* viewerGrid() const;
    QString activeStudyUid() const;
    QString activeRisExamId() const;

    // ---- parts other code reaches
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* toolsMenu() const { return toolsMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    DatabasePanel* databasePanel() const { return databasePanel_; }
    QActionGroup* mouseToolGroup() const { return mouseTools_; }
    StatusLabel* statusLabel() const { return statusLabel_; }
    StatusCard* statusCard() const { return statusCard_; }
    QProgressBar* statusProgress() const { return statusProgress_; }
    QStackedWidget* centralStack() const { return centralStack_; }
    QListWidget* seriesThumbs() const { return seriesThumbs_; }
    QDockWidget* seriesDock() const { return seriesDock_; }
    std::shared_ptr<VolumeCache> volumeCache() const { return volumeCache_; }
    const std::vector<qd::dicom::SeriesInfo>& seriesList() const { return seriesList_; }
    const std::array<int, kPanes>& paneSeries() const { return paneSeries_; }
    OpenProgressSession* openProgressSession() const { return session_; }
    const StaggerState& stagger() const { return stagger_; }

    // ---- home page
    void showDatabasePage();
    void showViewerPage();
    void buildHomeBar();

    // ---- opening a study
    void openStudyQuick(const QString& studyUid);
    void openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series, std::function<void(bool)> done);
    void openStudyFromDatabase(const QString& studyUid);
    // Records in the study database, on a thread of its own, that the study
    // was viewed; the list refreshes once that does not slow the opening.
    void markStudyViewedQuietly(const QString& studyUid);
    // A study whose series is shown in a pane is viewed: marked once per
    // opening, the opened study by openSeriesList and every other (another
    // patient of an archive, a prior shown beside it) when first shown.
    void markShownStudyViewed(const std::string& studyUid);
    void beginStaggeredOpening();
    bool staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane);
    void paneReady(int pane);
    void cancelPaneLoad(int pane);
    void runWithBusyFlag(const std::function<void()>& fn);
    bool busyFlag() const { return busyFlag_; }

    // ---- open-progress session
    bool beginOpenProgress(bool hideBusyBar);
    bool openInProgress() const;
    void openProgressFiles(std::uint64_t done, std::uint64_t total);
    void openProgressStudy(const std::string& studyUid);
    void openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel);
    void endOpenProgress();
    void interruptOpening();

    // ---- series loading
    void loadSeries(int seriesIndex, std::function<void(bool)> done = {}, int pane = -1);
    void fetchVolume(int seriesIndex, std::function<void(const qd::dicom::Volume&)> callback);
    bool deferWhileAiWorkspace(std::function<void()> retry);
    bool modeOn() const;

    // ---- receiving a study
    void receiveStudy(const std::vector<qd::dicom::SeriesInfo>& series,
                      const QList<QString>& excludedSeriesUids, int startOffset, int screenNumber);
    void installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series);
    void clearPanes();
    void saveCurrentWorkspace();
    std::vector<int> currentStudySeries() const;
    int firstStudySeries() const;
    bool applyHangingScreen(int screenNumber);
    // Opens the study in the first stored hanging protocol that fits it.
    bool applyStoredHangingProtocol(std::function<void(bool)>& done);
    static QString layoutModalityKey(const std::vector<qd::dicom::SeriesInfo>& series);
    bool applyModalityLayout(std::function<void(bool)> done);
    void applyGridLayout(int rows, int columns);

    // ---- paths
    // Opens files, folders, DICOMDIR files or archives in the background;
    // done (may be empty) gets the outcome on the GUI thread once the first
    // pane shows its image (or nothing could be opened).
    void openPaths(const QStringList& paths, std::function<void(bool)> done, bool addToDatabase);
    // The paths given on the command line: as openPaths, and a failure's
    // message stays on the card until it is closed, since the window may only
    // just have come up.
    void openStartupPaths(const QStringList& paths, std::function<void(bool)> done);
    void openFolder(const QString& folder, std::function<void(bool)> done);
    void openZip(const QString& archive, std::function<void(bool)> done, bool addToDatabase,
                 const QString& label);
    void openLaunchUrl(const QString& link, std::function<void(bool)> done);
    void importFolder(const QString& folder);
    void sendStudy(const QString& studyUid, int nodeIndex);
    std::vector<std::string> currentStudyFiles() const;
    // ---- launch links and archives (mainwindow_archives.cpp, app/jobs/path_jobs.h)
    QString pendingLaunchUrl;
    QString sameDayStudyUid;
    void showSameDayExams();

    // ---- menus and tools
    void selectMouseTool(QAction* leaving);
    void handleStatusLink(const QString& link);
    std::function<void()> pendingStationAction;
    bool quitRequested = false;

    // ---- image push to the RIS report (mainwindow_ris.cpp)
    struct RisPush
    {
        QImage image;
        QString examId;
        bool skipRoomCheck = false;
        std::function<void(bool)> done;
        QString studyUid;
    };
    void pushImageToRis(const RisPush& request);
    QString risExamForStudy(const QString& studyUid, QString* label, QString* date) const;
    qd::app::audit::Object auditObject() const;
    QNetworkAccessManager* networkAccess();
    QString risExamId;
    QString risOrigin;
    QHash<QString, QString>& risExamByStudy() { return risExamIds_; }

    // ---- background tasks (mainwindow_tasks.cpp): one long task at a time, the rest queue
    using BackgroundTask = qd::app::BackgroundTask;
    void submitTask(const QString& name, BackgroundTask::Job job, std::function<void(const QString&)> done,
                    int kind = 0, std::shared_ptr<std::atomic<bool>> cancelFlag = {});
    void startTask(const std::shared_ptr<BackgroundTask>& task);
    QToolButton* taskCancelButton();
    std::shared_ptr<BackgroundTask> currentTask;
    std::vector<std::shared_ptr<BackgroundTask>> queuedTasks;

    // ---- loaded series, overlay layer, import completion, screen protocols (mainwindow_loading.cpp,
    // mainwindow_layers.cpp, mainwindow_imports.cpp, app/screen/)
    void showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                          std::function<void(bool)> done, int pane, int seriesIndex, bool keepStation);
    void openAtFirstImage(const std::vector<qd::dicom::ImageEntry>& images, const qd::dicom::Volume& volume,
                          int pane);
    void autoAngioOnOpen();
    void autoChestOnOpen();
    void labelSpine(int pane, bool quiet);
    std::shared_ptr<const qd::dicom::Volume> petVolume;
    std::shared_ptr<const qd::dicom::Volume> layerVolume;
    int layerSeriesIndex = -1;
    bool layerIsSubtraction = false;
    std::array<double, 2> layerRange{0.0, 0.0};
    QString layerName;
    std::array<double, 16> layerMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<bool, kPanes> layerPanes{};
    void applyOverlayLayer();
    void subtractLayer(int pane, int series, std::function<void(const QString&)> done = {});
    void addSeriesAsLayer(int pane, int series);
    void startFusion(int series, std::function<void(bool)> done);
    void finishSubtraction(qd::view::SliceView* view, const qd::dicom::Volume& difference,
                           const QString& error, int series, const std::function<void(const QString&)>& done);
    QString derivedSaveStudy;
    std::function<void(bool, const QString&)> derivedSaveDone;
    QStringList openWhenRetrieved;
    QStringList requestedFromPacs;
    QSet<QString> pacsArrivals;
    QHash<QString, std::shared_ptr<qd::app::examrefresh::StudyLock>> autoCheckLocks;
    QString examRefreshStudy;
    QString pacsUpdateStudy;
    int pacsUpdateSeriesBefore = 0;
    PacsPanel* pacsPanel() const { return pacsPanel_; }
    void connectImportSignals();
    void holdAutoCheckLock(const QString& studyUid, std::shared_ptr<qd::app::examrefresh::StudyLock> lock);
    void notePacsArrival(const QString& studyUid);
    std::vector<qd::dicom::SeriesInfo> studySeriesFromDatabase(const QString& studyUid);
    void replaceStudySeries(std::vector<qd::dicom::SeriesInfo> series);
    void importCompleted(const QString& message);
    void retrieveFinished(bool ok, int images, bool viaMove);
    void studyArriving(const QString& studyUid, bool open);
    void studiesRequestedForOpening(const QStringList& studyUids);
    void studyCompleted(const QString& studyUid, int newSeries, int images, const QString& ending);
    bool updateStudyFromPacs(const QString& studyUid, int node);
    // Shows and raises the PACS dock with the search form in focus.
    void showPacsPanel();
    void finishArrivedPriors();
    void finishExamRefresh(const qd::app::examrefresh::Outcome& outcome);
    void flashStatusMessage(const QString& text, int milliseconds);
    void readingQueueStudyOpened(const QString& studyUid, bool outsideQueue);
    bool applyScreenProtocol(std::function<void(bool)> done);
    std::function<void(bool)> screenStationOpener(const QString& stationId);
    void runScreenStation(const QString& examType, const QString& stationId, bool compute);
    void showTimedStatus(const QString& text, int milliseconds);

    // ---- series column: cards, thumbnails, study card, drag and drop (mainwindow_series.cpp,
    // mainwindow_dragdrop.cpp)
    QListWidgetItem* makeSeriesItem(int seriesIndex) const;
    QListWidgetItem* makeOtherExamRow(const qd::dicom::SeriesInfo& series) const;
    // The title of another exam's row: another patient is named on it, and
    // only "Outro paciente" in presentation mode.
    QString otherExamTitle(const qd::dicom::SeriesInfo& series, const QString& modalities) const;
    // The card, the other exams' rows and the study list follow a change of
    // presentation mode at once.
    void refreshPresentationTexts();
    void sortSeriesCards(bool ascending);
    QListWidgetItem* seriesItemFor(int seriesIndex) const;
    void appendStudySeries(const QString& studyUid);
    void loadThumbnails(int firstIndex);
    void updatePriorsBar();
    void refreshStudyCard();
    void applySeriesCollapse();
    void refreshPaneModeControls();
    void selectSeriesInList(int seriesIndex);
    void showSeriesFrom(MainWindow* source, int seriesIndex, int pane);
    void showLayerDropZone(int pane, bool hot);
    StudyCardLabel* studyCard() const { return patientHeader_; }
    int seriesListGeneration() const { return seriesGeneration_; }
    QLabel* layerDropZone() const { return dropZone_; }
    // series column: exam groups, row clicks, context menu and priors (mainwindow_series.cpp)
    void regroupSeriesColumn();
    void onSeriesRowClicked(QListWidgetItem* item);
    void onSeriesContextMenu(const QPoint& position);
    int openSeriesInFreePane(int seriesIndex, std::function<void(bool)> done);
    void compareWithLocalPrior(const std::string& studyUid);
    void downloadRemotePrior(const QString& studyUid);

    // ---- cinematic 3D scene (mainwindow_cine.cpp)
    void loadCineScene();

    // ---- 3D of the active pane, its menu and bars (mainwindow_volume3d.cpp, app/volume3d/)
    // The grid shows the active pane's series in 3D alone; false, with the
    // reason on the status line, for a series that cannot be shown so.
    bool enter3d();
    Volume3dActions* volume3d() const { return volume3d_; }
    // ---- pane context menu and images to the report (mainwindow_panemenu.cpp, app/panemenu/)
    PaneContextMenu* paneContextMenu() const { return paneMenu_; }
    ReportImageActions* reportImages() const { return reportImages_; }

    // ---- assistant workspace and the rest of the shell
    void swapWorkspaceGrid();
    bool workspaceShown() const { return aiWorkspaceActive_; }
    void openPreferences(bool showSpecialPage);
    void startSessionKeeper(bool mayOfferResume);
    bool sessionKeeperRunning() const { return keeperTimer_ != nullptr; }

    // One sentence for every menu entry whose feature is not in this build.
    void sayNotAvailable();

signals:
    // An open was asked for (the start-up hand-over watches this).
    void openRequested(const QStringList& paths);
    void launchUrlRequested(const QString& link);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;         // series drag and drop
    void dragLeaveEvent(QDragLeaveEvent* event) override;       // series drag and drop
    bool eventFilter(QObject* watched, QEvent* event) override; // layer buttons of the panes

private:
    // construction (mainwindow_construct.cpp)
    void wirePanes();
    void restoreWindowState();
    // home page and docks (mainwindow_home.cpp)
    void buildHomePage();
    void buildSeriesColumn();
    void buildDatabase();
    void buildPacsDock();
    void wirePacsPanel(); // mainwindow_pacs.cpp
    void collapseSeriesColumn(bool collapsed);
    void fillSeriesColumn();
    void onSeriesItemClicked(int seriesIndex);
    // menus (mainwindow_filemenu.cpp, mainwindow_viewmenu.cpp, mainwindow_toolsmenu.cpp)
    void buildFileMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void buildLaterMenus();
    QAction* addPendingEntry(QMenu* menu, const QString& text, const QString& objectName = {});
    void openExamDialog();
    void openFolderDialog();
    void importFolderDialog();
    void updateDeleteEntryText();
    void runOnActiveView(const std::function<void(qd::view::SliceView*)>& command);
    void setActiveOrientation(int value);
    void showPreviousSeries();
    void showNextSeries();
    void setGridLayout(int rows, int columns);
    void setSpecialLayout(const QString& id);
    void fillEmptyPanes();
    void triggerModeEntry(QAction* entry, const std::function<bool()>& enter);
    void setOverlayVisible(bool visible);
    void applySliceSync(bool on);
    void copyWindowLevel(int pane, double width, double center);
    void closePane(int pane);
    void onMouseToolToggled(int id, QAction* action, bool checked);
    // status (mainwindow_status.cpp)
    void buildStatusCard();
    void showStatusText(const QString& richText, bool busy = false);
    void showStatusPlain(const QString& text, bool busy = false);
    void showBusyBar(int done, int total);
    void hideBusyBar();
    // opening internals (mainwindow_opening.cpp, mainwindow_loading.cpp)
    void runStaggerQueue(std::vector<StaggerState::Entry> entries);
    void afterFirstSeries();
    void refreshStudyNavigation();
    void ensureSession();
    void showVolumeInPane(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                          bool stationLoad, const std::function<void(bool)>& done, int pane, int seriesIndex);
    void finishScan(std::vector<qd::dicom::SeriesInfo> series, const qd::dicom::ScanReport& report,
                    std::function<void(bool)> done, const LatestRequest::Ticket& ticket);
    std::function<void(bool)> importAfterOpening(const QStringList& paths, std::function<void(bool)> done);
    void saveSessionSnapshot();

    // kinds of window
    QPointer<MainWindow> primaryWindow_;
    bool autoReportWindow_ = false;
    QList<QPointer<MainWindow>> extraWindows_;

    // study state
    std::shared_ptr<VolumeCache> volumeCache_;
    std::shared_ptr<qd::db::StudyDatabase> studyDatabase_;
    std::vector<qd::dicom::SeriesInfo> seriesList_;
    QSet<QString> studiesMarkedViewed_; // in the current opening
    std::array<int, kPanes> paneSeries_;
    std::array<std::shared_ptr<std::atomic<bool>>, kPanes> paneCancel_;
    QHash<QString, QString> risExamIds_;
    bool aiWorkspaceActive_ = false;
    bool stationLoad_ = false;
    bool monitorWindow_ = false;

    // opening
    LatestRequest quickOpenRequest_;
    LatestRequest pathOpenRequest_;
    QThreadPool* quickOpenPool_ = nullptr;
    std::shared_ptr<qd::db::StudyDatabase> quickOpenDatabase_;
    bool busyFlag_ = false;
    StaggerState stagger_;
    int deferredThumbnailStart_ = -1;
    OpenProgressSession* session_ = nullptr;
    std::array<std::shared_ptr<PaneLoadFeedback>, kPanes> paneFeedback_;

    // widgets
    QStackedWidget* centralStack_ = nullptr;
    QWidget* homePage_ = nullptr;
    QWidget* homeBar_ = nullptr;
    QHBoxLayout* homeBarLayout_ = nullptr;
    QStringList homeItemNames_;
    qd::view::ViewerGrid* viewerGrid_ = nullptr;
    qd::view::ViewerGrid* aiGrid_ = nullptr;
    DatabasePanel* databasePanel_ = nullptr;
    PacsPanel* pacsPanel_ = nullptr; // import completion: the PACS panel's signals
    QDockWidget* seriesDock_ = nullptr;
    QDockWidget* databaseDock_ = nullptr;
    QDockWidget* pacsDock_ = nullptr;
    bool pacsDockWanted_ = false;
    QWidget* seriesColumn_ = nullptr;
    QWidget* collapsedStrip_ = nullptr;
    StudyCardLabel* patientHeader_ = nullptr;
    QListWidget* seriesThumbs_ = nullptr;
    QToolButton* previousExamButton_ = nullptr;
    QToolButton* nextExamButton_ = nullptr;
    bool seriesSortAscending_ = true;
    // series column: refill generation, appended studies, thumbnail request, card study, drop zone
    int seriesGeneration_ = 0;
    QStringList appendedStudies_;
    LatestRequest thumbnailRequest_;
    QString cardStudyUid_;
    QLabel* dropZone_ = nullptr;
    QThreadPool* previewPool_ = nullptr;
    bool reconstructionLayout() const;
    int zoneFrameAt(const QPoint& position) const;
    int dropFrameAt(const QPoint& position) const;
    void startDeferredThumbnails();
    // layer buttons of the panes (mainwindow_dragdrop.cpp)
    void wireLayerButtons();
    bool layerButtonDragEvent(QToolButton* button, int pane, QEvent* event);
    // series column: rows of the patient's other exams (mainwindow_series.cpp)
    void addLocalPriorRows();
    StatusCard* statusCard_ = nullptr;
    StatusLabel* statusLabel_ = nullptr;
    QProgressBar* statusProgress_ = nullptr;

    // menus and actions
    QMenu* fileMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* deleteEntry_ = nullptr;
    QActionGroup* mouseTools_ = nullptr;
    QActionGroup* layoutGroup_ = nullptr;
    QPointer<QAction> currentToolAction_;
    QPointer<QAction> previousToolAction_;
    QAction* currentLayoutAction_ = nullptr;
    QAction* layoutBeforeMode_ = nullptr;
    QAction* layout1x1_ = nullptr;
    bool modeEntryRunning_ = false;
    QAction* syncWindowLevel_ = nullptr;
    bool syncingWindowLevel_ = false;

    // 3D menu, bars and cut bar
    void buildVolume3d();
    Volume3dActions* volume3d_ = nullptr;
    void buildPaneMenus();
    PaneContextMenu* paneMenu_ = nullptr;
    ReportImageActions* reportImages_ = nullptr;

    // session keeper
    QTimer* keeperTimer_ = nullptr;
    bool mayOfferResume_ = false;
};

} // namespace qd::app
