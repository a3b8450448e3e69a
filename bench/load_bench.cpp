// Loading a 512 × 512 × 600 CT into a volume, against reading the same files
// raw (warm page cache) and against a full dcm2niix conversion to /dev/shm.
// Counters: peak_rss_over_voxels is the rise of the resident peak during one
// load divided by the voxel bytes (goal ≤ 1.1).
#include "bench/bench_data.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const qd::dicom::SeriesInfo& series()
{
    static const qd::dicom::SeriesInfo s = [] {
        const auto& data = qd::bench::ct512x600();
        auto list = qd::dicom::scanFiles(data.files, {}, 0);
        if (list.size() != 1) {
            std::fprintf(stderr, "the benchmark CT did not scan into one series\n");
            std::exit(1);
        }
        return list.front();
    }();
    return s;
}

// kB of a /proc/self/status line ("VmHWM", "VmRSS").
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Resets the resident peak so that VmHWM measures one load.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

unsigned threadsFor(std::int64_t arg)
{
    const unsigned h = std::max(1u, std::thread::hardware_concurrency());
    return arg == 0 ? h : static_cast<unsigned>(arg);
}

void BM_LoadVolume(benchmark::State& state)
{
    const auto& s = series();
    const auto threads = static_cast<std::uint32_t>(state.range(0));
    double voxelBytes = 0, peakRatio = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS");
        {
            const qd::dicom::Volume v = qd::dicom::loadVolume(s, {}, nullptr, threads);
            if (!v.error.empty()) {
                state.SkipWithError(v.error.c_str());
                break;
            }
            voxelBytes = static_cast<double>(v.image->GetNumberOfPoints()) * v.image->GetScalarSize();
            benchmark::DoNotOptimize(v.image->GetScalarPointer());
        }
        peakRatio = std::max(peakRatio, (statusKb("VmHWM") - before) * 1024.0 / voxelBytes);
    }
    state.counters["voxel_MB"] = voxelBytes / 1048576.0;
    state.counters["peak_rss_over_voxels"] = peakRatio;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(qd::bench::ct512x600().bytes));
}
BENCHMARK(BM_LoadVolume)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reading every file whole into a reused buffer, on the same thread count.
void BM_RawRead(benchmark::State& state)
{
    const auto& data = qd::bench::ct512x600();
    const unsigned threads = threadsFor(state.range(0));
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::atomic<std::uint64_t> total{0};
        auto work = [&] {
            std::vector<char> buffer(1 << 20);
            for (std::size_t i; (i = next.fetch_add(1)) < data.files.size();) {
                const int fd = ::open(data.files[i].c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
                    total += static_cast<std::uint64_t>(n);
                ::close(fd);
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (auto& t : pool)
            t.join();
        benchmark::DoNotOptimize(total.load());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.bytes));
}
BENCHMARK(BM_RawRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same raw read, but each file's bytes land in its own slot of one freshly
// allocated buffer of the series' size, as a load's voxels do: the kernel
// must first supply (and zero) every page. With the same 2 MiB page advice
// the loader gives its voxels, this is the floor of any load into new
// memory; BM_RawRead reuses one small buffer and has no such cost.
void BM_RawReadIntoFreshMemory(benchmark::State& state)
{
    const auto& data = qd::bench::ct512x600();
    const unsigned threads = threadsFor(state.range(0));
    std::vector<std::uint64_t> offsets{0};
    for (const auto& file : data.files)
        offsets.push_back(offsets.back() + std::filesystem::file_size(file));
    for (auto _ : state) {
        std::unique_ptr<char[]> memory(new char[offsets.back()]);
        const auto huge = std::uintptr_t(2) << 20;
        const auto first = (reinterpret_cast<std::uintptr_t>(memory.get()) + huge - 1) & ~(huge - 1);
        const auto last = (reinterpret_cast<std::uintptr_t>(memory.get()) + offsets.back()) & ~(huge - 1);
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < data.files.size();) {
                const int fd = ::open(data.files[i].c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                std::uint64_t at = offsets[i];
                for (ssize_t n;
                     at < offsets[i + 1] && (n = ::read(fd, memory.get() + at, offsets[i + 1] - at)) > 0;)
                    at += static_cast<std::uint64_t>(n);
                ::close(fd);
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (auto& t : pool)
            t.join();
        benchmark::DoNotOptimize(memory.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.bytes));
}
BENCHMARK(BM_RawReadIntoFreshMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// dcm2niix's full conversion (decode and write an uncompressed NIfTI) to /dev/shm.
void BM_Dcm2niixFull(benchmark::State& state)
{
    const auto& data = qd::bench::ct512x600();
    const std::filesystem::path out = "/dev/shm/qd-load-bench-" + std::to_string(::getpid());
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const pid_t child = ::fork();
        if (child == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execlp("dcm2niix", "dcm2niix", "-z", "n", "-b", "n", "-o", out.c_str(), "-f", "ct",
                     data.dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("dcm2niix failed (is it installed?)");
            break;
        }
    }
    std::filesystem::remove_all(out);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.bytes));
}
BENCHMARK(BM_Dcm2niixFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
