// Measurement outlines and per-slice visibility.
#include "view/measure/outline.h"

#include "measure/engine/measure_math.h"

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

namespace {

constexpr double kCosSeventh = 0.9009688679024191;
constexpr double kSinSeventh = 0.4338837391175581;

std::vector<Point2> boxEllipse(const Point2& p0, const Point2& p1)
{
    const double cx = (p0[0] + p1[0]) / 2.0;
    const double cy = (p0[1] + p1[1]) / 2.0;
    const double a = std::fabs(p1[0] - p0[0]) / 2.0;
    const double b = std::fabs(p1[1] - p0[1]) / 2.0;
    std::vector<Point2> out;
    out.reserve(73);
    for (int i = 0; i <= 72; ++i) {
        const double t = i * 2.0 * M_PI / 72.0;
        out.push_back({cx + a * std::cos(t), cy + b * std::sin(t)});
    }
    return out;
}

std::vector<Point2> arrow(const Point2& tip, const Point2& tail)
{
    const double dx = tail[0] - tip[0];
    const double dy = tail[1] - tip[1];
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return {tip, tail};
    const double ux = dx / length;
    const double uy = dy / length;
    const double h = length / 4.0 < 2.0 ? 2.0 : std::min(12.0, length / 4.0);
    const Point2 left{tip[0] + h * (kCosSeventh * ux - kSinSeventh * uy),
                      tip[1] + h * (kSinSeventh * ux + kCosSeventh * uy)};
    const Point2 right{tip[0] + h * (kCosSeventh * ux + kSinSeventh * uy),
                       tip[1] + h * (-kSinSeventh * ux + kCosSeventh * uy)};
    return {tail, tip, left, tip, right};
}

Point2 mid(const Point2& a, const Point2& b)
{
    return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0};
}

} // namespace

std::vector<Point2> measurementOutline(const Measurement& m, bool closeRegions)
{
    const auto& p = m.points;
    if (m.type == qd::measure::kTextArrow && p.size() <= 1)
        return {};
    if (p.size() < 2)
        return p;
    switch (m.type) {
    case qd::measure::kRectangle:
        return {p[0], {p[1][0], p[0][1]}, p[1], {p[0][0], p[1][1]}, p[0]};
    case qd::measure::kEllipse:
        return boxEllipse(p[0], p[1]);
    case qd::measure::kPolygon:
    case qd::measure::kFreehand: {
        std::vector<Point2> out = p;
        if (closeRegions)
            out.push_back(p[0]);
        return out;
    }
    case qd::measure::kArrow:
    case qd::measure::kTextArrow:
        return arrow(p[0], p[1]);
    case qd::measure::kKnee:
        if (p.size() < 6)
            return boxEllipse(p[0], p[1]);
        return {p[0], p[1], p[4], p[5], p[4], p[2], p[3]};
    case qd::measure::kCircle: {
        const double r = std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1]);
        const double t0 = std::atan2(p[1][1] - p[0][1], p[1][0] - p[0][0]);
        std::vector<Point2> out;
        out.reserve(66);
        for (int i = 0; i <= 64; ++i) {
            const double t = t0 + i * 2.0 * M_PI / 64.0;
            out.push_back({p[0][0] + r * std::cos(t), p[0][1] + r * std::sin(t)});
        }
        out.push_back({2.0 * p[0][0] - p[1][0], 2.0 * p[0][1] - p[1][1]});
        return out;
    }
    case qd::measure::kEllipseAngle: {
        if (p.size() < 4)
            return boxEllipse(p[0], p[1]);
        const Point2 c = mid(p[0], p[1]);
        const double a = std::fabs(p[1][0] - p[0][0]) / 2.0;
        const double b = std::fabs(p[1][1] - p[0][1]) / 2.0;
        const double t0 =
            std::atan2((p[2][1] - c[1]) / std::max(b, 1e-9), (p[2][0] - c[0]) / std::max(a, 1e-9));
        std::vector<Point2> out;
        out.reserve(67);
        for (int i = 0; i <= 64; ++i) {
            const double t = t0 + i * 2.0 * M_PI / 64.0;
            out.push_back({c[0] + a * std::cos(t), c[1] + b * std::sin(t)});
        }
        out.push_back(c);
        out.push_back(p[3]);
        return out;
    }
    case qd::measure::kTwoLineAngle:
        if (p.size() < 4)
            return {p[0], p[1]};
        return {p[0], p[1], mid(p[0], p[1]), mid(p[2], p[3]), p[2], p[3]};
    case qd::measure::kLengthWidth: {
        if (p.size() < 4)
            return boxEllipse(p[0], p[1]);
        const double dx = p[1][0] - p[0][0];
        const double dy = p[1][1] - p[0][1];
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? ((p[2][0] - p[0][0]) * dx + (p[2][1] - p[0][1]) * dy) / len2 : 0.5;
        const Point2 foot{p[0][0] + t * dx, p[0][1] + t * dy};
        return {p[0], p[1], foot, p[2], p[3]};
    }
    default: // distance, angle, spine levels, open polyline, unknown types
        return p;
    }
}

