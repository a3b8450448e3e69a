// The main window's private state, behind its d-pointer: included only by the
// window's own source files, so a new field rebuilds only them.
#pragma once

#include "app/mainwindow/main_window.h"
#include "app/opening/latest_request.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QThreadPool;
class QTimer;
class QWindow; // monitors

namespace qd::db {
class StudyDatabase;
}

namespace qd::app {

class AiScreenGuard; // AI workspace
class RisDeferral;   // deferred actions
class ViewModes; // view modes

struct MainWindow::Private
{
    // kind of window
    QPointer<MainWindow> primaryWindow_;
    bool autoReportWindow_ = false;
    QList<QPointer<MainWindow>> extraWindows_;
    QPointer<QScreen> monitorScreen_;
    QString monitorKey_;
    bool quitRequested_ = false;

    // study state
    std::shared_ptr<VolumeCache> volumeCache_;
    std::shared_ptr<qd::db::StudyDatabase> studyDatabase_;
    std::vector<qd::dicom::SeriesInfo> seriesList_;
    std::array<int, kPanes> paneSeries_;
    bool aiWorkspaceActive_ = false;
    std::shared_ptr<const qd::dicom::Volume> petVolume_;
    OverlayLayer layer_;
    ImportWaits imports_;
    QString pendingLaunchUrl_;
    QString sameDayStudyUid_;
    std::function<void()> pendingStationAction_;

    // opening: the window as the opener's host, and the opener
    WindowOpeningHost* openingHost_ = nullptr;
    StudyOpener* opener_ = nullptr;

    // pages and docks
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

    // series column: widgets, order, refill generation, appended studies,
    // thumbnail request, card study, drop zone, thumbnail pool
    QWidget* seriesColumn_ = nullptr;
    QWidget* collapsedStrip_ = nullptr;
    StudyCardLabel* patientHeader_ = nullptr;
    QListWidget* seriesThumbs_ = nullptr;
    QToolButton* previousExamButton_ = nullptr;
    QToolButton* nextExamButton_ = nullptr;
    bool seriesSortAscending_ = true;
    int seriesGeneration_ = 0;
    QStringList appendedStudies_;
    LatestRequest thumbnailRequest_;
    QString cardStudyUid_;
    QLabel* dropZone_ = nullptr;
    QThreadPool* previewPool_ = nullptr;

    // status card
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

    // 3D menu, bars and cut bar; pane context menu and images to the report
    Volume3dActions* volume3d_ = nullptr;
    PaneContextMenu* paneMenu_ = nullptr;
    ReportImageActions* reportImages_ = nullptr;
    // curved layout
    CurvedLayout* curved_ = nullptr;

    // launch links and RIS downloads
    std::unique_ptr<WindowLaunchHost> launchHost_;
    LaunchOpener* launch_ = nullptr;
    // reading queue, made at its first step
    std::unique_ptr<WindowQueueHost> queueHost_;
    ReadingQueue* readingQueue_ = nullptr; // a child of the window
    // remote priors and the preload of the open study
    std::unique_ptr<WindowPriorsHost> priorsHost_;
    RemotePriorSearch* priorSearch_ = nullptr;
    std::shared_ptr<std::atomic<bool>> preloadCancel_;

    // measurements panel and the recent-studies popup
    MeasurementsPanel* measurementsPanel_ = nullptr;
    QDockWidget* measureDock_ = nullptr;
    LatestRequest recentRequest_;

    // tools bar: the arrangement, the layout popup, the thickness hook (the "MIP" button)
    ToolsBar* toolsBar_ = nullptr;
    LayoutPicker* layoutPicker_ = nullptr;
    std::function<void(QWidget*)> thicknessHook_;

    // monitors, deferred actions and the AI workspace (app/monitors/, app/deferred/, app/aiworkspace/)
    QList<QString> seenScreenKeys_;
    bool arrangementScheduled_ = false;
    QPointer<QWindow> watchedHandle_;
    RisDeferral* risDeferral_ = nullptr;
    bool risDownloadRunning_ = false;
    QWidget* aiHost_ = nullptr;
    std::array<int, kPanes> aiPaneSeries_;
    std::array<std::shared_ptr<std::atomic<bool>>, kPanes> aiPaneCancel_;
    AiScreenGuard* screenGuard_ = nullptr;
    std::vector<qd::dicom::SeriesInfo> keptRequestSeries_;
    bool keptRequestSeriesActive_ = false;

    // view modes: slab, cine, floating controls (app/viewmodes/view_modes.h)
    ViewModes* modes_ = nullptr;

    // reading controls: window menu, cine, fusion, measurement edits
    QAction* frontLayerAction_ = nullptr;
    QMenu* colorMapMenu_ = nullptr;
    QPointer<qd::view::SliceView> lastMeasureView_;
    std::string lastMeasureId_;
    // Panes emptied by "Apagar todas as medidas" and their undo depth then:
    // the next undo brings all of them back while none was edited since.
    std::vector<std::pair<QPointer<qd::view::SliceView>, int>> clearedPanes_;

    // background tasks and the session keeper
    TaskQueue* tasks_ = nullptr;
    QTimer* keeperTimer_ = nullptr;
    bool mayOfferResume_ = false;
};

} // namespace qd::app
