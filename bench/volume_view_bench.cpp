// Frame times of the 3D view against plain VTK (vtkSmartVolumeMapper on its
// GPU path) on the same CT, preset, window size and a 36-step turntable:
// the first frame (upload) apart, then still frames (median and p90), the
// view's cinematic look and its interactive frames (time and PSNR against
// the still frame). Also a volume of 1200 slices and one 4096 columns wide,
// which test the reduction against the peer's own handling.
//
// Run on one X display with the software rasteriser on fixed cores, apart
// from other work:
//   LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=8 taskset -c 0-7
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bin/bench_volume_view

#include "tools/samplegen/sample_generator.h"
#include "view/volume/render_presets.h"
#include "view/volume/volume_mapper.h"
#include "view/volume_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace gen = qd::tools::samplegen;

constexpr int kPane = 400;
constexpr int kSteps = 36; // one turn, 10° a step
constexpr int kWarmUp = 4; // frames before the measured turn

// The generator's CT phantom sampled straight into memory, rows bottom-up as
// the volume loader stores them.
qd::dicom::Volume phantom(int columns, int rows, int slices, double pixel, double sliceStep)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(columns, rows, slices);
    image->SetSpacing(pixel, pixel, sliceStep);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* voxels = static_cast<short*>(image->GetScalarPointer());
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    const double x0 = -columns * pixel / 2;
    const double y0 = rows * pixel / 2;
    const double z0 = -slices * sliceStep / 2;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([=] {
            for (int z = static_cast<int>(t); z < slices; z += static_cast<int>(threads))
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < columns; ++x) {
                        const gen::Vec3 p{x0 + (x + 0.5) * pixel, y0 - (y + 0.5) * pixel, z0 + z * sliceStep};
                        voxels[(static_cast<std::size_t>(z) * rows + y) * columns + x] =
                            static_cast<short>(gen::huAt(p));
                    }
        });
    for (auto& th : pool)
        th.join();
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.seriesUid = "1.2.826.0.1.3680043.2.9";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.hasGeometry = true;
    return v;
}

const qd::dicom::Volume& volumeOf(int which)
{
    static std::map<int, qd::dicom::Volume> cache;
    if (cache.size() > 0 && cache.count(which) == 0)
        cache.clear(); // one large volume in memory at a time
    auto it = cache.find(which);
    if (it != cache.end())
        return it->second;
    switch (which) {
    case 0:
        return cache[0] = phantom(512, 512, 400, 360.0 / 512, 1.0);
    case 1:
        return cache[1] = phantom(512, 512, 1200, 360.0 / 512, 0.5);
    default:
        return cache[2] = phantom(4096, 1024, 60, 360.0 / 4096, 4.0);
    }
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

std::vector<unsigned char> readPixels(vtkRenderWindow* window)
{
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(window);
    filter->SetInputBufferTypeToRGB();
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    auto* data = vtkUnsignedCharArray::SafeDownCast(filter->GetOutput()->GetPointData()->GetScalars());
    std::vector<unsigned char> out;
    if (data)
        out.assign(data->GetPointer(0), data->GetPointer(0) + data->GetNumberOfValues());
    return out;
}

double psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0.0;
    double mse = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        mse += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    mse /= static_cast<double>(a.size());
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

double meanGrey(const std::vector<unsigned char>& a)
{
    double s = 0;
    for (unsigned char c : a)
        s += c;
    return a.empty() ? 0.0 : s / static_cast<double>(a.size());
}

// The anterior view both sides start from, over the same user matrix.
void anterior(vtkRenderer* renderer)
{
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, -1, 0);
    camera->SetViewUp(0, 0, 1);
    renderer->ResetCamera();
    camera->Zoom(1.3);
    renderer->ResetCameraClippingRange();
}

double sampleDistanceOf(vtkImageData* image)
{
    double s[3];
    image->GetSpacing(s);
    return (s[0] + s[1] + s[2]) / 6.0;
}

// ----------------------------------------------------------- plain peer --

struct Peer
{
    QVTKOpenGLNativeWidget widget;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window =
        vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkSmartVolumeMapper> mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    vtkSmartPointer<vtkVolume> volume = vtkSmartPointer<vtkVolume>::New();

