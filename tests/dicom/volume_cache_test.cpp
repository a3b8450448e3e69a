// The volume cache with small real VTK images: budget, eviction order,
// replacement, shared images, release of what nobody holds, the key of a
// series and the budget rule.
#include "dicom/cache/volume_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using namespace qd::dicom;

vtkSmartPointer<vtkImageData> makeImage(int side)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(side, side, side);
    image->AllocateScalars(VTK_SHORT, 1);
    return image;
}

Volume makeVolume(int side, const std::string& study = "1.2.3")
{
    Volume v;
    v.image = makeImage(side);
    v.studyUid = study;
    return v;
}

TEST(VolumeCache, BudgetAndEvictionOrder)
{
    const std::uint64_t one = volumeBytes(makeVolume(32));
    ASSERT_GT(one, 0u);
    VolumeCache cache(3 * one);
    cache.put("a", makeVolume(32));
    cache.put("b", makeVolume(32));
    cache.put("c", makeVolume(32));
    EXPECT_EQ(cache.usedBytes(), 3 * one);
    // get makes "a" the most recent; contains does not touch "b".
    ASSERT_TRUE(cache.get("a").has_value());
    EXPECT_TRUE(cache.contains("b"));
    cache.put("d", makeVolume(32));
    EXPECT_FALSE(cache.contains("b")); // least recently used went first
    EXPECT_TRUE(cache.contains("a") && cache.contains("c") && cache.contains("d"));
    cache.put("e", makeVolume(32));
    EXPECT_FALSE(cache.contains("c"));
    EXPECT_EQ(cache.usedBytes(), 3 * one);

    // Exactly the budget: cached, everything else leaves.
    const Volume big = makeVolume(32);
    VolumeCache exact(volumeBytes(big));
    exact.put("x", makeVolume(32));
    exact.put("big", big);
    EXPECT_TRUE(exact.contains("big"));
    EXPECT_FALSE(exact.contains("x"));
    EXPECT_EQ(exact.usedBytes(), volumeBytes(big));
    // One byte over the budget: not cached, and the key's old entry is gone.
    VolumeCache tight(volumeBytes(big) - 1);
    tight.put("big", makeVolume(8));
    ASSERT_TRUE(tight.contains("big"));
    tight.put("big", big);
    EXPECT_FALSE(tight.contains("big"));
    EXPECT_EQ(tight.usedBytes(), 0u);
}

TEST(VolumeCache, PutReplacesAndIgnoresWhatCannotBeCached)
{
    VolumeCache cache(1ull << 30);
    cache.put("a", makeVolume(8));
    cache.put("b", makeVolume(8));
    const Volume larger = makeVolume(16);
    cache.put("a", larger);
    EXPECT_EQ(cache.usedBytes(), volumeBytes(larger) + volumeBytes(makeVolume(8)));
    EXPECT_EQ(cache.get("a")->image.GetPointer(), larger.image.GetPointer()); // copies share voxels
    // Empty key or no voxels: nothing changes, the entry under the key stays.
    const std::uint64_t before = cache.usedBytes();
    cache.put("", makeVolume(8));
    cache.put("a", Volume{});
    EXPECT_EQ(cache.usedBytes(), before);
    EXPECT_EQ(cache.get("a")->image.GetPointer(), larger.image.GetPointer());
    EXPECT_EQ(cache.remove("zz"), 0u);
    EXPECT_EQ(cache.remove("a"), volumeBytes(larger));
    EXPECT_EQ(cache.usedBytes(), before - volumeBytes(larger));
    EXPECT_FALSE(cache.get("a").has_value());
}

TEST(VolumeCache, SharedImagesCountOncePerVolume)
{
    Volume v = makeVolume(16);
    const std::uint64_t alone = volumeBytes(v);
    v.phaseImages = {v.image, makeImage(8)};
    v.colourImage = v.image;
    EXPECT_EQ(volumeBytes(v), alone + volumeBytes(makeVolume(8)));
    EXPECT_EQ(volumeBytes(Volume{}), 0u);
}

TEST(VolumeCache, ReleaseIdleKeepsWhatOthersHoldAndTheNamedStudy)
{
    VolumeCache cache(1ull << 30);
    Volume shown = makeVolume(8, "A");
    cache.put("shown", shown); // a pane still holds its voxels
    {
        Volume twice = makeVolume(8, "B");
        twice.phaseImages = {twice.image}; // two members, one object
        cache.put("twice", twice);
    }
    cache.put("spared", makeVolume(8, "C"));
    {
        // Two cached volumes sharing an image keep each other.
        Volume first = makeVolume(8, "D");
        Volume second = makeVolume(4, "D");
        second.phaseImages = {first.image};
        cache.put("first", first);
        cache.put("second", second);
    }
    const std::uint64_t unit = volumeBytes(makeVolume(8));
    EXPECT_EQ(cache.releaseIdle("C"), unit);
    EXPECT_TRUE(cache.contains("shown"));
    EXPECT_FALSE(cache.contains("twice"));
    EXPECT_TRUE(cache.contains("spared"));
    EXPECT_TRUE(cache.contains("first") && cache.contains("second"));
    cache.remove("second");
    shown = Volume{};
    EXPECT_EQ(cache.releaseIdle(""), 3 * unit);
    EXPECT_EQ(cache.usedBytes(), 0u);
}

