// 8-bit pictures of one slice of a volume being loaded, in display orientation.
#pragma once

#include "dicom/volume.h"

#include <cstdint>

class vtkImageData;

namespace qd::dicom {

// Renders slice k of `grey` (short, unsigned short or float voxels), or copies
// it from `colour` (3 bytes per voxel) when that has voxel memory. With
// `autoWindow` and a width ≤ 0 the window spans the slice's own range.
FirstImagePreview renderSliceImage(vtkImageData* grey, vtkImageData* colour, std::uint64_t k, bool invert,
                                   bool autoWindow, double centre, double width);

// Slice k of a partial volume, empty unless that slice is already decoded.
FirstImagePreview partialSliceImage(const PartialVolume& partial, std::uint64_t k);

} // namespace qd::dicom
