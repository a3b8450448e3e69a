// The opening's decisions: request tickets, the stagger, the progress
// session and footer texts, the cover's slice search and wheel arithmetic,
// path classification, the cache budget and the timing line.
#include "app/opening/latest_request.h"
#include "app/opening/open_progress_footer.h"
#include "app/opening/open_progress_session.h"
#include "app/opening/open_timing.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/path_kinds.h"
#include "app/opening/stagger_state.h"
#include "dicom/cache/volume_cache.h"
#include "tests/app/startup_env.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

TEST(LatestRequest, NewerTicketMakesOlderStaleAndRaisesItsFlag)
{
    LatestRequest r;
    EXPECT_FALSE(r.isCurrent(LatestRequest::Ticket{}));
    const auto first = r.next();
    EXPECT_TRUE(r.isCurrent(first));
    EXPECT_FALSE(first.raised());
    const auto second = r.next();
    EXPECT_FALSE(r.isCurrent(first));
    EXPECT_TRUE(first.raised()); // the older job skips its work
    EXPECT_TRUE(r.isCurrent(second));
    r.cancelIfCurrent(first); // not current: no effect
    EXPECT_TRUE(r.isCurrent(second));
    r.cancelIfCurrent(second);
    EXPECT_FALSE(r.isCurrent(second));
    EXPECT_TRUE(LatestRequest::Ticket{}.raised());
}

TEST(Stagger, FirstPaneRunsOthersQueueInOrderOnePerPane)
{
    StaggerState s;
    std::vector<int> ran;
    EXPECT_TRUE(s.deferOrRun(3, [] {})); // disarmed: always runs
    const auto generation = s.arm();
    EXPECT_TRUE(s.deferOrRun(0, [] {}));
    EXPECT_EQ(s.firstPane, 0);
    EXPECT_TRUE(s.deferOrRun(0, [] {})); // the first pane again loads at once
    for (int pane : {1, 2, 1, 3})
        EXPECT_FALSE(s.deferOrRun(pane, [&ran, pane] { ran.push_back(pane); }));
    ASSERT_EQ(s.queue.size(), 3u); // pane 1 kept once
    EXPECT_TRUE(s.watchdogDue(generation));
    for (auto& e : s.release())
        e.load();
    EXPECT_EQ(ran, (std::vector<int>{2, 1, 3})); // pane 1 moved to the end once
    EXPECT_FALSE(s.active);
    EXPECT_FALSE(s.watchdogDue(generation)); // released: the watchdog does nothing

    const auto old = s.arm();
    s.deferOrRun(0, [] {});
    s.deferOrRun(1, [&ran] { ran.push_back(99); });
    const auto renewed = s.arm(); // a new study drops the old queue unrun
    EXPECT_TRUE(s.queue.empty());
    EXPECT_FALSE(s.watchdogDue(old));
    EXPECT_TRUE(s.watchdogDue(renewed));
    s.disarm();
    EXPECT_FALSE(s.watchdogDue(renewed));
    EXPECT_EQ(ran.size(), 3u);
}

TEST(OpenProgress, FooterTexts)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Case
    {
        OpenProgressCounts counts;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, "Abrindo o exame"},
        {{2, 0, 0, 0, 0, 0, 0}, "Abrindo o exame"},
        {{2, 0, 0, 0, 0, 1200, 64}, "Lendo o exame · 64 de 1.200 arquivos"},
        {{3, 3, 2, 0, 0, 0, 0}, "Carregando série 3 de 3"},
        {{3, 5, 5, 0, 0, 0, 0}, "Carregando série 5 de 5"},
        {{3, 4, 1, 240, 96, 0, 0}, "Carregando série 2 de 4 · 96 de 240 imagens"},
        {{3, 0, 0, 0, 0, 0, 0}, "Abrindo o exame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openProgressText(c.counts), QString::fromUtf8(c.text));
    QLocale::setDefault(QLocale::c());
}

