// MPR entry and cine of the main window against plain VTK, on an X display
// (xvfb-run -a -s "-screen 0 1920x1200x24"):
// - MPR entry: from the View menu's "MPR" action on a loaded 512×512×600 CT
//   to the three planes drawn, against three vtkImageReslice pipelines
//   (axial, coronal, sagittal) into image actors of the same pane size;
// - cine: frames actually drawn per second on a 512² series at 30 and 60 fps
//   asked.
#include "app/mainwindow/main_window.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QVTKOpenGLNativeWidget.h>

#include <benchmark/benchmark.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkImageMapper3D.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSize = 512;

// A CT-like volume in memory: a water cylinder with a bone ring, 0.7 mm
// pixels, 1 mm slices.
qd::dicom::Volume makeVolume(int slices)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(kSize, kSize, slices);
    image->SetSpacing(0.7, 0.7, 1.0);
    image->SetOrigin(-179, -179, 0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* voxels = static_cast<short*>(image->GetScalarPointer());
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([=] {
            for (int z = static_cast<int>(t); z < slices; z += static_cast<int>(threads))
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x) {
                        const int dx = x - kSize / 2, dy = y - kSize / 2;
                        const int r2 = dx * dx + dy * dy;
                        short hu = -1000;
                        if (r2 < 200 * 200)
                            hu = static_cast<short>(40 + (z % 50));
                        if (r2 > 180 * 180 && r2 < 200 * 200)
                            hu = 1200;
                        voxels[(static_cast<std::size_t>(z) * kSize + y) * kSize + x] = hu;
                    }
        });
    for (auto& th : pool)
        th.join();
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2.826.0.1.3680043.2.2";
    v.seriesUid = "1.2.826.0.1.3680043.2.2.1";
    v.frameOfReferenceUid = "1.2.826.0.1.3680043.2.2.2";
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = {-179, -179, 0};
    v.hasGeometry = true;
    return v;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Three plain reslice pipelines, one per plane, in widgets of the pane size.
struct PlainMpr
{
    struct Plane
    {
        QVTKOpenGLNativeWidget widget;
        vtkSmartPointer<vtkGenericOpenGLRenderWindow> window =
            vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
        vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    };
    std::array<std::unique_ptr<Plane>, 3> planes;

    explicit PlainMpr(QSize pane)
    {
        for (auto& p : planes) {
            p = std::make_unique<Plane>();
            p->widget.setRenderWindow(p->window);
            p->window->AddRenderer(p->renderer);
            p->renderer->GetActiveCamera()->ParallelProjectionOn();
            p->widget.resize(pane);
            p->widget.show();
        }
        settle(300);
    }

    // The three planes through the centre, built and drawn.
    void enter(vtkImageData* volume)
    {
        static const double axes[3][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1},  // axial
                                          {1, 0, 0, 0, 0, 1, 0, -1, 0}, // coronal
                                          {0, 1, 0, 0, 0, 1, 1, 0, 0}}; // sagittal
        double centre[3];
        volume->GetCenter(centre);
        for (int i = 0; i < 3; ++i) {
            Plane& p = *planes[static_cast<std::size_t>(i)];
            p.renderer->RemoveAllViewProps();
            auto reslice = vtkSmartPointer<vtkImageReslice>::New();
            reslice->SetInputData(volume);
            reslice->SetOutputDimensionality(2);
            reslice->SetResliceAxesDirectionCosines(axes[i]);
            reslice->SetResliceAxesOrigin(centre);
            reslice->SetInterpolationModeToLinear();
            auto colours = vtkSmartPointer<vtkImageMapToWindowLevelColors>::New();
            colours->SetInputConnection(reslice->GetOutputPort());
            colours->SetWindow(400);
            colours->SetLevel(40);
            auto actor = vtkSmartPointer<vtkImageActor>::New();
            actor->GetMapper()->SetInputConnection(colours->GetOutputPort());
            p.renderer->AddViewProp(actor);
            p.renderer->ResetCamera();
            p.window->Render();
            p.window->WaitForCompletion();
        }
    }
};

void BM_MprEntry(benchmark::State& state)
{
    static const qd::dicom::Volume volume = makeVolume(600);
    const bool plain = state.range(0) == 1;
    std::vector<double> times;
    if (plain) {
        PlainMpr peer(QSize(520, 640));
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            peer.enter(volume.image);
            const auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            state.SetIterationTime((end - start).count() / 1e9);
        }
    } else {
        qd::app::MainWindow window;
        window.resize(1600, 760);
        window.show();
        window.showViewerPage();
        settle(300);
        qd::view::ViewerGrid* grid = window.viewerGrid();
        QAction* mpr = window.findChild<QAction*>(QStringLiteral("modoMpr"));
        QAction* single = window.findChild<QAction*>(QStringLiteral("layout-1x1"));
        std::vector<double> entry; // the action alone, before the three draws
        for (auto _ : state) {
            state.PauseTiming();
            single->trigger();
            grid->pane(0)->setVolume(volume, QStringLiteral("Bancada"));
            grid->pane(0)->renderNow();
            settle(50);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            mpr->trigger();
            const auto entered = std::chrono::steady_clock::now();
            entry.push_back(std::chrono::duration<double, std::milli>(entered - start).count());
            for (int i = 0; i < 3; ++i) {
                grid->pane(i)->renderNow();
                grid->pane(i)->renderWindow()->WaitForCompletion();
            }
            const auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            state.SetIterationTime((end - start).count() / 1e9);
        }
        state.counters["action_ms"] = median(entry);
        state.counters["pane_w"] = grid->pane(0)->width();
        state.counters["pane_h"] = grid->pane(0)->height();
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_MprEntry)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"plain"})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Cine(benchmark::State& state)
{
    static const qd::dicom::Volume volume = makeVolume(200);
    const int fps = static_cast<int>(state.range(0));
    qd::app::MainWindow window;
    window.resize(1000, 800);
    window.show();
    window.showViewerPage();
    settle(300);
    qd::view::SliceView* view = window.viewerGrid()->pane(0);
    view->setVolume(volume, QStringLiteral("Cine"));
    view->renderNow();
    int drawn = 0;
    auto counter = vtkSmartPointer<vtkCallbackCommand>::New();
    counter->SetClientData(&drawn);
    counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
    view->renderWindow()->AddObserver(vtkCommand::EndEvent, counter);
    for (auto _ : state) {
        drawn = 0;
        window.setCineFps(fps);
        window.toggleCine();
        QElapsedTimer clock;
        clock.start();
        settle(5000);
        const double seconds = clock.elapsed() / 1000.0;
        window.toggleCine();
        state.counters["asked_fps"] = fps;
        state.counters["drawn_fps"] = drawn / seconds;
        state.counters["skipped_pct"] = std::max(0.0, 100.0 * (1.0 - drawn / seconds / fps));
    }
}
BENCHMARK(BM_Cine)->Arg(30)->Arg(60)->ArgNames({"fps"})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QTemporaryDir home;
    qputenv("QD_DATA_DIR", home.filePath(QStringLiteral("qd")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
