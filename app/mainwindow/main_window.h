// The workstation's main window: home page with the study list, series
// column, viewer grid, menus and status line. The class is a front: opening a
// study is the StudyOpener's (app/opening/study_opener.h), the background
// tasks are the TaskQueue's (app/jobs/task_queue.h), the analysis stations
// the catalogue's (measure/engine/station_catalog.h); its private state sits
// behind a d-pointer (main_window_p.h) and its method bodies are split by
// subject into mainwindow_<subject>.cpp files.
#pragma once

#include "app/audit/audit.h"               // the window is an audit source
#include "app/jobs/background_task.h"      // background tasks
#include "app/opening/latest_request.h"    // measurements and recent studies
#include "app/workspace/workspace_store.h" // view modes: the layout snapshot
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
#include <experimental/propagate_const>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem; // series column
class QMenu;
class QNetworkAccessManager; // image push to the RIS report
class QProgressBar;
class QScreen;
class QStackedWidget;
class QToolButton;
class QThreadPool; // measurements and recent studies
class QUrl;        // image links

namespace qd::dicom {
struct Volume;
class VolumeCache; // volume cache: the shared in-memory cache of loaded volumes
} // namespace qd::dicom
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class DatabasePanel;
class LaunchOpener;      // launch links and RIS downloads (app/launch/)
class ReadingQueue;      // the reading queue (app/readingqueue/)
class RemotePriorSearch; // remote priors (app/priors/)
struct RemotePrior;
class WindowPriorsHost;
class WindowQueueHost;   // the window as the reading queue sees it
class WindowLaunchHost;  // the window as the launch room sees it (mainwindow_launch.cpp)
class PacsPanel;         // PACS panel signals of the import completion
class MeasurementsPanel; // measurements panel
namespace examrefresh {
struct Outcome;
class StudyLock;
} // namespace examrefresh
struct StaggerState;
class StatusCard;
class StatusLabel;
class StudyCardLabel; // series column: the study card
class StudyOpener;
class TaskQueue;
class WindowOpeningHost;
class CurvedLayout; // curved layout
struct LaunchLinkWindow;
class Volume3dActions;    // the 3D menu, bars and cut bar
class PaneContextMenu;    // the pane context menu
class ReportImageActions; // images to the report
// tools bar and preferences
class ToolsBar;
class LayoutPicker;
class PreferencesDialog;
using VolumeCache = qd::dicom::VolumeCache; // volume cache

// "Orvane Pro", or the test-copy title when QD_TESTE is set.
QString windowTitleText();
// "TESTE <name>" when QD_TESTE is set, else empty.
QString testCopyTag();

class MainWindow : public QMainWindow, public audit::Source
{
    Q_OBJECT
public:
    static constexpr int kPanes = 12;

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
    static const std::function<QList<QScreen*>()>& screenOrderProvider();
    // The provider's screens, else the saved order (monitors).
    static QList<QScreen*> orderedScreens();
    static void refreshAllExamBands();
    static void applySmartMeasureSetting(MainWindow* origin, bool announce);
    void handleScreenRemoved(QScreen* screen);

    bool isReportWorkerWindow() const;
    bool hasLivePrimary() const;
    QList<QPointer<MainWindow>>& extraWindows();
    // The monitor an extra window was placed on, with its stored key.
    QScreen* monitorScreen() const;
    void setMonitorScreen(QScreen* screen, const QString& key);

    qd::view::SliceView* activeView() const;
    qd::view::ViewerGrid* viewerGrid() const;
    QString activeStudyUid() const override;
    QString activeRisExamId() const;