TEST(OpenProgress, SessionPhasesPanesAndEnd)
{
    bool staggerActive = true;
    QStatusBar bar;
    bool stopped = false;
    OpenProgressSession s(nullptr, {[&] { return staggerActive; }, [] { return false; }, [&] { return &bar; },
                                    [&] { stopped = true; }});
    s.begin();
    EXPECT_EQ(s.phase, 1);
    s.files(10, 40);
    EXPECT_EQ(s.phase, 2);
    EXPECT_DOUBLE_EQ(s.fraction(), 0.25);
    s.study("1.2.3");
    EXPECT_EQ(s.phase, 3);
    auto a = std::make_shared<std::atomic<bool>>(false);
    s.pane(0, 100, a);
    s.pane(1, 50, nullptr); // waiting
    s.pane(1, 50, nullptr); // one entry per pane
    ASSERT_EQ(s.panes.size(), 2u);
    s.study("1.2.3"); // the same study keeps its panes
    EXPECT_EQ(s.panes.size(), 2u);
    s.paneProgress(0, a, 40, 0); // total 0 keeps the known one
    EXPECT_EQ(s.panes[0].total, 100u);
    s.paneProgress(0, std::make_shared<std::atomic<bool>>(false), 90, 100); // unknown token
    EXPECT_EQ(s.panes[0].done, 40u);
    EXPECT_EQ(openProgressText(s.counts()), QStringLiteral("Carregando série 1 de 2 · 40 de 150 imagens"));

    s.paneDone(0, a, true);
    s.checkDone();
    EXPECT_EQ(s.phase, 3); // a pane still waits in an active stagger
    staggerActive = false;
    s.checkDone();
    EXPECT_EQ(s.phase, 0);

    s.study("other");
    s.pane(2, 10, a);
    s.setIdleClockForTest(121000);
    s.tick();
    EXPECT_EQ(s.phase, 0); // 120 s without activity ends any session
    EXPECT_FALSE(stopped);
}

TEST(OpenProgress, FooterAppearsAfterDelayWithStopOnlyInPhaseThree)
{
    QStatusBar bar;
    bool stopped = false;
    OpenProgressSession s(
        nullptr, {[] { return true; }, [] { return false; }, [&] { return &bar; }, [&] { stopped = true; }});
    s.begin();
    s.tick();
    EXPECT_EQ(s.footer, nullptr); // not before 400 ms
    qd::test::waitMs(420);
    s.tick();
    ASSERT_NE(s.footer, nullptr);
    EXPECT_TRUE(s.footer->isVisibleTo(&bar));
    EXPECT_FALSE(s.footer->stopButton()->isVisibleTo(&bar)); // hidden in phase 1
    s.study("x");
    s.pane(0, 10, std::make_shared<std::atomic<bool>>(false));
    s.tick();
    EXPECT_TRUE(s.footer->stopButton()->isVisibleTo(&bar));
    s.footer->stopButton()->click();
    EXPECT_TRUE(stopped);
    s.reset();
    EXPECT_FALSE(s.footer->isVisibleTo(&bar));
}

TEST(OpenProgress, LineClampsAndSizesItsSegment)
{
    QWidget host;
    host.resize(150, 20);
    host.show();
    OpenProgressLine line(&host);
    line.setValue(1.7);
    EXPECT_DOUBLE_EQ(line.value(), 1.0);
    line.setValue(-0.2);
    EXPECT_DOUBLE_EQ(line.value(), -1.0);
    EXPECT_EQ(line.width(), 150);
    EXPECT_EQ(line.segmentLength(), 40);
    host.resize(600, 20);
    EXPECT_EQ(line.segmentLength(), 120);
}

