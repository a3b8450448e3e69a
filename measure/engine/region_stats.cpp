// Region statistics and trilinear sampling from an image's voxels.
#include "measure/engine/region_stats.h"

#include "measure/engine/measure_math.h"
#include "measure/engine/voxel_reader.h"

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::measure {
namespace {

// An image's grid and a typed reader of its component 0, made once per call
// (statistics finish inside the call, on the thread that owns the image).
struct Grid
{
    int dims[3]{0, 0, 0};
    double spacing[3]{1, 1, 1};
    double origin[3]{0, 0, 0};
    VoxelSpan read;

    explicit Grid(vtkImageData* image) : read(voxelSpan(image))
    {
        image->GetDimensions(dims);
        image->GetSpacing(spacing);
        image->GetOrigin(origin);
    }

    // The grid alone, for a plane that only lends its geometry (the
    // resliced grid of an oblique view carries no voxels).
    bool placed() const
    {
        return dims[0] > 0 && dims[1] > 0 && dims[2] > 0 && spacing[0] != 0.0 && spacing[1] != 0.0 &&
               spacing[2] != 0.0;
    }

    bool usable() const
    {
        return static_cast<bool>(read) && dims[0] > 0 && dims[1] > 0 && dims[2] > 0 && spacing[0] != 0.0 &&
               spacing[1] != 0.0 && spacing[2] != 0.0;
    }

    std::int64_t index(std::int64_t x, std::int64_t y, std::int64_t z) const
    {
        return (z * dims[1] + y) * static_cast<std::int64_t>(dims[0]) + x;
    }

    bool trilinear(const double p[3], double* value) const
    {
        std::int64_t base[3];
        double w[3];
        for (int k = 0; k < 3; ++k) {
            const int n = dims[k];
            double f = (p[k] - origin[k]) / spacing[k];
            if (!(f >= -0.5) || !(f <= n - 0.5))
                return false;
            f = std::clamp(f, 0.0, static_cast<double>(n - 1));
            base[k] = std::min<std::int64_t>(std::max(n - 2, 0), static_cast<std::int64_t>(std::floor(f)));
            w[k] = n < 2 ? 0.0 : f - static_cast<double>(base[k]);
        }
        double sum = 0.0;
        for (int corner = 0; corner < 8; ++corner) {
            double weight = 1.0;
            std::int64_t idx[3];
            for (int k = 0; k < 3; ++k) {
                const bool upper = (corner >> k) & 1;
                weight *= upper ? (dims[k] < 2 ? 0.0 : w[k]) : 1.0 - w[k];
                idx[k] = std::min<std::int64_t>(base[k] + (upper ? 1 : 0), dims[k] - 1);
            }
            if (!(weight > 0.0))
                continue;
            sum += weight * read(index(idx[0], idx[1], idx[2]));
        }
        *value = sum;
        return true;
    }
};

void planeAxes(int axis, int& u, int& v)
{
    u = axis == 0 ? 1 : 0;
    v = axis == 2 ? 1 : 2;
}

// The region's shape, its area and the pixel range of its bounding box.
struct Region
{
    int shape = 0; // 0 rectangle, 1 ellipse, 2 polygon
    std::vector<Point2> polygon;
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    double area = 0.0;

    bool contains(double u, double v) const
    {
        if (shape == 0)
            return true;
        if (shape == 1) {
            const double a = (maxU - minU) / 2.0, b = (maxV - minV) / 2.0;
            if (!(a > 0.0) || !(b > 0.0))
                return false;
            const double du = (u - (minU + maxU) / 2.0) / a, dv = (v - (minV + maxV) / 2.0) / b;
            return du * du + dv * dv <= 1.0;
        }
        return pointInPolygon(polygon, {u, v});
    }
};

bool makeRegion(int type, const std::vector<Point2>& points, Region& r)
{
    r.shape = (type == 3 || type == 10) ? 1 : (type == 4 || type == 5) ? 2 : 0;
    if (points.size() < (r.shape == 2 ? 3u : 2u))
        return false;
    const std::size_t used = r.shape == 2 ? points.size() : 2;
    r.minU = r.maxU = points[0][0];
    r.minV = r.maxV = points[0][1];
    for (std::size_t i = 1; i < used; ++i) {
        r.minU = std::min(r.minU, points[i][0]);
        r.maxU = std::max(r.maxU, points[i][0]);
        r.minV = std::min(r.minV, points[i][1]);
        r.maxV = std::max(r.maxV, points[i][1]);
    }
    const double w = r.maxU - r.minU, h = r.maxV - r.minV;
    if (r.shape == 0)
        r.area = w * h;
    else if (r.shape == 1)
        r.area = M_PI * (w / 2.0) * (h / 2.0);
    else {
        r.polygon = points;
        r.area = polygonArea(points);
    }
    return true;
}

// First and last pixel index whose centre lies in [lo, hi]; last < first
// when none does. Computed in doubles first so that far-away regions cannot
// overflow the integer conversion.
void pixelRange(double lo, double hi, double origin, double spacing, int n, std::int64_t& first,
                std::int64_t& last)
{
    const double a = std::ceil((lo - origin) / spacing);
    const double b = std::floor((hi - origin) / spacing);
    const double f = std::max(0.0, a);
    const double l = std::min(static_cast<double>(n - 1), b);
    if (!(f <= l)) {
        first = 0;
        last = -1;
        return;
    }
    first = static_cast<std::int64_t>(f);
    last = static_cast<std::int64_t>(l);
}

struct Accumulator
{
    double sum = 0.0, squares = 0.0;
    double minimum = std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::lowest();
    std::int64_t count = 0;

    void add(double v)
    {
        sum += v;
        squares += v * v;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        ++count;
    }

    RoiStats finish(double area) const
    {
        RoiStats s;
        s.area = area;
        if (count > 0) {
            s.count = count;
            s.mean = sum / static_cast<double>(count);
            s.deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(count) - s.mean * s.mean));
            s.minimum = minimum;
            s.maximum = maximum;
        }
        return s;
    }
};