    explicit Peer(const qd::dicom::Volume& v)
    {
        widget.setRenderWindow(window);
        window->AddRenderer(renderer);
        mapper->SetRequestedRenderModeToGPU();
        mapper->AutoAdjustSampleDistancesOff();
        mapper->InteractiveAdjustSampleDistancesOff();
        mapper->SetSampleDistance(static_cast<float>(sampleDistanceOf(v.image)));
        auto colour = vtkSmartPointer<vtkColorTransferFunction>::New();
        auto opacity = vtkSmartPointer<vtkPiecewiseFunction>::New();
        for (const auto& p : qd::view::renderPreset(0).points) {
            colour->AddRGBPoint(p.value, p.red, p.green, p.blue);
            opacity->AddPoint(p.value, p.opacity);
        }
        auto property = vtkSmartPointer<vtkVolumeProperty>::New();
        property->SetColor(colour);
        property->SetScalarOpacity(opacity);
        property->SetInterpolationTypeToLinear();
        property->ShadeOn();
        property->SetAmbient(0.2);
        property->SetDiffuse(0.9);
        property->SetSpecular(0.25);
        property->SetSpecularPower(20);
        volume->SetMapper(mapper);
        volume->SetProperty(property);
        auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
        matrix->SetElement(1, 1, -1.0);
        volume->SetUserMatrix(matrix);
        widget.resize(kPane, kPane);
        widget.show();
        settle(300);
        mapper->SetInputData(v.image);
        renderer->AddVolume(volume);
        anterior(renderer);
    }
};

// ------------------------------------------------------------- the view --

struct Ours
{
    std::unique_ptr<qd::view::VolumeView> view = std::make_unique<qd::view::VolumeView>();

    Ours()
    {
        qd::view::VolumeView::setProcessingLevel(2);
        view->setRemoveTable(false);
        view->resize(kPane, kPane);
        view->show();
        settle(300);
    }
    vtkRenderWindow* window() { return view->renderWindow(); }
    // Still frames as the peer draws them: no automatic sampling, one ray
    // per pixel, the same ray step.
    void still(vtkImageData* image)
    {
        view->volumeMapper()->AutoAdjustSampleDistancesOff();
        view->volumeMapper()->InteractiveAdjustSampleDistancesOff();
        view->volumeMapper()->SetSampleDistance(static_cast<float>(sampleDistanceOf(image)));
        if (vtkGPUVolumeRayCastMapper* gpu = view->volumeMapper()->gpuRayCaster()) {
            gpu->SetImageSampleDistance(1.0f);
            gpu->SetUseJittering(0);
        }
    }
};

double timed(const std::function<void()>& frame, vtkRenderWindow* window)
{
    const auto start = std::chrono::steady_clock::now();
    frame();
    window->WaitForCompletion();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void reportTurn(benchmark::State& state, const std::vector<double>& frames)
{
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p90_ms"] = percentile(frames, 0.9);
    state.counters["frames"] = static_cast<double>(frames.size());
}

// A turn of `steps` azimuth steps after kWarmUp frames.
std::vector<double> turntable(vtkRenderer* renderer, vtkRenderWindow* window,
                              const std::function<void()>& render, int steps = kSteps)
{
    std::vector<double> frames;
    for (int i = 0; i < kWarmUp + steps; ++i) {
        renderer->GetActiveCamera()->Azimuth(360.0 / steps);
        renderer->ResetCameraClippingRange();
        const double ms = timed(render, window);
        if (i >= kWarmUp)
            frames.push_back(ms);
    }
    return frames;
}

// The long and the wide volumes turn in 12 steps.
int stepsFor(int which)
{
    return which == 0 ? kSteps : 12;
}

void BM_Peer(benchmark::State& state)
{
    const qd::dicom::Volume& v = volumeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Peer peer(v);
        state.counters["first_ms"] = timed([&] { peer.window->Render(); }, peer.window);
        state.counters["mean_grey"] = meanGrey(readPixels(peer.window));
        reportTurn(state, turntable(
                              peer.renderer, peer.window, [&] { peer.window->Render(); },
                              stepsFor(static_cast<int>(state.range(0)))));
    }
}

void BM_View(benchmark::State& state)
{
    const qd::dicom::Volume& v = volumeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Ours ours;
        // The upload with the view's own steps (texture limits, reduction),
        // then the first frame.
        state.counters["first_ms"] = timed(
            [&] {
                ours.view->setVolume(v, QStringLiteral("Bancada"));
                ours.still(ours.view->uploadedImage());
                ours.window()->Render();
            },
            ours.window());
        state.counters["factor"] = ours.view->downsampleFactor();
        state.counters["slabs"] = ours.view->textureSlabs();
        state.counters["mean_grey"] = meanGrey(readPixels(ours.window()));
        reportTurn(state, turntable(
                              ours.view->mainRenderer(), ours.window(), [&] { ours.view->renderNow(); },
                              stepsFor(static_cast<int>(state.range(0)))));
    }
}