TEST(VolumeCache, KeyTellsApartTwoListingsOfOneSeries)
{
    SeriesInfo loose;
    loose.seriesUid = "1.2.3";
    loose.images.resize(1);
    loose.images[0].path = "/exame/solto.dcm";
    SeriesInfo folder = loose;
    folder.images[0].path = "/exame/pasta/1.dcm";
    SeriesInfo reordered = folder;
    reordered.images.push_back(loose.images[0]);
    SeriesInfo sorted = reordered;
    std::swap(sorted.images[0], sorted.images[1]);
    EXPECT_NE(volumeCacheKey(loose), volumeCacheKey(folder));
    EXPECT_NE(volumeCacheKey(folder), volumeCacheKey(reordered));
    EXPECT_EQ(volumeCacheKey(reordered), volumeCacheKey(sorted)); // the listing order does not matter
    EXPECT_EQ(volumeCacheKey(SeriesInfo{}), "");

    VolumeCache cache(1ull << 30);
    const Volume fromLoose = makeVolume(8);
    cache.put(loose, fromLoose);
    EXPECT_FALSE(cache.get(folder).has_value());
    EXPECT_EQ(cache.get(loose)->image.GetPointer(), fromLoose.image.GetPointer());
    // A volume that carries an error is never cached; nor a series without UID.
    Volume failed = makeVolume(8);
    failed.error = "falhou";
    cache.put(folder, failed);
    cache.put(SeriesInfo{}, makeVolume(8));
    EXPECT_FALSE(cache.contains(folder));
    EXPECT_EQ(cache.usedBytes(), volumeBytes(fromLoose));
}

TEST(VolumeCache, CallsFromManyThreadsKeepTheCountRight)
{
    const std::uint64_t unit = volumeBytes(makeVolume(8));
    VolumeCache cache(4 * unit);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 200; ++i) {
                const std::string key = std::to_string((t * 7 + i) % 9);
                cache.put(key, makeVolume(8));
                (void)cache.get(key);
                if (i % 5 == 0)
                    cache.remove(std::to_string(i % 9));
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_LE(cache.usedBytes(), 4 * unit);
    EXPECT_EQ(cache.usedBytes() % unit, 0u);
    const std::uint64_t used = cache.usedBytes();
    EXPECT_EQ(cache.releaseIdle(""), used); // nobody outside holds any of them
    EXPECT_EQ(cache.usedBytes(), 0u);
}

TEST(VolumeCacheBudget, MemoryRuleAndEnvironment)
{
    constexpr std::uint64_t kMiB = 1024ull * 1024;
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    struct Case
    {
        std::uint64_t memory;
        const char* env;
        std::uint64_t budget;
    };
    for (const Case& c : {Case{0, "", kGiB}, Case{2 * kGiB, "", 512 * kMiB}, Case{2 * kGiB + 1, "", kGiB},
                          Case{4 * kGiB, "", kGiB}, Case{8 * kGiB, "", kGiB + 512 * kMiB},
                          Case{8 * kGiB + 1, "", 4 * kGiB}, Case{64 * kGiB, "300", 300 * kMiB},
                          Case{64 * kGiB, "2048MB", 2048 * kMiB}, Case{64 * kGiB, "  +12 x", 12 * kMiB},
                          Case{64 * kGiB, "0", 4 * kGiB}, Case{64 * kGiB, "-5", 4 * kGiB},
                          Case{64 * kGiB, "muito", 4 * kGiB}, Case{0, "100000000", 100000000 * kMiB}})
        EXPECT_EQ(volumeCacheBudgetFor(c.memory, c.env), c.budget) << c.memory << " " << c.env;

    // The live rule reads QD_CACHE_MB.
    ::setenv("QD_CACHE_MB", "77", 1);
    EXPECT_EQ(volumeCacheBudget(), 77 * kMiB);
    ::unsetenv("QD_CACHE_MB");
    EXPECT_EQ(volumeCacheBudget(), volumeCacheBudgetFor(physicalMemoryBytes(), ""));
}

} // namespace