    // ---- parts other code reaches
    QMenu* fileMenu() const;
    QMenu* viewMenu() const;
    QMenu* toolsMenu() const;
    QMenu* helpMenu() const;
    DatabasePanel* databasePanel() const;
    QActionGroup* mouseToolGroup() const;
    StatusLabel* statusLabel() const;
    StatusCard* statusCard() const;
    QProgressBar* statusProgress() const;
    QStackedWidget* centralStack() const;
    QListWidget* seriesThumbs() const;
    QDockWidget* seriesDock() const;
    std::shared_ptr<VolumeCache> volumeCache() const;
    const std::vector<qd::dicom::SeriesInfo>& seriesList() const override;
    const std::array<int, kPanes>& paneSeries() const;
    StudyOpener* opener() const;
    const StaggerState& stagger() const;

    // ---- home page
    void showDatabasePage();
    void showViewerPage();
    void buildHomeBar();

    // ---- opening a study: forwarded to the StudyOpener
    void openStudyQuick(const QString& studyUid);
    void openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series, std::function<void(bool)> done);
    // Arranges the grid by the hanging protocol that fits the open study
    // (the built-in protocols too on an explicit request); false when none fits.
    bool applyHangingProtocol(std::function<void(bool)> done, bool explicitRequest);
    void openStudyFromDatabase(const QString& studyUid);
    // Records in the study database, on a thread of its own, that the study
    // was viewed; the list refreshes once that does not slow the opening.
    void markStudyViewedQuietly(const QString& studyUid);
    // A study whose series is shown in a pane is viewed: marked once per
    // opening, the opened study by openSeriesList and every other (another
    // patient of an archive, a prior shown beside it) when first shown.
    void markShownStudyViewed(const std::string& studyUid);
    // ---- measurements panel and recent studies (mainwindow_measures.cpp)
    MeasurementsPanel* measurementsPanel() const;
    QThreadPool* thumbnailPool();
    void showRecentStudies(QWidget* anchor);
    void loadRecentThumbnail(QListWidget* list, QListWidgetItem* item, const QString& studyUid,
                             const LatestRequest::Ticket& ticket);
    void beginStaggeredOpening();
    bool staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane);
    void paneReady(int pane);
    void cancelPaneLoad(int pane);
    void runWithBusyFlag(const std::function<void()>& fn);

    // ---- open-progress session (the StudyOpener's)
    bool beginOpenProgress(bool hideBusyBar);
    bool openInProgress() const;
    void openProgressFiles(std::uint64_t done, std::uint64_t total);
    void openProgressStudy(const std::string& studyUid);
    void openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel);
    void endOpenProgress();
    void interruptOpening();

    // ---- series loading (pane loads are the StudyOpener's; mainwindow_loading.cpp shows them)
    void loadSeries(int seriesIndex, std::function<void(bool)> done = {}, int pane = -1);
    void fetchVolume(int seriesIndex, std::function<void(const qd::dicom::Volume&)> callback);
    bool deferWhileAiWorkspace(std::function<void()> retry);
    bool modeOn() const;

    // ---- the study's series list and the grid (mainwindow_study.cpp); a study from another window
    void receiveStudy(const std::vector<qd::dicom::SeriesInfo>& series,
                      const QList<QString>& excludedSeriesUids, int startOffset, int screenNumber);
    void installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series);
    void clearPanes();
    void saveCurrentWorkspace();
    std::vector<int> currentStudySeries() const;
    int firstStudySeries() const;
    bool applyModalityLayout(std::function<void(bool)> done);
    void applyGridLayout(int rows, int columns);

    // ---- paths (openPaths, openFolder, openZip: the StudyOpener's; the rest mainwindow_paths.cpp)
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
    QString pendingLaunchUrl() const;
    void setPendingLaunchUrl(const QString& studyUid);
    QString sameDayStudyUid() const;
    void showSameDayExams();
    // The launch-link room: RIS context, downloads, batches and completion.
    LaunchOpener* launchOpener();
    static bool anyWindowBusy(bool includeImports);
    // This window as the completion of a launch link sees it.
    LaunchLinkWindow launchLinkWindow();

    // ---- menus and tools
    void selectMouseTool(QAction* leaving);
    void handleStatusLink(const QString& link);
    // The status line's "estacao-pronta" link runs this once.
    void offerStation(std::function<void()> open);
    bool stationOffered() const;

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

    // ---- background tasks: the TaskQueue's, one long task at a time (mainwindow_tasks.cpp shows them)
    using BackgroundTask = qd::app::BackgroundTask;
    void submitTask(const QString& name, BackgroundTask::Job job, std::function<void(const QString&)> done,
                    int kind = 0, std::shared_ptr<std::atomic<bool>> cancelFlag = {});
    TaskQueue* taskQueue() const;
    bool taskRunning() const;
    QToolButton* taskCancelButton();
    void cancelCurrentTask(); // the cancel button's click

    // ---- loaded series, overlay layer, import completion, screen protocols and stations
    // (mainwindow_loading.cpp, mainwindow_layers.cpp, mainwindow_imports.cpp; screen protocols and
    // stations: the StudyOpener's and the station catalogue's)
    void showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                          std::function<void(bool)> done, int pane, int seriesIndex, bool keepStation);
    void openAtFirstImage(const std::vector<qd::dicom::ImageEntry>& images, const qd::dicom::Volume& volume,
                          int pane);
    void autoAngioOnOpen();
    void autoChestOnOpen();
    void labelSpine(int pane, bool quiet);
    // The last PET volume shown with its SUV factor.
    std::shared_ptr<const qd::dicom::Volume> petVolume() const;
    // The fusion or subtraction layer laid over panes.
    struct OverlayLayer
    {
        std::shared_ptr<const qd::dicom::Volume> volume;
        int seriesIndex = -1;
        bool subtraction = false;
        std::array<double, 2> range{0.0, 0.0};
        QString name;
        std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::array<bool, kPanes> panes{};
        // reading controls: laid without a shared frame of reference (the user confirmed)
        bool unregistered = false;
    };
    const OverlayLayer& overlayLayer() const;
    void applyOverlayLayer();
    void subtractLayer(int pane, int series, std::function<void(const QString&)> done = {});
    void addSeriesAsLayer(int pane, int series);
    void startFusion(int series, std::function<void(bool)> done);
    void finishSubtraction(qd::view::SliceView* view, const qd::dicom::Volume& difference,
                           const QString& error, int series, const std::function<void(const QString&)>& done);
    // What the import completion waits for (mainwindow_imports.cpp).
    struct ImportWaits
    {
        QString derivedSaveStudy;
        std::function<void(bool, const QString&)> derivedSaveDone;
        QStringList openWhenRetrieved;
        QStringList requestedFromPacs;
        QSet<QString> pacsArrivals;
        QHash<QString, std::shared_ptr<qd::app::examrefresh::StudyLock>> autoCheckLocks;
        QString examRefreshStudy;
        QString pacsUpdateStudy;
        int pacsUpdateSeriesBefore = 0;
    };
    const ImportWaits& importWaits() const;
    // The save of a derived series of the study: `done` hears once its import ends.
    void awaitDerivedSave(const QString& studyUid, std::function<void(bool, const QString&)> done);
    // An update of the study from the PACS, which had that many series.
    void awaitPacsUpdate(const QString& studyUid, int seriesBefore);
    PacsPanel* pacsPanel() const;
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
    // ---- reading queue (app/readingqueue/, mainwindow_readingqueue.cpp)
    void readingQueueStudyOpened(const QString& studyUid, bool outsideQueue);
    void readingQueueOpenFailed(const QString& studyUid);
    void readingQueueStep(int direction);
    ReadingQueue* readingQueue() const;
    bool applyScreenProtocol(std::function<void(bool)> done);
    std::function<void(bool)> screenStationOpener(const QString& stationId);
    void runScreenStation(const QString& examType, const QString& stationId, bool compute);
    void showTimedStatus(const QString& text, int milliseconds);
    // Opens a station of the catalogue (measure/engine/station_catalog.h) by its key.
    void openStation(const QString& key, bool compute);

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
    StudyCardLabel* studyCard() const;
    int seriesListGeneration() const;
    QLabel* layerDropZone() const;
    // series column: exam groups, row clicks, context menu and priors (mainwindow_series.cpp)
    void regroupSeriesColumn();
    void onSeriesRowClicked(QListWidgetItem* item);
    void onSeriesContextMenu(const QPoint& position);
    int openSeriesInFreePane(int seriesIndex, std::function<void(bool)> done);
    void compareWithLocalPrior(const std::string& studyUid);
    void downloadRemotePrior(const QString& studyUid);
    // remote priors (app/priors/, mainwindow_priors.cpp)
    void searchRemotePriors();
    RemotePriorSearch* remotePriors() const;
    void showRemotePriorRows(const QList<RemotePrior>& priors);
    void setPriorRowStatus(const QString& studyUid, const QString& status);

    // ---- cinematic 3D scene (mainwindow_cine.cpp)
    void loadCineScene();

    // ---- 3D of the active pane, its menu and bars (mainwindow_volume3d.cpp, app/volume3d/)
    // The grid shows the active pane's series in 3D alone; false, with the
    // reason on the status line, for a series that cannot be shown so.
    bool enter3d();
    Volume3dActions* volume3d() const;
    // ---- pane context menu and images to the report (mainwindow_panemenu.cpp, app/panemenu/)
    PaneContextMenu* paneContextMenu() const;
    ReportImageActions* reportImages() const;

    // ---- view modes: MPR and 3D entry, layouts, snapshot and restore, floating controls, cine,
    // Projection menu, load gate, another study (mainwindow_viewmodes.cpp, app/viewmodes/)
    bool enterMpr(bool with3d);
    void rememberSlab();
    void chooseGridLayout(int rows, int columns);
    void clearForeignPanes();
    std::optional<session::Layout> captureLayout() const;
    bool applySavedWorkspace(std::function<void(bool)> done);
    QString workspaceKey() const;
    int seriesIndexByUid(const QString& seriesUid) const;
    void refreshViewBar();
    void placeCineBar();
    void placeSlabDock();
    void cineStep(int step);
    bool stepPhase(qd::view::SliceView* pane, int step);
    void toggleCine(); // the Cine menu's play/pause
    void setCineFps(int fps);
    bool cinePlaying() const;
    QAction* playAction() const;
    void setSlabMode(int mode);
    void setSlabThickness(double mm);
    void thicknessPopup();
    void syncSlabPanel();
    void installLoadGate();
    void applyLoadGate();
    void closeExamWindows();
    void prepareForStudy(const std::string& studyUid);

    // ---- assistant workspace and the rest of the shell
    void swapWorkspaceGrid();
    bool workspaceShown() const;
    void openPreferences(bool showSpecialPage);
    void startSessionKeeper(bool mayOfferResume);
    bool sessionKeeperRunning() const;

    // ---- monitors and extra windows (mainwindow_monitors.cpp, app/monitors/)
    void arrangeMonitorWindows(bool atOpening);
    MainWindow* openMonitorWindow(QScreen* screen);
    static void placeOnScreen(QWidget* window, QScreen* screen);
    void shareStudyWithMonitors(const std::string& studyUid);
    MainWindow* openOnOtherMonitor(bool create, int index);
    void showSeriesOnOtherMonitor(int seriesIndex, int pane, int index);
    void copyRemotePriorsFrom(MainWindow* source);
    void checkToolAction(int toolId);
    void crossReferenceOtherWindows(qd::view::SliceView* view);
    void checkScreenGone(qint64 removedAtMs);
    void openWindowOnOtherMonitor();
    void sendSelectedSeriesToOtherWindow();
    void sendStudyToOtherWindow();
    void fillSendToMonitorMenu(QMenu* menu);
    void detachStudyList();
    // ---- actions deferred during RIS downloads (mainwindow_deferred.cpp, app/deferred/)
    void whenRisDownloadDone(const QString& key, bool waitForImports, std::function<void()> action);
    bool studyCheckDue(const QString& studyUid) const;
    void noteStudyChecked(const QString& studyUid);
    void setRisDownloadRunning(bool running);
    // ---- AI workspace (mainwindow_aiworkspace.cpp, app/aiworkspace/)
    void ensureAiWorkspace();
    void runInAiWorkspace(const std::function<void()>& fn);
    void markSeriesInView();
    QString examKey(const std::string& studyUid) const;
    QWidget* aiHost() const;
    // ---- closing (mainwindow_teardown.cpp, app/teardown/): the mini-PACS as closing sees it
    struct MiniPacsHooks
    {
        std::function<bool()> running;
        std::function<void()> stop;
        std::function<void()> notifyStillRunning;
        std::function<bool()> trayAvailable;
    };
    static void setMiniPacsHooks(MiniPacsHooks hooks);

    // One sentence for every menu entry whose feature is not in this build.
    void sayNotAvailable();

    // ---- curved layout, anonymisation, tag browser (mainwindow_curved.cpp, _anonymize.cpp, _tags.cpp)
    void openCurvedLayout();
    void leaveCurvedLayout();
    void saveCurvoSeries();
    CurvedLayout* curvedLayout() const;
    void anonymizeStudy(const QString& studyUid);
    void openTagBrowser();
    // ---- tools bar (mainwindow_toolsbar.cpp, app/toolsbar/)
    void arrangeToolbar();
    ToolsBar* toolsBar() const;
    LayoutPicker* layoutPicker() const;
    void showLayoutPicker(QWidget* anchor);
    void openCommandPalette(const QString& text, QWidget* anchor);
    // ---- preferences applied to every window (mainwindow_preferences.cpp, app/preferences/)
    void applyPreferencesToWindows();
    void refreshAllOverlays();
    // ---- tool and station shortcuts (mainwindow_shortcuts.cpp)
    QWidget* startCalciumScore();
    QWidget* reportDialogFor(bool show);
    void updateExamDateLabels();
    void applyAsymmetricLayout(const QString& name);
    // ---- reading controls: window presets, cine, fusion, propagation, measurement edits
    // (mainwindow_reading.cpp, the fusion layer in mainwindow_layers.cpp)
    void loadPropagationSettings();
    void storePropagation(bool on);
    void resetActiveWindow();
    void applyWindowPreset(double width, double center);
    void toggleFrontLayerWindowing();
    void applyColorMap(int index);
    int cineFps() const;
    void pickFusionSeries();
    void removeFusion();
    void changeFusionOpacity(double delta);
    void setFusionColorMap(int mode);
    void setFusionSuvRange(double suv);
    void nudgeFusion(double right, double up, double outOfScreen);
    void rotateFusion(double degrees);
    void composeFusionMatrix(const std::array<double, 16>& step);
    void resetFusionRegistration();
    void openPetCtLayout();
    void shareSuvSource();
    void copyMeasurement();
    void pasteMeasurement();
    void sendLastMeasureToReport();
    void undoMeasureEdit();
    void redoMeasureEdit();
    void deleteAllMeasurements();
    // The measurement the report entry would send: its view and index, or
    // null and −1 (remembered by identity, so list shifts do not matter).
    std::pair<qd::view::SliceView*, int> lastMeasureForReport() const;
    // The question before an overlay of series without a shared frame of
    // reference; true lays it unregistered (tests answer it; default: a
    // message box).
    static void setOverlayConfirmation(std::function<bool(QWidget*, const QString&)> ask);
    // ---- key images, image links and the report of a frame (mainwindow_imagelinks.cpp)
    QList<QPair<QString, QImage>> captureKeyImages(QStringList* links = nullptr, QStringList* keys = nullptr,
                                                   QStringList* studies = nullptr,
                                                   const QSet<QString>* wanted = nullptr);
    static QString webViewerLink(const qd::view::SliceView* view, int index);
    bool openImageLink(const QUrl& url); // false when refused (not a web-viewer link)
    void goToLinkedImage(const QString& sopInstanceUid);
    void openReportFor(int seriesIndex);