void mapPoint(const AffineTransform& m, const double w[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[4 * r] * w[0] + m[4 * r + 1] * w[1] + m[4 * r + 2] * w[2] + m[4 * r + 3];
}

// Walks the pixel centres of the region on `slice` of `first`, calling
// visit(column, row, u, v) for each one inside; returns false (zero result)
// when the set-up fails, with the area set when the region was valid.
template <typename Visit>
bool walkRegion(const Grid& grid, int slice, int type, const std::vector<Point2>& points, int axis,
                double& area, Visit visit)
{
    area = 0.0;
    if (axis < 0 || axis > 2)
        return false;
    Region region;
    if (!makeRegion(type, points, region))
        return false;
    if (slice < 0 || slice >= grid.dims[axis])
        return false;
    area = region.area;
    int u = 0, v = 0;
    planeAxes(axis, u, v);
    std::int64_t c0, c1, r0, r1;
    pixelRange(region.minU, region.maxU, grid.origin[u], grid.spacing[u], grid.dims[u], c0, c1);
    pixelRange(region.minV, region.maxV, grid.origin[v], grid.spacing[v], grid.dims[v], r0, r1);
    for (std::int64_t j = r0; j <= r1; ++j) {
        const double pv = grid.origin[v] + static_cast<double>(j) * grid.spacing[v];
        for (std::int64_t i = c0; i <= c1; ++i) {
            const double pu = grid.origin[u] + static_cast<double>(i) * grid.spacing[u];
            if (region.contains(pu, pv))
                visit(i, j, pu, pv);
        }
    }
    return true;
}

} // namespace

bool sampleTrilinear(vtkImageData* image, const double point[3], double* value)
{
    if (!image || !point || !value)
        return false;
    const Grid grid(image);
    return grid.usable() && grid.trilinear(point, value);
}

RoiStats roiStatistics(vtkImageData* image, int slice, int type, const std::vector<Point2>& points, int axis)
{
    if (!image)
        return {};
    const Grid grid(image);
    if (!grid.usable())
        return {};
    const bool skipPadding = image->GetScalarType() == VTK_SHORT;
    int u = 0, v = 0;
    planeAxes(axis, u, v);
    Accumulator acc;
    double area = 0.0;
    walkRegion(grid, slice, type, points, axis, area, [&](std::int64_t i, std::int64_t j, double, double) {
        std::int64_t idx[3];
        idx[u] = i;
        idx[v] = j;
        idx[axis] = slice;
        const double value = grid.read(grid.index(idx[0], idx[1], idx[2]));
        if (skipPadding && value == -32768.0)
            return;
        acc.add(value);
    });
    return acc.finish(area);
}

RoiStats roiStatisticsOn(vtkImageData* first, vtkImageData* second, const AffineTransform& transform,
                         int slice, int type, const std::vector<Point2>& points, int axis)
{
    if (!first || !second)
        return {};
    const Grid grid(first);
    const Grid target(second);
    if (!grid.placed() || !target.usable())
        return {};
    int u = 0, v = 0;
    planeAxes(axis, u, v);
    const double depth = axis >= 0 && axis <= 2 ? slice * grid.spacing[axis] + grid.origin[axis] : 0.0;
    Accumulator acc;
    double area = 0.0;
    walkRegion(grid, slice, type, points, axis, area, [&](std::int64_t, std::int64_t, double pu, double pv) {
        double w[3], p[3], value = 0.0;
        w[u] = pu;
        w[v] = pv;
        w[axis] = depth;
        mapPoint(transform, w, p);
        if (target.trilinear(p, &value))
            acc.add(value);
    });
    return acc.finish(area);
}

RoiStats roiSlabStatistics(vtkImageData* first, vtkImageData* second, const AffineTransform& transform,
                           int slice, int type, double thickness, const std::vector<Point2>& points, int axis,
                           int mode)
{
    if (!first || !second || axis < 0 || axis > 2 || !(thickness > 0.0))
        return {};
    const Grid grid(first);
    const Grid target(second);
    if (!grid.placed() || !target.usable())
        return {};
    const double m =
        std::min({std::fabs(target.spacing[0]), std::fabs(target.spacing[1]), std::fabs(target.spacing[2])});
    const double wanted = std::ceil(thickness / std::max(m, 0.5));
    const int n = static_cast<int>(std::clamp(wanted, 1.0, 4000.0));
    int u = 0, v = 0;
    planeAxes(axis, u, v);
    const double depth = slice * grid.spacing[axis] + grid.origin[axis];
    Accumulator acc;
    double area = 0.0;
    walkRegion(grid, slice, type, points, axis, area, [&](std::int64_t, std::int64_t, double pu, double pv) {
        double combined = 0.0;
        int taken = 0;
        for (int g = 0; g < n; ++g) {
            double w[3], p[3], value = 0.0;
            w[u] = pu;
            w[v] = pv;
            w[axis] = depth - thickness / 2.0 + (g + 0.5) * thickness / n;
            mapPoint(transform, w, p);
            if (!target.trilinear(p, &value))
                continue;
            if (taken == 0)
                combined = value;
            else if (mode == 0)
                combined = std::max(combined, value);
            else if (mode == 1)
                combined = std::min(combined, value);
            else
                combined += value;
            ++taken;
        }
        if (taken == 0)
            return;
        acc.add(mode == 2 ? combined / taken : combined);
    });
    return acc.finish(area);
}

} // namespace qd::measure
