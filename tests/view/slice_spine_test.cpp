// Spine level labelling: vocabulary and order, the profile fit of level
// positions, the level a slice cuts, and levels placed along a drawn line.
#include "measure/engine/spine_levels.h"
#include "view/slice_view.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using namespace qd::measure;

TEST(SpineLevels, VocabularyAndOrder)
{
    EXPECT_EQ(spineLevelNames(0).size(), 7);
    EXPECT_EQ(spineLevelNames(1).last(), QStringLiteral("D12"));
    EXPECT_EQ(joinCodeList(spineLevelNames(2)), QStringLiteral("L1,L2,L3,L4,L5,S1"));
    const struct
    {
        const char* text;
        const char* joined;
    } names[] = {
        {"Cervical", "C1,C2,C3,C4,C5,C6,C7"},
        {"coluna torácica", "D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12"},
        {"", "L1,L2,L3,L4,L5,S1"},
        {"Lombar", "L1,L2,L3,L4,L5,S1"},
        {"l1; l2 ,s1", "L1,L2,S1"},
    };
    for (const auto& c : names)
        EXPECT_EQ(joinCodeList(spineLevelNamesFor(QString::fromUtf8(c.text))), QString::fromUtf8(c.joined))
            << c.text;
    const struct
    {
        const char* name;
        int ordinal;
    } ordinals[] = {{"C7", 7},   {"D12", 112}, {"T3", 103}, {"L5", 205},
                    {"S1", 301}, {"X2", 402},  {"Lx", 200}, {"", 0}};
    for (const auto& c : ordinals)
        EXPECT_EQ(spineLevelOrdinal(QString::fromUtf8(c.name)), c.ordinal) << c.name;

    const auto even = evenPoints({0, 0}, {10, 20}, 3);
    ASSERT_EQ(even.size(), 3u);
    EXPECT_EQ(even[1], (Point2{5, 10}));
    EXPECT_EQ(evenPoints({1, 1}, {2, 2}, 1).size(), 1u);
    EXPECT_TRUE(evenPoints({1, 1}, {2, 2}, 0).empty());
}

TEST(SpineLevels, FitPutsInteriorLevelsBetweenDarkDiscs)
{
    // 100 mm at 0.5 mm: bright bodies with dark discs at 25, 50 and 75 mm;
    // five levels are expected 25 mm apart.
    std::vector<double> profile;
    for (int i = 0; i <= 200; ++i) {
        const double x = i * 0.5;
        const bool disc = std::abs(x - 25) < 2 || std::abs(x - 50) < 2 || std::abs(x - 75) < 2;
        profile.push_back(disc ? 100.0 : 300.0);
    }
    double score = 0.0;
    const auto positions = fitSpineLevelPositions(profile, 4, -1, &score, 0.5);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_GT(score, 0.0);
    EXPECT_DOUBLE_EQ(positions.front(), 0.0);
    EXPECT_DOUBLE_EQ(positions.back(), 100.0);
    EXPECT_NEAR(positions[1], 37.5, 2.0);
    EXPECT_NEAR(positions[2], 62.5, 2.0);
    // polarity 0 finds the same with dark discs
    EXPECT_EQ(spineLevelPositions(profile, 4, 0, 0.5), positions);

    // too short a profile: even positions
    EXPECT_EQ(fitSpineLevelPositions({1, 2, 3}, 3, -1, &score, 0.5), (std::vector<double>{0, 0.5, 1.0}));
    EXPECT_EQ(score, 0.0);
}

TEST(SpineLevels, LevelAndDiscOfASlice)
{
    const std::vector<std::array<double, 3>> points{{0, 0, 0}, {0, 0, 30}, {0, 0, 60}};
    const QStringList names{QStringLiteral("L5"), QStringLiteral("L4?"), QStringLiteral("L3")};
    const std::array<double, 3> up{0, 0, 2};
    EXPECT_EQ(spineLevelAt(points, names, {5, 5, 1}, up), QStringLiteral("L5"));
    EXPECT_EQ(spineLevelAt(points, names, {0, 0, 29}, up), QStringLiteral("L4?"));
    EXPECT_EQ(spineLevelAt(points, names, {0, 0, 14}, up), QStringLiteral("L4-L5?"));
    EXPECT_EQ(spineLevelAt(points, names, {0, 0, 44}, up), QStringLiteral("L3-L4?"));
    EXPECT_EQ(spineLevelAt(points, names, {0, 0, 200}, up), QString());       // beyond the tolerance
    EXPECT_EQ(spineLevelAt(points, names, {0, 0, 10}, {1, 0, 0}), QString()); // slice along the spine
    EXPECT_EQ(spineLevelAt({{0, 0, 0}}, names, {0, 0, 0}, up), QString());
}

TEST(SpineLevels, ShortLinesGetEvenPoints)
{
    QTemporaryDir dir;
    qputenv("QD_DATA_DIR", dir.path().toUtf8());
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(40, 120, 4);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.modality = "CT";
    qd::view::SliceView view;
    view.resize(200, 200);
    view.setVolume(v, QStringLiteral("S"));
    const auto even = view.placeSpineLevels({10, 10}, {10, 18}, 4); // 8 mm
    EXPECT_EQ(even, evenPoints({10, 10}, {10, 18}, 4));
    const auto two = view.placeSpineLevels({10, 10}, {10, 90}, 2);
    EXPECT_EQ(two, evenPoints({10, 10}, {10, 90}, 2));
    const auto fitted = view.placeSpineLevels({10, 10}, {10, 90}, 5);
    ASSERT_EQ(fitted.size(), 5u);
    EXPECT_EQ(fitted.front(), (Point2{10, 10}));
    EXPECT_EQ(fitted.back(), (Point2{10, 90}));
}

} // namespace