std::vector<Point2> measurementRegion(const Measurement& m)
{
    const auto& p = m.points;
    switch (m.type) {
    case qd::measure::kRectangle:
        if (p.size() < 2)
            return {};
        return {p[0], {p[1][0], p[0][1]}, p[1], {p[0][0], p[1][1]}};
    case qd::measure::kEllipse:
    case qd::measure::kEllipseAngle: {
        if (p.size() < 2)
            return {};
        auto out = boxEllipse(p[0], p[1]);
        out.pop_back(); // the last point repeats the first
        return out;
    }
    case qd::measure::kPolygon:
    case qd::measure::kFreehand:
        if (p.size() < 3)
            return {};
        return p;
    default:
        return {};
    }
}

double measurementRegionArea(const Measurement& m)
{
    const auto& p = m.points;
    switch (m.type) {
    case qd::measure::kRectangle:
        return p.size() < 2 ? 0.0 : std::fabs((p[1][0] - p[0][0]) * (p[1][1] - p[0][1]));
    case qd::measure::kEllipse:
    case qd::measure::kEllipseAngle:
        return p.size() < 2 ? 0.0 : M_PI * std::fabs(p[1][0] - p[0][0]) * std::fabs(p[1][1] - p[0][1]) / 4.0;
    default: {
        const auto region = measurementRegion(m);
        return qd::measure::polygonArea(region);
    }
    }
}

std::vector<Point3> planePointsTo3d(const std::vector<Point2>& points, int uIndex, int vIndex, int axisIndex,
                                    double depth)
{
    std::vector<Point3> out;
    out.reserve(points.size());
    for (const Point2& p : points) {
        Point3 q{0.0, 0.0, 0.0};
        q[static_cast<std::size_t>(uIndex)] = p[0];
        q[static_cast<std::size_t>(vIndex)] = p[1];
        q[static_cast<std::size_t>(axisIndex)] = depth;
        out.push_back(q);
    }
    return out;
}

std::array<int, 2> inPlaneAxes(int axis)
{
    if (axis == 0)
        return {1, 2};
    if (axis == 1)
        return {0, 2};
    return {0, 1};
}

bool measurementVisibleOn(const Measurement& m, int viewAxis, int currentSlice)
{
    if (m.axis != viewAxis)
        return false;
    return m.slice == currentSlice || m.type == qd::measure::kKnee || m.type == qd::measure::kSpineLevels;
}

bool curveVisibleOn(std::size_t pointCount, int curveAxis, const std::vector<int>& perPointSlices,
                    int curveSlice, bool pending, bool locked, int viewAxis, int currentSlice)
{
    if (pointCount == 0 || curveAxis != viewAxis)
        return false;
    if (pending || locked)
        return true;
    for (std::size_t i = 0; i < pointCount; ++i) {
        const int s = i < perPointSlices.size() ? perPointSlices[i] : curveSlice;
        if (s == currentSlice)
            return true;
    }
    return false;
}

} // namespace qd::view
