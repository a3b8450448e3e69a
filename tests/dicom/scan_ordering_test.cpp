// Image order inside a series and the order of the series list.
#include "dicom/scan/ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace qd::dicom;

namespace {

constexpr std::array<double, 6> kAxial{1, 0, 0, 0, 1, 0};
constexpr std::array<double, 6> kCoronal{1, 0, 0, 0, 0, -1};
constexpr std::array<double, 6> kSagittal{0, 1, 0, 0, 0, -1};

ImageEntry image(std::array<double, 3> position, int instance, double time = 0,
                 std::array<double, 6> orientation = kAxial)
{
    ImageEntry e;
    e.position = position;
    e.hasPosition = true;
    e.instanceNumber = instance;
    e.temporalPosition = time;
    e.orientation = orientation;
    return e;
}

std::vector<int> instances(const SeriesInfo& s)
{
    std::vector<int> out;
    for (const auto& e : s.images)
        out.push_back(e.instanceNumber);
    return out;
}

std::array<double, 6> tiltedAboutX(double degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {1, 0, 0, 0, std::cos(r), std::sin(r)};
}

} // namespace

TEST(ScanOrdering, ToleranceDecidesBetweenDistanceAndTime)
{
    SeriesInfo close;
    close.images = {image({0, 0, 0}, 1, 5), image({0, 0, 0.0005}, 2, 3)};
    sortSeriesImages(close);
    EXPECT_EQ(instances(close), (std::vector<int>{2, 1}));

    SeriesInfo apart;
    apart.images = {image({0, 0, 0.002}, 1, 3), image({0, 0, 0}, 2, 5)};
    sortSeriesImages(apart);
    EXPECT_EQ(instances(apart), (std::vector<int>{2, 1}));
}

TEST(ScanOrdering, PhasesGoInTimeOrderAndTiesKeepTheirOrder)
{
    SeriesInfo s;
    // Two positions, three phases each, shuffled; two images share time 0.
    s.images = {image({0, 0, 5}, 1, 2), image({0, 0, 0}, 2, 1), image({0, 0, 5}, 3, 0),
                image({0, 0, 0}, 4, 0), image({0, 0, 5}, 5, 1), image({0, 0, 0}, 6, 0)};
    sortSeriesImages(s);
    EXPECT_EQ(instances(s), (std::vector<int>{4, 6, 2, 3, 5, 1}));
}

TEST(ScanOrdering, OneImageWithoutPositionSortsAllByInstanceNumber)
{
    SeriesInfo s;
    for (int i = 50; i >= 1; --i)
        s.images.push_back(image({0, 0, double(i % 7)}, i, 0, i % 2 ? kAxial : kCoronal));
    s.images[10].hasPosition = false;
    sortSeriesImages(s);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(s.images[i].instanceNumber, i + 1);
}

TEST(ScanOrdering, ZeroOrientationOrdersByTimeAlone)
{
    SeriesInfo s;
    s.images = {image({0, 0, 9}, 1, 3, {0, 0, 0, 0, 0, 0}), image({0, 0, 1}, 2, 1), image({0, 0, 4}, 3, 2)};
    sortSeriesImages(s);
    EXPECT_EQ(instances(s), (std::vector<int>{2, 3, 1}));
}

TEST(ScanOrdering, ThreePlaneLocalizerBecomesBlocksByMeanCentre)
{
    SeriesInfo s;
    s.rows = s.columns = 256;
    s.rowSpacing = s.columnSpacing = 1.0;
    // Interleaved along z; centres (z − 127.5 for the vertical planes) give
    // block means coronal −2.5, sagittal 47.5, axial 100.
    s.images = {image({-128, -128, 0}, 1),
                image({-128, 0, 100}, 2, 0, kCoronal),
                image({0, -128, 50}, 3, 0, kSagittal),
                image({-128, -128, 200}, 4),
                image({-128, 10, 150}, 5, 0, kCoronal),
                image({10, -128, 300}, 6, 0, kSagittal)};
    sortSeriesImages(s);
    EXPECT_EQ(instances(s), (std::vector<int>{2, 5, 3, 6, 1, 4}));
}

TEST(ScanOrdering, OrientationGroupsAndRuns)
{
    std::vector<ImageEntry> images = {image({0, 0, 0}, 1), image({0, 0, 1}, 2, 0, tiltedAboutX(10)),
                                      image({0, 0, 2}, 3)};
    EXPECT_EQ(countOrientationGroups(images, 2.0), 2);
    EXPECT_EQ(orientationRuns(images, 2.0).size(), 3u);

    std::vector<ImageEntry> near = {image({0, 0, 0}, 1), image({0, 0, 1}, 2, 0, tiltedAboutX(1.9))};
    EXPECT_EQ(countOrientationGroups(near, 2.0), 1);
    EXPECT_TRUE(orientationRuns(near, 2.0).empty());
    EXPECT_NEAR(orientationAngle(kAxial, tiltedAboutX(10)), 10.0, 1e-9);

    images[1].frames = 4;
    EXPECT_EQ(countOrientationGroups(images, 2.0), 0);
    EXPECT_TRUE(orientationRuns(images, 2.0).empty());
}

TEST(ScanOrdering, MultiFrameImagePreventsRegrouping)
{
    SeriesInfo s;
    s.images = {image({0, 0, 0}, 1), image({0, 0, 1}, 2, 0, kSagittal), image({0, 0, 2}, 3)};
    s.images[0].frames = 3;
    sortSeriesImages(s);
    EXPECT_EQ(instances(s), (std::vector<int>{1, 2, 3}));
}

TEST(ScanOrdering, ChainsWithinTheToleranceStayAPermutation)
{
    // Distances in steps of 0.0004 mm form non-transitive chains; the sort
    // must stay in bounds and keep every image exactly once.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        SeriesInfo s;
        for (int i = 0; i < 2000; ++i)
            s.images.push_back(image({0, 0, 0.0004 * double(random() % 500)}, i, double(random() % 3)));
        sortSeriesImages(s);
        std::vector<int> seen = instances(s);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(seen[i], i);
    }
}

TEST(ScanOrdering, SeriesListByStudyThenNumberStable)
{
    std::vector<SeriesInfo> list(5);
    const char* studies[] = {"1.2.10", "1.2.9", "1.2.10", "1.2", "1.2.9"};
    const int numbers[] = {3, 2, 1, 8, 2};
    for (int i = 0; i < 5; ++i) {
        list[i].studyUid = studies[i];
        list[i].seriesNumber = numbers[i];
        list[i].seriesUid = std::to_string(i);
    }
    sortSeriesList(list);
    std::vector<std::string> order;
    for (const auto& s : list)
        order.push_back(s.seriesUid);
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "0", "1", "4"}));
}
