// Opening a generated 1,000-slice CT through the main window's openPaths:
// time to the first image on screen (the pane's load cover or the pane
// itself; goal ≤ 0.3 s) and to the whole series shown (goal ≤ 1.2 × the
// scan and loadVolume of the same files alone, with and without the pane's
// early preview). QD_BENCH_ETAPAS=1 prints when each stage became visible.
#include "app/mainwindow/main_window.h"
#include "app/opening/pane_load_cover.h"
#include "bench/bench_data.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

const QString& ctFolder()
{
    static const QString folder = [] {
        const std::filesystem::path dir = qd::bench::dataRoot() / "ct1000";
        if (!std::filesystem::exists(dir / ".pronto")) {
            qd::tools::samplegen::CtOptions o;
            o.slices = 1000;
            o.sliceSpacing = 0.625;
            const auto r = qd::tools::samplegen::writeCt(o, dir);
            if (!r.error.empty()) {
                std::fprintf(stderr, "could not write the benchmark CT: %s\n", r.error.c_str());
                std::exit(1);
            }
            std::ofstream(dir / ".pronto") << "1000\n";
        }
        return QString::fromStdString(dir.string());
    }();
    return folder;
}

bool coverShowsImage(qd::view::ViewerGrid* grid)
{
    auto* cover = qd::app::visiblePaneCover(grid->pane(0));
    return (cover && cover->firstPaintDone) || grid->pane(0)->hasVolume();
}

// With QD_BENCH_ETAPAS=1, the moments the opening's stages became visible
// from the event loop go to stderr: where the time between the click and the
// first image goes.
class StageLog
{
public:
    explicit StageLog(const QElapsedTimer& clock)
        : clock_(clock), on_(qEnvironmentVariableIntValue("QD_BENCH_ETAPAS") == 1)
    {}

    void mark(const char* what)
    {
        if (on_)
            std::fprintf(stderr, "%8.1f ms  %s\n", clock_.nsecsElapsed() / 1e6, what);
    }

    void look(qd::view::ViewerGrid* grid)
    {
        if (!on_)
            return;
        const qint64 now = clock_.elapsed();
        if (lastLook_ >= 0 && now - lastLook_ >= 30)
            std::fprintf(stderr, "%8.1f ms  laço de eventos parado por %lld ms\n",
                         clock_.nsecsElapsed() / 1e6, static_cast<long long>(now - lastLook_));
        lastLook_ = now;
        auto* cover = qd::app::visiblePaneCover(grid->pane(0));
        once(viewer_, grid->isVisible(), "quadros visíveis");
        once(cover_, cover != nullptr, "capa criada");
        once(partial_, cover && cover->partial, "volume parcial na capa");
        once(image_, cover && !cover->image.isNull(), "1ª fatia na capa");
    }

private:
    void once(bool& seen, bool now, const char* what)
    {
        if (now && !seen) {
            seen = true;
            mark(what);
        }
    }

    const QElapsedTimer& clock_;
    bool on_;
    bool viewer_ = false, cover_ = false, partial_ = false, image_ = false;
    qint64 lastLook_ = -1;
};

void BM_OpenPathsToFirstImage(benchmark::State& state)
{
    const QString folder = ctFolder();
    double firstSum = 0;
    double wholeSum = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        qputenv("QD_DATA_DIR", data.path().toUtf8());
        auto* window = new qd::app::MainWindow;
        window->show();
        QApplication::processEvents();
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        StageLog stages(clock);
        window->openPaths(
            {folder}, [&done](bool) { done = true; }, false);
        while (!coverShowsImage(window->viewerGrid()) && !done && clock.elapsed() < 60000) {
            stages.look(window->viewerGrid());
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        const double first = clock.nsecsElapsed() / 1e9;
        stages.look(window->viewerGrid());
        stages.mark("primeira imagem");
        while (!done && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double whole = clock.nsecsElapsed() / 1e9;
        stages.mark("série inteira");
        state.SetIterationTime(first);
        firstSum += first;
        wholeSum += whole;
        delete window;
        QApplication::processEvents();
    }
    state.counters["first_image_s"] = benchmark::Counter(firstSum, benchmark::Counter::kAvgIterations);
    state.counters["whole_series_s"] = benchmark::Counter(wholeSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenPathsToFirstImage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScanAndLoadVolumeAlone(benchmark::State& state)
{
    const std::filesystem::path folder = ctFolder().toStdString();
    for (auto _ : state) {
        const auto series = qd::dicom::scanFolder(folder, {}, 0);
        if (series.empty()) {
            state.SkipWithError("no series");
            break;
        }
        const auto volume = qd::dicom::loadVolume(series.front());
        benchmark::DoNotOptimize(volume.image.GetPointer());
    }
}
BENCHMARK(BM_ScanAndLoadVolumeAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same load as a pane asks for it: with the early preview and the partial
// volume (callbacks that only drop what they get).
void BM_ScanAndLoadVolumeWithPreview(benchmark::State& state)
{
    const std::filesystem::path folder = ctFolder().toStdString();
    for (auto _ : state) {
        const auto series = qd::dicom::scanFolder(folder, {}, 0);
        if (series.empty()) {
            state.SkipWithError("no series");
            break;
        }
        qd::dicom::FirstImageRequest request;
        request.onPreview = [](qd::dicom::FirstImagePreview&&) {};
        request.onPartialVolume = [](std::shared_ptr<qd::dicom::PartialVolume>) {};
        const auto volume = qd::dicom::loadVolume(series.front(), {}, nullptr, 0, &request);
        benchmark::DoNotOptimize(volume.image.GetPointer());
    }
}
BENCHMARK(BM_ScanAndLoadVolumeWithPreview)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
