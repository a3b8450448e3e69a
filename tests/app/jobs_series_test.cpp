// Series jobs on a generated CT series: the thumbnail's image and its cancel,
// the throttled load progress, a load cancelled at its end never cached, and
// a failed fetch that leaves the cache alone.
#include "app/jobs/series_jobs.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace {

using namespace qd::app;
using qd::dicom::SeriesInfo;

SeriesInfo generatedSeries(const QTemporaryDir& dir, int slices)
{
    qd::tools::samplegen::CtOptions options;
    options.columns = 24;
    options.rows = 20;
    options.slices = slices;
    const auto written = qd::tools::samplegen::writeCt(options, dir.path().toStdString());
    EXPECT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFolder(dir.path().toStdString(), {}, 1);
    EXPECT_EQ(series.size(), 1u);
    return series.empty() ? SeriesInfo{} : series.front();
}

TEST(JobsSeries, ThumbnailShowsTheMiddleImageUnlessCancelled)
{
    SeriesInfo s;
    for (const auto& [images, frames, index] : {std::tuple{1, 1, 0}, std::tuple{2, 1, 1}, std::tuple{3, 1, 1},
                                                std::tuple{1, 10, 5}, std::tuple{0, 1, 0}}) {
        s.images.assign(static_cast<std::size_t>(images), qd::dicom::ImageEntry{});
        for (auto& image : s.images)
            image.frames = frames;
        EXPECT_EQ(thumbnailImageIndex(s), index) << images << "x" << frames;
    }

    QTemporaryDir dir;
    const SeriesInfo series = generatedSeries(dir, 5);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    const qd::dicom::Thumbnail thumb = runThumbnailJob(series, cancel);
    ASSERT_FALSE(thumb.empty());
    EXPECT_LE(std::max(thumb.width, thumb.height), kThumbnailSide);
    // A cancelled batch reads no file: it answers even when the files are gone.
    cancel->store(true);
    SeriesInfo missing = series;
    for (auto& image : missing.images)
        image.path = "/nao/existe.dcm";
    EXPECT_TRUE(runThumbnailJob(series, cancel).empty());
    EXPECT_TRUE(runThumbnailJob(missing, cancel).empty());
    cancel->store(false);
    EXPECT_TRUE(runThumbnailJob(missing, cancel).empty());
}

TEST(JobsSeries, LoadProgressPassesOnlyTheFirstEverySixteenthAndTheLast)
{
    QTemporaryDir dir;
    const SeriesInfo series = generatedSeries(dir, 40);
    auto cache = std::make_shared<qd::dicom::VolumeCache>(1ull << 30);
    std::mutex lock;
    std::set<std::uint64_t> seen;
    PaneLoadRequest request;
    request.series = series;
    request.cache = cache;
    request.cancel = std::make_shared<std::atomic<bool>>(false);
    request.progress = [&](std::uint64_t done, std::uint64_t total) {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(total, 40u);
        seen.insert(done);
    };
    const qd::dicom::Volume volume = runPaneLoad(request);
    ASSERT_TRUE(volume.image);
    for (std::uint64_t done : seen)
        EXPECT_TRUE(done == 0 || done == 16 || done == 32 || done == 40) << done;
    EXPECT_EQ(seen.count(40), 1u);
    EXPECT_TRUE(cache->contains(series));
    // The cached load hands back the same voxels.
    EXPECT_EQ(runCachedLoad(*cache->get(series)).image.GetPointer(), volume.image.GetPointer());
}

TEST(JobsSeries, LoadCancelledAtItsEndIsReturnedButNeverCached)
{
    QTemporaryDir dir;
    const SeriesInfo series = generatedSeries(dir, 8);
    auto cache = std::make_shared<qd::dicom::VolumeCache>(1ull << 30);
    PaneLoadRequest request;
    request.series = series;
    request.cache = cache;
    request.cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = request.cancel;
    request.progress = [cancel](std::uint64_t done, std::uint64_t total) {
        if (done == total)
            cancel->store(true); // the user cancels once the last image decoded
    };
    (void)runPaneLoad(request);
    EXPECT_FALSE(cache->contains(series));
    EXPECT_EQ(cache->usedBytes(), 0u);
}

TEST(JobsSeries, FailedFetchLeavesTheCacheAlone)
{
    QTemporaryDir dir;
    const SeriesInfo good = generatedSeries(dir, 4);
    auto cache = std::make_shared<qd::dicom::VolumeCache>(1ull << 30);
    ASSERT_TRUE(runFetchLoad(good, cache).image);
    const std::uint64_t used = cache->usedBytes();
    SeriesInfo broken = good;
    for (auto& image : broken.images)
        image.path = dir.filePath("sumiu.dcm").toStdString();
    const qd::dicom::Volume volume = runFetchLoad(broken, cache);
    EXPECT_FALSE(volume.image);
    EXPECT_EQ(cache->usedBytes(), used);
    EXPECT_FALSE(cache->contains(broken)); // same UID, other files: another key
    EXPECT_TRUE(cache->contains(good));
}

} // namespace
