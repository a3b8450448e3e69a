// Speed of the in-memory volume cache with many entries under its byte
// budget (hits, misses, puts that evict, several threads at once) and of
// reading named tags from generated CT files of two pixel-data sizes.

#include "bench/bench_data.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/header/read_tags.h"
#include "dicom/header/tag_text.h"
#include "tools/samplegen/sample_generator.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/oflog/oflog.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRepetitions = 5;
constexpr int kSlices = 400; // slice records per volume (paths, UIDs, positions)

// A cached record as the loader fills it: a small voxel image of its own
// (64×64×8 shorts, 64 KiB) but a full slice list, since get and put copy
// the record.
qd::dicom::Volume volumeNumber(int n)
{
    qd::dicom::Volume v;
    v.image = vtkSmartPointer<vtkImageData>::New();
    v.image->SetDimensions(64, 64, 8);
    v.image->AllocateScalars(VTK_SHORT, 1);
    v.modality = "CT";
    v.studyUid = "1.2.826.0.1.3680043.2.99." + std::to_string(n / 8);
    v.seriesUid = v.studyUid + "." + std::to_string(n);
    v.description = "TORAX 1.25 MM";
    for (int k = 0; k < kSlices; ++k) {
        v.sliceUids.push_back(v.seriesUid + "." + std::to_string(k + 1));
        v.slicePaths.push_back("/home/medico/.cache/orvane-pro/estudos/" + v.studyUid + "/IM" +
                               std::to_string(k + 1) + ".dcm");
        v.slicePositions.push_back(1.25 * k);
    }
    return v;
}

// Keys shaped like volumeCacheKey's: a long shared UID prefix, then a digest.
std::string keyNumber(int n)
{
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(n + 1)));
    return "1.2.826.0.1.3680043.2.99." + std::to_string(n / 8) + "." + std::to_string(n) + "#" + digest;
}

struct FullCache
{
    std::vector<std::string> keys;
    std::vector<qd::dicom::Volume> volumes;
    std::unique_ptr<qd::dicom::VolumeCache> cache;
};

// `entries` volumes, every one within the budget (it holds exactly them).
FullCache& fullCache(int entries)
{
    static std::map<int, FullCache> made;
    FullCache& c = made[entries];
    if (c.cache)
        return c;
    for (int i = 0; i < entries; ++i) {
        c.keys.push_back(keyNumber(i));
        c.volumes.push_back(volumeNumber(i));
    }
    c.cache = std::make_unique<qd::dicom::VolumeCache>(qd::dicom::volumeBytes(c.volumes[0]) * entries);
    for (int i = 0; i < entries; ++i)
        c.cache->put(c.keys[static_cast<std::size_t>(i)], c.volumes[static_cast<std::size_t>(i)]);
    return c;
}

void BM_CacheGetHit(benchmark::State& state)
{
    FullCache& c = fullCache(static_cast<int>(state.range(0)));
    std::mt19937 rng(7u + static_cast<unsigned>(state.thread_index()));
    std::uniform_int_distribution<std::size_t> any(0, c.keys.size() - 1);
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto v = c.cache->get(c.keys[any(rng)]);
        hits += v.has_value();
        benchmark::DoNotOptimize(v);
    }
    if (hits != state.iterations())
        state.SkipWithError("an entry left the cache");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheGetHit)
    ->ArgName("entries")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
// The same cache read by four threads at once (jobs and the GUI thread).
BENCHMARK(BM_CacheGetHit)
    ->ArgName("entries")
    ->Arg(100)
    ->Arg(1000)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// A series that is not cached: the whole list is walked.
void BM_CacheGetMiss(benchmark::State& state)
{
    FullCache& c = fullCache(static_cast<int>(state.range(0)));
    const std::string absent = keyNumber(-2);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.cache->get(absent));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CacheGetMiss)
    ->ArgName("entries")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// A full cache taking new volumes: each put walks the list for the key,
// adds the copy and evicts the least recently used entry.
void BM_CachePutEvicting(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    std::vector<qd::dicom::Volume> volumes;
    for (int i = 0; i < 2 * entries; ++i) {
        keys.push_back(keyNumber(i));
        volumes.push_back(volumeNumber(i));
    }
    qd::dicom::VolumeCache cache(qd::dicom::volumeBytes(volumes[0]) * entries);
    for (int i = 0; i < entries; ++i)
        cache.put(keys[static_cast<std::size_t>(i)], volumes[static_cast<std::size_t>(i)]);
    std::size_t next = static_cast<std::size_t>(entries);
    for (auto _ : state) {
        cache.put(keys[next], volumes[next]);
        next = (next + 1) % keys.size();
    }
    state.counters["used_MiB"] = static_cast<double>(cache.usedBytes()) / 1048576.0;
    state.counters["budget_MiB"] = static_cast<double>(cache.budget) / 1048576.0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachePutEvicting)
    ->ArgName("entries")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The key of a 600-image series (sorted paths, digested), which every
