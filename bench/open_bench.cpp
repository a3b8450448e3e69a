// Opening a generated 1,000-slice CT through the main window's openPaths:
// time to the first image on screen (the pane's load cover or the pane
// itself; goal ≤ 0.3 s) and to the whole series shown (goal ≤ 1.5 × the
// scan and loadVolume of the same files alone, with and without the pane's
// early preview), with the longest stall of the GUI thread during the
// opening (goal ≤ 50 ms). Four panes loading at once: four 250-slice series
// of one study through the pane load job, and the same study opened into a
// 2 × 2 layout. The CT opened from a study list of 10,000 studies, with the
// longest GUI stall. QD_BENCH_ETAPAS=1 prints when each stage became visible.
#include "app/mainwindow/main_window.h"
#include "app/opening/pane_load_cover.h"
#include "app/opening/pane_load_job.h"
#include "bench/bench_data.h"
#include "db/study_database.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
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

// Four 250-slice CT series of one study, one per subfolder.
const QString& fourSeriesFolder()
{
    static const QString folder = [] {
        const std::filesystem::path dir = qd::bench::dataRoot() / "ct4x250";
        if (!std::filesystem::exists(dir / ".pronto")) {
            for (int k = 1; k <= 4; ++k) {
                qd::tools::samplegen::CtOptions o;
                o.slices = 250;
                o.sliceSpacing = 1.0;
                o.seed = "bench-quatro-quadros";
                o.seriesNumber = k;
                o.seriesDescription = "SERIE " + std::to_string(k);
                const auto r = qd::tools::samplegen::writeCt(o, dir / ("s" + std::to_string(k)));
                if (!r.error.empty()) {
                    std::fprintf(stderr, "could not write the four-series study: %s\n", r.error.c_str());
                    std::exit(1);
                }
            }
            std::ofstream(dir / ".pronto") << "4x250\n";
        }
        return QString::fromStdString(dir.string());
    }();
    return folder;
}

// The longest time the GUI thread went without turning its event loop: a
// 1 ms heartbeat notes the largest gap between two of its ticks.
class StallWatch
{
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        timer_.start(1);
    }

    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        if (last_ >= 0 && now - last_ > longest_) {
            longest_ = now - last_;
            longestEnd_ = now;
        }
        // With QD_BENCH_ETAPAS=1 every stall over 30 ms is printed.
        if (last_ >= 0 && now - last_ > 30000000 && qEnvironmentVariableIntValue("QD_BENCH_ETAPAS") == 1)
            std::fprintf(stderr, "%8.1f ms  laço de eventos parado por %.1f ms\n", now / 1e6,
                         (now - last_) / 1e6);
        last_ = now;
    }

    double longestMs()
    {
        tick();
        return double(longest_) / 1e6;
    }
    // When the longest stall ended, in ms since the watch started.
    double longestEndMs() const { return double(longestEnd_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longest_ = 0;
    qint64 longestEnd_ = 0;
};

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
    double stallSum = 0;
    double stallMax = 0;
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
        StallWatch stalls;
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
        const double stall = stalls.longestMs();
        stages.mark("série inteira");
        if (qEnvironmentVariableIntValue("QD_BENCH_ETAPAS") == 1)
            std::fprintf(stderr, "maior parada do laço: %.1f ms, terminou em %.1f ms\n", stall,
                         stalls.longestEndMs());
        state.SetIterationTime(first);
        firstSum += first;
        wholeSum += whole;
        stallSum += stall;
        stallMax = std::max(stallMax, stall);
        delete window;
        QApplication::processEvents();
    }
    state.counters["first_image_s"] = benchmark::Counter(firstSum, benchmark::Counter::kAvgIterations);
    state.counters["whole_series_s"] = benchmark::Counter(wholeSum, benchmark::Counter::kAvgIterations);
    state.counters["gui_stall_ms"] = benchmark::Counter(stallSum, benchmark::Counter::kAvgIterations);
    state.counters["gui_stall_max_ms"] = stallMax;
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

// A study list of 10,000 studies (two series of 25 images each, files not on
// disk) with the 1,000-slice CT added: the database file, built once.
const std::filesystem::path& listDatabase()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path dir = qd::bench::dataRoot() / "lista10k";
        const std::filesystem::path db = dir / "estudos.sqlite";
        if (!std::filesystem::exists(dir / ".pronto")) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            qd::db::StudyDatabase database;
            if (!database.open(db)) {
                std::fprintf(stderr, "could not make the benchmark study list\n");
                std::exit(1);
            }
            std::vector<qd::dicom::SeriesInfo> batch;
            for (int s = 0; s < 10000; ++s) {
                for (int k = 0; k < 2; ++k) {
                    qd::dicom::SeriesInfo series;
                    series.studyUid = "1.2.826.0.1.3680043.10.78." + std::to_string(s);
                    series.seriesUid = series.studyUid + "." + std::to_string(k + 1);
                    series.patientName = "PACIENTE^" + std::to_string(s % 3000);
                    series.patientId = "REG" + std::to_string(100000 + s % 3000);
                    series.studyDate =
                        "2024" + std::string(s % 12 < 9 ? "0" : "") + std::to_string(s % 12 + 1) + "15";
                    series.studyDescription = "EXAME " + std::to_string(s % 40);
                    series.modality = k == 0 ? "CT" : "MR";
                    series.seriesNumber = k + 1;
                    for (int i = 0; i < 25; ++i) {
                        qd::dicom::ImageEntry image;
                        image.path = "/dados/" + series.seriesUid + "/" + std::to_string(i) + ".dcm";
                        image.sopInstanceUid = series.seriesUid + "." + std::to_string(i + 1);
                        series.images.push_back(std::move(image));
                    }
                    batch.push_back(std::move(series));
                }
                if (batch.size() >= 2000) {
                    database.addSeries(batch);
                    batch.clear();
                }
            }
            database.addSeries(batch);
            database.addSeries(qd::dicom::scanFolder(ctFolder().toStdString(), {}, 0));
            database.close();
            std::ofstream(dir / ".pronto") << "10000\n";
        }
        return db;
    }();
    return file;
}

