// Loads through the disk cache of decoded volumes: a second open reads the
// cached planes, a changed file or a damaged cache file makes it decode again.
#include "dicom/cache/volume_disk_cache.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
namespace gen = qd::tools::samplegen;
using namespace qd::dicom;

namespace {

struct CacheFixture : ::testing::Test
{
    QTemporaryDir data;
    QTemporaryDir cacheRoot;
    std::shared_ptr<VolumeDiskCache> cache;
    SeriesInfo series;

    void SetUp() override
    {
        gen::CtOptions o;
        o.columns = 48;
        o.rows = 40;
        o.slices = 20;
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        ASSERT_EQ(gen::writeCt(o, data.path().toStdString()).error, "");
        std::setlocale(LC_NUMERIC, previous.c_str());
        const auto list = scanFolder(data.path().toStdString(), {}, 0);
        ASSERT_EQ(list.size(), 1u);
        series = list.front();
        cache = std::make_shared<VolumeDiskCache>(cacheRoot.path().toStdString(), 1000000000ull, "build-a",
                                                  100000000ull);
        setDiskCache(cache);
    }
    void TearDown() override { setDiskCache(nullptr); }

    fs::path cacheFile() const
    {
        return cache->filePath(series.studyUid, VolumeDiskCache::makeKey(series, cache->fingerprint()));
    }

    // Overwrites the end of every file (the pixel data) with zeros, keeping
    // its size and modification time: only a cached read still gives the
    // phantom back.
    void blankPixelsKeepingTimes()
    {
        for (const ImageEntry& image : series.images) {
            const auto time = fs::last_write_time(image.path);
            const auto size = fs::file_size(image.path);
            std::fstream f(image.path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size - 1000));
            const std::string zeros(1000, '\0');
            f.write(zeros.data(), 1000);
            f.close();
            fs::last_write_time(image.path, time);
        }
    }
};

std::vector<unsigned char> voxels(const Volume& v)
{
    const auto* p = static_cast<const unsigned char*>(v.image->GetScalarPointer());
    const auto bytes = static_cast<std::size_t>(v.image->GetNumberOfPoints()) *
                       static_cast<std::size_t>(v.image->GetScalarSize());
    return {p, p + bytes};
}

} // namespace

TEST_F(CacheFixture, SecondOpenReadsTheCachedVolumeAndAChangedFileDecodesAgain)
{
    const Volume first = loadVolume(series);
    ASSERT_TRUE(first.image) << first.error;
    cache->waitIdle();
    ASSERT_TRUE(fs::is_regular_file(cacheFile()));
    EXPECT_EQ(fs::status(cacheRoot.path().toStdString()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    const auto original = voxels(first);

    blankPixelsKeepingTimes();
    std::uint64_t lastDone = 0, calls = 0;
    const Volume second = loadVolume(series, [&](std::uint64_t done, std::uint64_t) {
        lastDone = done;
        ++calls;
    });
    ASSERT_TRUE(second.image) << second.error;
    EXPECT_EQ(voxels(second), original) << "the planes must come from the cache file";
    EXPECT_EQ(lastDone, series.images.size());
    EXPECT_EQ(calls, 1u);
    // The record around the planes is still read from the headers.
    EXPECT_EQ(second.sliceUids, first.sliceUids);
    EXPECT_EQ(second.origin, first.origin);
    EXPECT_EQ(second.image->GetScalarType(), first.image->GetScalarType());

    // A file changed on disc (new modification time) is not the cached volume.
    fs::last_write_time(series.images.front().path, fs::file_time_type::clock::now());
    const Volume third = loadVolume(series);
    ASSERT_TRUE(third.image) << third.error;
    EXPECT_NE(voxels(third), original);

    // Another build never reads this build's files.
    cache->waitIdle();
    setDiskCache(std::make_shared<VolumeDiskCache>(cacheRoot.path().toStdString(), 1000000000ull, "build-b",
                                                   100000000ull));
    const Volume other = loadVolume(series);
    ASSERT_TRUE(other.image);
    EXPECT_EQ(voxels(other), voxels(third));
}

TEST_F(CacheFixture, DamagedCacheFileIsRemovedAndTheSeriesDecoded)
{
    const Volume first = loadVolume(series);
    ASSERT_TRUE(first.image) << first.error;
    cache->waitIdle();
    const fs::path file = cacheFile();
    ASSERT_TRUE(fs::is_regular_file(file));
    const auto original = voxels(first);

    struct Damage
    {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const Damage damages[] = {
        {"a voxel byte flipped",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(-100, std::ios::end);
             char c = 0;
             f.read(&c, 1);
             f.seekp(-100, std::ios::end);
             c = static_cast<char>(c ^ 0x5A);
             f.write(&c, 1);
         }},
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 7); }},
        {"header garbage",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.write("XXXXXXXX", 8);
         }},
    };
    const std::string key = VolumeDiskCache::makeKey(series, cache->fingerprint());
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(VolumeDiskCache::checkFile(file, key).valid);
        d.apply(file);
        const Volume again = loadVolume(series);
        ASSERT_TRUE(again.image) << again.error;
        EXPECT_EQ(voxels(again), original) << "the damaged file must not be read";
        // The damaged file went; the decode wrote a sound one in its place.
        cache->waitIdle();
        const auto check = VolumeDiskCache::checkFile(file, key);
        ASSERT_TRUE(check.valid);
        std::vector<unsigned char> planes(original.size());
        ASSERT_TRUE(cache->read(series.studyUid, key, check, planes.data(), nullptr, nullptr));
        EXPECT_EQ(planes, original);
    }

    // A payload that fails its slice hash is removed by the read itself.
    damages[0].apply(file);
    const auto entry = cache->lookup(series.studyUid, key);
    ASSERT_TRUE(entry);
    std::vector<unsigned char> planes(original.size());
    EXPECT_FALSE(cache->read(series.studyUid, key, *entry, planes.data(), nullptr, nullptr));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CacheFixture, NothingIsStoredAboveTheLimitOrTheLargestVolume)
{
    for (const auto& [limit, largest] :
         {std::pair<std::uint64_t, std::uint64_t>{0, 100000000}, {1000, 100000000}, {1000000000, 1000}}) {
        SCOPED_TRACE(std::to_string(limit) + " " + std::to_string(largest));
        auto small =
            std::make_shared<VolumeDiskCache>(cacheRoot.path().toStdString(), limit, "build-a", largest);
        setDiskCache(small);
        const Volume v = loadVolume(series);
        ASSERT_TRUE(v.image);
        small->waitIdle();
        EXPECT_EQ(small->usedBytes(), 0u);
    }
}
