// The 3D pane of the viewer grid ray-casting a generated CT phantom for real
// (Xvfb + Mesa), checked by pixels: bone bright on black, the cinematic look,
// and an empty pane after clearing.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/slice_gl_support.h"
#include "tools/samplegen/sample_generator.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkWindowToImageFilter.h>

namespace {

using qd::view::VolumeView;

struct Frame
{
    double centreBright = 0.0; // share of bright pixels in the central half
    double centreMax = 0.0;
    double cornerMean = 0.0; // mean grey of the four corner patches
};

Frame grabFrame(VolumeView* view)
{
    view->renderWindow()->Render();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(view->renderWindow());
    filter->SetInputBufferTypeToRGB();
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    vtkImageData* img = filter->GetOutput();
    int dims[3];
    img->GetDimensions(dims);
    const auto grey = [&](int x, int y) {
        const auto* px = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
        return (px[0] + px[1] + px[2]) / 3.0;
    };
    Frame f;
    long bright = 0, n = 0;
    for (int y = dims[1] / 4; y < 3 * dims[1] / 4; ++y)
        for (int x = dims[0] / 4; x < 3 * dims[0] / 4; ++x) {
            const double g = grey(x, y);
            bright += g > 120.0;
            f.centreMax = std::max(f.centreMax, g);
            ++n;
        }
    f.centreBright = n ? static_cast<double>(bright) / static_cast<double>(n) : 0.0;
    double corners = 0;
    long m = 0;
    for (int cy : {0, dims[1] - 8})
        for (int cx : {0, dims[0] - 8})
            for (int y = cy; y < cy + 8; ++y)
                for (int x = cx; x < cx + 8; ++x) {
                    corners += grey(x, y);
                    ++m;
                }
    f.cornerMean = m ? corners / static_cast<double>(m) : 0.0;
    return f;
}

TEST(VolumeRender, GridVolumePaneRendersTheCtPhantom)
{
    qd::test::useVtkSurfaceFormat();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    namespace gen = qd::tools::samplegen;
    gen::CtOptions ct;
    ct.columns = 128;
    ct.rows = 128;
    ct.slices = 48;
    ct.sliceSpacing = 5;
    const auto written = gen::writeCt(ct, (dir.path() + "/ct").toStdString());
    ASSERT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFolder((dir.path() + "/ct").toStdString(), {}, 1);
    ASSERT_EQ(series.size(), 1u);
    const qd::dicom::Volume volume = qd::dicom::loadVolume(series[0]);
    ASSERT_NE(volume.image, nullptr) << volume.error;

    qd::view::ViewerGrid grid;
    grid.resize(400, 400);
    ASSERT_TRUE(qd::test::showAndWaitForFrames(&grid));
    ASSERT_TRUE(grid.showVolumeOnly(volume, QStringLiteral("TC fantoma")));
    VolumeView* view = grid.volumeView();
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(qd::test::showAndWaitForFrames(view));
    // The pane finishes its first picture from the event loop after it is
    // shown (the render queued by the show, then the plain frame).
    ASSERT_TRUE(qd::test::waitFor([&] { return grabFrame(view).centreMax > 0.0; }, 10000));
    EXPECT_EQ(view->volume().image.Get(), volume.image.Get());
    EXPECT_EQ(view->preset(), 0); // "Osso" for CT

    // Ribs, sternum and spine stand out bright; the background stays black.
    const Frame bone = grabFrame(view);
    EXPECT_GT(bone.centreMax, 200.0);
    EXPECT_GT(bone.centreBright, 0.02);
    EXPECT_LT(bone.cornerMean, 3.0);

    // The lung preset shows air-filled lung, not bone: a different picture.
    view->setPreset(3);
    const Frame lung = grabFrame(view);
    EXPECT_GT(lung.centreMax, 60.0);
    EXPECT_LT(lung.centreBright, bone.centreBright / 2);

    // The transfer-window tool drags the transfer: 2 units a pixel, one HU a
    // unit on CT.
    view->setTool(2);
    vtkRenderWindowInteractor* interactor = view->renderWindow()->GetInteractor();
    ASSERT_NE(interactor, nullptr);
    interactor->SetEventInformationFlipY(200, 200);
    interactor->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    interactor->SetEventInformationFlipY(230, 200);
    interactor->InvokeEvent(vtkCommand::MouseMoveEvent);
    interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_DOUBLE_EQ(view->transferShift(), 60.0);
    view->setTool(0);

    // The cinematic look with tone mapping and a black background still
    // shows the bone.
    view->setPreset(0);
    qd::view::CinematicSettings look = view->factoryCinematicSettings();
    look.background = QStringLiteral("preto");
    view->setCineLook(look);
    ASSERT_TRUE(view->cinematicActive());
    const Frame cine = grabFrame(view);
    EXPECT_GT(cine.centreMax, 150.0);
    EXPECT_LT(cine.cornerMean, 3.0);
    look.enabled = false;
    view->setCineLook(look);

    // An empty volume clears the pane: nothing but background.
    EXPECT_FALSE(grid.showVolumeOnly(qd::dicom::Volume{}, QStringLiteral("vazio")));
    EXPECT_FALSE(view->hasVolume());
    const Frame empty = grabFrame(view);
    EXPECT_LT(empty.centreMax, 3.0);

    // Leaving the volume layout empties the pane too.
    ASSERT_TRUE(grid.showVolumeOnly(volume, QStringLiteral("TC fantoma")));
    grid.setGrid(1, 1);
    EXPECT_FALSE(view->hasVolume());
}

} // namespace
