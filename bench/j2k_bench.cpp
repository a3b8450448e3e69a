// JPEG 2000 series decode: the toolkit codec (one thread and all cores)
// against OpenJPEG's own opj_decompress on the same code streams (one
// process, and one process per core).
#include "bench/bench_data.h"
#include "dicom/codec/jpeg2000_codec.h"
#include "tools/samplegen/sample_generator.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctk.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kSlices = 64;

struct Series
{
    std::vector<std::unique_ptr<DcmFileFormat>> files;
    std::vector<fs::path> streamDirs; // code streams split into one folder per core
    fs::path allStreams;
    std::size_t frameBytes = 0;
};

unsigned cores()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// A 512 x 512 J2K lossless CT and its code streams as .j2k files.
const Series& series()
{
    static Series s = [] {
        Series out;
        const fs::path root = qd::bench::dataRoot() / "ct-j2k-512x64";
        namespace sg = qd::tools::samplegen;
        sg::CtOptions o;
        o.slices = kSlices;
        o.encoding = sg::Encoding::Jpeg2000Lossless;
        o.noiseHu = 20; // realistic entropy, not flat phantom areas
        std::vector<fs::path> files;
        if (fs::exists(root / "dcm")) {
            for (const auto& e : fs::directory_iterator(root / "dcm"))
                files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else {
            const auto written = sg::writeCt(o, root / "dcm");
            if (!written.error.empty()) {
                std::fprintf(stderr, "j2k_bench: %s\n", written.error.c_str());
                std::exit(1);
            }
            files = written.files;
        }
        qd::dicom::registerJpeg2000Codec();
        out.allStreams = root / "j2k";
        fs::remove_all(out.allStreams);
        fs::create_directories(out.allStreams);
        const unsigned n = cores();
        for (unsigned c = 0; c < n; ++c) {
            out.streamDirs.push_back(root / ("j2k-" + std::to_string(c)));
            fs::remove_all(out.streamDirs.back());
            fs::create_directories(out.streamDirs.back());
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto f = std::make_unique<DcmFileFormat>();
            f->loadFile(files[i].c_str());
            f->getDataset()->loadAllDataIntoMemory();
            DcmElement* element = nullptr;
            f->getDataset()->findAndGetElement(DCM_PixelData, element);
            DcmPixelSequence* seq = nullptr;
            static_cast<DcmPixelData*>(element)->getEncapsulatedRepresentation(EXS_JPEG2000LosslessOnly,
                                                                               nullptr, seq);
            std::string bytes;
            for (unsigned long k = 1; seq && k < seq->card(); ++k) {
                DcmPixelItem* item = nullptr;
                Uint8* data = nullptr;
                seq->getItem(item, k);
                item->getUint8Array(data);
                bytes.append(reinterpret_cast<const char*>(data), item->getLength());
            }
            const std::string name = "f" + std::to_string(1000 + i) + ".j2k";
            std::ofstream(out.allStreams / name, std::ios::binary) << bytes;
            std::ofstream(out.streamDirs[i % n] / name, std::ios::binary) << bytes;
            out.files.push_back(std::move(f));
        }
        out.frameBytes = 512 * 512 * 2;
        return out;
    }();
    return s;
}

bool decodeOne(DcmFileFormat& file, std::vector<Uint8>& buffer)
{
    DcmDataset* ds = file.getDataset();
    DcmElement* element = nullptr;
    ds->findAndGetElement(DCM_PixelData, element);
    Uint32 fragment = 0;
    OFString model;
    return static_cast<DcmPixelData*>(element)
        ->getUncompressedFrame(ds, 0, fragment, buffer.data(), Uint32(buffer.size()), model)
        .good();
}

void decodeOnThreads(benchmark::State& state, unsigned threads)
{
    const Series& s = series();
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                std::vector<Uint8> buffer(s.frameBytes);
                for (std::size_t i = next++; i < s.files.size(); i = next++)
                    if (!decodeOne(*s.files[i], buffer))
                        failed = true;
            });
        for (auto& t : pool)
            t.join();
        if (failed)
            state.SkipWithError("decode failed");
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(s.files.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
}

// opj_decompress writes each frame's raw samples beside its code stream.
pid_t spawnDecompress(const fs::path& in)
{
    std::vector<std::string> args{"opj_decompress", "-ImgDir",  in.string(), "-OutFor",
                                  "RAWL",           "-threads", "1"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "opj_decompress", &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void opjDecompress(benchmark::State& state, bool allCores)
{
    const Series& s = series();
    for (auto _ : state) {
        std::vector<pid_t> pids;
        if (allCores) {
            for (std::size_t c = 0; c < s.streamDirs.size(); ++c)
                pids.push_back(spawnDecompress(s.streamDirs[c]));
        } else {
            pids.push_back(spawnDecompress(s.allStreams));
        }
        for (pid_t pid : pids) {
            int status = 0;
            if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("opj_decompress failed");
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(s.files.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = allCores ? double(s.streamDirs.size()) : 1.0;
}

void BM_CodecOneThread(benchmark::State& state)
{
    decodeOnThreads(state, 1);
}
void BM_CodecAllCores(benchmark::State& state)
{
    decodeOnThreads(state, cores());
}
void BM_OpjDecompressOneProcess(benchmark::State& state)
{
    opjDecompress(state, false);
}
void BM_OpjDecompressProcessPerCore(benchmark::State& state)
{
    opjDecompress(state, true);
}

BENCHMARK(BM_CodecOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpjDecompressOneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CodecAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpjDecompressProcessPerCore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
