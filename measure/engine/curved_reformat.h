// Curved reformat of a volume along a path: the surface swept from the path
// along one direction, laid out flat (arc length across, sweep upwards).
#pragma once

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkImageData;

namespace qd::measure {

using PathPoint = std::array<double, 3>;

// The rotation (degrees) of the sweep about the path to use for the reformat.
// Without `automatic` it is `rotation` itself. With it, the sweep is turned to
// stand perpendicular to the plane that best fits the path (0 when the path
// is a straight line, or already lies in a plane across `normal`). Points are
// in the volume's coordinates (origin + index × spacing); a positive angle
// turns `normal` towards (path direction × normal). Non-finite input gives 0.
double curvedPlaneRotation(vtkImageData* volume, bool automatic, double rotation,
                           const std::vector<PathPoint>& path, const PathPoint& normal, double extentBelow,
                           double extentAbove);

// The reformatted picture, one slice (x = column, y = row counted upwards):
// - column i lies at arc length i × smallestSpacing along `path` (a polyline in
//   volume coordinates, resampled evenly from its first point);
// - row j lies at offset extentBelow + j × smallestSpacing along the sweep
//   direction, which is `normal` turned by `rotation` degrees about the local
//   path direction (extentBelow <= 0 <= extentAbove in the usual case: the
//   room between the path and the volume's bounds);
// - with width > 0 each pixel is the maximum of samples spread over `width`
//   mm across the surface; samples outside the volume take its lowest value.
// Spacing (s, s, 1), origin (0, extentBelow, 0); short and unsigned short
// volumes keep their type, others become float. Null for unusable input (no
// or multi-component image, fewer than two distinct points, a zero normal,
// a non-positive spacing, extentBelow > extentAbove, negative width, anything
// not finite, or a picture beyond 16384 pixels a side).
vtkSmartPointer<vtkImageData> reformatAlongPath(vtkImageData* volume, const std::vector<PathPoint>& path,
                                                const PathPoint& normal, double extentBelow,
                                                double extentAbove, double smallestSpacing, double rotation,
                                                double width);

} // namespace qd::measure
