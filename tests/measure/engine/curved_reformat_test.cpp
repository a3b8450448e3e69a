// The curved reformat engine on generated volumes: a marker placed at a known
// arc length and depth along straight and curved paths lands on the expected
// pixel; thickness, rotation, the automatic orientation and bad input.
#include "measure/engine/curved_reformat.h"

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using qd::measure::PathPoint;
using qd::measure::reformatAlongPath;

vtkSmartPointer<vtkImageData> volume(int nx, int ny, int nz, const double spacing[3], const double origin[3],
                                     int type = VTK_FLOAT)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(spacing[0], spacing[1], spacing[2]);
    image->SetOrigin(origin[0], origin[1], origin[2]);
    image->AllocateScalars(type, 1);
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
        image->GetPointData()->GetScalars()->SetTuple1(i, 0.0);
    return image;
}

void mark(vtkImageData* image, int i, int j, int k, double value)
{
    image->SetScalarComponentFromDouble(i, j, k, 0, value);
}

double pixel(vtkImageData* image, int i, int j)
{
    return image->GetScalarComponentAsDouble(i, j, 0, 0);
}

// Column of the brightest pixel of row j.
int brightestColumn(vtkImageData* image, int j)
{
    int dims[3];
    image->GetDimensions(dims);
    int best = -1;
    double value = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < dims[0]; ++i)
        if (pixel(image, i, j) > value) {
            value = pixel(image, i, j);
            best = i;
        }
    return best;
}

TEST(CurvedReformat, StraightPathPlacesMarkerByArcLengthAndDepth)
{
    // 0.5 × 0.5 × 2 mm voxels away from the origin, short voxels: the marker
    // voxel (40, 12, 6) sits at (10, 10, 62) mm.
    const double spacing[3] = {0.5, 0.5, 2.0};
    const double origin[3] = {-10.0, 4.0, 50.0};
    auto image = volume(60, 40, 10, spacing, origin, VTK_SHORT);
    mark(image, 40, 12, 6, 900);
    // Drawn on the axial slice at z = 60 from x = -5 to x = 15; bounds z 50..68.
    const std::vector<PathPoint> path{{-5, 10, 60}, {15, 10, 60}};
    auto out = reformatAlongPath(image, path, {0, 0, 1}, 50 - 60.0, 68 - 60.0, 0.5, 0.0, 0.0);
    ASSERT_TRUE(out);
    int dims[3];
    out->GetDimensions(dims);
    EXPECT_EQ(dims[0], 41); // 20 mm at 0.5 mm
    EXPECT_EQ(dims[1], 37); // -10 .. +8 mm
    EXPECT_EQ(dims[2], 1);
    EXPECT_EQ(out->GetScalarType(), VTK_SHORT);
    EXPECT_DOUBLE_EQ(out->GetSpacing()[0], 0.5);
    EXPECT_DOUBLE_EQ(out->GetOrigin()[1], -10.0);
    // Arc length 15 mm -> column 30; 2 mm above the path -> row (2 + 10) / 0.5.
    EXPECT_EQ(pixel(out, 30, 24), 900);
    int lit = 0;
    for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
            lit += pixel(out, i, j) != 0 ? 1 : 0;
    // Only the marker and its trilinear neighbours are lit, all beside it.
    for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
            if (pixel(out, i, j) != 0) {
                EXPECT_LE(std::abs(i - 30), 1) << i << "," << j;
                EXPECT_LE(std::abs(j - 24), 3) << i << "," << j;
            }
    EXPECT_GE(lit, 1);
}

TEST(CurvedReformat, CurvedPathFollowsTheArc)
{
    // A quarter circle of radius 10·√2 about (5, 5) in the slice z = 8; a rod
    // along z at the 45° point (15, 15) and a single marker at the 60° point
    // two slices lower.
    const double spacing[3] = {1, 1, 1};
    const double origin[3] = {0, 0, 0};
    auto image = volume(32, 32, 16, spacing, origin);
    for (int k = 0; k < 16; ++k)
        mark(image, 15, 15, k, 500);
    const double r = 10.0 * std::sqrt(2.0);
    const double pi = std::acos(-1.0);
    std::vector<PathPoint> path;
    for (int d = 0; d <= 90; ++d) {
        const double a = d * pi / 180.0;
        path.push_back({5 + r * std::cos(a), 5 + r * std::sin(a), 8});
    }
    const int mi = static_cast<int>(std::lround(5 + r * std::cos(pi / 3)));
    const int mj = static_cast<int>(std::lround(5 + r * std::sin(pi / 3)));
    mark(image, mi, mj, 6, 2000);
    auto out = reformatAlongPath(image, path, {0, 0, 1}, -8, 7, 1.0, 0.0, 0.0);
    ASSERT_TRUE(out);
    int dims[3];
    out->GetDimensions(dims);
    EXPECT_EQ(dims[1], 16);
    EXPECT_EQ(dims[0], static_cast<int>(std::floor(r * pi / 2)) + 1);
    // The rod shows in every row at arc length r·π/4.
    const int rodColumn = static_cast<int>(std::lround(r * pi / 4));
    for (int j = 0; j < dims[1]; ++j) {
        if (j != 6) {
            EXPECT_EQ(brightestColumn(out, j), rodColumn) << "row " << j;
        }
    }
    // The single marker: row 6 (z = 6), arc length r·π/3 within a voxel.
    EXPECT_NEAR(brightestColumn(out, 6), r * pi / 3, 1.0);
    EXPECT_GT(pixel(out, brightestColumn(out, 6), 6), 500);
}

