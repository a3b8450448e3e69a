// Measurements on a rendered slice view (Xvfb + Mesa): calibrated lengths and
// Hounsfield statistics read from the voxels whatever the display window,
// the overlay of label frames, leaders and handles, and placing with tools.
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

using qd::view::SliceView;

// 64×64×8 CT, 0.5 × 0.5 × 2 mm: soft tissue (40 HU) for x < 16 mm, air to
// the right. In-plane spacing below 1 tells millimetres from voxel counts.
qd::dicom::Volume halfBody()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(64, 64, 8);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int z = 0; z < 8; ++z)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                p[(z * 64 + y) * 64 + x] = x < 32 ? 40 : -1000;
    return qd::test::axialCtVolume(image);
}

class SliceMeasure : public ::testing::Test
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
        view_->setVolume(halfBody(), QStringLiteral("Meio corpo"));
        view_->setSlice(3);
        view_->renderNow();
    }

    std::array<double, 2> toDisplay(double u, double v)
    {
        auto* r = view_->renderer();
        r->SetWorldPoint(u, v, view_->sliceCoordinate(), 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        return {d[0], d[1]};
    }

    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

TEST_F(SliceMeasure, LengthsAndStatisticsComeFromTheVolumeNotTheDisplay)
{
    // A window far above every voxel: the picture is black, so statistics of
    // displayed grey levels would read all zero.
    view_->setWindowLevel(100, 3000);
    ASSERT_TRUE(view_->addScreenMeasurement(0, {{0.3, 0.5}, {0.7, 0.5}}, QString()));
    view_->setMeasurementPoints(0, {{2.0, 10.0}, {12.0, 10.0}});
    ASSERT_TRUE(view_->addScreenMeasurement(2, {{0.2, 0.2}, {0.4, 0.4}}, QString()));
    // Samples every 0.5 mm: x 12.0..20.5 (8 in tissue, 10 in air), y 5.0..9.5.
    view_->setMeasurementPoints(1, {{11.75, 4.75}, {20.75, 9.75}});
    view_->renderNow();

    EXPECT_EQ(view_->measurementLabel(0), QStringLiteral("10,0 mm"));

    const auto stats = view_->measurementRegionStats(view_->measurements()[1]);
    EXPECT_EQ(stats.count, 180);
    EXPECT_NEAR(stats.mean, (8 * 40.0 - 10 * 1000.0) / 18.0, 1e-9);
    EXPECT_NEAR(stats.deviation, 1040.0 * std::sqrt(8.0 / 18.0 * 10.0 / 18.0), 1e-9);
    EXPECT_EQ(stats.minimum, -1000);
    EXPECT_EQ(stats.maximum, 40);
    EXPECT_EQ(view_->measurementLabel(1),
              QStringLiteral("Área: 45,0 mm²\nMédia: -537,8 ± 516,8 HU\nMín: -1000  Máx: 40"));

    // Another window changes the picture, never the numbers.
    view_->setWindowLevel(2000, 0);
    view_->renderNow();
    EXPECT_EQ(view_->measurementLabel(1),
              QStringLiteral("Área: 45,0 mm²\nMédia: -537,8 ± 516,8 HU\nMín: -1000  Máx: 40"));
}

TEST_F(SliceMeasure, OutlineAndLabelFrameAreDrawnInTheMeasurementColour)
{
    view_->setWindowLevel(100, 3000); // black image under the drawing
    ASSERT_TRUE(view_->addScreenMeasurement(0, {{0.2, 0.5}, {0.5, 0.5}}, QString()));
    view_->setMeasurementPoints(0, {{4.0, 16.0}, {12.0, 16.0}});
    auto img = view_->grabImage();
    // The line is drawn over the black image.
    const auto mid = toDisplay(8.0, 16.0);
    auto* px = static_cast<unsigned char*>(img->GetScalarPointer(static_cast<int>(std::lround(mid[0])),
                                                                 static_cast<int>(std::lround(mid[1])), 0));
    EXPECT_GT(px[0] + px[1] + px[2], 150);
    // The label has a frame, hit-testable through its rectangle, filled in
    // the same colour as the line.
    ASSERT_EQ(view_->labelRects().size(), 1u);
    const auto rect = view_->labelRects()[0];
    ASSERT_GT(rect[2], 10);
    ASSERT_GT(rect[3], 5);
    auto* corner = static_cast<unsigned char*>(
        img->GetScalarPointer(static_cast<int>(rect[0] + 2), static_cast<int>(rect[1] + rect[3] / 2), 0));
    EXPECT_NEAR(corner[0], px[0], 40);
    EXPECT_NEAR(corner[1], px[1], 40);
    EXPECT_NEAR(corner[2], px[2], 40);
    // The label is clear of its own line.
    const double lineY = mid[1];
    EXPECT_TRUE(rect[1] > lineY || rect[1] + rect[3] < lineY || rect[0] > toDisplay(12.0, 16.0)[0]);
}

TEST_F(SliceMeasure, HandlesFollowTheHoveredMeasurementAndItsType)
{
    ASSERT_TRUE(view_->addScreenMeasurement(0, {{0.2, 0.3}, {0.5, 0.3}}, QString()));
    ASSERT_TRUE(view_->addScreenMeasurement(2, {{0.2, 0.6}, {0.5, 0.8}}, QString()));
    // A hovered distance shows a ring around both of its ends.
    view_->setWindowLevel(100, 3000);
    view_->setHoveredMeasurement(0, -1);
    auto img = view_->grabImage();
    const auto& pts = view_->measurements()[0].points;
    auto ringLit = [&](vtkImageData* image, const qd::measure::Point2& p) {
        const auto d = toDisplay(p[0], p[1]);
        // 6 px above the point, on the ring, away from the line itself.
        auto* q = static_cast<unsigned char*>(image->GetScalarPointer(
            static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1] + 6)), 0));
        return q[0] + q[1] + q[2] > 150;
    };
    EXPECT_TRUE(ringLit(img, pts[0]));
    EXPECT_TRUE(ringLit(img, pts[1]));
    // A hovered rectangle shows only the handle under the pointer.
    view_->setHoveredMeasurement(1, 1);
    img = view_->grabImage();
    const auto& box = view_->measurements()[1].points;
    EXPECT_FALSE(ringLit(img, pts[0]));
    EXPECT_TRUE(ringLit(img, box[1]));
    EXPECT_FALSE(ringLit(img, box[0]));
}