// SeriesInfo-keyed get and put computes first.
void BM_VolumeCacheKey(benchmark::State& state)
{
    qd::dicom::SeriesInfo s;
    s.seriesUid = "1.2.826.0.1.3680043.2.99.1.1";
    std::mt19937 rng(11u);
    for (int k = 0; k < 600; ++k) {
        qd::dicom::ImageEntry e;
        e.path = "/home/medico/.cache/orvane-pro/estudos/1.2.826.0.1.3680043.2.99.1/IM" +
                 std::to_string(rng() % 100000) + ".dcm";
        s.images.push_back(e);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qd::dicom::volumeCacheKey(s));
}
BENCHMARK(BM_VolumeCacheKey)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// ---- readTags

// One uncompressed CT slice of side × side pixels, written once into the
// benchmarks' data folder and reused.
std::string ctFile(int side)
{
    namespace fs = std::filesystem;
    namespace sg = qd::tools::samplegen;
    const fs::path dir = qd::bench::dataRoot() / ("tags-ct-" + std::to_string(side));
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file())
                return entry.path().string();
    }
    // Written aside and renamed into place: an interrupted run leaves nothing
    // a later run would take as complete.
    const fs::path partial = qd::bench::dataRoot() / ("tags-ct-" + std::to_string(side) + ".partial-" +
                                                      std::to_string(static_cast<long>(getpid())));
    fs::remove_all(partial, ec);
    fs::create_directories(partial, ec);
    sg::CtOptions o;
    o.columns = side;
    o.rows = side;
    o.slices = 1;
    o.signedPixels = true;
    o.seed = "orvane-bench-tags";
    o.seriesDescription = "TORAX";
    const auto written = sg::writeCt(o, partial);
    if (!written.error.empty() || written.files.empty()) {
        std::fprintf(stderr, "bench data: %s\n", written.error.c_str());
        std::exit(1);
    }
    fs::rename(partial, dir, ec);
    if (ec && !fs::is_directory(dir)) {
        std::fprintf(stderr, "bench data: cannot move %s into place\n", partial.string().c_str());
        std::exit(1);
    }
    fs::remove_all(partial, ec);
    return (dir / written.files.front().filename()).string();
}

const std::vector<std::string> kOneName{"Rows"};
const std::vector<std::string> kTenNames{"Rows",
                                         "Columns",
                                         "PatientName",
                                         "StudyDescription",
                                         "SeriesDescription",
                                         "PixelSpacing",
                                         "ImagePositionPatient",
                                         "WindowCenter",
                                         "RescaleSlope",
                                         "TransferSyntaxUID"};
const std::vector<std::string> kKeyTexts{"(0028,0010)", "(0008,0060)", "(0002,0010)", "(7FE0,0010)"};

// Arguments: side of the image (its pixel data: 512 KiB or 8 MiB, which a
// header read should not feel) and the request (0 one name, 1 ten names,
// 2 four key texts).
void BM_ReadTags(benchmark::State& state)
{
    const std::string path = ctFile(static_cast<int>(state.range(0)));
    const int request = static_cast<int>(state.range(1));
    const std::vector<std::string>& names = request == 0 ? kOneName : request == 1 ? kTenNames : kKeyTexts;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto tags = qd::dicom::readTags(path, names);
        found = tags.size();
        benchmark::DoNotOptimize(tags);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}
BENCHMARK(BM_ReadTags)
    ->ArgNames({"side", "request"})
    ->ArgsProduct({{512, 2048}, {0, 1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The dictionary lookup a keyword request makes before the data set is
// searched, alone: how much of a named read is the name, not the file.
void BM_TagFromName(benchmark::State& state)
{
    for (auto _ : state) {
        DcmTag tag;
        benchmark::DoNotOptimize(DcmTag::findTagFromName("PixelSpacing", tag));
    }
}
BENCHMARK(BM_TagFromName)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The toolkit warns once per header read that it stopped at the pixel
    // data; QD_DCMTK_LOG=warn keeps those lines (the workstation's default)
    // to time them too.
    const char* level = std::getenv("QD_DCMTK_LOG");
    OFLog::configure(level && std::string(level) == "warn" ? OFLogger::WARN_LOG_LEVEL
                                                           : OFLogger::ERROR_LOG_LEVEL);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
