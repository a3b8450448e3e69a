// Speed and memory of the measurement engines on a seeded synthetic CT:
// region statistics straight and through slabs, the typed voxel reader
// against plain typed loops, and the mask editor's brush and stroke history.
// Run a Release build with --benchmark_repetitions and read the medians.

#include "measure/engine/mask_editor.h"
#include "measure/engine/measurement.h"
#include "measure/engine/region_stats.h"
#include "measure/engine/voxel_reader.h"

#include <benchmark/benchmark.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kSize = 512;
constexpr int kSlices = 400;
constexpr double kSpacing = 0.5; // mm, on every axis
constexpr int kRepetitions = 5;

// Small, fast and seeded: the same voxels on every run and every machine.
struct SplitMix
{
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

// 512×512×400 signed 16-bit voxels on a 0.5 mm grid: a water body with a
// brighter core and noise, and the scanner's -32768 padding outside a circle
// that the full-slice ellipse below still reaches, so the padding rule runs.
vtkImageData* ctVolume()
{
    static const vtkSmartPointer<vtkImageData> image = [] {
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetDimensions(kSize, kSize, kSlices);
        im->SetSpacing(kSpacing, kSpacing, kSpacing);
        im->SetOrigin(0, 0, 0);
        im->AllocateScalars(VTK_SHORT, 1);
        auto* v = static_cast<std::int16_t*>(im->GetScalarPointer());
        SplitMix rng{20240611};
        // Per in-plane position: padding (-32768), body (0) or core (60).
        std::vector<int> base(static_cast<std::size_t>(kSize) * kSize);
        const double c = (kSize - 1) / 2.0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const double r = std::hypot(x - c, y - c);
                base[static_cast<std::size_t>(y) * kSize + x] = r < 120.0 ? 60 : r < 240.0 ? 0 : -32768;
            }
        const std::int64_t plane = static_cast<std::int64_t>(kSize) * kSize;
        for (std::int64_t z = 0; z < kSlices; ++z)
            for (std::int64_t i = 0; i < plane; ++i) {
                const int b = base[static_cast<std::size_t>(i)];
                const int noise = static_cast<int>(rng.next() % 41) - 20;
                v[z * plane + i] = static_cast<std::int16_t>(b == -32768 ? b : b + noise);
            }
        return im;
    }();
    return image;
}

// The ellipse inscribed in the whole 512×512 slice (voxel centres 0…255.5 mm).
const std::vector<qd::measure::Point2> kSliceEllipse{{0.0, 0.0},
                                                     {(kSize - 1) * kSpacing, (kSize - 1) * kSpacing}};

