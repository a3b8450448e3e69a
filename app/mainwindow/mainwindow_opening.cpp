// The main window's side of opening a study: the window as the StudyOpener's
// host, and the opening methods the rest of the program calls on the window,
// each handed to the opener (app/opening/study_opener.h).
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/opening/opening_host.h"
#include "app/opening/study_opener.h"
#include "db/study_database.h"
#include "view/viewer_grid.h"

#include <QProgressBar>
#include <QStatusBar>

namespace qd::app {

class WindowOpeningHost final : public OpeningHost
{
public:
    explicit WindowOpeningHost(MainWindow& window) : w_(window) {}

    bool isReportWorker() const override { return w_.d_->autoReportWindow_; }
    bool isExtraMonitor() const override { return !w_.d_->primaryWindow_.isNull(); }
    bool workspaceShown() const override { return w_.d_->aiWorkspaceActive_; }
    bool modeOn() const override { return w_.modeOn(); }
    void swapWorkspaceGrid() override { w_.swapWorkspaceGrid(); }

    const std::vector<qd::dicom::SeriesInfo>& seriesList() const override { return w_.d_->seriesList_; }
    void installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series) override
    {
        w_.installStudySeries(series);
    }
    std::vector<int> currentStudySeries() const override { return w_.currentStudySeries(); }
    int paneSeries(int pane) const override
    {
        return pane >= 0 && pane < MainWindow::kPanes ? w_.d_->paneSeries_[std::size_t(pane)] : -1;
    }
    void setPaneSeries(int pane, int seriesIndex) override
    {
        if (pane >= 0 && pane < MainWindow::kPanes)
            w_.d_->paneSeries_[std::size_t(pane)] = seriesIndex;
    }
    qd::view::ViewerGrid* viewerGrid() const override { return w_.viewerGrid(); }
    void clearPanes() override { w_.clearPanes(); }
    void saveCurrentWorkspace() override { w_.saveCurrentWorkspace(); }
    void prepareForStudy(const std::string& studyUid) override { w_.prepareForStudy(studyUid); }
    bool applySavedWorkspace(std::function<void(bool)> done) override
    {
        return w_.applySavedWorkspace(std::move(done));
    }
    void showViewerPage() override { w_.showViewerPage(); }
    void applyGridLayout(int rows, int columns) override { w_.applyGridLayout(rows, columns); }
    void showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo& series,
                          std::function<void(bool)> done, int pane, int seriesIndex,
                          bool keepStation) override
    {
        w_.showLoadedSeries(volume, series, std::move(done), pane, seriesIndex, keepStation);
    }
    void loadThumbnails(int firstIndex) override { w_.loadThumbnails(firstIndex); }
    std::optional<std::pair<int, int>> gridOfOtherWindow(const std::string& studyUid) const override
    {
        for (MainWindow* other : w_.windowGroup()) {
            if ((other->d_->opener_ && other->d_->opener_->receivedFromAnotherWindow()) ||
                other->d_->seriesList_.empty() || other->modeOn() ||
                other->d_->seriesList_.front().studyUid != studyUid)
                continue;
            return std::make_pair(other->d_->viewerGrid_->rows(), other->d_->viewerGrid_->columns());
        }
        return std::nullopt;
    }
    std::shared_ptr<qd::dicom::VolumeCache> volumeCache() const override { return w_.d_->volumeCache_; }
    qd::db::StudyDatabase& studyDatabase() override { return *w_.d_->studyDatabase_; }
    DatabasePanel* databasePanel() const override { return w_.d_->databasePanel_; }

    void showStatusText(const QString& richText, bool busy) override { w_.showStatusText(richText, busy); }
    void showStatusPlain(const QString& text) override { w_.showStatusPlain(text); }
    void showTimedStatus(const QString& richText, int milliseconds) override
    {
        w_.showTimedStatus(richText, milliseconds);
    }
    void showBusyBar(int done, int total) override { w_.showBusyBar(done, total); }
    void hideBusyBar() override { w_.hideBusyBar(); }
    bool busyBarVisible() const override
    {
        return w_.d_->statusProgress_ && w_.d_->statusProgress_->isVisible();
    }
    bool taskRunning() const override { return w_.taskRunning(); }
    QStatusBar* statusBar() override
    {
        return w_.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    }
    void offerStation(std::function<void()> open) override { w_.offerStation(std::move(open)); }
    void sayNotAvailable() override { w_.sayNotAvailable(); }
    void announceOpen(const QStringList& paths) override { emit w_.openRequested(paths); }

    // the reading queue, the preload and the work beside an opening
    void queueStudyOpened(const QString& studyUid, bool outsideQueue) override
    {
        w_.readingQueueStudyOpened(studyUid, outsideQueue);
    }
    void queueOpenFailed(const QString& studyUid) override { w_.readingQueueOpenFailed(studyUid); }
    void preloadStudy() override { w_.preloadStudy(); }
    void stopPreload() override { w_.stopPreload(); }
    void startStudySideWork(const QString& studyUid) override { w_.startStudySideWork(studyUid); }
    void showProtocolInTitle(const QString& protocolName) override
    {
        w_.setWindowTitle(QStringLiteral("%1 — %2").arg(windowTitleText(), protocolName));
    }

    void leaveCurvedLayout() override { w_.leaveCurvedLayout(); }