TEST(PaneCover, NearestReadySliceSearchesTheShownSideFirst)
{
    // 120 slices, only 34 and 38 (0-based) decoded: asking for 36 with the
    // shown slice below goes down first.
    const auto states = [](std::uint64_t i) -> std::uint8_t { return i == 34 || i == 38 ? 1 : 0; };
    EXPECT_EQ(nearestReadySlice(120, 36, 34, states), 34);
    EXPECT_EQ(nearestReadySlice(120, 36, 50, states), 38);
    EXPECT_EQ(nearestReadySlice(120, 34, 0, states), 34);
    EXPECT_EQ(nearestReadySlice(120, 0, 0, [](std::uint64_t) -> std::uint8_t { return 0; }), -1);
    EXPECT_EQ(nearestReadySlice(120, 0, 0, [](std::uint64_t i) -> std::uint8_t { return i == 119 ? 1 : 2; }),
              119);
    EXPECT_EQ(nearestReadySlice(0, 0, 0, states), -1);
}

TEST(PaneCover, WheelStepsCarryFractionsBelowFullSpeed)
{
    double remainder = 0;
    int moved = 0;
    for (int notch = 0; notch < 4; ++notch)
        moved += wheelSteps(1.0, 25, remainder); // 25 %: four notches, one slice
    EXPECT_EQ(moved, 1);
    remainder = 0.5;
    EXPECT_EQ(wheelSteps(0.0, 50, remainder), 0);
    remainder = 0;
    EXPECT_EQ(wheelSteps(1.0, 100, remainder), 1); // at least one step
    EXPECT_EQ(wheelSteps(-1.0, 100, remainder), -1);
    EXPECT_EQ(wheelSteps(10.0, 300, remainder), 12);
    EXPECT_TRUE(loadProgressVisible(300, 1, 5));
    EXPECT_FALSE(loadProgressVisible(299, 1, 5));
    EXPECT_FALSE(loadProgressVisible(900, 1, 1));
    EXPECT_FALSE(loadProgressVisible(900, 5, 5));
}