signals:
    // An open was asked for (the start-up hand-over watches this).
    void openRequested(const QStringList& paths);
    void launchUrlRequested(const QString& link);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override; // monitors
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;         // series drag and drop
    void dragLeaveEvent(QDragLeaveEvent* event) override;       // series drag and drop
    bool eventFilter(QObject* watched, QEvent* event) override; // layer buttons of the panes

private:
    // the window as the launch room, the reading queue and the prior search see it
    friend class WindowLaunchHost;
    friend class WindowQueueHost;
    friend class WindowPriorsHost;
    void installReadingQueueActions(QMenu* menu);
    // The preload of the open study, and what starts beside a newly opened
    // study: preload, memory note, completeness checks.
    void preloadStudy();
    void stopPreload();
    void startStudySideWork(const QString& studyUid);
    friend class WindowOpeningHost; // the window as the StudyOpener sees it (mainwindow_opening.cpp)

    // construction (main_window.cpp, mainwindow_opening.cpp)
    void createOpener();
    void destroyOpener();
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
    void buildStationEntries(QMenu* tools);
    void buildLaterMenus();
    // reading controls: the Window, Cine and Fusion menus and the measurement edit entries
    bool fillReadingMenu(QMenu* menu);
    void buildMeasureEditEntries(QMenu* tools);
    std::optional<bool> confirmOverlay(const qd::dicom::Volume& base, const qd::dicom::Volume& layer);
    std::vector<qd::view::SliceView*> fusionTargets() const;
    void finishPetCtLayout(int pet);
    void buildSpineEntries(QMenu* spine);
    // A spine command on the active pane's labelling, else (when the active
    // pane has none) on the first visible pane where it succeeds.
    void runSpineEdit(const std::function<bool(qd::view::SliceView*, int)>& edit, const QString& refusal);
    void fixSpineLevel();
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
    void saveSessionSnapshot();

    void wireTaskQueue();

    bool reconstructionLayout() const;
    int zoneFrameAt(const QPoint& position) const;
    int dropFrameAt(const QPoint& position) const;
    // layer buttons of the panes (mainwindow_dragdrop.cpp)
    void wireLayerButtons();
    bool layerButtonDragEvent(QToolButton* button, int pane, QEvent* event);
    // series column: rows of the patient's other exams (mainwindow_series.cpp)
    void addLocalPriorRows();

    // 3D menu, bars and cut bar; pane context menu (mainwindow_volume3d.cpp,
    // mainwindow_panemenu.cpp)
    void buildVolume3d();
    void buildPaneMenus();
    // curved layout, anonymisation, tag browser
    void buildCurvedLayout();
    void wireAnonymizeAndTags();
    void buildMeasurementsDock(); // measurements panel (mainwindow_measures.cpp)
    // monitors (mainwindow_monitors.cpp), teardown (mainwindow_teardown.cpp)
    void watchScreens();
    void watchScreenChanges();
    void refreshAfterScreenChange();
    void onScreenRemoved(QScreen* screen);
    void wireMonitorEntries();
    void tearDown();
    static void forgetWindow(MainWindow* window, bool open, bool autoReport); // registries
    // view modes (mainwindow_viewmodes.cpp)
    void buildViewModes();
    void buildProjectionMenu(QMenu* menu);
    void applySlabToPanes();
    void readSlabFromPane();
    void syncProjectionChecks();

    struct Private; // app/mainwindow/main_window_p.h
    // Const in const methods, like the members it holds.
    std::experimental::propagate_const<std::unique_ptr<Private>> d_;
};

} // namespace qd::app
