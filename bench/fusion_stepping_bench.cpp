// Slice stepping with a PET laid over a CT against the same stepping without
// the layer: same 512×512×300 CT, same view, display and pane size; the two
// sides alternate so drift of the machine hits both alike. Goal: the fused
// frame within 1.3× of the single-layer frame.
// Run on an X display (xvfb-run -a -s "-screen 0 1920x1200x24").

#include "tools/samplegen/sample_generator.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <benchmark/benchmark.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace gen = qd::tools::samplegen;

constexpr int kPane = 1024;
constexpr int kSteps = 220;
constexpr int kWarmUp = 20;

// The phantom sampled into memory on an axial grid; a CT in HU or a PET in
// Bq/ml-like values on a coarser grid of the same frame of reference.
qd::dicom::Volume sampled(int size, int slices, double sliceMm, bool pet)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(size, size, slices);
    const double ps = 360.0 / size;
    image->SetSpacing(ps, ps, sliceMm);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* voxels = static_cast<short*>(image->GetScalarPointer());
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([=] {
            for (int z = static_cast<int>(t); z < slices; z += static_cast<int>(threads))
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const gen::Vec3 p{-180.0 + (x + 0.5) * ps, 180.0 - (y + 0.5) * ps,
                                          -150.0 + z * sliceMm};
                        const int hu = gen::huAt(p);
                        voxels[(static_cast<std::size_t>(z) * size + y) * size + x] =
                            static_cast<short>(pet ? std::clamp(hu + 1000, 0, 30000) * 3 : hu);
                    }
        });
    for (auto& th : pool)
        th.join();
    qd::dicom::Volume v;
    v.image = image;
    v.modality = pet ? "PT" : "CT";
    v.windowWidth = pet ? 6000 : 400;
    v.windowCenter = pet ? 3000 : 40;
    v.studyUid = "1.2.826.0.1.3680043.2.7";
    v.seriesUid = pet ? "1.2.826.0.1.3680043.2.7.2" : "1.2.826.0.1.3680043.2.7.1";
    v.frameOfReferenceUid = "1.2.826.0.1.3680043.2.7.9";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = {-180, 180, -150};
    v.hasGeometry = true;
    return v;
}

const qd::dicom::Volume& ct()
{
    static const qd::dicom::Volume v = sampled(512, 300, 1.0, false);
    return v;
}

const qd::dicom::Volume& pet()
{
    static const qd::dicom::Volume v = sampled(192, 100, 3.0, true);
    return v;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

std::unique_ptr<qd::view::SliceView> makeView(bool fused)
{
    auto view = std::make_unique<qd::view::SliceView>();
    view->resize(kPane, kPane);
    view->show();
    settle(300);
    view->setVolume(ct(), QStringLiteral("TC"));
    if (fused) {
        view->setFusionImage(pet(), QStringLiteral("PT"));
        view->applyDefaultFusionLut();
        view->setFusionOpacity(0.5);
    }
    view->renderNow();
    return view;
}

void step(benchmark::State& state, bool fused)
{
    auto view = makeView(fused);
    for (auto _ : state) {
        std::vector<double> ms;
        for (int i = 0; i < kSteps; ++i) {
            const int k = 50 + (i % 200 < 100 ? i % 200 : 200 - i % 200);
            const auto start = std::chrono::steady_clock::now();
            view->setSlice(k);
            view->renderNow();
            view->renderWindow()->WaitForCompletion();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::vector<double> kept(ms.begin() + kWarmUp, ms.end());
        std::sort(kept.begin(), kept.end());
        state.counters["median_ms"] = kept[kept.size() / 2];
        state.counters["p95_ms"] = kept[static_cast<std::size_t>(0.95 * (kept.size() - 1))];
    }
}

void BM_SingleLayerStepping(benchmark::State& state)
{
    step(state, false);
}

void BM_FusedStepping(benchmark::State& state)
{
    step(state, true);
}

BENCHMARK(BM_SingleLayerStepping)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FusedStepping)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    ct();
    pet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
