// Direct reading of the common uncompressed greyscale slice: the pixel bytes
// of the file go straight into the volume slice, without the toolkit's image
// objects, for files whose values need nothing but the linear rescale.
#pragma once

#include <cstdint>
#include <string>

namespace qd::dicom {

// What the direct reader made of one file.
enum class DirectRead {
    Written,    // the slice holds the file's values
    NotHandled, // the file needs the toolkit's decoding; nothing was written
    Failed,     // the file cannot give the slice (unreadable, truncated pixel data, too large)
};

// Reads the single-frame greyscale image of `path` into `slice` (W × H voxels
// of `voxelType`: 4 signed 16-bit, 5 unsigned 16-bit, anything else float),
// with exactly the values the toolkit's decoding gives: stored values masked
// to BitsStored and sign-extended, times the integral slope plus the integral
// intercept, saturated to the voxel type; image row r goes to slice row
// H − 1 − r, and a smaller image is centred across the slice after the slice
// was filled with the image's minimum. Handles Implicit and Explicit VR Little
// Endian and 16-bit Explicit VR Big Endian files with a meta header,
// MONOCHROME1/2, one sample, BitsAllocated 8 or 16 with HighBit = BitsStored
// − 1, no Modality LUT, no overlay groups, not of the X-ray angiography or
// fluoroscopy classes. Everything else is NotHandled; a file that the
// structure screen refuses (nested too deep, say) is Failed. Never throws for bad
// input; thread-safe (each thread keeps its own file buffer).
DirectRead readUncompressedSlice(const std::string& path, std::int32_t voxelType, void* slice, int width,
                                 int height);

} // namespace qd::dicom
