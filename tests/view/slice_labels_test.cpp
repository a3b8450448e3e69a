// Placing measurement labels clear of their outline and of each other, the
// dashed leaders, colours by owner tag, the composite point builders and
// region statistics on an oblique grid.
#include "view/measure/region_sampling.h"
#include "view/render/label_layout.h"
#include "view/render/measure_style.h"
#include "view/slice_view_types.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using qd::view::LabelBox;
using qd::view::LabelPlacementInput;

// A 40×12 label on a 300×200 view, dpr 1: p = 4, g = 8, box 48×20.
LabelPlacementInput labelOn(std::vector<qd::view::Display2> outline, qd::view::Display2 anchor)
{
    LabelPlacementInput in;
    in.anchor = anchor;
    in.width = 40;
    in.height = 12;
    in.outline = std::move(outline);
    in.viewportWidth = 300;
    in.viewportHeight = 200;
    return in;
}

TEST(SliceLabels, CandidatesInOrderRightLeftAboveBelow)
{
    const std::vector<qd::view::Display2> line{{100, 100}, {160, 100}};
    struct Case
    {
        const char* what;
        qd::view::Display2 anchor;
        std::vector<qd::view::Display2> outline;
        double viewportWidth;
        qd::view::Display2 expected;
    };
    const Case cases[] = {
        // Clear of the line where it is: stays (x + p, centred).
        {"stays", {100, 150}, line, 300, {100, 150}},
        // On the line: right of it (largest x + g + p, y of that point).
        {"right", {120, 100}, line, 300, {172, 100}},
        // Right is past width − 4: left of the line.
        {"left", {120, 100}, line, 200, {48, 100}},
        // No room on either side of a wide box: above it.
        {"above", {50, 100}, {{50, 80}, {160, 80}, {160, 120}, {50, 120}, {50, 80}}, 200, {85, 138}},
    };
    for (const auto& c : cases) {
        auto in = labelOn(c.outline, c.anchor);
        in.viewportWidth = c.viewportWidth;
        const auto at = qd::view::placeLabel(in, {});
        EXPECT_NEAR(at[0], c.expected[0], 1e-9) << c.what;
        EXPECT_NEAR(at[1], c.expected[1], 1e-9) << c.what;
    }
}

TEST(SliceLabels, OutsideTheViewTheFirstUncrossedCandidateWins)
{
    // Nothing fits a 50 × 50 view: the label leaves its line all the same.
    auto in = labelOn({{100, 100}, {160, 100}}, {120, 100});
    in.viewportWidth = 50;
    in.viewportHeight = 50;
    const auto at = qd::view::placeLabel(in, {});
    EXPECT_NEAR(at[0], 172, 1e-9);
    EXPECT_NEAR(at[1], 100, 1e-9);
    EXPECT_TRUE(qd::view::outlineCrossesBox({{100, 100}, {160, 100}}, {116, 90, 48, 20}, 1.0));
    EXPECT_FALSE(qd::view::outlineCrossesBox({{100, 100}, {160, 100}}, {168, 90, 48, 20}, 1.0));
}

TEST(SliceLabels, LaterLabelsMoveOffPlacedOnes)
{
    const std::vector<LabelBox> placed{{96, 90, 48, 20}};
    // Downward first: just below the placed box with a 6 px gap.
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(placed, 96, 92, 48, 20, 6, 4, 200), 90 - 20 - 6);
    // No room below (margin 4): upward instead.
    const std::vector<LabelBox> low{{96, 20, 48, 20}};
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(low, 96, 22, 48, 20, 6, 4, 200), 20 + 20 + 6);
    // Boxes apart by more than half the gap do not move.
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(placed, 96, 114, 48, 20, 6, 4, 200), 114);
    // Nowhere to go: unchanged.
    const std::vector<LabelBox> full{{0, 0, 300, 200}};
    EXPECT_DOUBLE_EQ(qd::view::avoidLabelOverlap(full, 96, 92, 48, 20, 6, 4, 200), 92);
}

TEST(SliceLabels, LeaderDashesAndNearestSide)
{
    // dpr 2: 4 px dashes every 10 px; the last dash is cut at the end.
    const auto dashes = qd::view::dashedLine({0, 0}, {25, 0}, 4, 10);
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_DOUBLE_EQ(dashes[1][0][0], 10);
    EXPECT_DOUBLE_EQ(dashes[1][1][0], 14);
    EXPECT_DOUBLE_EQ(dashes[2][1][0], 24);
    EXPECT_TRUE(qd::view::dashedLine({1, 1}, {1, 1}, 4, 10).empty());

    qd::view::Display2 from{}, to{};
    const LabelBox frame{100, 100, 40, 20};
    ASSERT_TRUE(qd::view::nearestFrameMidpoint({{0, 110}, {120, 200}}, frame, from, to));
    EXPECT_EQ(to, (qd::view::Display2{120, 120})); // the top side, nearest to (120, 200)
    EXPECT_EQ(from, (qd::view::Display2{120, 200}));
    EXPECT_FALSE(qd::view::nearestFrameMidpoint({}, frame, from, to));
}

