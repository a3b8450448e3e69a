// Cut stamping against a brute-force projection under random cameras, the
// lasso raster, and the render-quality rules as tables.
#include "view/volume/engine/cut_stamp.h"
#include "view/volume/engine/render_quality.h"

#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>
#include <random>

namespace {

using namespace qd::view;

std::array<double, 16> rowMajor(vtkMatrix4x4* m)
{
    std::array<double, 16> a{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[static_cast<std::size_t>(i * 4 + j)] = m->GetElement(i, j);
    return a;
}

// Even-odd point in polygon.
bool inPolygon(const std::vector<std::array<double, 2>>& poly, double x, double y)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
            in = !in;
    }
    return in;
}

double distanceToEdges(const std::vector<std::array<double, 2>>& poly, double x, double y)
{
    double best = 1e30;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double ax = poly[j][0], ay = poly[j][1], bx = poly[i][0], by = poly[i][1];
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

TEST(CutStamp, MatchesABruteForceProjectionUnderRandomCameras)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int dims[3] = {24, 20, 16};
    const double spacing[3] = {1.5, 1.2, 2.0};
    const double origin[3] = {-18.0, -12.0, -16.0};
    const int W = 200, H = 150;
    // A self-intersecting star: the centre is enclosed twice, so it stays.
    const std::vector<std::array<double, 2>> star = {{100, 140}, {130, 20}, {30, 100}, {170, 100}, {70, 20}};
    for (int trial = 0; trial < 8; ++trial) {
        vtkNew<vtkCamera> camera;
        camera->SetFocalPoint(0, 0, 0);
        camera->SetPosition(80 * u(rng), 80 * u(rng), 80 * u(rng) + 120);
        camera->SetViewUp(u(rng), 1.0, u(rng));
        camera->OrthogonalizeViewUp();
        camera->SetParallelProjection(trial % 2 == 0);
        camera->SetParallelScale(30);
        camera->SetClippingRange(1, 1000);
        vtkNew<vtkTransform> prop;
        prop->RotateWXYZ(30.0 * trial, 0.2, 1.0, 0.3);
        prop->Scale(1, -1, 1); // a patient orientation with a flipped row axis
        VolumeCut cut;
        cut.toClip = cutMatrix(rowMajor(camera->GetCompositeProjectionTransformMatrix(double(W) / H, -1, 1)),
                               rowMajor(prop->GetMatrix()), spacing, origin);
        cut.stencil = rasteriseOutline(star, W, H);
        cut.keepInside = trial % 3 == 0;
        std::vector<unsigned char> mask(static_cast<std::size_t>(dims[0]) * dims[1] * dims[2], 0);
        const std::int64_t count = stampCut(cut, mask.data(), dims, 3);

        // Reference: each voxel through the camera's own matrices, tested
        // against the polygon itself; pixels near an edge are left out.
        vtkMatrix4x4* view = camera->GetCompositeProjectionTransformMatrix(double(W) / H, -1, 1);
        std::int64_t expected = 0, checked = 0, wrong = 0, nearEdge = 0;
        std::size_t v = 0;
        for (int k = 0; k < dims[2]; ++k)
            for (int j = 0; j < dims[1]; ++j)
                for (int i = 0; i < dims[0]; ++i, ++v) {
                    double data[4] = {origin[0] + i * spacing[0], origin[1] + j * spacing[1],
                                      origin[2] + k * spacing[2], 1};
                    double world[4];
                    prop->GetMatrix()->MultiplyPoint(data, world);
                    double clip[4];
                    view->MultiplyPoint(world, clip);
                    bool removed = false;
                    if (clip[3] > 0) {
                        const double x = (clip[0] / clip[3] + 1) * 0.5 * W;
                        const double y = (clip[1] / clip[3] + 1) * 0.5 * H;
                        if (distanceToEdges(star, x, y) < 1.5) {
                            ++nearEdge;
                            continue;
                        }
                        const bool onScreen = x >= 0 && x < W && y >= 0 && y < H;
                        const bool inside = onScreen && inPolygon(star, x, y);
                        removed = inside != cut.keepInside;
                    }
                    ++checked;
                    expected += removed;
                    wrong += (mask[v] != 0) != removed;
                }
        EXPECT_EQ(wrong, 0) << "trial " << trial;
        EXPECT_GT(checked, 1000);
        // The count is every voxel marked: the checked ones plus some of
        // those next to an edge.
        EXPECT_GE(count, expected) << "trial " << trial;
        EXPECT_LE(count, expected + nearEdge) << "trial " << trial;
    }
}

