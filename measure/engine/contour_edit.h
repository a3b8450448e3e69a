// Vertex editing of polygon and freehand contours: the nearest side, inserting
// and removing vertices, and area-keeping simplification of drawn paths.
#pragma once

#include "measure/engine/measurement.h"

#include <vector>

namespace qd::measure {

// Index of the side nearest to `point` (side i runs from vertex i to i + 1,
// or to vertex 0 for the closing side); -1 with fewer than two points, and
// then `distance` is left as it was. The lowest index wins a tie.
int nearestSegment(const std::vector<Point2>& points, const Point2& point, bool closed,
                   double* distance = nullptr);
// Inserts the projection of `point` on the nearest side after the side's
// first vertex (or appends the point with fewer than two) and returns its index.
int insertVertex(std::vector<Point2>& points, const Point2& point, bool closed);
// Erases vertex `index` when it exists and more than `minimum` points are
// there; true when erased.
bool removeVertex(std::vector<Point2>& points, int index, int minimum);
// Marks in `keep` the vertices between first and last that a Douglas-Peucker
// pass with `tolerance` keeps.
void douglasPeucker(const std::vector<Point2>& points, int first, int last, std::vector<char>& keep,
                    double tolerance);
// A closed contour reduced to few vertices whose area stays within
// `relativeArea` of the original's.
std::vector<Point2> simplifyContour(const std::vector<Point2>& points, double tolerance, double relativeArea);

} // namespace qd::measure
