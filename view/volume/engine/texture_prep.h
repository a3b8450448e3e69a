// Preparing a volume for the 3D texture: how much to reduce it in plane, the
// in-plane reduction itself, ultrasound speckle smoothing and the split of a
// volume longer than the texture limit into slabs.
#pragma once

#include <vtkSmartPointer.h>

class vtkImageData;

namespace qd::view {

// The in-plane reduction factor: 1.0 below 150 slices, else 1.5, 1.2 or 1.0
// for the processing levels 0, 1 and 2; with a positive texture limit at
// least max(columns, rows) / limit.
double textureDownsampleFactor(int columns, int rows, int slices, int level, int maxTextureSize);

// A copy with columns and rows divided by `factor` (rounded down, at least 1)
// and the same slices; the in-plane spacing grows by the actual ratio and the
// origin moves to the centre of the first block of source voxels.
// Interpolation 0 takes the nearest voxel, 1 samples bilinearly at the block
// centre, 2 averages the block. Returns the image itself when the factor is
// at most 1, the image is null or has more than one component. Throws
// std::bad_alloc when the scalars cannot be allocated.
vtkSmartPointer<vtkImageData> reduceInPlane(vtkImageData* image, int interpolation, double factor);

// A smoothed copy with the same geometry and scalar type (a Gaussian of
// `strength` / 2 voxels standard deviation in plane and a quarter of it
// across slices); null for a null image.
vtkSmartPointer<vtkImageData> smoothVolume(vtkImageData* image, double strength);

// Slabs along the slices so that none is deeper than the texture limit
// (1 when the volume fits or the limit is unknown).
int textureSlabCount(int slices, int maxTextureSize);

} // namespace qd::view
