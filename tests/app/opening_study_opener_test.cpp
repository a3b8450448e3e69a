// The study opener on its own, with a plain host around a real viewer grid
// instead of the main window: a folder opens into a two-pane layout with the
// second pane held until the first shows, the thumbnails held back until
// then, a newer opening drops an older one, and the stop.
#include "app/opening/opening_host.h"
#include "app/opening/stagger_state.h"
#include "app/opening/study_opener.h"
#include "db/study_database.h"
#include "dicom/cache/volume_cache.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::app::StudyOpener;
namespace sg = qd::tools::samplegen;

bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// What a window would do, reduced to what the tests look at.
class PlainHost final : public qd::app::OpeningHost
{
public:
    PlainHost() { panes_.fill(-1); }

    bool isReportWorker() const override { return false; }
    bool isExtraMonitor() const override { return false; }
    bool workspaceShown() const override { return false; }
    bool modeOn() const override { return false; }
    void swapWorkspaceGrid() override {}
    const std::vector<qd::dicom::SeriesInfo>& seriesList() const override { return series_; }
    void installStudySeries(const std::vector<qd::dicom::SeriesInfo>& series) override
    {
        series_ = series;
        loadThumbnails(0);
    }
    std::vector<int> currentStudySeries() const override
    {
        std::vector<int> all;
        for (std::size_t i = 0; i < series_.size(); ++i)
            all.push_back(static_cast<int>(i));
        return all;
    }
    int paneSeries(int pane) const override { return panes_[std::size_t(pane)]; }
    void setPaneSeries(int pane, int seriesIndex) override { panes_[std::size_t(pane)] = seriesIndex; }
    qd::view::ViewerGrid* viewerGrid() const override { return grid_.get(); }
    void clearPanes() override
    {
        for (int i = 0; i < StudyOpener::kPanes; ++i) {
            opener->cancelPaneLoad(i);
            panes_[std::size_t(i)] = -1;
            grid_->pane(i)->clear();
        }
    }
    void saveCurrentWorkspace() override {}
    void showViewerPage() override {}
    void applyGridLayout(int rows, int columns) override { grid_->setGridSize(rows, columns); }
    void showLoadedSeries(const qd::dicom::Volume& volume, const qd::dicom::SeriesInfo&,
                          std::function<void(bool)> done, int pane, int seriesIndex, bool) override
    {
        const bool ok = volume.image && volume.error.empty();
        if (ok) {
            grid_->pane(pane)->setVolume(volume, QString());
            panes_[std::size_t(pane)] = seriesIndex;
            shownOrder.push_back(pane);
        }
        if (done)
            done(ok);
    }
    // Every decode the column would start, with the opening's say on it.
    void loadThumbnails(int firstIndex) override
    {
        if (!opener->holdThumbnails(firstIndex))
            thumbnailStarts.push_back(firstIndex);
    }
    std::optional<std::pair<int, int>> gridOfOtherWindow(const std::string&) const override { return {}; }
    std::shared_ptr<qd::dicom::VolumeCache> volumeCache() const override { return cache_; }
    qd::db::StudyDatabase& studyDatabase() override { return database_; }
    qd::app::DatabasePanel* databasePanel() const override { return nullptr; }
    void showStatusText(const QString& text, bool) override { status = text; }
    void showStatusPlain(const QString& text) override { status = text; }
    void showTimedStatus(const QString& text, int) override { status = text; }
    void showBusyBar(int, int) override {}
    void hideBusyBar() override {}
    bool busyBarVisible() const override { return false; }
    bool taskRunning() const override { return false; }
    QStatusBar* statusBar() override { return &bar_; }
    void offerStation(std::function<void()>) override {}
    void sayNotAvailable() override {}
    void announceOpen(const QStringList& paths) override { announced += paths; }
    void queueStudyOpened(const QString&, bool) override {}
    void queueOpenFailed(const QString&) override {}
    void preloadStudy() override {}
    void stopPreload() override {}
    void startStudySideWork(const QString&) override {}
    void showProtocolInTitle(const QString&) override {}