TEST(CutStamp, VoxelsBehindTheEyeAndFarOutsideFollowTheirRules)
{
    // An identity projection: clip = index, w = 1 + k (k = -2 is behind).
    VolumeCut cut;
    cut.toClip = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    cut.stencil = QImage(10, 10, QImage::Format_Grayscale8);
    cut.stencil.fill(255); // the whole view is inside
    bool behind = false;
    EXPECT_FALSE(projectsInside(cut, 0, 0, -2, &behind));
    EXPECT_TRUE(behind);
    EXPECT_TRUE(projectsInside(cut, 0.5, 0.5, 0, &behind));
    EXPECT_FALSE(behind);
    EXPECT_FALSE(projectsInside(cut, 4.0, 0.0, 0)); // |cx| of 4 or more counts as outside
    EXPECT_FALSE(projectsInside(cut, 0.0, -5.0, 0));

    // keepInside: a voxel far outside goes, one behind the eye stays.
    const int dims[3] = {1, 1, 1};
    cut.toClip = {1, 0, 0, 6, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // cx = 6
    cut.keepInside = true;
    unsigned char m = 0;
    EXPECT_EQ(stampCut(cut, &m, dims, 1), 1);
    cut.toClip = {1, 0, 0, 6, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1}; // w = -1
    m = 0;
    EXPECT_EQ(stampCut(cut, &m, dims, 1), 0);
    // A voxel already removed is not counted again.
    m = 1;
    cut.toClip = {1, 0, 0, 6, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(stampCut(cut, &m, dims, 1), 0);
    cut.stencil = QImage();
    m = 0;
    EXPECT_EQ(stampCut(cut, &m, dims, 1), 0);
}

TEST(CutStamp, OutlineRasterIsOddEvenWithRowZeroOnTop)
{
    // Two overlapping squares drawn as one outline: the overlap is enclosed
    // twice and stays outside.
    const std::vector<std::array<double, 2>> loops = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10},
                                                      {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
    const QImage img = rasteriseOutline(loops, 80, 80);
    ASSERT_EQ(img.format(), QImage::Format_Grayscale8);
    const auto at = [&](int x, int yUp) { return qGray(img.pixel(x, 79 - yUp)); };
    EXPECT_EQ(at(20, 20), 255);
    EXPECT_EQ(at(40, 40), 0); // twice enclosed
    EXPECT_EQ(at(60, 60), 255);
    EXPECT_EQ(at(5, 5), 0);
    // y up: a point low on the view is near the image's bottom row.
    const QImage low = rasteriseOutline({{0, 0}, {20, 0}, {20, 5}, {0, 5}}, 30, 30);
    EXPECT_EQ(qGray(low.pixel(10, 27)), 255);
    EXPECT_EQ(qGray(low.pixel(10, 2)), 0);
    EXPECT_TRUE(rasteriseOutline(loops, 0, 10).isNull());
}

TEST(RenderQuality, GpuClassesFromTheOpenGlStrings)
{
    struct Row
    {
        const char* vendor;
        const char* renderer;
        int tier;
    };
    const Row rows[] = {
        {"Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)", 2},
        {"Mesa", "softpipe", 2},
        {"NVIDIA Corporation", "NVIDIA GeForce RTX 3060/PCIe/SSE2", 1},
        {"AMD", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 1},
        {"Microsoft Corporation", "D3D12 (NVIDIA T600)", 1}, // vendor is not exactly "microsoft"
        {"Microsoft", "D3D12 (Intel(R) UHD Graphics 620)", 1},
        {"Microsoft", "D3D12 (Microsoft Basic Render Driver)  software renderer", 2},
        {"Microsoft", "GDI Generic", 2},
        {"Mesa", "", 0},
        {"Mesa", "?", 0},
        {"VMware", "SVGA3D;  build: RELEASE;  LLVM;   LLVMPIPE", 2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(classifyGpu(QString::fromUtf8(r.vendor), QString::fromUtf8(r.renderer)).tier, r.tier)
            << r.vendor << " / " << r.renderer;
    resetGpuProfile();
    setGpuProfile({0, QStringLiteral("nada")});
    EXPECT_EQ(currentGpuProfile().tier, 0);
    setGpuProfile({2, QStringLiteral("llvmpipe")});
    EXPECT_EQ(currentGpuProfile().tier, 2);
    resetGpuProfile();
}

TEST(RenderQuality, RegimesAndFrameTimeAdaptation)
{
    // Only a hardware GPU with the setting on enters full quality.
    EXPECT_TRUE(fullQualityAllowed(1, true));
    EXPECT_FALSE(fullQualityAllowed(2, true));
    EXPECT_FALSE(fullQualityAllowed(1, false));
    const InteractiveQuality off = interactiveQuality({2, true, true, 1.4, 1.8});
    EXPECT_FALSE(off.active);
    EXPECT_TRUE(off.autoAdjust);
    EXPECT_DOUBLE_EQ(off.imageStep, 1.0);
    const InteractiveQuality slow = interactiveQuality({1, true, true, 1.9, 0.5});
    EXPECT_TRUE(slow.active);
    EXPECT_FALSE(slow.autoAdjust);
    EXPECT_DOUBLE_EQ(slow.rayStepFactor, 1.5);
    EXPECT_DOUBLE_EQ(slow.imageStep, 1.0);
    const InteractiveQuality still = interactiveQuality({1, true, false, 1.4, 1.8});
    EXPECT_DOUBLE_EQ(still.rayStepFactor, 1.0);
    EXPECT_DOUBLE_EQ(still.imageStep, 1.0);

    struct Row
    {
        double ray, image, ms, rayOut, imageOut;
    };
    const Row rows[] = {
        {1.5, 1.0, 60, 1.5, 1.25}, {1.2, 1.0, 60, 1.38, 1.0},   {1.5, 1.8, 60, 1.5, 2.0},
        {1.0, 1.25, 10, 1.0, 1.0}, {1.0, 1.6, 19.1, 1.0, 1.28}, {1.0, 1.6, 19.3, 1.0, 1.6},
        {1.15, 1.0, 29, 1.0, 1.0}, {1.3, 1.0, 30, 1.3, 1.0},    {1.3, 1.0, 50, 1.3, 1.0},
        {3.0, 0.2, 40, 1.5, 1.0},
    };
    for (const Row& r : rows) {
        const QualityFactors f = adaptQualityFactors({r.ray, r.image}, r.ms);
        EXPECT_NEAR(f.ray, r.rayOut, 1e-9) << r.ray << "/" << r.image << " @" << r.ms;
        EXPECT_NEAR(f.image, r.imageOut, 1e-9) << r.ray << "/" << r.image << " @" << r.ms;
    }

    // Standard regime: 111 coarsens, 110 does not; 44 refines, 45 does not.
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(2.0, 111, 2.0), 2.6);
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(2.0, 110, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(3.3, 45, 2.0), 3.3);
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(3.3, 44, 2.0), 3.0);
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(7.0, 500, 2.0), 8.0);
    EXPECT_DOUBLE_EQ(adaptStandardMaximum(2.1, 10, 2.0), 2.0);
    EXPECT_DOUBLE_EQ(standardSamplingFloor(0), 4.0);
    EXPECT_DOUBLE_EQ(standardSamplingFloor(1), 2.5);
    EXPECT_DOUBLE_EQ(standardSamplingFloor(2), 2.0);
}

TEST(RenderQuality, HideClockReleasesAfterThreeSeconds)
{
    HideClock c;
    EXPECT_FALSE(c.hiddenLongEnough(10'000));
    c.markHidden(1000);
    c.markHidden(2000); // an earlier hide time stays
    EXPECT_FALSE(c.hiddenLongEnough(3999));
    EXPECT_TRUE(c.hiddenLongEnough(4000));
    c.markReleased();
    EXPECT_FALSE(c.hiddenLongEnough(9000));
    c.markHidden(9000); // no new time while released
    EXPECT_EQ(c.hiddenSince, -1);
    EXPECT_TRUE(c.clearHidden());
    EXPECT_FALSE(c.clearHidden());
}

} // namespace
