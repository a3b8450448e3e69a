// Region statistics on one image, through a transform into a second image
// and through a slab, and trilinear sampling, on volumes of known values.
#include "measure/engine/measure_math.h"
#include "measure/engine/region_stats.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cmath>

using namespace qd::measure;

namespace {

const AffineTransform kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// 5 × 4 × 3 voxels, spacing (1, 2, 3) from (10, 20, 30); value 100 z + 10 y + x.
vtkSmartPointer<vtkImageData> ramp(int type = VTK_SHORT)
{
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(5, 4, 3);
    im->SetSpacing(1, 2, 3);
    im->SetOrigin(10, 20, 30);
    im->AllocateScalars(type, 1);
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                im->SetScalarComponentFromDouble(x, y, z, 0, 100 * z + 10 * y + x);
    return im;
}

} // namespace

TEST(MeasureRoiStats, AxesSelectTheSameVoxelsAsTheSliceView)
{
    auto im = ramp();
    struct Case
    {
        int axis, slice, type;
        std::vector<Point2> points;
        double mean, minimum, maximum, area;
        std::int64_t count;
    };
    const Case cases[] = {
        // axis 2: u = x, v = y; columns 1..2, rows 0..1 on z = 1.
        {2, 1, 2, {{10.5, 20}, {12, 22}}, 106.5, 101, 112, 3.0, 4},
        // axis 0: u = y, v = z on x = 3.
        {0, 3, 2, {{20, 30}, {24, 33}}, 63, 3, 123, 12.0, 6},
        // axis 1: u = x, v = z on y = 2.
        {1, 2, 2, {{10, 33}, {11, 36}}, 170.5, 120, 221, 3.0, 4},
        // Ellipse in the box x 10..14, y 20..26: centre (12, 23), semi-axes 2, 3.
        {2, 0, 3, {{10, 20}, {14, 26}}, 17.0, 2, 32, M_PI * 6.0, 8},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const RoiStats s = roiStatistics(im, c.slice, c.type, c.points, c.axis);
        EXPECT_EQ(s.count, c.count) << i;
        EXPECT_NEAR(s.mean, c.mean, 1e-9) << i;
        EXPECT_EQ(s.minimum, c.minimum) << i;
        EXPECT_EQ(s.maximum, c.maximum) << i;
        EXPECT_NEAR(s.area, c.area, 1e-9) << i;
    }
    const RoiStats rect = roiStatistics(im, 1, 2, {{10.5, 20}, {12, 22}}, 2);
    EXPECT_NEAR(rect.deviation, std::sqrt(25.25), 1e-9);
    // A triangle's pixel centres are those of the even-odd test.
    const std::vector<Point2> triangle{{9.9, 19.9}, {14.1, 19.9}, {9.9, 28.1}};
    const RoiStats tri = roiStatistics(im, 2, 4, triangle, 2);
    std::int64_t expected = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            expected += pointInPolygon(triangle, {10.0 + x, 20.0 + 2 * y}) ? 1 : 0;
    EXPECT_GT(expected, 5);
    EXPECT_EQ(tri.count, expected);
    EXPECT_EQ(tri.minimum, 200);
}

TEST(MeasureRoiStats, InvalidRegionsGiveZerosOrOnlyTheArea)
{
    auto im = ramp();
    struct Case
    {
        const char* name;
        int slice, type;
        std::vector<Point2> points;
        int axis;
        double area;
    };
    const Case cases[] = {
        {"polygon of two points", 0, 4, {{10, 20}, {12, 22}}, 2, 0},
        {"rectangle of one point", 0, 2, {{10, 20}}, 2, 0},
        {"slice equal to the count", 3, 2, {{10, 20}, {12, 22}}, 2, 0},
        {"negative slice", -1, 2, {{10, 20}, {12, 22}}, 2, 0},
        {"axis 3", 0, 2, {{10, 20}, {12, 22}}, 3, 0},
        {"outside the grid", 0, 2, {{100, 200}, {102, 204}}, 2, 8},
        {"flat ellipse", 0, 3, {{10, 20}, {14, 20}}, 2, 0},
    };
    for (const Case& c : cases) {
        const RoiStats s = roiStatistics(im, c.slice, c.type, c.points, c.axis);
        EXPECT_EQ(s.count, 0) << c.name;
        EXPECT_EQ(s.mean, 0) << c.name;
        EXPECT_EQ(s.minimum, 0) << c.name;
        EXPECT_EQ(s.maximum, 0) << c.name;
        EXPECT_EQ(s.area, c.area) << c.name;
    }
    EXPECT_EQ(roiStatistics(nullptr, 0, 2, {{10, 20}, {12, 22}}, 2).area, 0);
}

