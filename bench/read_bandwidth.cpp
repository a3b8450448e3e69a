// Raw read bandwidth of a 512 x 512 x 600 CT series: whole files read into
// memory with read(2), on one thread and on every hardware thread. Loading
// benchmarks compare against these figures, their physical limit.
//
// "warm" reads from the page cache (the files were just written or read);
// "cold" first asks the kernel to drop the files' cached pages, so the
// figure is the storage's (where the file system honours the request).
#include "bench/bench_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Reads one whole file into buf; returns the bytes read.
std::size_t readWhole(const char* path, std::vector<char>& buf)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path);
        std::exit(1);
    }
    struct stat st
    {};
    ::fstat(fd, &st);
    if (buf.size() < std::size_t(st.st_size))
        buf.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < std::size_t(st.st_size)) {
        const ssize_t n = ::read(fd, buf.data() + done, std::size_t(st.st_size) - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.data());
    return done;
}

void dropCache(const std::vector<std::filesystem::path>& files)
{
    for (const auto& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd); // only clean pages can be dropped
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void BM_ReadSeries(benchmark::State& state)
{
    const auto& series = qd::bench::ct512x600();
    const int threads = int(state.range(0));
    const bool cold = state.range(1) != 0;
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(threads));
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dropCache(series.files);
            state.ResumeTiming();
        }
        std::atomic<std::size_t> next{0};
        std::atomic<std::uint64_t> total{0};
        auto work = [&](int t) {
            std::uint64_t mine = 0;
            for (std::size_t i; (i = next.fetch_add(1)) < series.files.size();)
                mine += readWhole(series.files[i].c_str(), buffers[std::size_t(t)]);
            total += mine;
        };
        if (threads == 1) {
            work(0);
        } else {
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t)
                pool.emplace_back(work, t);
            for (auto& th : pool)
                th.join();
        }
        if (total != series.bytes)
            state.SkipWithError("short read");
        bytes += total;
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    state.counters["files/s"] = benchmark::Counter(double(series.files.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(series.files.size()) + " files, " + std::to_string(series.bytes / 1000000) +
                   " MB");
}

void threadArgs(benchmark::internal::Benchmark* b)
{
    const int all = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int cold : {0, 1}) {
        b->Args({1, cold});
        if (all > 1)
            b->Args({all, cold});
    }
}

} // namespace

BENCHMARK(BM_ReadSeries)
    ->Apply(threadArgs)
    ->ArgNames({"threads", "cold"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
