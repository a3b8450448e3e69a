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

} // namespace qd::measure
