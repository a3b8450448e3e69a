// Series record operations: image count, slice position runs and phase selection.
#include "dicom/series_info.h"

#include <gtest/gtest.h>

using namespace qd::dicom;

namespace {

ImageEntry at(double z, int instance = 0)
{
    ImageEntry e;
    e.position = {0.0, 0.0, z};
    e.hasPosition = true;
    e.instanceNumber = instance;
    return e;
}

// positions × phases, stored position by position.
SeriesInfo fourD(int positions, int phases)
{
    SeriesInfo s;
    s.seriesUid = "1.2.3";
    for (int p = 0; p < positions; ++p)
        for (int t = 0; t < phases; ++t)
            s.images.push_back(at(p * 5.0, p * phases + t));
    return s;
}

} // namespace

TEST(ScanSeriesRecord, ImageCountTreatsFramesBelowTwoAsOne)
{
    SeriesInfo s;
    EXPECT_EQ(imageCount(s), 0);
    for (int i = 0; i < 30; ++i) {
        ImageEntry e;
        e.frames = i % 3 - 1; // -1, 0, 1
        s.images.push_back(e);
    }
    EXPECT_EQ(imageCount(s), 30);
    SeriesInfo m;
    m.images.resize(3);
    m.images[0].frames = 120;
    EXPECT_EQ(imageCount(m), 122);
}

TEST(ScanSeriesRecord, FourDSeriesSelectsOnePhasePerPosition)
{
    const SeriesInfo s = fourD(20, 12);
    EXPECT_EQ(positionGroups(s).size(), 20u);
    EXPECT_EQ(imagesPerPosition(s), 12);
    struct Case
    {
        int phase;
        int offset;
    } cases[] = {{3, 3}, {40, 11}, {-5, 0}};
    for (const Case& c : cases) {
        const SeriesInfo one = selectPhase(s, c.phase);
        ASSERT_EQ(one.images.size(), 20u) << c.phase;
        for (int p = 0; p < 20; ++p)
            EXPECT_EQ(one.images[p].instanceNumber, p * 12 + c.offset) << c.phase;
        EXPECT_EQ(one.seriesUid, "1.2.3");
    }
}

TEST(ScanSeriesRecord, TimeOrderedStorageGivesOneImagePerPosition)
{
    SeriesInfo s;
    for (int t = 0; t < 12; ++t)
        for (int p = 0; p < 20; ++p)
            s.images.push_back(at(p * 5.0));
    EXPECT_EQ(positionGroups(s).size(), 240u);
    EXPECT_EQ(imagesPerPosition(s), 1);
}

TEST(ScanSeriesRecord, UnequalRunsLeavePhaseSelectionUnchanged)
{
    SeriesInfo s = fourD(3, 12);
    s.images.pop_back(); // runs 12, 12, 11
    EXPECT_EQ(imagesPerPosition(s), 1);
    EXPECT_EQ(selectPhase(s, 2).images.size(), 35u);
}

TEST(ScanSeriesRecord, RunsCompareWithTheRunsFirstImage)
{
    SeriesInfo near;
    near.images = {at(0.0), at(0.0005)};
    EXPECT_EQ(positionGroups(near).size(), 1u);
    SeriesInfo far;
    far.images = {at(0.0), at(0.002)};
    EXPECT_EQ(positionGroups(far).size(), 2u);
    SeriesInfo drift;
    drift.images = {at(0.0), at(0.0008), at(0.0016)};
    const auto runs = positionGroups(drift);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].second, 2);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[1].second, 1);
}

TEST(ScanSeriesRecord, MissingPositionOrMultiFrameGivesNoRuns)
{
    SeriesInfo s = fourD(4, 2);
    s.images[3].hasPosition = false;
    EXPECT_TRUE(positionGroups(s).empty());
    EXPECT_EQ(imagesPerPosition(s), 1);
    SeriesInfo m = fourD(4, 2);
    m.images[0].frames = 5;
    EXPECT_TRUE(positionGroups(m).empty());
}

TEST(ScanSeriesRecord, CopiesAreDeepAndMovedFromRecordsEmpty)
{
    SeriesInfo s = fourD(2, 2);
    s.description = "a description long enough to live on the heap";
    SeriesInfo copy = s;
    copy.images[0].path = "changed";
    EXPECT_TRUE(s.images[0].path.empty());
    SeriesInfo moved = std::move(s);
    EXPECT_TRUE(s.images.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(s.description.empty());
    EXPECT_EQ(moved.images.size(), 4u);
}
