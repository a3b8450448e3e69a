// Byte masks on a voxel grid: connected pieces (6-connectivity) kept or
// dropped by size, and widening by a box, without a label image per voxel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qd::view {

struct MaskGrid
{
    std::array<int, 3> dims{0, 0, 0};
    std::vector<std::uint8_t> values; // 0 or 1, x fastest

    std::size_t size() const { return values.size(); }
};

// Keeps the pieces of 1-voxels for which keep(voxel count) is true and sets
// the others to 0; returns the number of pieces kept.
int filterPieces(MaskGrid& mask, const std::function<bool(std::int64_t)>& keep);
// Keeps only the largest piece (the first found on equal sizes); returns its
// voxel count (0 when the mask is empty).
std::int64_t keepLargestPiece(MaskGrid& mask);
// Widens the 1-voxels by a box of radius r[a] voxels along each axis a.
void widenMask(MaskGrid& mask, const std::array<int, 3>& radius);

} // namespace qd::view