void BM_ViewCinematicLook(benchmark::State& state)
{
    const qd::dicom::Volume& v = volumeOf(0);
    for (auto _ : state) {
        Ours ours;
        ours.view->setVolume(v, QStringLiteral("Bancada"));
        qd::view::CinematicSettings look = ours.view->factoryCinematicSettings();
        ours.view->setCineLook(look);
        ours.view->renderNow();
        state.counters["mean_grey"] = meanGrey(readPixels(ours.window()));
        reportTurn(state, turntable(
                              ours.view->mainRenderer(), ours.window(), [&] { ours.view->renderNow(); }, 12));
    }
}

// Interaction as the user turns the volume: the standard regime, the
// mapper's automatic image sampling at the interactive update rate.
void BM_ViewInteractive(benchmark::State& state)
{
    const qd::dicom::Volume& v = volumeOf(0);
    for (auto _ : state) {
        Ours ours;
        ours.view->setVolume(v, QStringLiteral("Bancada"));
        ours.window()->Render();
        std::vector<double> frames;
        std::vector<double> quality;
        for (int i = 0; i < kWarmUp + kSteps; ++i) {
            vtkRenderer* r = ours.view->mainRenderer();
            r->GetActiveCamera()->Azimuth(360.0 / kSteps);
            r->ResetCameraClippingRange();
            ours.view->setInteracting(true);
            ours.window()->SetDesiredUpdateRate(ours.window()->GetInteractor()->GetDesiredUpdateRate());
            const double ms = timed([&] { ours.window()->Render(); }, ours.window());
            ours.view->adaptRenderQuality(static_cast<std::int64_t>(ms));
            if (i >= kWarmUp) {
                frames.push_back(ms);
                if (i % 6 == 0) {
                    const auto moving = readPixels(ours.window());
                    ours.view->setInteracting(false);
                    ours.window()->SetDesiredUpdateRate(ours.window()->GetInteractor()->GetStillUpdateRate());
                    ours.window()->Render();
                    quality.push_back(psnr(moving, readPixels(ours.window())));
                }
            }
        }
        reportTurn(state, frames);
        state.counters["fps_median"] = 1000.0 / percentile(frames, 0.5);
        state.counters["max_image_sampling"] = ours.view->maxImageSampleDistance();
        state.counters["psnr_db_median"] = percentile(quality, 0.5);
    }
}

// Peer and view side by side, one frame each in turn at every step, so that
// the load of a shared machine hits both alike; the ratio is taken per step.
void BM_SideBySide(benchmark::State& state)
{
    const qd::dicom::Volume& v = volumeOf(0);
    for (auto _ : state) {
        Peer peer(v);
        Ours ours;
        ours.view->move(kPane + 20, 0);
        ours.view->setVolume(v, QStringLiteral("Bancada"));
        ours.still(ours.view->uploadedImage());
        std::vector<double> peerMs;
        std::vector<double> viewMs;
        std::vector<double> ratio;
        for (int i = 0; i < kWarmUp + kSteps; ++i) {
            for (vtkRenderer* r : {peer.renderer.Get(), ours.view->mainRenderer()}) {
                r->GetActiveCamera()->Azimuth(360.0 / kSteps);
                r->ResetCameraClippingRange();
            }
            const double a = timed([&] { peer.window->Render(); }, peer.window);
            const double b = timed([&] { ours.window()->Render(); }, ours.window());
            if (i >= kWarmUp) {
                peerMs.push_back(a);
                viewMs.push_back(b);
                ratio.push_back(b / a);
            }
        }
        state.counters["peer_median_ms"] = percentile(peerMs, 0.5);
        state.counters["peer_p90_ms"] = percentile(peerMs, 0.9);
        state.counters["view_median_ms"] = percentile(viewMs, 0.5);
        state.counters["view_p90_ms"] = percentile(viewMs, 0.9);
        state.counters["ratio_median"] = percentile(ratio, 0.5);
        state.counters["psnr_db"] = psnr(readPixels(peer.window), readPixels(ours.window()));
    }
}

// Alternating peer and view so that drift of the machine hits both alike.
BENCHMARK(BM_SideBySide)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Arg(0)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Arg(0)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCinematicLook)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewInteractive)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer)->Arg(2)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Arg(2)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