// The CT opened from a study list of 10,000 studies, as a double click does
// (openStudyQuick): time to the whole series, and the longest GUI stall from
// the click until half a second after it, when the viewed mark and the list
// have had their turn.
void BM_OpenStudyFromList(benchmark::State& state)
{
    const std::filesystem::path source = listDatabase();
    const std::string uid = qd::dicom::scanFolder(ctFolder().toStdString(), {}, 0).front().studyUid;
    double wholeSum = 0;
    double stallSum = 0;
    double stallMax = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        std::filesystem::copy_file(source,
                                   std::filesystem::path(data.path().toStdString()) / "estudos.sqlite");
        qputenv("QD_DATA_DIR", data.path().toUtf8());
        auto* window = new qd::app::MainWindow;
        window->show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        StallWatch stalls;
        window->openStudyQuick(QString::fromStdString(uid));
        while (!window->viewerGrid()->pane(0)->hasVolume() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        const double whole = clock.nsecsElapsed() / 1e9;
        while (clock.elapsed() < whole * 1000 + 500)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(whole);
        const double stall = stalls.longestMs();
        wholeSum += whole;
        stallSum += stall;
        stallMax = std::max(stallMax, stall);
        delete window;
        QApplication::processEvents();
    }
    state.counters["whole_series_s"] = benchmark::Counter(wholeSum, benchmark::Counter::kAvgIterations);
    state.counters["gui_stall_ms"] = benchmark::Counter(stallSum, benchmark::Counter::kAvgIterations);
    state.counters["gui_stall_max_ms"] = stallMax;
}
BENCHMARK(BM_OpenStudyFromList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Four pane loads started together on the pool, as four panes of a grid ask
// for them: the wall time until the last volume is ready.
void BM_FourPaneLoadsAtOnce(benchmark::State& state)
{
    const auto series = qd::dicom::scanFolder(fourSeriesFolder().toStdString(), {}, 0);
    if (series.size() != 4) {
        state.SkipWithError("the four-series study did not scan into four series");
        return;
    }
    for (auto _ : state) {
        std::vector<QFuture<qd::dicom::Volume>> loads;
        for (const auto& s : series) {
            qd::app::PaneLoadRequest request;
            request.series = s;
            request.cancel = std::make_shared<std::atomic<bool>>(false);
            loads.push_back(QtConcurrent::run(QThreadPool::globalInstance(),
                                              [request] { return qd::app::runPaneLoad(request); }));
        }
        for (auto& load : loads) {
            const qd::dicom::Volume volume = load.result();
            if (!volume.image)
                state.SkipWithError("a pane load failed");
        }
    }
}
BENCHMARK(BM_FourPaneLoadsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The four-series study opened into a 2 × 2 layout: time until every pane
// shows its series, and the longest GUI stall meanwhile.
void BM_OpenFourPanes(benchmark::State& state)
{
    const QString folder = fourSeriesFolder();
    QSettings().setValue(QStringLiteral("layout/modalidade/CT"), QStringLiteral("2x2"));
    double stallSum = 0;
    double stallMax = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        qputenv("QD_DATA_DIR", data.path().toUtf8());
        auto* window = new qd::app::MainWindow;
        window->show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        StallWatch stalls;
        window->openPaths({folder}, {}, false);
        std::array<bool, 4> shown{};
        const auto allShown = [window, &shown, &clock] {
            bool all = true;
            for (int pane = 0; pane < 4; ++pane) {
                const bool has =
                    window->viewerGrid()->pane(pane) && window->viewerGrid()->pane(pane)->hasVolume();
                if (has && !shown[std::size_t(pane)] && qEnvironmentVariableIntValue("QD_BENCH_ETAPAS") == 1)
                    std::fprintf(stderr, "%8.1f ms  quadro %d com a série\n", clock.nsecsElapsed() / 1e6,
                                 pane);
                shown[std::size_t(pane)] = shown[std::size_t(pane)] || has;
                all = all && has;
            }
            return all;
        };
        while (!allShown() && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        const double stall = stalls.longestMs();
        stallSum += stall;
        stallMax = std::max(stallMax, stall);
        delete window;
        QApplication::processEvents();
    }
    QSettings().remove(QStringLiteral("layout/modalidade/CT"));
    state.counters["gui_stall_ms"] = benchmark::Counter(stallSum, benchmark::Counter::kAvgIterations);
    state.counters["gui_stall_max_ms"] = stallMax;
}
BENCHMARK(BM_OpenFourPanes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of its own (the 2 × 2 layout it sets never reaches the user's).
    QTemporaryDir home;
    if (home.isValid())
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString dir = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            qputenv(name, QFile::encodeName(dir));
        }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