TEST(MeasureRoiStats, PaddingSkippedOnlyInSignedShortImages)
{
    for (int type : {VTK_SHORT, VTK_FLOAT}) {
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetDimensions(3, 3, 1);
        im->AllocateScalars(type, 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                im->SetScalarComponentFromDouble(x, y, 0, 0, x == 1 && y == 1 ? -32768 : 10);
        const RoiStats s = roiStatistics(im, 0, 2, {{0, 0}, {2, 2}}, 2);
        if (type == VTK_SHORT) {
            EXPECT_EQ(s.count, 8);
            EXPECT_EQ(s.minimum, 10);
        } else {
            EXPECT_EQ(s.count, 9);
            EXPECT_EQ(s.minimum, -32768);
        }
    }
}

TEST(MeasureRoiStats, SecondImageThroughTransformAndSlab)
{
    auto im = ramp();
    // One millimetre along x in the second image is +1 in value.
    AffineTransform shift = kIdentity;
    shift[3] = 1.0;
    RoiStats s = roiStatisticsOn(im, im, shift, 1, 2, {{10.5, 20}, {12, 22}}, 2);
    EXPECT_EQ(s.count, 4);
    EXPECT_NEAR(s.mean, 107.5, 1e-9);
    // Shifted by 2.2 mm, the column at x = 12 maps to 14.2, within half a
    // voxel of the last centre, and x = 13 beyond: skipped.
    shift[3] = 2.2;
    s = roiStatisticsOn(im, im, shift, 1, 2, {{12, 20}, {13, 20}}, 2);
    EXPECT_EQ(s.count, 1);
    EXPECT_NEAR(s.mean, 104, 1e-9);
    EXPECT_EQ(roiStatisticsOn(im, nullptr, kIdentity, 1, 2, {{10, 20}, {12, 22}}, 2).count, 0);

    // One pixel (x 1, y 0) through a 9 mm slab around z = 1 (33 mm): samples
    // at 29..37 mm, clamped to the edge slices.
    const std::vector<Point2> pixel{{11, 20}, {11, 20}};
    EXPECT_NEAR(roiSlabStatistics(im, im, kIdentity, 1, 2, 9.0, pixel, 2, 0).mean, 201, 1e-9);
    EXPECT_NEAR(roiSlabStatistics(im, im, kIdentity, 1, 2, 9.0, pixel, 2, 1).mean, 1, 1e-9);
    EXPECT_NEAR(roiSlabStatistics(im, im, kIdentity, 1, 2, 9.0, pixel, 2, 2).mean, 101, 1e-9);
    EXPECT_EQ(roiSlabStatistics(im, im, kIdentity, 1, 2, 0.0, pixel, 2, 0).count, 0);
    EXPECT_EQ(roiSlabStatistics(im, im, kIdentity, 1, 2, 9.0, pixel, 3, 0).count, 0);

    // 0.2 mm on a 0.1 mm grid: one sample per pixel, at the slice itself.
    auto fine = vtkSmartPointer<vtkImageData>::New();
    fine->SetDimensions(2, 2, 4);
    fine->SetSpacing(0.1, 0.1, 0.1);
    fine->AllocateScalars(VTK_FLOAT, 1);
    for (int z = 0; z < 4; ++z)
        for (int i = 0; i < 4; ++i)
            static_cast<float*>(fine->GetScalarPointer())[z * 4 + i] = 100.0f * z;
    s = roiSlabStatistics(fine, fine, kIdentity, 1, 2, 0.2, {{0, 0}, {0, 0}}, 2, 0);
    EXPECT_EQ(s.count, 1);
    EXPECT_NEAR(s.maximum, 100.0, 1e-4);
}

TEST(MeasureRoiStats, TrilinearSampling)
{
    auto im = ramp();
    double v = -1;
    const double inside[3] = {10.5, 21, 31.5};
    ASSERT_TRUE(sampleTrilinear(im, inside, &v));
    EXPECT_NEAR(v, 55.5, 1e-9);
    const double nearCorner[3] = {10 - 0.4, 20 - 0.8, 30 - 1.2};
    ASSERT_TRUE(sampleTrilinear(im, nearCorner, &v));
    EXPECT_EQ(v, 0.0);
    v = -1;
    const double outside[3] = {10 - 0.6, 20 - 1.2, 30 - 1.8};
    EXPECT_FALSE(sampleTrilinear(im, outside, &v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(sampleTrilinear(nullptr, inside, &v));

    // A single slice is interpolated in plane only.
    auto flat = vtkSmartPointer<vtkImageData>::New();
    flat->SetDimensions(2, 2, 1);
    flat->AllocateScalars(VTK_DOUBLE, 1);
    auto* d = static_cast<double*>(flat->GetScalarPointer());
    d[0] = 0;
    d[1] = 10;
    d[2] = 20;
    d[3] = 30;
    const double p[3] = {0.5, 0.5, 0.3};
    ASSERT_TRUE(sampleTrilinear(flat, p, &v));
    EXPECT_NEAR(v, 15.0, 1e-12);
}
