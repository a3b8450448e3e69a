// What runs beside an open study: the choice of the series to preload and
// its memory limits, and the completion rules (series UIDs counted together,
// the per-study throttle, the deferral while RIS transfers or imports run,
// and a superseded deferred check that is told so).
#include "app/launch/launch_opener.h"
#include "app/opening/study_preload.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace qd::app;

TEST(Preload, PicksAfterTheShownSeriesWithinTheLimits)
{
    const auto c = [](int index, std::uint64_t mb, bool shown = false, bool cached = false,
                      bool multi = true) {
        return PreloadCandidate{index, mb << 20, cached, shown, multi};
    };
    const PreloadLimits two{2, 100 << 20};
    const struct
    {
        const char* name;
        std::vector<PreloadCandidate> candidates;
        PreloadLimits limits;
        std::vector<int> picked;
    } cases[] = {
        {"after the shown one", {c(0, 10), c(1, 10, true), c(2, 10), c(3, 10)}, two, {2, 3}},
        {"the shown one is last: wrap", {c(0, 10), c(1, 10), c(2, 10, true)}, two, {0, 1}},
        {"too big is skipped, a smaller one still fits", {c(0, 10, true), c(1, 200), c(2, 50)}, two, {2}},
        {"cached and single images are not loaded",
         {c(0, 10, true), c(1, 10, false, true), c(2, 10, false, false, false)},
         two,
         {}},
        {"one series only", {c(0, 10, true)}, two, {}},
        {"no count", {c(0, 10), c(1, 10)}, PreloadLimits{0, 100 << 20}, {}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(pickPreloadSeries(t.candidates, t.limits), t.picked) << t.name;

    const std::uint64_t gib = 1ULL << 30;
    EXPECT_EQ(preloadLimitsFor(12 * gib, 900).maxSeries, 2); // exactly 12 GiB is the small case
    EXPECT_EQ(preloadLimitsFor(12 * gib, 900).maxBytes, 300u);
    EXPECT_EQ(preloadLimitsFor(12 * gib + 1, 900).maxSeries, 4);
    EXPECT_EQ(preloadLimitsFor(0, 900).maxBytes, 300u);

    const std::uint64_t mib = 1ULL << 20;
    EXPECT_TRUE(preloadStopReason(10 * mib, 100 * mib, 80 * mib, 0, 0, false).isEmpty()); // exactly 90 %
    EXPECT_TRUE(preloadStopReason(10 * mib, 100 * mib, 81 * mib, 0, 0, false)
                    .startsWith(QStringLiteral("cache 10 MiB")));
    EXPECT_TRUE(preloadStopReason(0, 1000 * mib, 100 * mib, 350 * mib, 1000 * mib, false)
                    .contains(QStringLiteral("40%")));
    EXPECT_EQ(preloadStopReason(0, 1000 * mib, 10 * mib, 0, 0, true),
              QStringLiteral("sistema com pouca memória livre"));
    EXPECT_TRUE(preloadStopReason(0, 1000 * mib, 10 * mib, 100 * mib, 1000 * mib, false).isEmpty());
}

namespace {

// A window with nothing in it but the flags the completion reads.
class FakeHost : public LaunchHost
{
public:
    QWidget* hostWidget() override { return nullptr; }
    DatabasePanel* databasePanel() const override { return nullptr; }
    std::vector<qd::dicom::SeriesInfo> storedSeries(const QString& uid) override
    {
        return uid == QLatin1String("1.2") ? stored : std::vector<qd::dicom::SeriesInfo>{};
    }
    QString openStudyUid() const override { return {}; }
    QString activeStudyUid() const override { return {}; }
    void openSeriesList(const std::vector<qd::dicom::SeriesInfo>&, std::function<void(bool)>) override {}
    void openFolder(const QString&, std::function<void(bool)>) override {}
    void openZip(const QString&, std::function<void(bool)>, bool, const QString&) override {}
    void importFolder(const QString&) override {}
    void importFiles(const std::vector<std::filesystem::path>&, const QString&, const QString&) override {}
    bool importsBusy() const override { return importing; }
    void showStatus(const QString&, bool) override {}
    void showBar(int, int) override {}
    void hideBar() override {}
    void readingQueueStudyOpened(const QString&, bool) override {}
    void closeResumeBar() override {}
    void setPortalReportsUrl(const QUrl&) override {}
    void armSameDayCheck(const QString&) override {}
    bool hasPacsPanel() const override { return true; }
    bool completeStudyOnPacs(const QString&, const std::map<std::string, int>& counts,
                             const QSet<QString>&) override
    {
        ++completions;
        lastCounts = counts;
        return true;
    }
    void holdCompletionLock(const QString&, std::shared_ptr<examrefresh::StudyLock> lock) override
    {
        held = lock;
    }
    void refreshAfterImport(const QString&) override {}

    std::vector<qd::dicom::SeriesInfo> stored;
    bool importing = false;
    int completions = 0;
    std::map<std::string, int> lastCounts;
    std::shared_ptr<examrefresh::StudyLock> held;
};

qd::dicom::SeriesInfo series(const char* uid, std::vector<const char*> sops)
{
    qd::dicom::SeriesInfo s;
    s.seriesUid = uid;
    s.studyUid = "1.2";
    for (const char* sop : sops) {
        qd::dicom::ImageEntry e;
        e.sopInstanceUid = sop;
        s.images.push_back(e);
    }
    return s;
}

} // namespace

TEST(Completion, CountsThrottleAndDeferral)
{
    EXPECT_EQ(normalizedSeriesUid(QStringLiteral("1.2.840.5.7.abc")), QStringLiteral("1.2.840.5.7"));
    EXPECT_EQ(normalizedSeriesUid(QStringLiteral("1.2.840.5.7")), QStringLiteral("1.2.840.5.7"));
    EXPECT_EQ(normalizedSeriesUid(QStringLiteral("1.2.840.5.")), QStringLiteral("1.2.840.5."));

    FakeHost host;
    host.stored = {series("1.2.3.4.x", {"a", "b"}), series("1.2.3.4", {"b", "c", "c"})};
    LaunchOpener opener(host, nullptr);
    opener.deferralTickMs = 20;

    // Two series counted together; a repeated SOP counts once.
    opener.completeStudyFromPacs(QStringLiteral("1.2"));
    ASSERT_EQ(host.completions, 1);
    EXPECT_EQ(host.lastCounts, (std::map<std::string, int>{{"1.2.3.4", 3}}));
    host.held.reset();
    examrefresh::StudyLock().release();
    // Within the minute: nothing.
    opener.completeStudyFromPacs(QStringLiteral("1.2"));
    EXPECT_EQ(host.completions, 1);

    // While an import runs, a check waits and runs at the first tick after.
    opener.completionThrottleMs = 0;
    host.importing = true;
    opener.completeStudyFromPacs(QStringLiteral("1.2"));
    EXPECT_EQ(host.completions, 1);
    EXPECT_EQ(opener.deferredCount(), 1);
    QTest::qWait(80);
    EXPECT_EQ(host.completions, 1);
    host.importing = false;
    QTRY_COMPARE(host.completions, 2);
    EXPECT_EQ(opener.deferredCount(), 0);

    // A deferred check replaced by a later one of the same study is told so.
    host.held.reset();
    host.importing = true;
    std::optional<examrefresh::Outcome> first;
    opener.checkStudyOnRis(
        QStringLiteral("1.2"), QStringLiteral("k"), [&](const examrefresh::Outcome& o) { first = o; }, true);
    opener.checkStudyOnRis(QStringLiteral("1.2"), QStringLiteral("k"), {}, true);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->state, examrefresh::Outcome::Cancelled);
    EXPECT_EQ(opener.deferredCount(), 1);
}
