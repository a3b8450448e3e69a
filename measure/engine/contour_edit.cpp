// Contour vertex editing: nearest side, insert, remove and simplification.
#include "measure/engine/contour_edit.h"

#include "measure/engine/measure_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qd::measure {

namespace {

double segmentDistance(const Point2& p, const Point2& a, const Point2& b, Point2* foot = nullptr)
{
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0)
        t = std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2, 0.0, 1.0);
    const Point2 q{a[0] + t * dx, a[1] + t * dy};
    if (foot)
        *foot = q;
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

std::vector<Point2> cleaned(const std::vector<Point2>& points)
{
    std::vector<Point2> out;
    for (const auto& p : points)
        if (out.empty() || distance2d(p, out.back()) > 1e-9)
            out.push_back(p);
    while (out.size() > 1 && distance2d(out.back(), out.front()) <= 1e-9)
        out.pop_back();
    return out;
}

} // namespace

int nearestSegment(const std::vector<Point2>& points, const Point2& point, bool closed, double* distance)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return -1;
    const int sides = closed && n > 2 ? n : n - 1;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < sides; ++i) {
        const double d = segmentDistance(point, points[i], points[(i + 1) % n]);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

int insertVertex(std::vector<Point2>& points, const Point2& point, bool closed)
{
    const int i = nearestSegment(points, point, closed);
    if (i < 0) {
        points.push_back(point);
        return static_cast<int>(points.size()) - 1;
    }
    const int n = static_cast<int>(points.size());
    Point2 q{0, 0};
    segmentDistance(point, points[i], points[(i + 1) % n], &q);
    points.insert(points.begin() + i + 1, q);
    return i + 1;
}

bool removeVertex(std::vector<Point2>& points, int index, int minimum)
{
    const int n = static_cast<int>(points.size());
    if (index < 0 || index >= n || minimum >= n)
        return false;
    points.erase(points.begin() + index);
    return true;
}

void douglasPeucker(const std::vector<Point2>& points, int first, int last, std::vector<char>& keep,
                    double tolerance)
{
    std::vector<std::pair<int, int>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b - a < 2)
            continue;
        int farthest = -1;
        double far = -1.0;
        for (int k = a + 1; k < b; ++k) {
            const double d = segmentDistance(points[k], points[a], points[b]);
            if (d > far) {
                far = d;
                farthest = k;
            }
        }
        if (far > tolerance) {
            keep[static_cast<std::size_t>(farthest)] = 1;
            stack.push_back({a, farthest});
            stack.push_back({farthest, b});
        }
    }
}

std::vector<Point2> simplifyContour(const std::vector<Point2>& points, double tolerance, double relativeArea)
{
    const std::vector<Point2> clean = cleaned(points);
    const double area = polygonArea(clean);
    if (clean.size() <= 3 || !(area > 0.0) || !(tolerance > 0.001))
        return clean;
    for (double eps = tolerance; eps > 0.001; eps /= 2.0) {
        std::vector<Point2> ring = cleaned(clean);
        if (ring.size() < 4)
            return ring;
        const int n = static_cast<int>(ring.size());
        int k = 0;
        double far = -1.0;
        for (int i = 0; i < n; ++i) {
            const double d = distance2d(ring[i], ring[0]);
            if (d > far) {
                far = d;
                k = i;
            }
        }
        ring.push_back(ring[0]);
        std::vector<char> keep(static_cast<std::size_t>(n) + 1, 0);
        keep[0] = keep[static_cast<std::size_t>(k)] = keep[static_cast<std::size_t>(n)] = 1;
        douglasPeucker(ring, 0, k, keep, eps);
        douglasPeucker(ring, k, n, keep, eps);
        std::vector<Point2> result;
        for (int i = 0; i < n; ++i)
            if (keep[static_cast<std::size_t>(i)])
                result.push_back(ring[i]);
        if (result.size() <= 2) {
            result.clear();
            const int m = std::max(1, n / 3);
            for (int i = 0; i <= 2 * m && i < n; i += m)
                result.push_back(ring[i]);
        }
        if (result.size() > 2 && std::abs(polygonArea(result) - area) <= relativeArea * area)
            return result;
    }
    return clean;
}

} // namespace qd::measure
