// Settings propagation between the grid's panes and other windows' grids
// (offscreen): same-plane and all-panes modes, excluded modalities, window
// propagation by modality, no echo between windows; and the window drag's
// speed on a CT pane.
#include "view/interaction/slice_interactor_style.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::view::SliceView;
using qd::view::ViewerGrid;

qd::dicom::Volume volume(const char* modality, bool coronal = false)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(16, 16, 10);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.modality = modality;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.studyUid = "1.2";
    v.seriesUid = coronal ? "1.2.8" : "1.2.7";
    v.frameOfReferenceUid = "1.2.9";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = coronal ? std::array<double, 3>{0, 0, -1} : std::array<double, 3>{0, 1, 0};
    v.normal = coronal ? std::array<double, 3>{0, 1, 0} : std::array<double, 3>{0, 0, 1};
    v.hasGeometry = true;
    return v;
}

double scaleOf(const SliceView* v)
{
    return v->viewState().parallelScale;
}

class GridPropagation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid_.resize(900, 300);
        grid_.setGrid(1, 3);
    }
    void show(int pane, const qd::dicom::Volume& v) { grid_.pane(pane)->setVolume(v, QStringLiteral("S")); }
    // A zoom by hand on pane 0, as the interactor reports it.
    void zoomFirst(double scale)
    {
        grid_.pane(0)->setCameraFocus(std::nullopt, scale);
        emit grid_.pane(0)->cameraMoved();
    }
    ViewerGrid grid_;
};

TEST_F(GridPropagation, ZoomReachesSamePlaneOnlyUnlessAllPanes)
{
    show(0, volume("CT"));
    show(1, volume("CT"));
    show(2, volume("CT", true));
    const double coronalBefore = scaleOf(grid_.pane(2));
    grid_.setPropagation(true, false, true);
    zoomFirst(3.5);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(1)), 3.5);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(2)), coronalBefore);

    grid_.setPropagation(true, false, false); // "todas"
    zoomFirst(4.5);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(2)), 4.5);

    grid_.setPropagation(false, false, false);
    zoomFirst(6.0);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(1)), 4.5);
}

TEST_F(GridPropagation, ExcludedModalityNeitherSendsNorReceives)
{
    show(0, volume("CT"));
    show(1, volume("US"));
    show(2, volume("CT"));
    grid_.setPropagation(true, false, true);
    grid_.setExcludedModalities({QStringLiteral(" us ")});
    EXPECT_EQ(grid_.excludedModalities(), QStringList{QStringLiteral("US")});
    const double before = scaleOf(grid_.pane(1));
    zoomFirst(2.5);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(1)), before);
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(2)), 2.5);
    grid_.pane(1)->setCameraFocus(std::nullopt, 9.0);
    emit grid_.pane(1)->cameraMoved();
    EXPECT_DOUBLE_EQ(scaleOf(grid_.pane(0)), 2.5);
}

TEST_F(GridPropagation, WindowGoesOnlyToTheSameModalityWhenAsked)
{
    show(0, volume("CT"));
    show(1, volume("MR"));
    show(2, volume("CT"));
    grid_.setPropagation(true, false, true);
    grid_.pane(0)->setWindowLevel(1500, 300);
    EXPECT_DOUBLE_EQ(grid_.pane(2)->windowWidth(), 400); // window propagation off
    grid_.setPropagation(true, true, true);
    grid_.pane(0)->setWindowLevel(1400, -500);
    EXPECT_DOUBLE_EQ(grid_.pane(2)->windowWidth(), 1400);
    EXPECT_DOUBLE_EQ(grid_.pane(2)->windowLevel(), -500);
    EXPECT_DOUBLE_EQ(grid_.pane(1)->windowWidth(), 400);
}

TEST_F(GridPropagation, OtherWindowsApplyWithoutEchoingBack)
{
    ViewerGrid other;
    other.resize(600, 300);
    other.setGrid(1, 2);
    show(0, volume("CT"));
    other.pane(0)->setVolume(volume("CT"), QStringLiteral("S"));
    for (ViewerGrid* g : {&grid_, &other})
        g->setPropagation(true, false, true);
    // Each grid hands its adjustments to the other, as the windows do.
    QObject::connect(&grid_, &ViewerGrid::propagated, &other, [&](const auto& apply) { apply(&other); });
    QObject::connect(&other, &ViewerGrid::propagated, &grid_, [&](const auto& apply) { apply(&grid_); });
    QSignalSpy echoes(&other, &ViewerGrid::propagated);
    zoomFirst(5.0);
    EXPECT_DOUBLE_EQ(scaleOf(other.pane(0)), 5.0);
    EXPECT_EQ(echoes.count(), 0);

    other.setZoomAcrossScreens(false);
    grid_.setZoomAcrossScreens(false);
    zoomFirst(7.0);
    EXPECT_DOUBLE_EQ(scaleOf(other.pane(0)), 5.0);
}

TEST(WindowDrag, FullWidthDragCoversTheUsefulCtWidths)
{
    // A 12-bit CT on a 512-pixel pane: a drag across it spans stroke to bone.
    const double ct = qd::view::windowDragStep(-1024, 3071, true, 512);
    EXPECT_GE(400 + 512 * ct, 2000);
    // The range rule stands where it is already quick enough.
    EXPECT_DOUBLE_EQ(qd::view::windowDragStep(0, 4095, false, 512), 4095.0 / 1024.0);
    EXPECT_DOUBLE_EQ(qd::view::windowDragStep(0, 500, false, 512), 1.0);
    // A wider pane keeps the same span per pane width.
    EXPECT_NEAR(1024 * qd::view::windowDragStep(-1024, 3071, true, 1024), qd::view::kCtDragSpan, 1e-9);
}

} // namespace
