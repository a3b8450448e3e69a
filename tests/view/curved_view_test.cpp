// The slice view's curved path and the shared vessel centre line without a
// display: per-point slices and the reformat state, curve mode, the
// centre-line history, and the keys that edit, end or clear the line.
#include "view/curved/centre_line.h"
#include "view/slice_view.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::view::CenterlinePoint;
using qd::view::SliceView;

// 40 × 40 × 10 voxels of 0.5 × 0.5 × 2 mm, the grid starting at (5, -3, 10).
qd::dicom::Volume volume(const std::string& series = "1.2.1")
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(40, 40, 10);
    image->SetSpacing(0.5, 0.5, 2.0);
    image->SetOrigin(5, -3, 10);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 40 * 40 * 10; ++i)
        p[i] = static_cast<short>(i % 40);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.seriesUid = series;
    v.frameOfReferenceUid = "1.2.3.4";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    v.petSuvFactor = 0.25;
    return v;
}

void press(SliceView& view, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
}

class CurvedView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        qd::view::setSharedCenterline(nullptr, {});
        qd::view::setCenterlineEditing(false);
        view_.resize(200, 200);
        view_.setVolume(volume(), QStringLiteral("TC"));
        view_.setSlice(3);
    }
    void TearDown() override
    {
        qd::view::setSharedCenterline(nullptr, {});
        qd::view::setCenterlineEditing(false);
    }

    QTemporaryDir dir_;
    SliceView view_;
};

TEST_F(CurvedView, PathOverSeveralSlicesGivesTheReformatState)
{
    QSignalSpy changed(&view_, &SliceView::curveChanged);
    view_.setWindowLevel(300, 20);
    view_.addCurvePoint({8, 2});
    view_.addCurvePoint({14, 2});
    view_.setSlice(5);
    view_.addCurvePoint({20, 4});
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(view_.curvePlacing());
    const auto curve = view_.curveState();
    EXPECT_EQ(curve.plane, 2);
    EXPECT_EQ(curve.slice, 3);
    EXPECT_EQ(curve.slices, (std::vector<int>{3, 3, 5}));

    const auto state = view_.curvedMprState();
    ASSERT_TRUE(state.volume.image);
    ASSERT_EQ(state.path.size(), 3u);
    // Slice k of the grid lies at z = 10 + 2k.
    EXPECT_EQ(state.path[0], (std::array<double, 3>{8, 2, 16}));
    EXPECT_EQ(state.path[2], (std::array<double, 3>{20, 4, 20}));
    EXPECT_EQ(state.normal, (std::array<double, 3>{0, 0, 1}));
    EXPECT_DOUBLE_EQ(state.extentBelow, 10.0 - 16.0); // bounds z 10 .. 28
    EXPECT_DOUBLE_EQ(state.extentAbove, 28.0 - 20.0);
    EXPECT_DOUBLE_EQ(state.smallestSpacing, 0.5);
    EXPECT_DOUBLE_EQ(state.volume.windowWidth, 300.0);
    EXPECT_DOUBLE_EQ(state.volume.windowCenter, 20.0);

    const auto out = qd::view::curvedReformat(state, 0.0);
    ASSERT_TRUE(out.image);
    int dims[3];
    out.image->GetDimensions(dims);
    EXPECT_EQ(dims[1], 29); // -6 .. +8 mm at 0.5 mm
    EXPECT_EQ(out.slicePositions, (std::vector<double>{0.0}));
    EXPECT_EQ(out.modality, "CT");
    EXPECT_EQ(out.seriesUid, "1.2.1");
    EXPECT_DOUBLE_EQ(out.windowWidth, 300.0);
    EXPECT_DOUBLE_EQ(out.petSuvFactor, 0.25);
    EXPECT_EQ(out.calibration.kind, qd::dicom::kCrossSectional);
    EXPECT_DOUBLE_EQ(out.calibration.rowSpacing, 0.5);
    // A source without a size calibration gives a picture without one.
    auto uncalibrated = state;
    uncalibrated.volume.calibration.kind = qd::dicom::kUncalibrated;
    EXPECT_EQ(qd::view::curvedReformat(uncalibrated, 0.0).calibration.kind, qd::dicom::kUncalibrated);
    // Along the first segment (y = 2, x from 8) the voxels read i % 40 with
    // i = (x - 5) / 0.5: column 2 is x = 9, voxel column 8.
    EXPECT_DOUBLE_EQ(out.image->GetScalarComponentAsDouble(2, 12, 0, 0), 8.0);

    EXPECT_FALSE(qd::view::curvedReformat(qd::view::CurvedMprState{}, 0.0).image);
    EXPECT_FALSE(qd::view::curvedReformat(qd::view::CurvedMprState{}, 0.0).error.empty());
}

