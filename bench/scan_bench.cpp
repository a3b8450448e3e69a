// Folder scan of a 2,000-file CT series: qd::dicom::scanFolder (all cores and
// one thread) against dcm2niix's header-only pass (-b o) on the same folder,
// page cache warm.
#include "bench/bench_data.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace sg = qd::tools::samplegen;
constexpr int kFiles = 2000;

const fs::path& ctFolder()
{
    static const fs::path dir = [] {
        const fs::path root = qd::bench::dataRoot() / "ct-scan-2000";
        const fs::path done = root / ".complete";
        if (!fs::exists(done)) {
            fs::remove_all(root);
            sg::CtOptions o;
            o.slices = kFiles;
            o.sliceSpacing = 0.5;
            const sg::WriteResult r = sg::writeCt(o, root / "dcm");
            if (!r.error.empty()) {
                std::fprintf(stderr, "dados do benchmark: %s\n", r.error.c_str());
                std::exit(1);
            }
            std::FILE* f = std::fopen(done.c_str(), "w");
            if (f)
                std::fclose(f);
        }
        return root / "dcm";
    }();
    return dir;
}

void BM_ScanFolder(benchmark::State& state)
{
    const fs::path& dir = ctFolder();
    const int threads = static_cast<int>(state.range(0));
    (void)qd::dicom::scanFolder(dir, {}, threads); // warm the page cache
    for (auto _ : state) {
        const auto series = qd::dicom::scanFolder(dir, {}, threads);
        if (series.size() != 1 || series[0].images.size() != kFiles)
            state.SkipWithError("scan did not find the 2,000-image series");
        benchmark::DoNotOptimize(series);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ScanFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// dcm2niix -b o: headers and sorting only, no NIfTI written.
void BM_Dcm2niixHeaders(benchmark::State& state)
{
    const fs::path& dir = ctFolder();
    const fs::path out = fs::temp_directory_path() / ("qd-scan-bench-" + std::to_string(getpid()));
    fs::create_directories(out);
    auto run = [&]() {
        const std::string outArg = out.string();
        const std::string dirArg = dir.string();
        const char* argv[] = {"dcm2niix",     "-b",           "o",    "-z", "n", "-o",
                              outArg.c_str(), dirArg.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc =
            posix_spawnp(&pid, "dcm2niix", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        return true;
    };
    if (!run()) {
        state.SkipWithError("dcm2niix did not run (is it installed?)");
        return;
    }
    for (auto _ : state)
        if (!run())
            state.SkipWithError("dcm2niix failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
    fs::remove_all(out);
}
BENCHMARK(BM_Dcm2niixHeaders)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
