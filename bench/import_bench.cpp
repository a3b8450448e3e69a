// Import speed: a generated 10,000-file CT study (distinct SOP UIDs) brought
// into a fresh data folder by the import job, against Orthanc storing the same
// files (8 parallel storescu associations, uncompressed storage, same disk)
// and against a plain 8-thread copy of the files. Compare images per second.
#include "bench/bench_data.h"
#include "db/import/import_job.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/dicom_peers.h"
#include "tools/samplegen/sample_generator.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace sg = qd::tools::samplegen;

constexpr int kFiles = 10000;

// The study, written once into the benchmark data folder and reused.
const std::vector<fs::path>& studyFiles()
{
    static const std::vector<fs::path> files = [] {
        const fs::path dir = qd::bench::dataRoot() / "ct256x10000";
        std::error_code ec;
        if (!fs::exists(dir / ".complete", ec)) {
            OFLog::configure(OFLogger::WARN_LOG_LEVEL);
            const fs::path partial = dir.string() + ".partial";
            fs::remove_all(partial, ec);
            // The generator writes at most 5000 slices a series: two series
            // of one study, one above the other.
            for (int part = 0; part < 2; ++part) {
                sg::CtOptions o;
                o.columns = 256;
                o.rows = 256;
                o.slices = kFiles / 2;
                o.sliceSpacing = 0.5;
                o.seed = "orvane-import-bench";
                o.seriesNumber = part + 1;
                o.centre.z = part == 0 ? -1250.0 : 1250.0;
                const auto written = sg::writeCt(o, partial / ("serie" + std::to_string(part + 1)));
                if (!written.error.empty()) {
                    std::fprintf(stderr, "import bench: %s\n", written.error.c_str());
                    std::exit(1);
                }
            }
            std::ofstream(partial / ".complete") << kFiles << "\n";
            fs::remove_all(dir, ec);
            fs::rename(partial, dir, ec);
        }
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().extension() == ".dcm")
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

fs::path freshFolder(const char* name)
{
    const fs::path dir = qd::bench::dataRoot() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

void BM_ImportJob(benchmark::State& state)
{
    const auto& files = studyFiles();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = freshFolder("import-bench-dados");
        state.ResumeTiming();
        qd::db::ImportJobInput in;
        in.dataDir = data;
        in.scan = [&files](const qd::db::ScanProgress&, qd::dicom::ScanReport&) {
            return qd::dicom::scanFiles(files, {}, 0);
        };
        const auto r = qd::db::runImportJob(in);
        if (!r.error.isEmpty() || r.newImages != static_cast<int>(files.size())) {
            state.SkipWithError(
                ("import: " + r.error.toStdString() + " new " + std::to_string(r.newImages)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
    std::error_code ec;
    fs::remove_all(qd::bench::dataRoot() / "import-bench-dados", ec);
}

void BM_PlainParallelCopy(benchmark::State& state)
{
    const auto& files = studyFiles();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path target = freshFolder("import-bench-copia");
        for (const auto& f : files)
            fs::create_directories(target / f.parent_path().filename());
        state.ResumeTiming();
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < 8; ++w) {
            workers.emplace_back([&] {
                for (std::size_t i = next++; i < files.size(); i = next++) {
                    std::error_code ec;
                    fs::copy_file(files[i], target / files[i].parent_path().filename() / files[i].filename(),
                                  fs::copy_options::overwrite_existing, ec);
                }
            });
        }
        for (auto& t : workers)
            t.join();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
    std::error_code ec;
    fs::remove_all(qd::bench::dataRoot() / "import-bench-copia", ec);
}

void BM_OrthancStore(benchmark::State& state)
{
    const auto& files = studyFiles();
    for (auto _ : state) {
        state.PauseTiming();
        qd::test::OrthancServer orthanc;
        if (!orthanc.start()) {
            state.SkipWithError(("orthanc: " + orthanc.errorText().toStdString()).c_str());
            break;
        }
        std::vector<std::unique_ptr<QProcess>> senders;
        state.ResumeTiming();
        for (int w = 0; w < 8; ++w) {
            QStringList args{QStringLiteral("-aec"), orthanc.aet(), QStringLiteral("127.0.0.1"),
                             QString::number(orthanc.dicomPort())};
            for (std::size_t i = static_cast<std::size_t>(w); i < files.size(); i += 8)
                args << QString::fromStdString(files[i].native());
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("storescu"), args);
            senders.push_back(std::move(p));
        }
        bool ok = true;
        for (auto& p : senders)
            ok = p->waitForFinished(-1) && p->exitCode() == 0 && ok;
        state.PauseTiming();
        orthanc.stop();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("storescu failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

BENCHMARK(BM_ImportJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PlainParallelCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OrthancStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
