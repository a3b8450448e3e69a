// Measurement drawing on a rendered slice view (Xvfb + Mesa): measurements of
// another plane drawn as dashed projections where their plane cuts this one,
// spine labellings with their ticks and level names, and the pixel probe.
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace {

using qd::view::Point3;
using qd::view::SliceView;

// A CT block of nx×ny×nz voxels of 1 mm × 1 mm × dz, every voxel 40 HU
// except voxel (2, 3, 1), which is 1234.
qd::dicom::Volume block(int nx, int ny, int nz, double dz)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(1.0, 1.0, dz);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (vtkIdType i = 0; i < static_cast<vtkIdType>(nx) * ny * nz; ++i)
        p[i] = 40;
    *static_cast<short*>(image->GetScalarPointer(2, 3, 1)) = 1234;
    return qd::test::axialCtVolume(image);
}

class SliceDraw : public ::testing::Test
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
    }

    void show(const qd::dicom::Volume& volume)
    {
        view_->setVolume(volume, QStringLiteral("Bloco"));
        // A window far above every voxel: the image is black under the drawing.
        view_->setWindowLevel(100, 3000);
        view_->renderNow();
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

    static int brightness(vtkImageData* img, double x, double y)
    {
        const int* dims = img->GetDimensions();
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        if (ix < 0 || iy < 0 || ix >= dims[0] || iy >= dims[1])
            return -1;
        auto* px = static_cast<unsigned char*>(img->GetScalarPointer(ix, iy, 0));
        return px[0] + px[1] + px[2];
    }

    static qd::measure::Measurement measurement(int type, int axis, int slice,
                                                std::vector<qd::measure::Point2> points, std::string label)
    {
        qd::measure::Measurement m;
        m.type = type;
        m.axis = axis;
        m.slice = slice;
        m.points = std::move(points);
        m.label = std::move(label);
        m.ownerTag = "c3d5a4a0-0000-4000-8000-00000000000" + std::to_string(type % 10);
        return m;
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceDraw, ReformatDrawsOnlyTheMeasurementsItsSliceCutsWithTheirLabelsBeside)
{
    show(block(64, 64, 32, 2.0));
    // Four regions on four axial slices, each over its own band of y.
    const struct
    {
        int slice;
        double y0, y1;
    } regions[] = {{4, 5, 12}, {10, 15, 22}, {16, 25, 32}, {22, 35, 42}};
    std::vector<qd::measure::Measurement> list;
    for (const auto& r : regions)
        list.push_back(measurement(qd::measure::kRectangle, 2, r.slice, {{10, r.y0}, {30, r.y1}}, {}));
    view_->loadMeasurements(list);
    view_->setOrientation(1); // coronal: x across, z up
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The coronal slice through the middle of region k's band.
        view_->setSlice(view_->sliceIndexAt((regions[k].y0 + regions[k].y1) / 2));
        view_->renderNow();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(view_->measurementProjected(i), i == k) << i;
            const auto rect = view_->labelRects()[static_cast<std::size_t>(i)];
            if (i != k) {
                EXPECT_EQ(rect[2], 0.0) << "label of a region this slice misses, " << i;
                continue;
            }
            // Its label stands beside its dashed line (z = 2 × slice mm),
            // not at the top of the pane.
            ASSERT_GT(rect[2], 0.0);
            const auto line = display({20, view_->sliceCoordinate(), 2.0 * regions[k].slice});
            EXPECT_LT(std::abs(rect[1] + rect[3] / 2 - line[1]), 40.0);
            EXPECT_LT(rect[1] + rect[3], 256.0 - 20);
        }
    }
}

TEST_F(SliceDraw, MeasurementOfAnotherPlaneIsDashedWhereItsPlaneCutsThisOne)
{
    show(block(64, 64, 32, 2.0));
    // A distance on axial slice 5 (z = 10 mm), x from 10 to 50 mm at y = 20.
    view_->loadMeasurements({measurement(qd::measure::kDistance, 2, 5, {{10, 20}, {50, 20}}, {})});
    view_->renderNow();
    EXPECT_FALSE(view_->measurementProjected(0));
    EXPECT_TRUE(view_->projectionDashes().empty());

    view_->setOrientation(1); // coronal: x and z, the middle slice (y = 32 mm) misses it
    view_->renderNow();
    EXPECT_FALSE(view_->measurementProjected(0));
    view_->setSlice(20); // the coronal slice through y = 20 mm cuts it
    view_->renderNow();
    ASSERT_TRUE(view_->measurementProjected(0));
    const auto& dashes = view_->projectionDashes();
    ASSERT_GE(dashes.size(), 3u);
    // Every dash lies on z = 10 mm and inside x 10..50 mm, at the drawing
    // depth of the coronal slice shown.
    double covered = 0;
    for (const auto& d : dashes) {
        for (const auto& p : d) {
            EXPECT_NEAR(p[2], 10.0, 1e-9);
            EXPECT_GE(p[0], 10.0 - 1e-9);
            EXPECT_LE(p[0], 50.0 + 1e-9);
            EXPECT_NEAR(p[1], dashes.front()[0][1], 1e-9);
        }
        covered += std::abs(d[1][0] - d[0][0]);
    }
    EXPECT_NEAR(dashes.front()[0][0], 10.0, 1e-9);
    // 6-pixel dashes with 4-pixel gaps cover about 60 % of the segment.
    EXPECT_NEAR(covered / 40.0, 0.6, 0.08);
    // Its label is the measurement's own text.
    EXPECT_EQ(view_->measurementLabel(0), QStringLiteral("40,0 mm"));

    // On screen: lit in the middle of a dash, dark in the middle of a gap.
    auto img = view_->grabImage();
    const Point3 dashMid{(dashes[1][0][0] + dashes[1][1][0]) / 2, dashes[1][0][1], 10.0};
    const Point3 gapMid{(dashes[1][1][0] + dashes[2][0][0]) / 2, dashes[1][0][1], 10.0};
    const auto a = display(dashMid), b = display(gapMid);
    EXPECT_GT(brightness(img, a[0], a[1]), 150);
    EXPECT_LT(brightness(img, b[0], b[1]), 60);
    // Off the line (5 mm above) nothing is drawn.
    const auto c = display({dashMid[0], dashMid[1], 15.0});
    EXPECT_LT(brightness(img, c[0], c[1]), 60);

    // Back on its own plane it is drawn whole again.
    view_->setOrientation(2);
    view_->setSlice(5);
    view_->renderNow();
    EXPECT_FALSE(view_->measurementProjected(0));
    EXPECT_TRUE(view_->projectionDashes().empty());
}