    StudyOpener* opener = nullptr;
    std::vector<int> shownOrder;
    std::vector<int> thumbnailStarts;
    QStringList announced;
    QString status;
    QStatusBar bar_;

private:
    std::unique_ptr<qd::view::ViewerGrid> grid_ = std::make_unique<qd::view::ViewerGrid>();
    std::vector<qd::dicom::SeriesInfo> series_;
    std::array<int, StudyOpener::kPanes> panes_{};
    std::shared_ptr<qd::dicom::VolumeCache> cache_ = std::make_shared<qd::dicom::VolumeCache>(1ull << 30);
    qd::db::StudyDatabase database_;
};

class Opener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        for (int k = 1; k <= 2; ++k) {
            sg::CtOptions o;
            o.columns = 96;
            o.rows = 96;
            o.slices = 30;
            o.seed = "opener-ct";
            o.seriesNumber = k;
            const auto r = sg::writeCt(
                o, std::filesystem::u8path(dir_.filePath(QStringLiteral("estudo/s%1").arg(k)).toStdString()));
            ASSERT_TRUE(r.error.empty()) << r.error;
        }
        host_.opener = &opener_;
    }
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("layout/modalidade/CT"));
        qunsetenv("QD_DATA_DIR");
    }

    QTemporaryDir dir_;
    PlainHost host_;
    StudyOpener opener_{host_, nullptr};
};

TEST_F(Opener, FolderOpensFirstPaneFirstAndHoldsTheRestUntilItShows)
{
    QSettings().setValue(QStringLiteral("layout/modalidade/CT"), QStringLiteral("1x2"));
    const QString folder = dir_.filePath(QStringLiteral("estudo"));
    int calls = 0;
    bool outcome = false;
    opener_.openPaths(
        {folder}, [&](bool ok) { ++calls, outcome = ok; }, false);
    EXPECT_EQ(host_.announced, QStringList{folder});
    ASSERT_TRUE(waitFor([&] { return host_.shownOrder.size() == 2; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    // The second pane waited for the first: it is shown after it.
    EXPECT_EQ(host_.shownOrder, (std::vector<int>{0, 1}));
    EXPECT_EQ(host_.paneSeries(0), 0);
    EXPECT_EQ(host_.paneSeries(1), 1);
    EXPECT_FALSE(opener_.stagger().active);
    // The column's thumbnails were held while the study opened and started
    // once, from the first series, when the first pane showed.
    EXPECT_EQ(host_.thumbnailStarts, std::vector<int>{0});
    EXPECT_TRUE(waitFor([&] { return !opener_.openInProgress(); }, 3000));
}

TEST_F(Opener, NewerOpeningDropsTheOlderAndTheStopKeepsWhatIsShown)
{
    int olderCalls = 0;
    bool olderOutcome = true;
    opener_.openPaths(
        {dir_.filePath(QStringLiteral("estudo/s1"))}, [&](bool ok) { ++olderCalls, olderOutcome = ok; },
        false);
    bool newer = false;
    opener_.openPaths(
        {dir_.filePath(QStringLiteral("estudo/s2"))}, [&](bool ok) { newer = ok; }, false);
    ASSERT_TRUE(waitFor([&] { return newer; }));
    waitFor([&] { return olderCalls > 0; }, 1000);
    EXPECT_EQ(olderCalls, 1);
    EXPECT_FALSE(olderOutcome);
    ASSERT_EQ(host_.seriesList().size(), 1u);
    EXPECT_EQ(host_.seriesList().front().seriesNumber, 2);

    // The stop while a pane still loads: its load is cancelled, the pane
    // keeps the series it shows, the status bar says so.
    opener_.beginOpenProgress(false);
    opener_.openProgressStudy(host_.seriesList().front().studyUid);
    opener_.openProgressPane(1, 10, std::make_shared<std::atomic<bool>>(false));
    host_.setPaneSeries(1, 0);
    opener_.interruptOpening();
    EXPECT_FALSE(opener_.openInProgress());
    EXPECT_EQ(host_.paneSeries(0), 0);
    EXPECT_EQ(host_.paneSeries(1), -1); // nothing shown there
    EXPECT_EQ(host_.statusBar()->currentMessage(),
              QStringLiteral("Abertura interrompida: clique numa série da coluna para abrir."));
}

} // namespace
