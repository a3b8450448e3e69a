// Slice view state without drawing: navigation clamps, window, plane rules,
// frames of reference, batching, measurement picking and undo.
#include "view/render/render_batch.h"
#include "view/render/reslice_quality.h"
#include "view/slice_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>

namespace {

using qd::view::SliceView;

qd::dicom::Volume volume(int nx = 20, int ny = 20, int nz = 51)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.studyUid = "1.2";
    v.seriesUid = "1.2.1";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

class SliceState : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("QD_DATA_DIR", dir_.path().toUtf8()); }
    QTemporaryDir dir_;
};

TEST_F(SliceState, EmptyViewReportsNothing)
{
    SliceView view;
    EXPECT_EQ(view.sliceCount(), 0);
    EXPECT_EQ(view.sliceCoordinate(), 0.0);
    EXPECT_EQ(view.sliceIndexAt(123.0), 0);
    EXPECT_FALSE(view.viewState().valid);
    view.setSlice(4); // no-op
    EXPECT_EQ(view.sliceIndex(), 0);
}

TEST_F(SliceState, SlicesAreClampedAndSignalledOnce)
{
    SliceView view;
    view.setVolume(volume(), QStringLiteral("S"));
    QSignalSpy spy(&view, &SliceView::sliceChanged);
    view.setSlice(-5);
    EXPECT_EQ(view.sliceIndex(), 0);
    view.setSlice(51 + 3);
    EXPECT_EQ(view.sliceIndex(), 50);
    const int emitted = spy.count();
    view.setSlice(50);
    EXPECT_EQ(spy.count(), emitted);
    EXPECT_EQ(view.sliceIndexAt(-100), 0);
    EXPECT_EQ(view.sliceIndexAt(1000), 50);
    EXPECT_DOUBLE_EQ(view.sliceCoordinate(), 100.0);
    // axial camera looks along −z: the lift toward the camera is +half a slice
    EXPECT_DOUBLE_EQ(view.signedSliceSpacing(), 1.0);
}

TEST_F(SliceState, OrientationClampsAndLandsMidway)
{
    SliceView view;
    view.setVolume(volume(20, 50, 51), QStringLiteral("S"));
    view.setOrientation(7);
    EXPECT_EQ(view.axis(), 2);
    view.setOrientation(-1);
    EXPECT_EQ(view.axis(), 0);
    EXPECT_EQ(view.sliceIndex(), 10);
    view.setOrientation(1);
    EXPECT_EQ(view.sliceIndex(), 25);
}

TEST_F(SliceState, WindowWidthIsAtLeastOne)
{
    SliceView view;
    view.setVolume(volume(), QStringLiteral("S"));
    QSignalSpy spy(&view, &SliceView::windowLevelChanged);
    view.setWindowLevel(0, 40);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 1.0);
    EXPECT_EQ(spy.at(0).at(1).toDouble(), 40.0);
    view.setWindowLevel(std::nan(""), 3); // ignored
    EXPECT_EQ(view.windowWidth(), 1.0);
    EXPECT_DOUBLE_EQ(qd::view::windowedGrey(false, 40, 400, 40), 127.5);
    EXPECT_DOUBLE_EQ(qd::view::windowedGrey(false, -500, 400, 40), 0.0);
    EXPECT_DOUBLE_EQ(qd::view::windowedGrey(true, 40, 400, 40), 127.5);
}

TEST_F(SliceState, PlaneRulesKeepAnatomyUpright)
{
    SliceView view;
    auto v = volume();
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 0, -1};
    v.normal = {0, 1, 0};
    view.setVolume(v, QStringLiteral("S"));
    view.setOrientation(1);
    qd::view::Point3 n, up;
    view.viewNormalAndUp(n, up);
    EXPECT_EQ(n, (qd::view::Point3{0, -1, 0}));
    EXPECT_EQ(up, (qd::view::Point3{0, 0, -1}));
    view.setVolume(volume(), QStringLiteral("T"));
    view.setOrientation(0);
    view.viewNormalAndUp(n, up);
    EXPECT_EQ(n, (qd::view::Point3{1, 0, 0}));
    EXPECT_EQ(up, (qd::view::Point3{0, 0, 1}));
}

TEST_F(SliceState, FramesOfReference)
{
    auto a = volume();
    auto b = volume();
    a.frameOfReferenceUid = "1";
    b.frameOfReferenceUid = "1";
    b.studyUid = "other";
    EXPECT_TRUE(qd::view::sameFrameOfReference(a, b));
    b.frameOfReferenceUid.clear();
    b.studyUid = a.studyUid;
    EXPECT_FALSE(qd::view::sameFrameOfReference(a, b)); // one registered, one not
    a.frameOfReferenceUid.clear();
    EXPECT_TRUE(qd::view::sameFrameOfReference(a, b));
    a.studyUid.clear();
    b.studyUid.clear();
    EXPECT_FALSE(qd::view::sameFrameOfReference(a, b));
}

TEST_F(SliceState, ObliqueRoundTripAndSlab)
{
    SliceView view;
    view.setVolume(volume(), QStringLiteral("S"));
    const double c = std::cos(0.3), s = std::sin(0.3);
    const std::array<double, 16> m{c, -s, 0, 5, s, c, 0, -2, 0, 0, 1, 1, 0, 0, 0, 1};
    QSignalSpy spy(&view, &SliceView::sliceChanged);
    view.setResliceMatrix(m);
    view.setResliceMatrix(m);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(view.isOblique());
    const qd::view::Point3 p{3, 4, 5};
    const auto back = view.worldToSlice(view.sliceToWorld(p));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p[i], 1e-9);
    view.resetOblique();
    EXPECT_FALSE(view.isOblique());
    EXPECT_EQ(view.sliceToWorld(p), p);
    view.setSlab(1, 0.0);
    EXPECT_EQ(view.slabMode(), 0);
    view.setSlab(3, 10.0);
    EXPECT_EQ(view.slabMode(), 3);
    EXPECT_EQ(view.slabThickness(), 10.0);
    view.setVolume(volume(), QStringLiteral("S")); // same series keeps it
    EXPECT_EQ(view.slabMode(), 3);
    auto other = volume();
    other.seriesUid = "9";
    view.setVolume(other, QStringLiteral("O"));
    EXPECT_EQ(view.slabMode(), 0);
}

