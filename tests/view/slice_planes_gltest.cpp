// Plane lines of a slice view drawn for real (Xvfb + Mesa): the two crosshair
// lines in the colours of the planes they stand for, the slab lines beside
// them, the hit test of the crosshair centre, where the handle pairs are
// placed, and the maximum, minimum and mean slabs.
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::Point3;
using qd::view::SliceView;

// 64×64×32 voxels of 1 × 1 × 2 mm: air, with a 1000 HU cube over x, y
// 46..57 and slices 24..29.
qd::dicom::Volume cubeVolume()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 32);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                p[(z * 64 + y) * 64 + x] =
                    x >= 46 && x < 58 && y >= 46 && y < 58 && z >= 24 && z < 30 ? 1000 : -1000;
    return qd::test::axialCtVolume(image);
}

class SlicePlanes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_ = std::make_unique<SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(cubeVolume(), QStringLiteral("Cubo"));
        view_->setWindowLevel(100, 3000); // black under the lines
    }

    std::array<double, 2> display(const Point3& w)
    {
        auto* r = view_->renderer();
        r->SetWorldPoint(w[0], w[1], w[2], 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        return {d[0], d[1]};
    }

    // Colour (0..255) at display (x, y) of a capture.
    static std::array<int, 3> colourAt(vtkImageData* img, double x, double y)
    {
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        const int* dims = img->GetDimensions();
        if (ix < 0 || iy < 0 || ix >= dims[0] || iy >= dims[1])
            return {-1, -1, -1};
        auto* p = static_cast<unsigned char*>(img->GetScalarPointer(ix, iy, 0));
        return {p[0], p[1], p[2]};
    }

    // A lit pixel within one pixel of (x, y) of the hue of `rgb` (any
    // brightness: slab lines are drawn translucent over black).
    static bool lineColourNear(vtkImageData* img, double x, double y, const std::array<double, 3>& rgb)
    {
        const double top = std::max({rgb[0], rgb[1], rgb[2]});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto c = colourAt(img, x + dx, y + dy);
                const double lit = std::max({c[0], c[1], c[2]});
                if (lit < 90)
                    continue;
                double err = 0;
                for (int k = 0; k < 3; ++k)
                    err = std::max(err, std::abs(c[k] / lit - rgb[k] / top));
                if (err < 0.15)
                    return true;
            }
        return false;
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

const std::array<double, 3> kPlaneColour[3] = {{0.8, 0.45, 1.0}, {1.0, 0.4, 0.4}, {0.35, 0.65, 1.0}};

TEST_F(SlicePlanes, CrosshairAndSlabLinesInThePlaneColours)
{
    // Per view axis: the in-plane axes (u, v); line 1 at u stands for the
    // plane of axis u, line 2 at v for the plane of axis v.
    const struct
    {
        int axis, u, v;
    } cases[] = {{2, 0, 1}, {1, 0, 2}, {0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis);
        view_->setOrientation(c.axis);
        view_->setSlab(0, 0);
        Point3 centre{20, 24, 30};
        view_->setCrosshair(true, centre);
        centre[static_cast<std::size_t>(c.axis)] = view_->sliceCoordinate();
        auto img = view_->grabImage();
        // A point on each line, away from the crossing.
        Point3 onU = centre, onV = centre;
        onU[static_cast<std::size_t>(c.v)] += 12;
        onV[static_cast<std::size_t>(c.u)] += 12;
        const auto a = display(onU), b = display(onV);
        EXPECT_TRUE(lineColourNear(img, a[0], a[1], kPlaneColour[c.u]));
        EXPECT_TRUE(lineColourNear(img, b[0], b[1], kPlaneColour[c.v]));
        // Beside the lines (6 mm off) nothing is drawn while there is no slab.
        Point3 off = onU;
        off[static_cast<std::size_t>(c.u)] += 6;
        const auto o = display(off);
        EXPECT_LT(colourAt(img, o[0], o[1])[0], 40);

        // A 12 mm slab: companions 6 mm to each side of each line.
        view_->setSlab(1, 12.0);
        img = view_->grabImage();
        for (double side : {-6.0, 6.0}) {
            Point3 p = onU, q = onV;
            p[static_cast<std::size_t>(c.u)] += side;
            q[static_cast<std::size_t>(c.v)] += side;
            const auto pd = display(p), qd = display(q);
            EXPECT_TRUE(lineColourNear(img, pd[0], pd[1], kPlaneColour[c.u])) << side;
            EXPECT_TRUE(lineColourNear(img, qd[0], qd[1], kPlaneColour[c.v])) << side;
        }
    }
}

TEST_F(SlicePlanes, CrosshairCentreHitsWithinTenPixels)
{
    // The centre placed on a whole display pixel, so that the offsets below
    // are its exact distances.
    view_->renderNow();
    const int x = 140, y = 110;
    auto* r = view_->renderer();
    r->SetDisplayPoint(x, y, 0.5);
    r->DisplayToWorld();
    double w[4];
    r->GetWorldPoint(w);
    const Point3 centre{w[0] / w[3], w[1] / w[3], view_->sliceCoordinate()};
    view_->setCrosshair(true, centre);
    EXPECT_FALSE(view_->hitsCrosshairCentre(x, y)) << "only with the handles on";
    view_->setCrosshairHandles(true);
    const struct
    {
        int dx, dy;
        bool hit;
    } cases[] = {{0, 0, true},   {10, 0, true},  {-10, 0, true},  {0, 10, true},   {0, -10, true},
                 {10, 10, true}, {11, 0, false}, {0, -11, false}, {-11, 5, false}, {3, 11, false}};
    for (const auto& c : cases)
        EXPECT_EQ(view_->hitsCrosshairCentre(x + c.dx, y + c.dy), c.hit) << c.dx << "," << c.dy;
    view_->setCrosshair(false, centre);
    EXPECT_FALSE(view_->hitsCrosshairCentre(x, y));
}

TEST_F(SlicePlanes, HandlePairsSitOnTheLinesAroundTheCentre)
{
    view_->setCrosshairHandles(true);
    const struct
    {
        int axis, u, v;
        double a; // 0.3 × the smaller in-plane extent (63 mm by 63 or 62 mm)
    } cases[] = {{2, 0, 1, 0.3 * 63}, {1, 0, 2, 0.3 * 62}, {0, 1, 2, 0.3 * 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis);
        view_->setOrientation(c.axis);
        const Point3 centre{20, 24, 30};
        view_->setCrosshair(true, centre);
        const double offsets[4][2] = {{0, c.a}, {0, -c.a}, {c.a, 0}, {-c.a, 0}};
        for (int pair = 0; pair < 4; ++pair) {
            const Point3 p = view_->crosshairHandlePosition(pair);
            EXPECT_NEAR(p[static_cast<std::size_t>(c.u)],
                        centre[static_cast<std::size_t>(c.u)] + offsets[pair][0], 1e-6)
                << pair;
            EXPECT_NEAR(p[static_cast<std::size_t>(c.v)],
                        centre[static_cast<std::size_t>(c.v)] + offsets[pair][1], 1e-6)
                << pair;
            EXPECT_NEAR(p[static_cast<std::size_t>(c.axis)],
                        view_->sliceCoordinate() + view_->signedSliceSpacing(), 1e-6);
        }
    }
}

TEST_F(SlicePlanes, SlabTypesPickMaximumMinimumAndMean)
{
    // Slice 26 lies inside the cube; a 20 mm slab spans slices 21..31, six of
    // them in the cube (1000 HU) and five in air (−1000 HU).
    view_->setWindowLevel(3000, 0);
    view_->setSlice(26);
    const Point3 inCube{52, 52, view_->sliceCoordinate()};
    const struct
    {
        int mode;
        double thickness;
        int low, high;
    } cases[] = {
        {0, 0.0, 200, 225},  // the slice itself: 1000 HU
        {1, 20.0, 200, 225}, // maximum: the cube
        {2, 20.0, 30, 55},   // minimum: the air around it
        {3, 20.0, 100, 170}, // mean: between them, nearer the cube
    };
    for (const auto& c : cases) {
        view_->setSlab(c.mode, c.thickness);
        const auto d = display(inCube);
        const int grey = colourAt(view_->grabImage(), d[0], d[1])[0];
        EXPECT_GE(grey, c.low) << "mode " << c.mode;
        EXPECT_LE(grey, c.high) << "mode " << c.mode;
    }
}

// Back to the orthogonal planes: the frame drawn right after shows the plane
// as it was before the turn, on every axis, with no slice change between.
TEST_F(SlicePlanes, BackToOrthogonalPlanesRedrawsThePlaneAtOnce)
{
    view_->setWindowLevel(100, 500); // the cube white, air black
    // Centroid and count of the white pixels of a fresh frame.
    const auto cube = [this](double& cx, double& cy) {
        auto img = view_->grabImage();
        const int* dims = img->GetDimensions();
        int n = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < dims[1]; ++y)
            for (int x = 0; x < dims[0]; ++x)
                if (static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0))[0] > 200) {
                    sx += x, sy += y, ++n;
                }
        cx = n ? sx / n : 0;
        cy = n ? sy / n : 0;
        return n;
    };
    for (int axis : {2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "axis " << axis);
        view_->setOrientation(axis);
        Point3 centre{52, 52, 54}; // inside the cube
        view_->setSlice(view_->sliceIndexAt(centre[static_cast<std::size_t>(axis)]));
        double x0 = 0, y0 = 0;
        const int before = cube(x0, y0);
        ASSERT_GT(before, 20);
        const auto letters = view_->orientationLabels();

        // A turn of 40° about the volume's middle takes the cube elsewhere.
        centre = {32, 32, 32};
        centre[static_cast<std::size_t>(axis)] = view_->sliceCoordinate();
        view_->rotatePlaneInView(centre, false, 0.7);
        ASSERT_TRUE(view_->isOblique());
        double x1 = 0, y1 = 0;
        cube(x1, y1);
        ASSERT_GT(std::hypot(x1 - x0, y1 - y0), 5.0) << "the turn moved nothing";

        view_->resetOblique();
        EXPECT_FALSE(view_->isOblique());
        EXPECT_EQ(view_->orientationLabels(), letters);
        double x2 = 0, y2 = 0;
        EXPECT_NEAR(cube(x2, y2), before, before / 10);
        EXPECT_NEAR(x2, x0, 1.5);
        EXPECT_NEAR(y2, y0, 1.5);
    }
}

} // namespace