TEST(PaneCover, ProgressRepaintsOnlyWhatCanMoveAndAtAMeasuredRate)
{
    struct Case
    {
        bool image, barBefore, barNow;
        qint64 since;
        std::uint64_t done, total;
        bool due;
    };
    const Case cases[] = {
        {false, false, false, -1, 16, 1000, false},    // nothing drawn yet: no repaint
        {false, false, false, 500, 1000, 1000, false}, // even the last image
        {false, false, true, 10, 32, 1000, true},      // the bar appears
        {true, true, false, 10, 1000, 1000, true},     // the bar goes
        {true, true, true, -1, 48, 1000, true},        // never repainted yet
        {true, true, true, kProgressPaintMs - 1, 48, 1000, false},
        {true, true, true, kProgressPaintMs, 64, 1000, true},
        {true, false, false, 5, 1000, 1000, true}, // the last image always shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressRepaintDue(c.image, c.barBefore, c.barNow, c.since, c.done, c.total), c.due)
            << c.image << c.barBefore << c.barNow << " " << c.since << " " << c.done;
}

TEST(PaneCover, CreateRefusesBusyOrMissingPanesAndReplacesTheOldCover)
{
    QWidget pane;
    pane.resize(200, 200);
    EXPECT_EQ(PaneLoadFeedback::create(nullptr, true, nullptr), nullptr);
    EXPECT_EQ(PaneLoadFeedback::create(&pane, false, nullptr), nullptr);
    auto flag = std::make_shared<std::atomic<bool>>(false);
    auto first = PaneLoadFeedback::create(&pane, true, flag);
    ASSERT_NE(first, nullptr);
    auto second = PaneLoadFeedback::create(&pane, true, flag);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first->cover, nullptr);
    ASSERT_NE(second->cover, nullptr);
    EXPECT_EQ(paneCoverSlice(&pane), -1); // no image yet

    qd::dicom::FirstImagePreview bad;
    bad.width = 4;
    bad.height = 4;
    bad.components = 2;
    EXPECT_FALSE(second->cover->takePicture(bad));
    qd::dicom::FirstImagePreview good;
    good.width = 4;
    good.height = 2;
    good.components = 1;
    good.xSpacing = 1;
    good.ySpacing = 2;
    good.pixels.assign(8, 100);
    ASSERT_TRUE(second->cover->takePicture(good));
    EXPECT_DOUBLE_EQ(second->cover->aspect, 1.0);

    flag->store(true); // a raised flag hides the cover within the watch period
    for (int i = 0; i < 500 && second->cover; ++i) {
        qd::test::waitMs(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(second->cover, nullptr);
}

TEST(Paths, DispatchByKind)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    QDir().mkpath(folder);
    const QString dicomdir = dir.filePath(QStringLiteral("dicomdir"));
    const QString zip = dir.filePath(QStringLiteral("EXAME.ZIP"));
    const QString tgz = dir.filePath(QStringLiteral("exame.tar.gz"));
    const QString file = dir.filePath(QStringLiteral("a.dcm"));
    for (const QString& f : {dicomdir, zip, tgz, file}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        QStringList paths;
        PathOpening::Kind kind;
        QString folder;
    } cases[] = {
        {{folder}, PathOpening::Folder, folder}, {{dicomdir}, PathOpening::Folder, dir.path()},
        {{zip}, PathOpening::Archive, {}},       {{tgz}, PathOpening::Archive, {}},
        {{file}, PathOpening::Files, {}},        {{zip, folder}, PathOpening::Files, {}},
    };
    for (const auto& c : cases) {
        const PathOpening o = classifyPaths(c.paths);
        EXPECT_EQ(o.kind, c.kind) << c.paths.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(o.folder, c.folder);
    }
    const PathOpening mixed = classifyPaths({folder, file, zip, folder});
    EXPECT_EQ(mixed.files.size(), 2u); // archives among several paths are read as files
    EXPECT_EQ(mixed.folders.size(), 2u);

    const ImportPlan plan = importPlanFor({folder, file, dicomdir, zip, tgz});
    EXPECT_EQ(plan.folders, (QStringList{folder, dir.path()}));
    EXPECT_EQ(plan.files, QStringList{file});
}

TEST(VolumeCacheBudget, FollowsMemoryUnlessTheEnvironmentSaysSo)
{
    using qd::dicom::volumeCacheBudgetFor; // volume cache: moved to dicom/cache
    constexpr std::uint64_t kMiB = 1024ull * 1024;
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    EXPECT_EQ(volumeCacheBudgetFor(2 * kGiB, {}), 512 * kMiB);
    EXPECT_EQ(volumeCacheBudgetFor(3 * kGiB, {}), kGiB);
    EXPECT_EQ(volumeCacheBudgetFor(8 * kGiB, {}), kGiB + 512 * kMiB);
    EXPECT_EQ(volumeCacheBudgetFor(64 * kGiB, {}), 4 * kGiB);
    EXPECT_EQ(volumeCacheBudgetFor(64 * kGiB, "300"), 300 * kMiB);
    EXPECT_EQ(volumeCacheBudgetFor(64 * kGiB, "x"), 4 * kGiB);
}

TEST(OpenTimingLine, MarksAndVerdict)
{
    OpenTiming t;
    t.origin = OpenTiming::Click;
    t.imageCount = 240;
    t.marks = {180, 410, 455, 2300};
    EXPECT_EQ(openTimingLine(t),
              QStringLiteral("Abertura (clique, 240 imagens): séries 180 ms · 1ª fatia 410 ms · "
                             "1ª imagem na tela 455 ms · série inteira 2300 ms · meta 2000 ms: ok"));
    OpenTiming none;
    none.origin = OpenTiming::Other;
    EXPECT_EQ(openTimingLine(none), QStringLiteral("Abertura (outro): sem marcos · meta 2000 ms: acima"));
    t.marks[2] = 2001;
    EXPECT_TRUE(openTimingLine(t).endsWith(QStringLiteral("acima")));
}

} // namespace