TEST_F(CurvedView, KeysAndCurveModeEditThePath)
{
    view_.setTool(9);
    QSignalSpy finished(&view_, &SliceView::curveFinished);
    view_.addCurvePoint({8, 2});
    view_.addCurvePoint({14, 2});
    view_.setSlice(4);
    view_.addCurvePoint({20, 4});
    press(view_, Qt::Key_Delete); // the last point and its slice go
    EXPECT_EQ(view_.curveState().slices, (std::vector<int>{3, 3}));
    EXPECT_TRUE(view_.curvePlacing());
    press(view_, Qt::Key_Return);
    EXPECT_FALSE(view_.curvePlacing());
    EXPECT_EQ(finished.count(), 1);

    // In the curved layout a finished path takes no new point until cleared.
    view_.setCurveMode(true);
    view_.addCurvePoint({30, 4});
    EXPECT_EQ(view_.curvePoints().size(), 2u);
    view_.clearCurve();
    EXPECT_TRUE(view_.curvePoints().empty());
    view_.addCurvePoint({30, 4});
    EXPECT_EQ(view_.curvePoints().size(), 1u);
    // Esc while placing drops the path and its slices.
    press(view_, Qt::Key_Escape);
    EXPECT_TRUE(view_.curvePoints().empty());
    EXPECT_TRUE(view_.curveState().slices.empty());
    EXPECT_FALSE(view_.curvedMprState().volume.image); // fewer than two points
}

TEST_F(CurvedView, CentreLineHistoryKeepsAHundredStepsOfOneVolume)
{
    auto a = vtkSmartPointer<vtkImageData>::New();
    auto b = vtkSmartPointer<vtkImageData>::New();
    qd::view::setSharedCenterline(a, {{0, 0, 0}});
    for (int i = 0; i < 105; ++i)
        qd::view::pushCenterlineUndo({{double(i), 0, 0}});
    EXPECT_EQ(qd::view::centerlineUndoDepth(), 100);
    qd::view::pushCenterlineUndo({}); // empty lists are not history
    EXPECT_EQ(qd::view::centerlineUndoDepth(), 100);
    const auto revision = qd::view::sharedCenterlineRevision();
    qd::view::setSharedCenterline(a, {{1, 1, 1}, {2, 2, 2}}); // same volume: kept
    EXPECT_NE(qd::view::sharedCenterlineRevision(), revision);
    EXPECT_EQ(qd::view::centerlineUndoDepth(), 100);
    ASSERT_TRUE(qd::view::undoCenterlineEdit());
    EXPECT_EQ(qd::view::sharedCenterline(), (std::vector<CenterlinePoint>{{104, 0, 0}}));
    EXPECT_EQ(qd::view::sharedCenterlineVolume(), a.Get());
    EXPECT_EQ(qd::view::centerlineRedoDepth(), 1);
    qd::view::setSharedCenterline(b, {{3, 3, 3}}); // another volume: forgotten
    EXPECT_EQ(qd::view::centerlineUndoDepth(), 0);
    EXPECT_EQ(qd::view::centerlineRedoDepth(), 0);
    qd::view::setSharedCenterline(b, {});
    EXPECT_EQ(qd::view::sharedCenterlineVolume(), nullptr);
    // The line does not keep a closed series' voxels alive.
    qd::view::setSharedCenterline(b, {{3, 3, 3}});
    b = nullptr;
    EXPECT_EQ(qd::view::sharedCenterlineVolume(), nullptr);
}

TEST_F(CurvedView, CentreLinePointsAddInsertMoveAndRemove)
{
    QSignalSpy edited(&view_, &SliceView::centerlineEdited);
    view_.addCenterlinePoint({8, 2});
    view_.addCenterlinePoint({18, 2});
    view_.addCenterlinePoint({28, 2});
    ASSERT_TRUE(view_.centerlineBelongsHere());
    EXPECT_EQ(qd::view::sharedCenterlineVolume(), view_.volume().image.Get());
    EXPECT_EQ(qd::view::sharedCenterline()[1], (CenterlinePoint{18, 2, 16}));
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(view_.centerlineDrawnPoints().size(), 3u);

    // While editing, a click off the line goes into the nearest segment.
    qd::view::setCenterlineEditing(true);
    view_.addCenterlinePoint({12, 3});
    ASSERT_EQ(qd::view::sharedCenterline().size(), 4u);
    EXPECT_EQ(qd::view::sharedCenterline()[1], (CenterlinePoint{12, 3, 16}));
    // A dragged point keeps its own depth.
    view_.setSlice(6);
    view_.moveCenterlinePoint(1, {13, 4});
    EXPECT_EQ(qd::view::sharedCenterline()[1], (CenterlinePoint{13, 4, 16}));
    EXPECT_TRUE(view_.removeCenterlinePoint(1));
    EXPECT_TRUE(view_.removeCenterlinePoint(0));
    EXPECT_FALSE(view_.removeCenterlinePoint(0)); // two points stay
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);

    // Another series' view starts a line of its own.
    SliceView other;
    other.resize(200, 200);
    other.setVolume(volume("1.2.9"), QStringLiteral("TC"));
    other.addCenterlinePoint({9, 9});
    EXPECT_EQ(qd::view::sharedCenterline().size(), 1u);
    EXPECT_FALSE(view_.centerlineBelongsHere());
    EXPECT_TRUE(view_.centerlineDrawnPoints().empty());
    EXPECT_EQ(view_.centerlinePointAt(10, 10), -1);
}

