// The masked volume of the 3D view: the source with the voxels removed by the
// label, cut and table masks set to a fill value below every preset, the key
// under which views share such an image, and region boxes as label masks.
#pragma once

#include <vtkSmartPointer.h>
#include <vtkType.h>

class vtkImageData;

namespace qd::view {

// Two views whose keys are equal show identical masked images.
struct MaskedKey
{
    const void* source = nullptr;
    vtkMTimeType sourceTime = 0;
    const void* labelMask = nullptr;
    vtkMTimeType labelTime = 0;
    const void* tableMask = nullptr; // null when it does not take part
    vtkMTimeType tableTime = 0;
    bool hasCut = false;
    int scalarType = 0;
    double fill = 0.0;

    bool operator==(const MaskedKey&) const = default;
    bool empty() const { return source == nullptr; }
};

// A box of voxel indices, bounds included.
struct RegionBox
{
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    int z0 = 0;
    int z1 = 0;

    bool operator==(const RegionBox&) const = default;
};

// The value removed voxels take: the source's scalar minimum; on CT never
// below -1024 (the scanner's outside-field values stay out of sight).
double maskFillValue(vtkImageData* source, bool ct);

// Whether a table mask takes part: it and the source exist, their dimensions
// are equal and the source has one component.
bool tableMaskFits(vtkImageData* source, vtkImageData* tableMask);

// Fills `out` (already shaped like the source, same scalar type and
// components) with the source where a voxel is kept and `fill` (converted to
// the scalar type, truncated toward zero for integers) where it is removed:
// kept means label != 0 (any label type), cut == 0 and table != 0, each mask
// counting only when given. Masks are one value per voxel, whatever the
// source's component count. Every scalar type is masked. Returns the number
// of worker threads used (1 on the calling thread).
int fillMaskedImage(vtkImageData* source, vtkImageData* label, vtkImageData* cut, vtkImageData* table,
                    double fill, vtkImageData* out);

// A new unsigned-char mask shaped like `source`: 1 inside the box and where
// the label mask (when given) is not 0, else 0.
vtkSmartPointer<vtkImageData> regionBoxMask(vtkImageData* source, vtkImageData* label, const RegionBox& box);

} // namespace qd::view
