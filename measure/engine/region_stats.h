// Statistics of a region drawn on one slice, read from the image's own voxel
// values (never from a display-filtered picture): on that image, on a second
// image through a transform, or through a slab; and trilinear sampling.
#pragma once

#include "measure/engine/measurement.h"

#include <array>
#include <cstdint>
#include <vector>

class vtkImageData;

namespace qd::measure {

// Statistics of a region drawn on one slice. Area is in square millimetres
// of the region's plane and is set whenever the region itself was valid.
struct RoiStats
{
    double mean = 0.0;
    double deviation = 0.0; // population
    double minimum = 0.0;
    double maximum = 0.0;
    double area = 0.0;
    std::int64_t count = 0;
};

// A row-major affine transform from the first image's world frame to the
// second image's; only the first three rows (m0..m11) are read.
using AffineTransform = std::array<double, 12>;

// The region is (type, points) in the in-plane axes of `axis` (2: x/y,
// 1: x/z, 0: y/z), millimetres in the image's axis-aligned world frame:
// types 3 and 10 an ellipse in the box of the first two points, 4 and 5 a
// polygon, any other type the rectangle of the first two points. Pixel
// centres inside it are sampled on `slice`. In signed 16-bit images the
// padding value -32768 is skipped.
RoiStats roiStatistics(vtkImageData* image, int slice, int type, const std::vector<Point2>& points, int axis);
// The same region of `first`, with the values read trilinearly from `second`
// through the transform; samples outside `second` are skipped.
RoiStats roiStatisticsOn(vtkImageData* first, vtkImageData* second, const AffineTransform& transform,
                         int slice, int type, const std::vector<Point2>& points, int axis);
// Through a slab of `thickness` mm of `second` along the view axis; each
// pixel gives its samples' maximum (mode 0), minimum (1) or mean (2).
RoiStats roiSlabStatistics(vtkImageData* first, vtkImageData* second, const AffineTransform& transform,
                           int slice, int type, double thickness, const std::vector<Point2>& points, int axis,
                           int mode);
// Trilinear value (component 0) at a world point; points up to half a voxel
// beyond the outer voxel centres take the edge value. False, and the value
// untouched, outside.
bool sampleTrilinear(vtkImageData* image, const double point[3], double* value);

} // namespace qd::measure