TEST_F(CurvedView, CentreLineKeys)
{
    view_.setTool(22);
    QSignalSpy edited(&view_, &SliceView::centerlineEdited);
    QSignalSpy finished(&view_, &SliceView::centerlineFinished);
    QSignalSpy ended(&view_, &SliceView::centerlineEditEnded);
    auto* image = view_.volume().image.Get();
    qd::view::setSharedCenterline(image, {{8, 2, 16}, {18, 2, 16}, {28, 2, 16}});

    press(view_, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    // Delete outside editing drops the last point, undoably.
    press(view_, Qt::Key_Delete);
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
    EXPECT_EQ(qd::view::centerlineUndoDepth(), 1);
    EXPECT_EQ(edited.count(), 1);

    // While editing: Delete removes the touched point (never below two),
    // Return and Esc end the editing and leave the line alone.
    qd::view::setCenterlineEditing(true);
    qd::view::setSharedCenterline(image, {{8, 2, 16}, {18, 2, 16}, {28, 2, 16}});
    qd::view::setCenterlineSelectedPoint(0);
    press(view_, Qt::Key_Delete);
    EXPECT_EQ(qd::view::sharedCenterline(), (std::vector<CenterlinePoint>{{18, 2, 16}, {28, 2, 16}}));
    press(view_, Qt::Key_Delete);
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
    press(view_, Qt::Key_Return);
    press(view_, Qt::Key_Escape);
    EXPECT_EQ(ended.count(), 2);
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
    qd::view::setCenterlineEditing(false);

    // A single point goes with Delete.
    qd::view::setSharedCenterline(image, {{8, 2, 16}});
    press(view_, Qt::Key_Delete);
    EXPECT_TRUE(qd::view::sharedCenterline().empty());

    // The line of another series is not shown here: Delete leaves it whole,
    // editing or not.
    SliceView other;
    other.resize(200, 200);
    other.setVolume(volume("1.2.9"), QStringLiteral("TC"));
    const std::vector<CenterlinePoint> elsewhere{{8, 2, 16}, {18, 2, 16}, {28, 2, 16}};
    for (bool editing : {false, true}) {
        qd::view::setCenterlineEditing(editing);
        for (const auto& line : {elsewhere, std::vector<CenterlinePoint>{{8, 2, 16}}}) {
            qd::view::setSharedCenterline(other.volume().image, line);
            press(view_, Qt::Key_Delete);
            EXPECT_EQ(qd::view::sharedCenterline(), line) << editing;
            EXPECT_EQ(qd::view::sharedCenterlineVolume(), other.volume().image.Get());
        }
    }
    qd::view::setCenterlineEditing(false);
}

TEST_F(CurvedView, EscapeClearsOnlyWithTheVesselToolAndUndoBringsTheLineBack)
{
    auto* image = view_.volume().image.Get();
    const std::vector<CenterlinePoint> line{{8, 2, 16}, {18, 2, 16}};
    qd::view::setSharedCenterline(image, line);
    view_.setTool(3); // another tool: Esc leaves the vessel line alone
    press(view_, Qt::Key_Escape);
    EXPECT_EQ(qd::view::sharedCenterline(), line);

    view_.setTool(22);
    const int depth = view_.undoDepth();
    press(view_, Qt::Key_Escape);
    EXPECT_TRUE(qd::view::sharedCenterline().empty());
    EXPECT_EQ(view_.undoDepth(), depth + 1);
    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(qd::view::sharedCenterline(), line);
    EXPECT_EQ(qd::view::sharedCenterlineVolume(), image);
    ASSERT_TRUE(view_.redoMask());
    EXPECT_TRUE(qd::view::sharedCenterline().empty());
    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(qd::view::sharedCenterline(), line);

    // An entry that never held the line (a brush step) leaves it as it is.
    view_.pushUndoSnapshot();
    qd::view::setSharedCenterline(image, {{1, 1, 16}, {2, 2, 16}});
    ASSERT_TRUE(view_.undoMask());
    EXPECT_EQ(qd::view::sharedCenterline().size(), 2u);
    EXPECT_EQ(qd::view::sharedCenterline()[0], (CenterlinePoint{1, 1, 16}));
}

} // namespace
