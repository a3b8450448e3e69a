// The slice view's region statistics: sampling a measurement's region on
// the view's plane, exactly on a straight plane and on an oblique plane's own grid.
#include "view/measure/region_sampling.h"

#include "measure/engine/measure_math.h"
#include "view/measure/outline.h"

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::view {
namespace {

using Matrix = std::array<double, 16>;

bool isIdentity(const Matrix& m)
{
    static const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return m == identity;
}

// Inverse of an affine 4×4 (last row 0 0 0 1); false when singular.
bool invertAffine(const Matrix& m, Matrix& out)
{
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double r[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                         (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                         (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    out = {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
    for (int row = 0; row < 3; ++row)
        out[4 * row + 3] = -(r[3 * row] * m[3] + r[3 * row + 1] * m[7] + r[3 * row + 2] * m[11]);
    return true;
}

class Sampler
{
public:
    explicit Sampler(vtkImageData* image) : image_(image)
    {
        image->GetDimensions(dims_);
        image->GetSpacing(spacing_);
        image->GetOrigin(origin_);
    }

    // Exact voxel at a grid index.
    bool voxel(const int idx[3], double* value) const
    {
        for (int k = 0; k < 3; ++k)
            if (idx[k] < 0 || idx[k] >= dims_[k])
                return false;
        *value = image_->GetScalarComponentAsDouble(idx[0], idx[1], idx[2], 0);
        return true;
    }

    // Trilinear at a point of the volume's frame.
    bool trilinear(const double p[3], double* value) const
    {
        double f[3];
        int base[3];
        for (int k = 0; k < 3; ++k) {
            if (spacing_[k] == 0.0)
                return false;
            const double x = (p[k] - origin_[k]) / spacing_[k];
            if (x < -1e-9 || x > dims_[k] - 1 + 1e-9)
                return false;
            base[k] = std::clamp(static_cast<int>(std::floor(x)), 0, std::max(0, dims_[k] - 2));
            f[k] = dims_[k] > 1 ? std::clamp(x - base[k], 0.0, 1.0) : 0.0;
        }
        double sum = 0.0;
        for (int corner = 0; corner < 8; ++corner) {
            int idx[3];
            double w = 1.0;
            for (int k = 0; k < 3; ++k) {
                const int bit = (corner >> k) & 1;
                idx[k] = std::min(base[k] + bit, dims_[k] - 1);
                w *= bit ? f[k] : 1.0 - f[k];
            }
            if (w == 0.0)
                continue;
            sum += w * image_->GetScalarComponentAsDouble(idx[0], idx[1], idx[2], 0);
        }
        *value = sum;
        return true;
    }

    const int* dims() const { return dims_; }
    const double* spacing() const { return spacing_; }
    const double* origin() const { return origin_; }

private:
    vtkImageData* image_;
    int dims_[3]{0, 0, 0};
    double spacing_[3]{1, 1, 1};
    double origin_[3]{0, 0, 0};
};

} // namespace

RegionStats regionStatistics(vtkImageData* image, const qd::measure::Measurement& m, const RegionSampling& s)
{
    RegionStats stats;
    if (!image || m.axis < 0 || m.axis > 2 || image->GetNumberOfScalarComponents() < 1)
        return stats;
    const std::vector<qd::measure::Point2> region = measurementRegion(m);
    if (region.size() < 3)
        return stats;
    Sampler sampler(image);
    const int* dims = sampler.dims();
    if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1)
        return stats;

    const int axis = m.axis;
    const auto [uAxis, vAxis] = inPlaneAxes(axis);
    const double* spacing = s.useOwnPlaneGrid ? s.planeSpacing.data() : sampler.spacing();
    const double* origin = s.useOwnPlaneGrid ? s.planeOrigin.data() : sampler.origin();
    const double su = std::fabs(spacing[uAxis]);
    const double sv = std::fabs(spacing[vAxis]);
    const double sw = std::fabs(spacing[axis]);
    if (!(su > 0.0) || !(sv > 0.0) || !(sw > 0.0))
        return stats;
    const int slice = std::max(0, m.slice);
    const double depth = origin[axis] + slice * spacing[axis];

    const bool straight = isIdentity(s.sliceToWorld) && !s.useOwnPlaneGrid;
    Matrix worldToSlice{};
    if (!straight && !invertAffine(s.sliceToWorld, worldToSlice))
        return stats;

    // Slab offsets along the axis, whole spacings within half the thickness.
    const bool slab = s.slabMode >= 1 && s.slabMode <= 3 && s.slabThickness > 0.0;
    const int reach = slab ? static_cast<int>(std::floor(s.slabThickness / 2.0 / sw + 1e-9)) : 0;

    double minU = std::numeric_limits<double>::max(), maxU = -minU, minV = minU, maxV = -minU;
    for (const auto& p : region) {
        minU = std::min(minU, p[0]);
        maxU = std::max(maxU, p[0]);
        minV = std::min(minV, p[1]);
        maxV = std::max(maxV, p[1]);
    }
    // Grid indices of the in-plane sample points (voxel centres on a
    // straight plane) that can fall inside the region.
    const auto range = [](double lo, double hi, double o, double sp, long long* first, long long* last) {
        *first = static_cast<long long>(std::ceil((lo - o) / sp - 1e-9));
        *last = static_cast<long long>(std::floor((hi - o) / sp + 1e-9));
    };
    const double stepU = spacing[uAxis];
    const double stepV = spacing[vAxis];
    long long u0, u1, v0, v1;
    range(std::min(minU, maxU), std::max(minU, maxU), origin[uAxis], std::fabs(stepU), &u0, &u1);
    range(std::min(minV, maxV), std::max(minV, maxV), origin[vAxis], std::fabs(stepV), &v0, &v1);
    if (stepU < 0.0)
        std::swap(u0, u1);
    if (stepV < 0.0)
        std::swap(v0, v1);
    const long long maxSamples = 64LL * 1024 * 1024;
    if ((u1 - u0 + 1) * (v1 - v0 + 1) > maxSamples)
        return stats;

    double mean = 0.0;
    double m2 = 0.0; // running sum of squared deviations
    for (long long iv = std::min(v0, v1); iv <= std::max(v0, v1); ++iv) {
        for (long long iu = std::min(u0, u1); iu <= std::max(u0, u1); ++iu) {
            const double u = origin[uAxis] + iu * stepU;
            const double v = origin[vAxis] + iv * stepV;
            if (!qd::measure::pointInPolygon({u, v}, region))
                continue;
            bool any = false;
            double combined = 0.0;
            int taken = 0;
            for (int k = -reach; k <= reach; ++k) {
                double value = 0.0;
                bool ok = false;
                if (straight) {
                    int idx[3];
                    idx[uAxis] = static_cast<int>(iu);
                    idx[vAxis] = static_cast<int>(iv);
                    idx[axis] = slice + k;
                    ok = sampler.voxel(idx, &value);
                } else {
                    double w[3];
                    w[uAxis] = u;
                    w[vAxis] = v;
                    w[axis] = depth + k * spacing[axis];
                    const double p[3] = {worldToSlice[0] * w[0] + worldToSlice[1] * w[1] +
                                             worldToSlice[2] * w[2] + worldToSlice[3],
                                         worldToSlice[4] * w[0] + worldToSlice[5] * w[1] +
                                             worldToSlice[6] * w[2] + worldToSlice[7],
                                         worldToSlice[8] * w[0] + worldToSlice[9] * w[1] +
                                             worldToSlice[10] * w[2] + worldToSlice[11]};
                    ok = sampler.trilinear(p, &value);
                }
                if (!ok)
                    continue;
                if (!any) {
                    combined = value;
                } else if (s.slabMode == 1) {
                    combined = std::max(combined, value);
                } else if (s.slabMode == 2) {
                    combined = std::min(combined, value);
                } else {
                    combined += value;
                }
                any = true;
                ++taken;
            }
            if (!any)
                continue;
            if (slab && s.slabMode == 3)
                combined /= taken;
            if (stats.count == 0) {
                stats.minimum = combined;
                stats.maximum = combined;
            } else {
                stats.minimum = std::min(stats.minimum, combined);
                stats.maximum = std::max(stats.maximum, combined);
            }
            ++stats.count;
            const double delta = combined - mean;
            mean += delta / static_cast<double>(stats.count);
            m2 += delta * (combined - mean);
        }
    }
    if (stats.count > 0) {
        stats.mean = mean;
        stats.deviation = std::sqrt(std::max(0.0, m2 / static_cast<double>(stats.count)));
    }
    return stats;
}

} // namespace qd::view
