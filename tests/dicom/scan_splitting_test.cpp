// Splitting merged series into display series, with their UIDs and labels.
#include "dicom/scan/splitting.h"

#include <gtest/gtest.h>

#include <set>

using namespace qd::dicom;

namespace {

constexpr std::array<double, 6> kAxial{1, 0, 0, 0, 1, 0};
constexpr std::array<double, 6> kCoronal{1, 0, 0, 0, 0, -1};
constexpr std::array<double, 6> kSagittal{0, 1, 0, 0, 0, -1};

ImageEntry image(double z, int instance, std::array<double, 6> orientation = kAxial)
{
    ImageEntry e;
    e.position = {0, 0, z};
    e.hasPosition = true;
    e.instanceNumber = instance;
    e.orientation = orientation;
    e.path = "f" + std::to_string(instance);
    return e;
}

SeriesInfo series(const std::string& modality, const std::string& description = "")
{
    SeriesInfo s;
    s.seriesUid = "1.2.3";
    s.modality = modality;
    s.description = description;
    s.seriesNumber = 1;
    return s;
}

std::vector<std::string> uids(const std::vector<SeriesInfo>& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s.seriesUid);
    return out;
}

std::vector<std::string> descriptions(const std::vector<SeriesInfo>& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(s.description);
    return out;
}

// No image may be lost or duplicated by a split.
void expectSameImages(const SeriesInfo& before, const std::vector<SeriesInfo>& after)
{
    std::multiset<std::string> a;
    std::multiset<std::string> b;
    for (const auto& e : before.images)
        a.insert(e.path);
    for (const auto& s : after)
        for (const auto& e : s.images)
            b.insert(e.path);
    EXPECT_EQ(a, b);
}

} // namespace

TEST(ScanSplitting, ThreePlaneLocalizerSplitsByPlaneInFirstAppearanceOrder)
{
    SeriesInfo s = series("MR", "LOCALIZER");
    s.images = {image(0, 1, kSagittal), image(0, 2, kCoronal), image(0, 3), image(5, 4, kSagittal)};
    const auto out = splitIntoSeries(s);
    EXPECT_EQ(uids(out), (std::vector<std::string>{"1.2.3.o1", "1.2.3.o2", "1.2.3.o3"}));
    EXPECT_EQ(descriptions(out),
              (std::vector<std::string>{"LOCALIZER (lateral)", "LOCALIZER (frontal)", "LOCALIZER (axial)"}));
    expectSameImages(s, out);

    s.images[1].orientation = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(splitByPlane(s).size(), 1u);
}

TEST(ScanSplitting, MammogramViewsBecomeOneSeriesEach)
{
    SeriesInfo s = series("MG", "MAMMO R MLO");
    const char* views[] = {"L CC", "R CC", "L MLO", "R MLO"};
    for (int i = 4; i >= 1; --i) {
        ImageEntry e = image(0, i);
        e.hasPosition = false;
        e.viewLabel = views[i - 1];
        s.images.push_back(e);
    }
    const auto out = splitIntoSeries(s);
    EXPECT_EQ(uids(out), (std::vector<std::string>{"1.2.3.i1", "1.2.3.i2", "1.2.3.i3", "1.2.3.i4"}));
    EXPECT_EQ(descriptions(out), (std::vector<std::string>{"MAMMO R MLO (L CC)", "MAMMO R MLO (R CC)",
                                                           "MAMMO R MLO (L MLO)", "MAMMO R MLO"}));
    EXPECT_EQ(viewSuffix("mammo rmlo", "R MLO"), "");
}

TEST(ScanSplitting, SingleRadiographGetsItsViewInTheDescription)
{
    SeriesInfo s = series("CR");
    ImageEntry e = image(0, 1);
    e.viewLabel = "PA";
    s.images.push_back(e);
    const auto out = splitIntoSeries(s);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].description, "Series 1 (PA)");
    EXPECT_EQ(out[0].seriesUid, "1.2.3");
}

