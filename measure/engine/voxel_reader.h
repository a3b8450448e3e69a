// Reads any VTK image voxel by voxel as doubles, with the scalar type
// resolved once; used by the mask brush's range rule and the region tally.
#pragma once

#include <cstdint>
#include <functional>

class vtkImageData;

namespace qd::measure {

// Component 0 of voxel i (x fastest, then y, then z). Returns 0.0 without
// reading once the image is gone, its scalars were replaced or reallocated,
// or i lies outside its voxels.
using VoxelReader = std::function<double(std::int64_t)>;

// Empty for a null image, a scalar type with no element reader (64-bit
// integers, strings, bits...) or an image without a scalar buffer.
VoxelReader voxelReader(vtkImageData* image);

// The same typed read for work that finishes inside one call on the thread
// that owns the image (region statistics): the image cannot change under it,
// so the per-read checks of VoxelReader are left out. Never keep one.
struct VoxelSpan
{
    double (*element)(const void*, std::int64_t) = nullptr;
    const void* buffer = nullptr;
    std::int64_t components = 1;
    std::int64_t voxels = 0;

    explicit operator bool() const { return element != nullptr && buffer != nullptr; }
    double operator()(std::int64_t i) const
    {
        return i >= 0 && i < voxels ? element(buffer, components * i) : 0.0;
    }
};
VoxelSpan voxelSpan(vtkImageData* image);

} // namespace qd::measure
