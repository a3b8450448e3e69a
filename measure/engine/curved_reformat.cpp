// Curved reformat engine: path resampling, sweep frames and trilinear sampling
// of the volume's voxels.
#include "measure/engine/curved_reformat.h"

#include "dicom/geometry/vec3.h"
#include "measure/engine/voxel_reader.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qd::measure {

namespace {

using V3 = std::array<double, 3>;
using qd::dicom::cross;
using qd::dicom::dot;
using qd::dicom::norm;

constexpr double kPi = 3.14159265358979323846;
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;
constexpr int kMaxThicknessSamples = 512;

V3 sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 add(const V3& a, const V3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
V3 scale(const V3& a, double k)
{
    return {a[0] * k, a[1] * k, a[2] * k};
}
bool finite(const V3& a)
{
    return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]);
}

// A unit vector across `n` (n is a unit vector).
V3 anyPerpendicular(const V3& n)
{
    const V3 axis = std::abs(n[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
    const V3 p = cross(n, axis);
    return scale(p, 1.0 / norm(p));
}

// The path direction with its part along `n` removed, unit length; false
// when the direction runs along n.
bool acrossNormal(const V3& direction, const V3& n, V3& out)
{
    const V3 a = sub(direction, scale(n, dot(direction, n)));
    const double len = norm(a);
    if (!(len > 1e-9))
        return false;
    out = scale(a, 1.0 / len);
    return true;
}

// `n` turned by `radians` about the unit vector `a` (a is across n).
V3 turned(const V3& n, const V3& a, double radians)
{
    return add(scale(n, std::cos(radians)), scale(cross(a, n), std::sin(radians)));
}

// Trilinear reads in volume coordinates; up to half a voxel beyond the outer
// voxel centres takes the edge value.
class Sampler
{
public:
    explicit Sampler(vtkImageData* image) : read_(voxelReader(image))
    {
        image->GetDimensions(dims_);
        image->GetOrigin(origin_);
        image->GetSpacing(spacing_);
    }

    bool usable() const
    {
        if (!read_)
            return false;
        for (int k = 0; k < 3; ++k)
            if (dims_[k] < 1 || !(spacing_[k] != 0.0) || !std::isfinite(spacing_[k]) ||
                !std::isfinite(origin_[k]))
                return false;
        return true;
    }

    bool sample(const V3& p, double& value) const
    {
        double f[3];
        std::int64_t i0[3];
        std::int64_t i1[3];
        for (int k = 0; k < 3; ++k) {
            double x = (p[k] - origin_[k]) / spacing_[k];
            const double last = dims_[k] - 1;
            if (!(x >= -0.5 && x <= last + 0.5))
                return false;
            x = std::clamp(x, 0.0, last);
            const double fl = std::floor(x);
            i0[k] = static_cast<std::int64_t>(fl);
            i1[k] = std::min<std::int64_t>(i0[k] + 1, dims_[k] - 1);
            f[k] = x - fl;
        }
        const std::int64_t nx = dims_[0];
        const std::int64_t nxy = nx * dims_[1];
        auto at = [&](std::int64_t x, std::int64_t y, std::int64_t z) { return read_(x + y * nx + z * nxy); };
        const double c00 = at(i0[0], i0[1], i0[2]) * (1 - f[0]) + at(i1[0], i0[1], i0[2]) * f[0];
        const double c10 = at(i0[0], i1[1], i0[2]) * (1 - f[0]) + at(i1[0], i1[1], i0[2]) * f[0];
        const double c01 = at(i0[0], i0[1], i1[2]) * (1 - f[0]) + at(i1[0], i0[1], i1[2]) * f[0];
        const double c11 = at(i0[0], i1[1], i1[2]) * (1 - f[0]) + at(i1[0], i1[1], i1[2]) * f[0];
        const double c0 = c00 * (1 - f[1]) + c10 * f[1];
        const double c1 = c01 * (1 - f[1]) + c11 * f[1];
        value = c0 * (1 - f[2]) + c1 * f[2];
        return true;
    }

private:
    VoxelReader read_;
    int dims_[3]{0, 0, 0};
    double origin_[3]{0, 0, 0};
    double spacing_[3]{1, 1, 1};
};

bool usableImage(vtkImageData* image)
{
    return image && image->GetNumberOfScalarComponents() == 1 && image->GetPointData() &&
           image->GetPointData()->GetScalars() && image->GetNumberOfPoints() > 0;
}

} // namespace

double curvedPlaneRotation(vtkImageData* volume, bool automatic, double rotation,
                           const std::vector<PathPoint>& path, const PathPoint& normal, double extentBelow,
                           double extentAbove)
{
    (void)volume;
    (void)extentBelow;
    (void)extentAbove;
    if (!automatic)
        return std::isfinite(rotation) ? rotation : 0.0;
    const double nLen = norm(normal);
    if (path.size() < 3 || !finite(normal) || !(nLen > 1e-12))
        return 0.0;
    const V3 n = scale(normal, 1.0 / nLen);
    V3 centre{0, 0, 0};
    for (const auto& p : path) {
        if (!finite(p))
            return 0.0;
        centre = add(centre, p);
    }
    centre = scale(centre, 1.0 / static_cast<double>(path.size()));
    double cov[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (const auto& p : path) {
        const V3 d = sub(p, centre);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                cov[r][c] += d[r] * d[c];
    }
    double* rows[3] = {cov[0], cov[1], cov[2]};
    double eigen[3];
    double vec[3][3];
    double* vecRows[3] = {vec[0], vec[1], vec[2]};
    if (!vtkMath::Jacobi(rows, eigen, vecRows))
        return 0.0;
    // Eigenvalues come sorted from largest to smallest, vectors in columns.
    if (!(eigen[0] > 0.0) || eigen[1] <= 1e-9 * eigen[0])
        return 0.0; // a straight line fits no single plane
    V3 m{vec[0][2], vec[1][2], vec[2][2]};
    V3 a;
    if (!acrossNormal(sub(path.back(), path.front()), n, a))
        return 0.0;
    m = sub(m, scale(a, dot(m, a)));
    if (!(norm(m) > 1e-9))
        return 0.0;
    if (dot(m, n) < 0)
        m = scale(m, -1.0);
    const double degrees = std::atan2(dot(cross(a, n), m), dot(n, m)) * 180.0 / kPi;
    return std::abs(degrees) < 1e-9 ? 0.0 : degrees;
}

vtkSmartPointer<vtkImageData> reformatAlongPath(vtkImageData* volume, const std::vector<PathPoint>& path,
                                                const PathPoint& normal, double extentBelow,
                                                double extentAbove, double smallestSpacing, double rotation,
                                                double width)
{
    const double s = smallestSpacing;
    const double nLen = norm(normal);
    if (!usableImage(volume) || path.size() < 2 || !finite(normal) || !(nLen > 1e-12) || !std::isfinite(s) ||
        !(s > 0.0) || !std::isfinite(extentBelow) || !std::isfinite(extentAbove) ||
        extentBelow > extentAbove || !std::isfinite(rotation) || !std::isfinite(width) || width < 0.0)
        return nullptr;
    for (const auto& p : path)
        if (!finite(p))
            return nullptr;
    const Sampler sampler(volume);
    if (!sampler.usable())
        return nullptr;
    const V3 n = scale(normal, 1.0 / nLen);

    // Segments of non-zero length and their running lengths.
    std::vector<V3> points;
    points.push_back(path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        if (norm(sub(path[i], points.back())) > 1e-12)
            points.push_back(path[i]);
    if (points.size() < 2)
        return nullptr;
    std::vector<double> start(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i)
        start[i] = start[i - 1] + norm(sub(points[i], points[i - 1]));
    const double length = start.back();
    const double columnsD = std::floor(length / s + 1e-9) + 1.0;
    const double rowsD = std::floor((extentAbove - extentBelow) / s + 1e-9) + 1.0;
    if (!(columnsD <= kMaxSide) || !(rowsD <= kMaxSide) || columnsD * rowsD > static_cast<double>(kMaxPixels))
        return nullptr;
    const int columns = static_cast<int>(columnsD);
    const int rows = static_cast<int>(rowsD);
    int across = 1;
    if (width > s) {
        const double k = std::ceil(width / s - 1e-9);
        if (!(k <= kMaxThicknessSamples))
            return nullptr;
        across = std::max(1, static_cast<int>(k));
    }

    const int type = volume->GetScalarType();
    const int outType = (type == VTK_SHORT || type == VTK_UNSIGNED_SHORT) ? type : VTK_FLOAT;
    auto out = vtkSmartPointer<vtkImageData>::New();
    out->SetDimensions(columns, rows, 1);
    out->SetSpacing(s, s, 1.0);
    out->SetOrigin(0.0, extentBelow, 0.0);
    out->AllocateScalars(outType, 1);
    const double background = volume->GetScalarRange()[0];
    auto store = [&](std::int64_t index, double value) {
        switch (outType) {
        case VTK_SHORT:
            static_cast<short*>(out->GetScalarPointer())[index] =
                static_cast<short>(std::clamp(std::round(value), -32768.0, 32767.0));
            break;
        case VTK_UNSIGNED_SHORT:
            static_cast<unsigned short*>(out->GetScalarPointer())[index] =
                static_cast<unsigned short>(std::clamp(std::round(value), 0.0, 65535.0));
            break;
        default:
            static_cast<float*>(out->GetScalarPointer())[index] = static_cast<float>(value);
            break;
        }
    };

    const double radians = rotation * kPi / 180.0;
    V3 lastAcross = anyPerpendicular(n);
    std::size_t segment = 0;
    for (int i = 0; i < columns; ++i) {
        const double arc = std::min(i * s, length);
        while (segment + 2 < points.size() && start[segment + 1] < arc)
            ++segment;
        const V3 d = sub(points[segment + 1], points[segment]);
        const double segLen = start[segment + 1] - start[segment];
        const double f = segLen > 0 ? std::clamp((arc - start[segment]) / segLen, 0.0, 1.0) : 0.0;
        const V3 centre = add(points[segment], scale(d, f));
        V3 a = lastAcross;
        if (acrossNormal(d, n, a))
            lastAcross = a;
        const V3 sweep = turned(n, a, radians);
        V3 side = cross(a, sweep);
        const double sideLen = norm(side);
        side = sideLen > 1e-12 ? scale(side, 1.0 / sideLen) : V3{0, 0, 0};
        for (int j = 0; j < rows; ++j) {
            const V3 onSurface = add(centre, scale(sweep, extentBelow + j * s));
            // A slab shows its brightest sample (vessels and calcium stay
            // visible across the thickness), as a thick straight slab does.
            double brightest = 0.0;
            int count = 0;
            for (int m = 0; m < across; ++m) {
                const double u = across == 1 ? 0.0 : -0.5 * width + (m + 0.5) * width / across;
                double value = 0.0;
                if (sampler.sample(add(onSurface, scale(side, u)), value)) {
                    brightest = count == 0 ? value : std::max(brightest, value);
                    ++count;
                }
            }
            store(static_cast<std::int64_t>(j) * columns + i, count > 0 ? brightest : background);
        }
    }
    return out;
}

} // namespace qd::measure