void BM_RoiStatistics(benchmark::State& state)
{
    vtkImageData* image = ctVolume();
    const int axis = static_cast<int>(state.range(0));
    std::int64_t samples = 0;
    for (auto _ : state) {
        const auto stats =
            qd::measure::roiStatistics(image, kSlices / 2, qd::measure::kEllipse, kSliceEllipse, axis);
        benchmark::DoNotOptimize(stats);
        samples = stats.count;
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(state.iterations() * samples);
}
// Axis 2 walks rows of one slice; axis 0 strides across slices.
BENCHMARK(BM_RoiStatistics)
    ->ArgName("axis")
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_RoiSlabStatistics(benchmark::State& state)
{
    vtkImageData* image = ctVolume();
    const double thickness = static_cast<double>(state.range(0));
    const qd::measure::AffineTransform identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::int64_t pixels = 0;
    for (auto _ : state) {
        const auto stats = qd::measure::roiSlabStatistics(
            image, image, identity, kSlices / 2, qd::measure::kEllipse, thickness, kSliceEllipse, 2, 2);
        benchmark::DoNotOptimize(stats);
        pixels = stats.count;
    }
    // Samples per pixel as the engine takes them: ⌈thickness / 0.5⌉.
    const double perPixel = std::ceil(thickness / kSpacing);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["samples_per_pixel"] = perPixel;
    state.SetItemsProcessed(state.iterations() * pixels * static_cast<std::int64_t>(perPixel));
}
BENCHMARK(BM_RoiSlabStatistics)
    ->ArgName("mm")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// ---- voxel reader: every voxel of the volume, summed

std::int64_t voxelCount()
{
    return static_cast<std::int64_t>(kSize) * kSize * kSlices;
}

void BM_VoxelReaderAll(benchmark::State& state)
{
    vtkImageData* image = ctVolume();
    const qd::measure::VoxelReader read = qd::measure::voxelReader(image);
    const std::int64_t n = voxelCount();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += read(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VoxelReaderAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The floor: the typed buffer read directly.
void BM_RawTypedLoopAll(benchmark::State& state)
{
    vtkImageData* image = ctVolume();
    const auto* v = static_cast<const std::int16_t*>(image->GetScalarPointer());
    const std::int64_t n = voxelCount();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += static_cast<double>(v[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawTypedLoopAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// What the reader's stated per-call cost amounts to: one call through a
// function pointer (opaque to the optimiser) plus the weak-pointer test,
// wrapped in a std::function like the real reader.
using ElementRead = double (*)(const void*, std::int64_t);
double readShort(const void* buffer, std::int64_t i)
{
    return static_cast<const std::int16_t*>(buffer)[i];
}
ElementRead volatile gElementRead = &readShort;

void BM_FunctionPointerWeakTestAll(benchmark::State& state)
{
    vtkImageData* image = ctVolume();
    struct Minimal
    {
        ElementRead read;
        const void* buffer;
        vtkWeakPointer<vtkImageData> watch;
        double operator()(std::int64_t i) const { return watch ? read(buffer, i) : 0.0; }
    };
    const std::function<double(std::int64_t)> read =
        Minimal{gElementRead, image->GetScalarPointer(), vtkWeakPointer<vtkImageData>(image)};
    const std::int64_t n = voxelCount();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += read(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FunctionPointerWeakTestAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// ---- mask editor

vtkSmartPointer<vtkImageData> maskLike(int nx, int ny, int nz)
{
    auto mask = vtkSmartPointer<vtkImageData>::New();
    mask->SetDimensions(nx, ny, nz);
    mask->SetSpacing(kSpacing, kSpacing, kSpacing);
    mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(mask->GetScalarPointer(), 0, static_cast<std::size_t>(nx) * ny * nz);
    return mask;
}

// A brush of radius 50 mm and spread 20 slices dragged 300 mm diagonally
// across the middle axial slice, one mouse move per millimetre. The manual
// time is the moves alone; the stroke's end (run-length coding of every
// changed voxel) is reported apart. Argument: the range rule ("Só na faixa")
// off or on, which reads the image through the voxel reader per voxel.
void BM_MaskBrushSweep(benchmark::State& state)
{
    const bool range = state.range(0) != 0;
    vtkImageData* image = ctVolume();
    const auto mask = maskLike(kSize, kSize, kSlices);
    auto* labels = static_cast<std::uint8_t*>(mask->GetScalarPointer());
    const std::size_t bytes = static_cast<std::size_t>(voxelCount());
    constexpr int kMoves = 300;
    const double stepVoxels = 1.0 / kSpacing / std::sqrt(2.0); // 1 mm along the diagonal
    const double start = 44.0;

    double endSeconds = 0.0;
    std::uint64_t historyBytes = 0, changed = 0;
    for (auto _ : state) {
        std::memset(labels, 0, bytes);
        mask->Modified();
        qd::measure::MaskEditor editor;
        editor.attachImage(mask);
        editor.setUndoLimits(33554432, 100);
        editor.setRadius(50.0);
        editor.setSpread(20);
        if (range) {
            editor.setReader(qd::measure::voxelReader(image));
            editor.setRange(true, -10.0, 70.0);
        }
        const auto t0 = std::chrono::steady_clock::now();
        editor.beginStroke(false);
        for (int m = 0; m <= kMoves; ++m) {
            const double p = start + m * stepVoxels;
            benchmark::DoNotOptimize(editor.strokeTo({p, p, kSlices / 2.0}, 2));
        }
        const auto t1 = std::chrono::steady_clock::now();
        changed = editor.added();
        editor.endStroke();
        const auto t2 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        endSeconds += std::chrono::duration<double>(t2 - t1).count();
        historyBytes = editor.undoBytes();
    }
    state.counters["per_move"] = benchmark::Counter(
        kMoves + 1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["end_stroke_s"] = benchmark::Counter(endSeconds, benchmark::Counter::kAvgIterations);
    state.counters["changed_voxels"] = static_cast<double>(changed);
    state.counters["history_bytes"] = static_cast<double>(historyBytes);
}
BENCHMARK(BM_MaskBrushSweep)
    ->ArgName("range")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// 1,048,576 contiguous voxels (64 whole 128×128 slices from index 0) changed
// by one stroke of two stamps: the history should hold one run, the same few
// bytes whatever the depth of the mask (the argument, in slices).
void BM_MaskHistoryContiguous(benchmark::State& state)
{
    const int nz = static_cast<int>(state.range(0));
    constexpr int kSide = 128;
    const auto mask = maskLike(kSide, kSide, nz);
    auto* labels = static_cast<std::uint8_t*>(mask->GetScalarPointer());
    const std::size_t bytes = static_cast<std::size_t>(kSide) * kSide * nz;
    std::uint64_t historyBytes = 0, recordBytes = 0, changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(labels, 0, bytes);
        qd::measure::MaskEditor editor;
        editor.attachImage(mask);
        editor.setRadius(50.0); // 100 voxels: covers a whole 128×128 slice
        editor.setSpread(20);
        state.ResumeTiming();
        editor.beginStroke(false);
        const double c = (kSide - 1) / 2.0;
        editor.strokeTo({c, c, 20.0}, 2); // slices 0…40
        editor.strokeTo({c, c, 43.0}, 2); // slices 23…63
        changed = editor.added();
        editor.endStroke();
        historyBytes = editor.undoBytes();
        recordBytes = editor.undoRecords().empty() ? 0 : editor.undoRecords().back().bytes.size();
    }
    state.counters["changed_voxels"] = static_cast<double>(changed);
    state.counters["record_bytes"] = static_cast<double>(recordBytes);
    state.counters["history_bytes"] = static_cast<double>(historyBytes); // record + 64 charged
    state.counters["mask_voxels"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MaskHistoryContiguous)
    ->ArgName("slices")
    ->Arg(64)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