TEST(SliceLabels, ColoursFollowTheOwnerTagAcrossCalls)
{
    const auto& palette = qd::view::measurementPalette(0);
    ASSERT_EQ(palette.size(), 5u);
    EXPECT_EQ(qd::view::measurementPalette(9).size(), 8u); // clamped to the last palette
    EXPECT_EQ(qd::view::measurementColor(""), palette.front());
    const auto a = qd::view::measurementColor("tag-a");
    const auto b = qd::view::measurementColor("tag-b");
    EXPECT_NE(a, b);
    EXPECT_EQ(qd::view::measurementColor("tag-a"), a);
}

} // namespace

namespace {

TEST(SliceMeasureBuilders, TemplatesFromTwoDrawnPoints)
{
    // Base (0,0)→(10,0): normal (0, 1); perpendiculars of 3.5 at 3.5 and 6.5.
    const auto knee = qd::view::kneeTemplate({0, 0}, {10, 0});
    ASSERT_EQ(knee.size(), 6u);
    EXPECT_EQ(knee[2], (qd::measure::Point2{3.5, 0}));
    EXPECT_EQ(knee[3], (qd::measure::Point2{3.5, 3.5}));
    EXPECT_NEAR(knee[4][0], 6.5, 1e-12);
    EXPECT_NEAR(knee[5][1], 3.5, 1e-12);
    EXPECT_EQ(qd::view::kneeTemplate({1, 1}, {1, 1})[5], (qd::measure::Point2{1, 1}));

    const auto cross = qd::view::lengthWidthCross({0, 0}, {0, 8});
    ASSERT_EQ(cross.size(), 4u);
    EXPECT_EQ(cross[2], (qd::measure::Point2{-2, 4})); // normal (−1, 0), L / 4 = 2
    EXPECT_EQ(cross[3], (qd::measure::Point2{2, 4}));

    std::vector<qd::measure::Point2> ellipse{{0, 0}, {4, 2}};
    qd::view::placeEllipseRimMarkers(ellipse);
    ASSERT_EQ(ellipse.size(), 4u);
    EXPECT_NEAR(ellipse[2][0], 2 + 2 * std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(ellipse[2][1], 0.5, 1e-12);
    ellipse[3] = {10, 1}; // dragged off the rim: back onto it
    qd::view::placeEllipseRimMarkers(ellipse);
    EXPECT_NEAR(ellipse[3][0], 4, 1e-12);
    EXPECT_NEAR(ellipse[3][1], 1, 1e-12);
}

} // namespace

namespace {

// An oblique view samples on its own grid: the measurement's slice and the
// sample points come from that grid, the values from the volume through the
// plane's matrix (here the identity, so the shift is the grid's own).
TEST(SliceMeasureBuilders, ObliqueStatisticsUseThePlaneGrid)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(10, 10, 3);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                *static_cast<short*>(image->GetScalarPointer(i, j, k)) =
                    static_cast<short>(100 * k + 10 * j + i);
    qd::measure::Measurement m;
    m.type = qd::measure::kRectangle;
    m.axis = 2;
    m.slice = 1;
    m.points = {{0.9, 0.9}, {2.1, 2.1}}; // grid points 1.0, 1.5, 2.0 on both axes
    const auto straight = qd::view::regionStatistics(image, m);
    EXPECT_EQ(straight.count, 9);
    EXPECT_NEAR(straight.mean, 100 + 10 * 3 + 3, 1e-9);

    qd::view::RegionSampling oblique;
    oblique.useOwnPlaneGrid = true;
    oblique.planeOrigin = {0.25, 0.0, 1.0}; // a quarter voxel right, half a slice up
    oblique.planeSpacing = {0.5, 0.5, 2.0};
    m.points = {{1.15, 0.9}, {2.35, 2.1}};
    const auto shifted = qd::view::regionStatistics(image, m, oblique);
    EXPECT_EQ(shifted.count, 9);
    // x 1.25..2.25 → i 2.5..4.5, slice at z 3 mm → k 1.5.
    EXPECT_NEAR(shifted.mean, 150 + 10 * 3 + 3.5, 1e-9);
}

} // namespace
