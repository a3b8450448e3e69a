// Frame times of the slice view against a plain VTK reslice pipeline in the
// same kind of widget, on the same 512×512×400 CT, display and thread count:
// slice stepping, a window/level drag and a 20 mm maximum-intensity slab.
// Run on an X display (xvfb-run -a -s "-screen 0 1920x1200x24").

#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace gen = qd::tools::samplegen;

constexpr int kSize = 512;
constexpr int kSlices = 400;
constexpr int kPane = 1024;
constexpr int kWarmUp = 20;
constexpr int kSteps = 320; // 300 measured after the warm-up

// The generator's CT phantom sampled straight into memory: 0.703 mm pixels,
// 1 mm slices, stored rows bottom-up as the volume loader does.
const qd::dicom::Volume& benchVolume()
{
    static const qd::dicom::Volume volume = [] {
        auto image = vtkSmartPointer<vtkImageData>::New();
        image->SetDimensions(kSize, kSize, kSlices);
        const double ps = 360.0 / kSize;
        image->SetSpacing(ps, ps, 1.0);
        image->AllocateScalars(VTK_SHORT, 1);
        auto* voxels = static_cast<short*>(image->GetScalarPointer());
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([=] {
                for (int z = static_cast<int>(t); z < kSlices; z += static_cast<int>(threads))
                    for (int y = 0; y < kSize; ++y)
                        for (int x = 0; x < kSize; ++x) {
                            const gen::Vec3 p{-180.0 + (x + 0.5) * ps, 180.0 - (y + 0.5) * ps, -200.0 + z};
                            voxels[(static_cast<std::size_t>(z) * kSize + y) * kSize + x] =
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
        v.studyUid = "1.2.826.0.1.3680043.2.1";
        v.seriesUid = "1.2.826.0.1.3680043.2.1.1";
        v.frameOfReferenceUid = "1.2.826.0.1.3680043.2.1.2";
        v.description = "Bancada";
        v.rowDirection = {1, 0, 0};
        v.columnDirection = {0, 1, 0};
        v.normal = {0, 0, 1};
        v.origin = {-180, 180, -200};
        v.hasGeometry = true;
        return v;
    }();
    return volume;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

// Per-frame times in ms; the warm-up frames are dropped.
struct FrameTimes
{
    std::vector<double> ms;
    void report(benchmark::State& state)
    {
        std::vector<double> sorted(ms.begin() + std::min<std::size_t>(kWarmUp, ms.size()), ms.end());
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return;
        const auto at = [&](double q) {
            return sorted[std::min(sorted.size() - 1,
                                   static_cast<std::size_t>(q * (sorted.size() - 1) + 0.5))];
        };
        state.counters["median_ms"] = at(0.5);
        state.counters["p95_ms"] = at(0.95);
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["fps_median"] = 1000.0 / at(0.5);
    }
};

template <typename Step> FrameTimes timeFrames(vtkRenderWindow* window, Step step)
{
    FrameTimes times;
    for (int i = 0; i < kSteps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        window->WaitForCompletion();
        const auto end = std::chrono::steady_clock::now();
        times.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return times;
}

// ----------------------------------------------------------- plain peer --

struct PlainPipeline
{
    QVTKOpenGLNativeWidget widget;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window =
        vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkImageResliceMapper> mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
    vtkSmartPointer<vtkImageSlice> slice = vtkSmartPointer<vtkImageSlice>::New();

    PlainPipeline()
    {
        widget.setRenderWindow(window);
        window->AddRenderer(renderer);
        mapper->SetInputData(benchVolume().image);
        mapper->SliceAtFocalPointOn();
        mapper->SliceFacesCameraOn();
        mapper->JumpToNearestSliceOn();
        mapper->ResampleToScreenPixelsOn();
        mapper->AutoAdjustImageQualityOff();
        // Threads: the imaging library's process-wide default, as in the view.
        slice->SetMapper(mapper);
        slice->GetProperty()->SetInterpolationTypeToLinear();
        slice->GetProperty()->SetColorWindow(400);
        slice->GetProperty()->SetColorLevel(40);
        renderer->AddViewProp(slice);
        auto* camera = renderer->GetActiveCamera();
        camera->ParallelProjectionOn();
        renderer->ResetCamera();
        widget.resize(kPane, kPane);
        widget.show();
        settle(300);
        window->Render();
    }

    void toSlice(int k)
    {
        auto* camera = renderer->GetActiveCamera();
        double f[3], p[3];
        camera->GetFocalPoint(f);
        camera->GetPosition(p);
        const double z = benchVolume().image->GetOrigin()[2] + k;
        p[2] += z - f[2];
        f[2] = z;
        camera->SetFocalPoint(f);
        camera->SetPosition(p);
        renderer->ResetCameraClippingRange();
        window->Render();
    }
};

struct OurView
{
    std::unique_ptr<qd::view::SliceView> view = std::make_unique<qd::view::SliceView>();

    OurView()
    {
        view->resize(kPane, kPane);
        view->show();
        settle(300);
        view->setVolume(benchVolume(), QStringLiteral("Bancada"));
        view->renderNow();
    }
    vtkRenderWindow* window() { return view->renderWindow(); }
};

int sliceAt(int i)
{
    // Back and forth through the middle 300 slices, one slice per frame.
    const int span = 300;
    const int k = i % (2 * span);
    return 50 + (k < span ? k : 2 * span - k);
}

void BM_PlainStepping(benchmark::State& state)
{
    PlainPipeline peer;
    for (auto _ : state)
        timeFrames(peer.window, [&](int i) { peer.toSlice(sliceAt(i)); }).report(state);
}

void BM_SliceViewStepping(benchmark::State& state)
{
    OurView ours;
    for (auto _ : state) {
        const auto before = qd::view::sliceDrawCounters().draws;
        timeFrames(ours.window(), [&](int i) { ours.view->setSlice(sliceAt(i)); }).report(state);
        state.counters["renders"] = static_cast<double>(qd::view::sliceDrawCounters().draws - before);
    }
}

void BM_PlainWindowDrag(benchmark::State& state)
{
    PlainPipeline peer;
    peer.toSlice(200);
    for (auto _ : state)
        timeFrames(peer.window, [&](int i) {
            peer.slice->GetProperty()->SetColorWindow(400 + 2 * (i % 200));
            peer.slice->GetProperty()->SetColorLevel(40 + (i % 100));
            peer.window->Render();
        }).report(state);
}

void BM_SliceViewWindowDrag(benchmark::State& state)
{
    OurView ours;
    ours.view->setSlice(200);
    for (auto _ : state) {
        const auto before = qd::view::sliceDrawCounters().draws;
        timeFrames(ours.window(), [&](int i) {
            ours.view->setWindowLevel(400 + 2 * (i % 200), 40 + (i % 100));
        }).report(state);
        state.counters["renders"] = static_cast<double>(qd::view::sliceDrawCounters().draws - before);
    }
}

void BM_PlainMipSlab20mm(benchmark::State& state)
{
    PlainPipeline peer;
    peer.mapper->SetSlabThickness(20.0);
    peer.mapper->SetSlabTypeToMax();
    // The view samples a slab once per voxel; the peer does the same.
    peer.mapper->SetSlabSampleFactor(1);
    for (auto _ : state)
        timeFrames(peer.window, [&](int i) { peer.toSlice(sliceAt(i)); }).report(state);
}

void BM_SliceViewMipSlab20mm(benchmark::State& state)
{
    OurView ours;
    ours.view->setSlab(1, 20.0);
    for (auto _ : state) {
        const auto before = qd::view::sliceDrawCounters().draws;
        timeFrames(ours.window(), [&](int i) { ours.view->setSlice(sliceAt(i)); }).report(state);
        state.counters["renders"] = static_cast<double>(qd::view::sliceDrawCounters().draws - before);
    }
}

// Alternating A/B so that drift of the machine hits both sides alike.
BENCHMARK(BM_PlainStepping)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceViewStepping)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWindowDrag)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceViewWindowDrag)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMipSlab20mm)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliceViewMipSlab20mm)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    benchVolume();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
