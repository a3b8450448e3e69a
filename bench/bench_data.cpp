// Benchmark data sets: written once with the sample generator, then reused.
#include "bench/bench_data.h"

#include "tools/samplegen/sample_generator.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace qd::bench {

namespace sg = qd::tools::samplegen;

std::filesystem::path dataRoot()
{
    if (const char* env = std::getenv("QD_BENCH_DATA"); env && *env)
        return env;
    return QD_BENCH_DEFAULT_DATA;
}

namespace {

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "bench data: %s\n", message.c_str());
    std::exit(1);
}

// Builds the series aside and renames it into place, so an interrupted run
// never leaves a partial set that a later run would take as complete.
SeriesOnDisk cached(const std::string& name, const sg::CtOptions& options)
{
    const auto dir = dataRoot() / name;
    const auto stamp = dir / ".complete";
    std::error_code ec;
    if (!std::filesystem::exists(stamp, ec)) {
        OFLog::configure(OFLogger::WARN_LOG_LEVEL);
        const auto partial = dataRoot() / (name + ".partial-" + std::to_string(::getpid()));
        std::filesystem::remove_all(partial, ec);
        const auto start = std::chrono::steady_clock::now();
        const auto result = sg::writeCt(options, partial);
        if (!result.error.empty())
            die(result.error);
        std::ofstream(partial / ".complete") << result.files.size() << "\n";
        std::filesystem::remove_all(dir, ec);
        std::filesystem::rename(partial, dir, ec);
        if (ec)
            die(dir.string() + ": " + ec.message());
        std::fprintf(stderr, "bench data: wrote %s (%zu files, %.0f MB) in %.1f s\n", dir.c_str(),
                     result.files.size(), double(result.bytes) / 1e6,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SeriesOnDisk s;
    s.dir = dir;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() == ".dcm") {
            s.files.push_back(e.path());
            s.bytes += e.file_size();
        }
    }
    // Names carry the instance number with fixed width.
    std::sort(s.files.begin(), s.files.end());
    if (s.files.size() != std::size_t(options.slices))
        die(dir.string() + " is incomplete; delete it to write it again");
    return s;
}

} // namespace

const SeriesOnDisk& ct512x600()
{
    static const SeriesOnDisk series = [] {
        sg::CtOptions o;
        o.columns = 512;
        o.rows = 512;
        o.slices = 600;
        o.sliceSpacing = 0.625;
        o.seed = "bench-ct-512x600";
        return cached("ct-512x512x600", o);
    }();
    return series;
}

const SeriesOnDisk& ct512x2000()
{
    static const SeriesOnDisk series = [] {
        sg::CtOptions o;
        o.columns = 512;
        o.rows = 512;
        o.slices = 2000;
        o.sliceSpacing = 0.5;
        o.seed = "orvane-net-bench";
        return cached("ct-512x512x2000", o);
    }();
    return series;
}

} // namespace qd::bench