TEST_F(SliceState, OneRenderPerViewPerBatch)
{
    SliceView view;
    view.setVolume(volume(), QStringLiteral("S"));
    const auto before = qd::view::sliceDrawCounters().draws;
    qd::view::beginRenderBatch();
    qd::view::beginRenderBatch();
    for (int i = 0; i < 100; ++i)
        view.requestRender();
    qd::view::endRenderBatch();
    EXPECT_EQ(qd::view::sliceDrawCounters().draws, before);
    qd::view::endRenderBatch();
    EXPECT_EQ(qd::view::sliceDrawCounters().draws, before + 1);
}

TEST_F(SliceState, StepsWrapThroughPhases)
{
    SliceView view;
    auto v = volume(8, 8, 10);
    for (int i = 0; i < 3; ++i) {
        auto img = vtkSmartPointer<vtkImageData>::New();
        img->DeepCopy(v.image);
        v.phaseImages.push_back(img);
    }
    v.image = v.phaseImages[0];
    view.setVolume(v, QStringLiteral("S"));
    QSignalSpy phases(&view, &SliceView::phaseShown);
    view.setSlice(9);
    view.stepSlices(1);
    EXPECT_EQ(view.phase(), 1);
    EXPECT_EQ(view.sliceIndex(), 0);
    EXPECT_EQ(phases.count(), 1);
    view.setPhase(-1);
    EXPECT_EQ(view.phase(), 2);
    view.setSlice(9);
    view.stepSlices(1);
    EXPECT_EQ(view.phase(), 0);
    EXPECT_EQ(view.sliceIndex(), 0);
}

TEST_F(SliceState, PickingUndoAndScreenMeasurements)
{
    SliceView view;
    view.resize(200, 200);
    view.setVolume(volume(), QStringLiteral("S"));
    view.setTool(3);
    ASSERT_TRUE(view.placeMeasurementPoint({5, 5}));
    ASSERT_EQ(view.measurements().size(), 1u);
    EXPECT_EQ(view.measurements()[0].ownerTag.size(), 36u);
    view.setTool(3); // re-selecting the tool cancels the unfinished one
    EXPECT_TRUE(view.measurements().empty());
    view.setTool(7);
    EXPECT_FALSE(view.placeMeasurementPoint({5, 5}));

    // a text annotation from screen fractions; bad input adds nothing
    EXPECT_FALSE(view.addScreenMeasurement(1, {{0.2, 0.2}, {0.4, 0.4}}, QString()));
    EXPECT_FALSE(view.addScreenMeasurement(99, {{0.2, 0.2}, {0.4, 0.4}}, QString()));
    EXPECT_FALSE(view.addScreenMeasurement(0, {{0.2, 0.2}, {1.4, 0.4}}, QString()));
    EXPECT_TRUE(view.addScreenMeasurement(7, {{0.5, 0.5}}, QStringLiteral("nota")));
    EXPECT_TRUE(view.addScreenMeasurement(0, {{0.25, 0.5}, {0.75, 0.5}}, QString()));
    ASSERT_EQ(view.measurements().size(), 2u);

    const auto& d = view.measurements()[1];
    const double perPixel = view.worldUnitsPerPixel();
    int handle = 99;
    // 6.9 px from an end point picks it; 7 px does not pick the point
    EXPECT_EQ(view.pickMeasurement({d.points[0][0], d.points[0][1] + 6.9 * perPixel}, handle), 1);
    EXPECT_EQ(handle, 0);
    const qd::view::Point3 unused{};
    (void)unused;
    handle = 99;
    EXPECT_EQ(
        view.pickMeasurement({(d.points[0][0] + d.points[1][0]) / 2, d.points[0][1] + 10 * perPixel}, handle),
        -1);
    EXPECT_EQ(handle, 99);

    QSignalSpy changed(&view, &SliceView::measurementsChanged);
    view.removeMeasurement(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.selectedMeasurement(), -1);
    for (int i = 0; i < 120; ++i)
        view.pushMeasurementUndo();
    EXPECT_EQ(view.undoDepth(), 100);
}

TEST(ResliceQuality, DecisionTable)
{
    qd::view::ResliceQualityInputs in;
    in.zoom = 2.0;
    EXPECT_EQ(qd::view::decideResliceQuality(in).interpolation, 2);
    in.moving = true;
    EXPECT_EQ(qd::view::decideResliceQuality(in).interpolation, 1);
    in.moving = false;
    in.slab = true;
    const auto q = qd::view::decideResliceQuality(in);
    EXPECT_EQ(q.interpolation, 1);
    EXPECT_EQ(q.slabSampleFactor, 1);
    EXPECT_TRUE(q.resampleToScreenPixels);
    in = {};
    in.planesOnGpu = true;
    EXPECT_FALSE(qd::view::decideResliceQuality(in).resampleToScreenPixels);
    in = {};
    in.reformatted = true;
    in.reconstructionInterpolation = 0;
    EXPECT_EQ(qd::view::decideResliceQuality(in).interpolation, 0);
}

} // namespace
