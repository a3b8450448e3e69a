// Cut placement along the curved layout's path.
#include "app/curved/curved_cuts.h"

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

CurvePoint3 sub(const CurvePoint3& a, const CurvePoint3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

CurvePoint3 cross(const CurvePoint3& a, const CurvePoint3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const CurvePoint3& a)
{
    return std::sqrt(dot(a, a));
}

CurvePoint3 normalized(CurvePoint3 a)
{
    const double n = length(a);
    if (n > 1e-9)
        for (double& v : a)
            v /= n;
    return a;
}

} // namespace

double dot(const CurvePoint3& a, const CurvePoint3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::vector<double> arcLengths(const std::vector<CurvePoint3>& path)
{
    std::vector<double> s;
    s.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i)
        s.push_back(i == 0 ? 0.0 : s.back() + length(sub(path[i], path[i - 1])));
    return s;
}

std::optional<CutPlacement> placeCuts(const std::vector<CurvePoint3>& path, const CurvePoint3& planeNormal)
{
    if (path.size() < 2)
        return std::nullopt;
    const std::vector<double> s = arcLengths(path);
    CutPlacement out;
    out.length = s.back();
    if (!(out.length >= 4.0))
        return std::nullopt;
    out.spacing = std::min(0.45 * out.length, 30.0);
    const CurvePoint3 n = normalized(planeNormal);
    const double positions[3] = {out.length / 2 - out.spacing, out.length / 2, out.length / 2 + out.spacing};
    for (int k = 0; k < 3; ++k) {
        const double v = std::clamp(positions[k], 0.0, out.length);
        std::size_t j = path.size() - 1;
        for (std::size_t i = 1; i < path.size(); ++i)
            if (s[i] >= v) {
                j = i;
                break;
            }
        const double span = std::max(s[j] - s[j - 1], 1e-9);
        const double t = (v - s[j - 1]) / span;
        CurvedCut& cut = out.cuts[static_cast<std::size_t>(k)];
        const CurvePoint3 seg = sub(path[j], path[j - 1]);
        for (int c = 0; c < 3; ++c)
            cut.point[c] = path[j - 1][c] + t * seg[c];
        cut.tangent = normalized(seg);
        CurvePoint3 x = cross(cut.tangent, n);
        if (dot(x, x) < 1e-4) {
            // The segment runs along the plane normal: a fixed axis instead.
            const CurvePoint3 fixed =
                std::abs(cut.tangent[0]) < 0.9 ? CurvePoint3{1, 0, 0} : CurvePoint3{0, 1, 0};
            x = cross(cut.tangent, fixed);
        }
        cut.axisX = normalized(x);
        cut.arcPosition = positions[k];
        cut.valid = true;
    }
    return out;
}

CurvePoint3 cutAxisY(const CurvedCut& cut)
{
    return normalized(cross(cut.axisX, cut.tangent));
}

std::array<double, 16> cutMatrix(const CurvedCut& cut)
{
    const CurvePoint3 y = cutAxisY(cut);
    return {cut.axisX[0],   cut.axisX[1],   cut.axisX[2],   0, y[0], y[1], y[2], 0,
            cut.tangent[0], cut.tangent[1], cut.tangent[2], 0, 0,    0,    0,    1};
}

CurvePoint3 cutPointAt(const CurvedCut& cut, double h)
{
    return {cut.point[0] + h * cut.tangent[0], cut.point[1] + h * cut.tangent[1],
            cut.point[2] + h * cut.tangent[2]};
}

} // namespace qd::app
