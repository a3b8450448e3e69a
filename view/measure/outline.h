// The polyline drawn for each measurement type, the region a region
// measurement encloses, lifting in-plane points to 3-D, and on which slices a
// measurement shows.
#pragma once

#include "measure/engine/measurement.h"

#include <array>
#include <vector>

namespace qd::view {

using Point3 = std::array<double, 3>;

// In-plane world points of the outline; closeRegions closes types 4 and 5.
std::vector<qd::measure::Point2> measurementOutline(const qd::measure::Measurement& m, bool closeRegions);
// The closed region of types 2, 3, 4, 5 and 10 (the box ellipse for 10);
// empty for other types or too few points.
std::vector<qd::measure::Point2> measurementRegion(const qd::measure::Measurement& m);
// Exact area of that region in world units squared (ellipses as π·a·b).
double measurementRegionArea(const qd::measure::Measurement& m);

// Component uIndex takes u, vIndex takes v, axisIndex takes depth.
std::vector<Point3> planePointsTo3d(const std::vector<qd::measure::Point2>& points, int uIndex, int vIndex,
                                    int axisIndex, double depth);
// The in-plane axes of a view axis: (0, 1) for 2, (0, 2) for 1, (1, 2) for 0.
std::array<int, 2> inPlaneAxes(int axis);

// Shown on the view's axis on its own slice; types 8 and 11 on every slice
// of their axis.
bool measurementVisibleOn(const qd::measure::Measurement& m, int viewAxis, int currentSlice);
// The curve overlay: points on the view's axis, and pending, locked or on a
// slice of one of its points (points past perPointSlices use curveSlice).
bool curveVisibleOn(std::size_t pointCount, int curveAxis, const std::vector<int>& perPointSlices,
                    int curveSlice, bool pending, bool locked, int viewAxis, int currentSlice);

} // namespace qd::view