TEST(ScanSplitting, MultiFrameObjectsAreSeparatedFromSingleFrames)
{
    SeriesInfo s = series("MR", "T2");
    for (int i = 1; i <= 20; ++i)
        s.images.push_back(image(i, i + 2));
    for (int i = 1; i <= 2; ++i) {
        ImageEntry e = image(0, i);
        e.frames = 30;
        s.images.push_back(e);
    }
    const auto out = splitIntoSeries(s);
    EXPECT_EQ(uids(out), (std::vector<std::string>{"1.2.3.s", "1.2.3.i1", "1.2.3.i2"}));
    EXPECT_EQ(out[0].images.size(), 20u);
    EXPECT_EQ(out[0].description, "T2");
    expectSameImages(s, out);
}

TEST(ScanSplitting, DiffusionSplitsByRoundedBValueDescending)
{
    SeriesInfo s = series("MR", "DWI");
    const double b[] = {0, 500, 1000, 999.5, -1, 500};
    for (int i = 0; i < 6; ++i) {
        ImageEntry e = image(i % 2, i + 1);
        e.bValue = b[i];
        s.images.push_back(e);
    }
    const auto out = splitIntoSeries(s);
    EXPECT_EQ(uids(out), (std::vector<std::string>{"1.2.3.b1000", "1.2.3.b500", "1.2.3.b0"}));
    EXPECT_EQ(descriptions(out), (std::vector<std::string>{"DWI (b1000)", "DWI (b500)", "DWI (b0)"}));
    EXPECT_EQ(out[0].images.size(), 2u);
    EXPECT_EQ(out[2].images.size(), 2u);
}

TEST(ScanSplitting, CtKernelsSplitByAcquisitionKey)
{
    SeriesInfo s = series("CT", "TORAX");
    for (int i = 1; i <= 6; ++i) {
        ImageEntry e = image(i <= 3 ? i : i - 3, i);
        e.acquisitionKey = i <= 3 ? "B" : "A";
        s.images.push_back(e);
    }
    const auto out = splitIntoSeries(s);
    EXPECT_EQ(uids(out), (std::vector<std::string>{"1.2.3.k1", "1.2.3.k2"}));
    EXPECT_EQ(descriptions(out), (std::vector<std::string>{"TORAX (1/2)", "TORAX (2/2)"}));
}

TEST(ScanSplitting, SweepsConsecutiveInterleavedAndTooMany)
{
    auto sweeps = [](int count, bool interleaved) {
        SeriesInfo s = series("MR", "T1");
        int instance = 1;
        if (interleaved) {
            for (int p = 0; p < 20; ++p)
                for (int k = 0; k < count; ++k)
                    s.images.push_back(image(p * 3.0, instance++));
        } else {
            for (int k = 0; k < count; ++k)
                for (int p = 0; p < 20; ++p)
                    s.images.push_back(image(p * 3.0, instance++));
        }
        return s;
    };
    const auto consecutive = splitIntoSeries(sweeps(3, false));
    EXPECT_EQ(uids(consecutive), (std::vector<std::string>{"1.2.3.g1", "1.2.3.g2", "1.2.3.g3"}));
    EXPECT_EQ(consecutive[1].images.front().instanceNumber, 21);
    EXPECT_EQ(consecutive[1].description, "T1 (2/3)");

    const auto interleaved = splitIntoSeries(sweeps(3, true));
    ASSERT_EQ(interleaved.size(), 3u);
    for (const auto& s : interleaved)
        EXPECT_EQ(s.images.size(), 20u);
    EXPECT_EQ(interleaved[1].images.front().instanceNumber, 2);

    EXPECT_EQ(splitIntoSeries(sweeps(5, false)).size(), 1u);
}

TEST(ScanSplitting, KeepTogetherSeriesStaysWhole)
{
    SeriesInfo s = series("MR", "PERFUSAO");
    for (int t = 0; t < 50; ++t)
        for (int p = 0; p < 40; ++p) {
            ImageEntry e = image(p, t * 40 + p + 1);
            e.keepTogether = true;
            s.images.push_back(e);
        }
    const auto out = splitIntoSeries(s);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].seriesUid, "1.2.3");
    EXPECT_EQ(out[0].images.size(), 2000u);
}