TEST_F(SliceDraw, SpineLevelNamesStandAtTheirTicks)
{
    show(block(16, 64, 64, 1.0));
    view_->setOrientation(0); // sagittal: y and z
    view_->renderNow();
    view_->loadMeasurements(
        {measurement(qd::measure::kSpineLevels, 0, 3, {{32, 50}, {32, 30}, {32, 10}}, "L3,L4??,L5")});
    view_->setSlice(8); // labellings stay on every slice of their plane
    view_->renderNow();

    EXPECT_EQ(view_->measurementLevelLabels(0),
              (QStringList{QStringLiteral("L3"), QStringLiteral("L4??"), QStringLiteral("L5")}));
    EXPECT_EQ(view_->measurementLabel(0), QStringLiteral("Spine Labeling\nL3 - L5"));
    const auto anchors = view_->measurementLevelAnchors(0);
    ASSERT_EQ(anchors.size(), 3u);

    auto img = view_->grabImage();
    const double r = view_->devicePixelRatioF();
    const double zs[3] = {50, 30, 10};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto point = display({0, 32, zs[k]});
        // The name is anchored 36 pixels to the left of its point, at its height.
        const auto at = display(anchors[static_cast<std::size_t>(k)]);
        EXPECT_NEAR(at[0], point[0] - 36 * r, 1.0);
        EXPECT_NEAR(at[1], point[1], 1.0);
        // The tick crosses the line 20 px to the right (26 px each side) ...
        EXPECT_GT(brightness(img, point[0] + 20 * r, point[1]), 150);
        // ... and the name's box stands to the left of the tick.
        EXPECT_GT(brightness(img, at[0] - 2 * r, point[1] + 9 * r), 150);
    }
    // Between two levels, beside the line, nothing is drawn.
    const auto between = display({0, 32, 20});
    EXPECT_LT(brightness(img, between[0] + 20 * r, between[1]), 60);
}

TEST_F(SliceDraw, SpinePreviewShowsNamesOnEvenPointsWhileDragging)
{
    show(block(16, 64, 64, 1.0));
    view_->setOrientation(0);
    view_->setTool(21);
    view_->renderNow();
    const auto start = view_->displayToPlanePoint(128, 200);
    ASSERT_TRUE(start);
    ASSERT_TRUE(view_->placeMeasurementPoint(*start));
    ASSERT_TRUE(view_->measurementBeingDrawn());
    view_->dragMeasurement({(*start)[0], (*start)[1] - 30});
    view_->renderNow();
    const QStringList names = view_->measurementLevelLabels(0);
    ASSERT_GE(names.size(), 3);
    const auto anchors = view_->measurementLevelAnchors(0);
    ASSERT_EQ(anchors.size(), static_cast<std::size_t>(names.size()));
    // Even steps along the dragged line.
    const double step = anchors[1][2] - anchors[0][2];
    EXPECT_NEAR(step, -30.0 / (names.size() - 1), 1e-6);
    for (std::size_t k = 1; k < anchors.size(); ++k)
        EXPECT_NEAR(anchors[k][2] - anchors[k - 1][2], step, 1e-6);
}

TEST_F(SliceDraw, PixelProbeReadsTheVoxelUnderThePointer)
{
    show(block(8, 8, 4, 2.0));
    view_->setSlice(1);
    view_->renderNow();
    QSignalSpy spy(view_.get(), &SliceView::pixelProbed);
    const auto hot = display({2, 3, view_->sliceCoordinate()});
    const auto plain = display({6, 3, view_->sliceCoordinate()});
    view_->probePixel(static_cast<int>(std::lround(hot[0])), static_cast<int>(std::lround(hot[1])));
    view_->probePixel(static_cast<int>(std::lround(plain[0])), static_cast<int>(std::lround(plain[1])));
    view_->probePixel(1, 1); // outside the image
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("1234 HU"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("40 HU"));
    EXPECT_EQ(spy[2][0].toString(), QString());

    view_->setModalityOverride(QStringLiteral("MR"));
    view_->probePixel(static_cast<int>(std::lround(hot[0])), static_cast<int>(std::lround(hot[1])));
    EXPECT_EQ(spy.back()[0].toString(), QStringLiteral("Valor 1234"));
}

} // namespace