private:
    MainWindow& w_;
};

void MainWindow::createOpener()
{
    d_->openingHost_ = new WindowOpeningHost(*this);
    d_->opener_ = new StudyOpener(*d_->openingHost_, this);
}

void MainWindow::destroyOpener()
{
    // The opener goes first: its jobs' flags are raised while the window,
    // its host, is still whole.
    delete d_->opener_;
    d_->opener_ = nullptr;
    delete d_->openingHost_;
    d_->openingHost_ = nullptr;
}

const StaggerState& MainWindow::stagger() const
{
    return d_->opener_->stagger();
}

void MainWindow::openStudyQuick(const QString& studyUid)
{
    d_->opener_->openStudyQuick(studyUid);
}

void MainWindow::openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series,
                                std::function<void(bool)> done)
{
    d_->opener_->openSeriesList(series, std::move(done));
}

bool MainWindow::applyHangingProtocol(std::function<void(bool)> done, bool explicitRequest)
{
    return d_->opener_->applyHangingProtocol(done, explicitRequest);
}

void MainWindow::markShownStudyViewed(const std::string& studyUid)
{
    d_->opener_->markShownStudyViewed(studyUid);
}

void MainWindow::openStudyFromDatabase(const QString& studyUid)
{
    d_->opener_->openStudyFromDatabase(studyUid);
}

void MainWindow::markStudyViewedQuietly(const QString& studyUid)
{
    d_->opener_->markStudyViewedQuietly(studyUid);
}

void MainWindow::beginStaggeredOpening()
{
    d_->opener_->beginStaggeredOpening();
}

bool MainWindow::staggerLoad(int seriesIndex, const std::function<void(bool)>& done, int pane)
{
    return d_->opener_->staggerLoad(seriesIndex, done, pane);
}

void MainWindow::paneReady(int pane)
{
    d_->opener_->paneReady(pane);
}

void MainWindow::cancelPaneLoad(int pane)
{
    d_->opener_->cancelPaneLoad(pane);
}

void MainWindow::runWithBusyFlag(const std::function<void()>& fn)
{
    d_->opener_->runWithBusyFlag(fn);
}

bool MainWindow::beginOpenProgress(bool hideBusyBar)
{
    return d_->opener_->beginOpenProgress(hideBusyBar);
}

bool MainWindow::openInProgress() const
{
    return d_->opener_->openInProgress();
}

void MainWindow::openProgressFiles(std::uint64_t done, std::uint64_t total)
{
    d_->opener_->openProgressFiles(done, total);
}

void MainWindow::openProgressStudy(const std::string& studyUid)
{
    d_->opener_->openProgressStudy(studyUid);
}

void MainWindow::openProgressPane(int pane, int imageCount, const std::shared_ptr<std::atomic<bool>>& cancel)
{
    d_->opener_->openProgressPane(pane, imageCount, cancel);
}

void MainWindow::endOpenProgress()
{
    d_->opener_->endOpenProgress();
}

void MainWindow::interruptOpening()
{
    d_->opener_->interruptOpening();
}

void MainWindow::loadSeries(int seriesIndex, std::function<void(bool)> done, int pane)
{
    d_->opener_->loadSeries(seriesIndex, std::move(done), pane);
}

bool MainWindow::deferWhileAiWorkspace(std::function<void()> retry)
{
    return d_->opener_->deferWhileAiWorkspace(std::move(retry));
}

void MainWindow::receiveStudy(const std::vector<qd::dicom::SeriesInfo>& series,
                              const QList<QString>& excludedSeriesUids, int startOffset, int screenNumber)
{
    d_->opener_->receiveStudy(series, excludedSeriesUids, startOffset, screenNumber);
}

bool MainWindow::applyModalityLayout(std::function<void(bool)> done)
{
    return d_->opener_->applyModalityLayout(std::move(done));
}

void MainWindow::openPaths(const QStringList& paths, std::function<void(bool)> done, bool addToDatabase)
{
    d_->opener_->openPaths(paths, std::move(done), addToDatabase);
}

void MainWindow::openFolder(const QString& folder, std::function<void(bool)> done)
{
    d_->opener_->openFolder(folder, std::move(done));
}

void MainWindow::openZip(const QString& archive, std::function<void(bool)> done, bool addToDatabase,
                         const QString& label)
{
    d_->opener_->openZip(archive, std::move(done), addToDatabase, label);
}

bool MainWindow::applyScreenProtocol(std::function<void(bool)> done)
{
    return d_->opener_->applyScreenProtocol(std::move(done));
}

std::function<void(bool)> MainWindow::screenStationOpener(const QString& stationId)
{
    return d_->opener_->stationOpener(stationId);
}

void MainWindow::runScreenStation(const QString& examType, const QString& stationId, bool compute)
{
    d_->opener_->runScreenStation(examType, stationId, compute);
}

void MainWindow::openStation(const QString& key, bool compute)
{
    if (const std::function<void(bool)> open = d_->opener_->stationOpener(key))
        open(compute);
}

} // namespace qd::app
