// What a study opening needs of the window that shows the study: its kind and
// modes, the series list and the panes, the layout, and the status line. The
// window implements it; the opening never includes the window's header.
#pragma once

#include "dicom/series_info.h"
#include "measure/engine/station_catalog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QStatusBar;

namespace qd::db {
class StudyDatabase;
}
namespace qd::dicom {
struct Volume;
class VolumeCache;
} // namespace qd::dicom
namespace qd::view {
class ViewerGrid;
}

namespace qd::app {

class DatabasePanel;

// A station opened by an opening (screen protocols) gets the window as its host.
class OpeningHost : public qd::measure::StationHost
{
public:
    virtual ~OpeningHost() = default;

    // ---- kind of window and its modes
    virtual bool isReportWorker() const = 0; // the off-screen window of the automatic reporting
    virtual bool isExtraMonitor() const = 0; // a window of another monitor, with a live primary
    virtual bool workspaceShown() const = 0; // the assistant's workspace holds the panes
    virtual bool modeOn() const = 0;         // MPR, 3D, cinematic or a station replaces the grid
    virtual void swapWorkspaceGrid() = 0;

    // ---- the study and its panes
    virtual const std::vector<qd::dicom::SeriesInfo>& seriesList() const = 0;
    // Takes over a study's series list (series column, panes follow their series).
    virtual void installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series) = 0;
    // The open study's series in the column's order.
    virtual std::vector<int> currentStudySeries() const = 0;
    virtual int paneSeries(int pane) const = 0;
    virtual void setPaneSeries(int pane, int seriesIndex) = 0;
    virtual qd::view::ViewerGrid* viewerGrid() const = 0;
    virtual void clearPanes() = 0;
    virtual void saveCurrentWorkspace() = 0;
    // Closes what the previous study left open, before another is shown.
    virtual void prepareForStudy(const std::string& /*studyUid*/) {}
    // Applies the study's saved workspace; false when there is none.
    virtual bool applySavedWorkspace(std::function<void(bool)> /*done*/) { return false; }
    virtual void showViewerPage() = 0;
    virtual void applyGridLayout(int rows, int columns) = 0;
    // Places a finished load by the grid's layout; `done` gets the outcome.
    virtual void showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                                  std::function<void(bool)> done, int pane, int seriesIndex,
                                  bool keepStation) = 0;
    // Decodes the series column's thumbnails from that series on.
    virtual void loadThumbnails(int firstIndex) = 0;
    // Rows and columns of another window of the group that shows this study
    // in a plain grid and did not receive it from elsewhere.
    virtual std::optional<std::pair<int, int>> gridOfOtherWindow(const std::string& studyUid) const = 0;
    virtual std::shared_ptr<qd::dicom::VolumeCache> volumeCache() const = 0;
    // The window's own connection, for reads on the GUI thread.
    virtual qd::db::StudyDatabase& studyDatabase() = 0;
    virtual DatabasePanel* databasePanel() const = 0;

    // ---- status line, bar and offers
    virtual void showStatusText(const QString& richText, bool busy = false) = 0;
    virtual void showStatusPlain(const QString& text) = 0;
    virtual void showTimedStatus(const QString& richText, int milliseconds) = 0;
    virtual void showBusyBar(int done, int total) = 0;
    virtual void hideBusyBar() = 0;
    virtual bool busyBarVisible() const = 0;
    virtual bool taskRunning() const = 0;
    virtual QStatusBar* statusBar() = 0;
    // The status line's "estacao-pronta" link runs this once.
    virtual void offerStation(std::function<void()> open) = 0;
    // An open was asked for (the start-up hand-over watches it).
    virtual void announceOpen(const QStringList& paths) = 0;

    // ---- the work beside an opening: reading queue, preload, checks
    // A study opens (empty when not known yet); outsideQueue when the user
    // did not step to it through the reading queue.
    virtual void queueStudyOpened(const QString& studyUid, bool outsideQueue) = 0;
    virtual void queueOpenFailed(const QString& studyUid) = 0;
    // Loads the open study's other series into the memory cache in the background.
    virtual void preloadStudy() = 0;
    virtual void stopPreload() = 0;
    // What starts beside a newly opened study before its images show.
    virtual void startStudySideWork(const QString& studyUid) = 0;
    // The stored hanging protocol that laid out the study, named in the title.
    virtual void showProtocolInTitle(const QString& protocolName) = 0;
    // The curved-reconstruction layout gives the grid back before a protocol lays it out.
    virtual void leaveCurvedLayout() {}
};

} // namespace qd::app
