// Geometry of the curved layout's cross-sections: where along the marked path
// the three cuts A, B and C lie, their planes, and the lines that show them
// on the marking plane and on the curved reformat. Plain numbers, no widgets.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace qd::app {

using CurvePoint3 = std::array<double, 3>;

// One cross-section: the path point it was placed at, the unit tangent there
// (the cut plane's normal), the unit in-plane axis across the curve, and its
// distance along the path from the first point (mm).
struct CurvedCut
{
    CurvePoint3 point{0, 0, 0};
    CurvePoint3 tangent{0, 0, 1};
    CurvePoint3 axisX{1, 0, 0};
    double arcPosition = 0.0;
    bool valid = false;
};

struct CutPlacement
{
    double length = 0.0;  // L, the path's length
    double spacing = 0.0; // d, between A and B and between B and C
    std::array<CurvedCut, 3> cuts;
};

// Cumulative distances along the path: 0 first, the path length last.
std::vector<double> arcLengths(const std::vector<CurvePoint3>& path);

// The cuts at L/2 − d, L/2 and L/2 + d with d = min(0.45 L, 30 mm), their
// axes from the plane normal (a fixed axis where the path runs along the
// normal); nothing for a path shorter than 4 mm or of fewer than 2 points.
std::optional<CutPlacement> placeCuts(const std::vector<CurvePoint3>& path, const CurvePoint3& planeNormal);

// The reslice matrix (row-major 4×4) whose rows are X, Y = X × T and T, with
// no translation: the cut plane shown as axis 2.
std::array<double, 16> cutMatrix(const CurvedCut& cut);

// Y of the cut's plane (X × T, normalized).
CurvePoint3 cutAxisY(const CurvedCut& cut);

// The cut moved by h mm along its tangent (where a scrolled cut pane is).
CurvePoint3 cutPointAt(const CurvedCut& cut, double h);

double dot(const CurvePoint3& a, const CurvePoint3& b);

} // namespace qd::app