TEST_F(SliceMeasure, PolygonClosesNearItsFirstPointAndLeavingFinishesOrCancels)
{
    view_->setTool(10);
    QSignalSpy finished(view_.get(), &SliceView::measurementFinished);
    const double px = view_->worldUnitsPerPixel();
    ASSERT_GT(px, 0);
    const qd::measure::Point2 a{4, 4}, b{12, 4}, c{12, 12};
    ASSERT_TRUE(view_->placeMeasurementPoint(a));
    ASSERT_TRUE(view_->placeMeasurementPoint(b));
    // Two placed points: a press at the start adds a point instead.
    ASSERT_TRUE(view_->placeMeasurementPoint(c));
    ASSERT_TRUE(view_->placeMeasurementPoint(c)); // a quick double press
    ASSERT_TRUE(view_->placeMeasurementPoint({a[0] + 5 * px, a[1]}));
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(view_->measurements().size(), 1u);
    EXPECT_EQ(view_->measurements()[0].points.size(), 3u); // no duplicate end point
    EXPECT_FALSE(view_->measurementBeingDrawn());

    // Leaving with two placed points cancels; with three it finishes.
    ASSERT_TRUE(view_->placeMeasurementPoint(a));
    ASSERT_TRUE(view_->placeMeasurementPoint(b));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view_.get(), &leave);
    EXPECT_EQ(view_->measurements().size(), 1u);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(view_->placeMeasurementPoint(a));
    ASSERT_TRUE(view_->placeMeasurementPoint(b));
    ASSERT_TRUE(view_->placeMeasurementPoint(c));
    QCoreApplication::sendEvent(view_.get(), &leave);
    EXPECT_EQ(view_->measurements().size(), 2u);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(view_->measurements()[1].points.size(), 3u);
}

TEST_F(SliceMeasure, ToolsStartTheirTypesWithFreshOwnerTags)
{
    view_->setTool(7); // no measurement tool
    EXPECT_FALSE(view_->placeMeasurementPoint({5, 5}));
    EXPECT_TRUE(view_->measurements().empty());
    std::set<std::string> tags;
    for (int tool : {3, 5, 11, 27}) {
        view_->setTool(tool);
        ASSERT_TRUE(view_->placeMeasurementPoint({5, 5}));
        const auto& m = view_->measurements().back();
        EXPECT_EQ(m.type, SliceView::measurementTypeForTool(tool));
        EXPECT_EQ(m.points.size(), (tool == 11 || tool == 27) ? 1u : 2u);
        EXPECT_EQ(m.ownerTag.size(), 36u);
        tags.insert(m.ownerTag);
        view_->setTool(tool); // re-selecting the tool drops the unfinished one
        EXPECT_TRUE(view_->measurements().empty());
    }
    EXPECT_EQ(tags.size(), 4u);
}

} // namespace