TEST(CurvedReformat, WidthTakesTheBrightestAcrossTheSurfaceAndRotationTurnsTheSweep)
{
    const double spacing[3] = {1, 1, 1};
    const double origin[3] = {0, 0, 0};
    auto image = volume(40, 24, 20, spacing, origin);
    // Beside the path (y = 11, one voxel off the line y = 10) at depth 7.
    mark(image, 20, 11, 7, 900);
    // In the path's slice, 3 mm towards -y from the line.
    mark(image, 25, 7, 10, 600);
    const std::vector<PathPoint> path{{5, 10, 10}, {35, 10, 10}};
    const PathPoint up{0, 0, 1};

    auto thin = reformatAlongPath(image, path, up, -10, 9, 1.0, 0.0, 0.0);
    auto thick = reformatAlongPath(image, path, up, -10, 9, 1.0, 0.0, 3.0);
    ASSERT_TRUE(thin && thick);
    EXPECT_EQ(pixel(thin, 15, 7), 0.0);
    EXPECT_NEAR(pixel(thick, 15, 7), 900.0, 1e-3); // brightest of y = 9, 10, 11

    // Turned by 90°, the sweep runs along path × normal = -y.
    auto turned = reformatAlongPath(image, path, up, -10, 9, 1.0, 90.0, 0.0);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(pixel(turned, 20, 13), 600.0, 1e-3); // offset +3 -> row 13
    EXPECT_EQ(pixel(turned, 15, 7), 0.0);
}

TEST(CurvedReformat, AutomaticOrientationStandsAcrossThePathsPlane)
{
    const double spacing[3] = {1, 1, 1};
    const double origin[3] = {0, 0, 0};
    auto image = volume(4, 4, 4, spacing, origin);
    const PathPoint up{0, 0, 1};
    const double pi = std::acos(-1.0);
    // A bent path in a plane through the x axis tilted 30° from the axial.
    const double tilt = 30.0 * pi / 180.0;
    std::vector<PathPoint> tilted;
    std::vector<PathPoint> flat;
    for (int k = -10; k <= 10; ++k) {
        const double f = 0.05 * k * k;
        tilted.push_back({double(k), f * std::cos(tilt), f * std::sin(tilt)});
        flat.push_back({double(k), f, 4});
    }
    EXPECT_NEAR(qd::measure::curvedPlaneRotation(image, true, 0.0, tilted, up, -1, 1), 30.0, 1e-6);
    EXPECT_NEAR(qd::measure::curvedPlaneRotation(image, true, 12.0, flat, up, -1, 1), 0.0, 1e-9);
    const std::vector<PathPoint> straight{{0, 0, 0}, {1, 1, 0}, {3, 3, 0}};
    EXPECT_EQ(qd::measure::curvedPlaneRotation(image, true, 0.0, straight, up, -1, 1), 0.0);
    // Without the automatic flag the caller's rotation stands.
    EXPECT_EQ(qd::measure::curvedPlaneRotation(image, false, 12.5, tilted, up, -1, 1), 12.5);
}

TEST(CurvedReformat, UnusableInputGivesNoImage)
{
    const double spacing[3] = {1, 1, 1};
    const double origin[3] = {0, 0, 0};
    auto image = volume(8, 8, 8, spacing, origin);
    auto colour = vtkSmartPointer<vtkImageData>::New();
    colour->SetDimensions(8, 8, 8);
    colour->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PathPoint> path{{1, 1, 4}, {6, 6, 4}};
    struct Case
    {
        const char* what;
        vtkImageData* image;
        std::vector<PathPoint> path;
        PathPoint normal;
        double below, above, spacing, rotation, width;
    };
    const std::vector<Case> cases{
        {"no image", nullptr, path, {0, 0, 1}, -4, 3, 1, 0, 0},
        {"colour image", colour, path, {0, 0, 1}, -4, 3, 1, 0, 0},
        {"one point", image, {{1, 1, 4}}, {0, 0, 1}, -4, 3, 1, 0, 0},
        {"repeated point", image, {{1, 1, 4}, {1, 1, 4}}, {0, 0, 1}, -4, 3, 1, 0, 0},
        {"point not finite", image, {{1, 1, 4}, {nan, 6, 4}}, {0, 0, 1}, -4, 3, 1, 0, 0},
        {"zero normal", image, path, {0, 0, 0}, -4, 3, 1, 0, 0},
        {"zero spacing", image, path, {0, 0, 1}, -4, 3, 0, 0, 0},
        {"extents crossed", image, path, {0, 0, 1}, 3, -4, 1, 0, 0},
        {"negative width", image, path, {0, 0, 1}, -4, 3, 1, 0, -1},
        {"rotation not finite", image, path, {0, 0, 1}, -4, 3, 1, nan, 0},
        {"picture too large", image, path, {0, 0, 1}, -4, 3, 1e-4, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(
            reformatAlongPath(c.image, c.path, c.normal, c.below, c.above, c.spacing, c.rotation, c.width))
            << c.what;
    // The same path with sound values works, and points outside the volume
    // take its lowest value.
    auto out = reformatAlongPath(image, {{1, 1, 4}, {1, 30, 4}}, {0, 0, 1}, -4, 3, 1, 0, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(pixel(out, 20, 4), 0.0);
}

} // namespace
