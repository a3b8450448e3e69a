// Data sets shared by the benchmarks, generated on first use and kept in
// $QD_BENCH_DATA (default: bench-data/ in the build folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qd::bench {

struct SeriesOnDisk
{
    std::filesystem::path dir;
    std::vector<std::filesystem::path> files; // InstanceNumber order
    std::uint64_t bytes = 0;
};

// The folder holding the benchmarks' data.
std::filesystem::path dataRoot();

// A 512 x 512 x 600 axial CT (0.625 mm slices, uncompressed). Exits the
// program with a message when it cannot be written.
const SeriesOnDisk& ct512x600();

// A 512 x 512 x 2000 axial CT (0.5 mm slices) for the network and PACS
// benchmarks, which send and fetch it whole.
const SeriesOnDisk& ct512x2000();

} // namespace qd::bench
