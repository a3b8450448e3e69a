// Voxel-to-patient transforms, per-slice geometry of inclined blocks and the
// gantry-tilt test. Pure functions of the volume's fields.
#include "dicom/geometry/volume_geometry.h"

#include "dicom/geometry/matrix4.h"
#include "dicom/geometry/vec3.h"

#include <cmath>
#include <limits>

namespace qd::dicom {

namespace {

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

void setColumn(Matrix4& m, int c, const Vec3& v)
{
    m[std::size_t(c)] = v[0];
    m[std::size_t(4 + c)] = v[1];
    m[std::size_t(8 + c)] = v[2];
}

std::int64_t sliceCount(const Volume& volume)
{
    int dims[3] = {0, 0, 0};
    volume.image->GetDimensions(dims);
    return dims[2];
}

bool perSliceGeometry(const Volume& volume)
{
    return volume.inclinationBlocks >= 2 && volume.image &&
           sliceCount(volume) == static_cast<std::int64_t>(volume.sliceMatrices.size());
}

// Every comparison with a non-number fails.
bool within(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool tilted(const TiltProbe& p)
{
    const double n2 = dot(p.normal, p.normal);
    if (!p.uniform || p.dimensions[2] < 2 || !(n2 > 0.81 && n2 < 1.21))
        return false;
    const double nLength = std::sqrt(n2);
    const double s2 = dot(p.step, p.step);
    if (s2 > 1e-12 && std::isfinite(s2)) {
        const double g = std::fabs(dot(p.step, p.normal)) / nLength;
        const double sz = p.spacing[2];
        if (g > 1e-6 && (sz <= 0 || (0.5 * sz <= g && g <= 2 * sz))) {
            const double t = std::sqrt(std::max(s2 - g * g, 0.0)) / g;
            if (!std::isnan(t))
                return t > 0.0087;
        }
    }
    if (!p.isCT)
        return false;
    const double lean = std::fabs(p.normal[2]) / nLength;
    return lean >= 0.8 && lean < 0.996;
}

} // namespace

std::array<double, 3> axisDirection(const Volume& volume, int axis)
{
    if (axis == 0)
        return volume.rowDirection;
    if (axis == 1)
        return volume.columnDirection;
    return volume.normal;
}

Matrix4 identityMatrix4()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 volumeToPatient(const Volume& volume)
{
    Matrix4 m = identityMatrix4();
    if (!volume.hasGeometry)
        return m;
    setColumn(m, 0, volume.rowDirection);
    setColumn(m, 1, {-volume.columnDirection[0], -volume.columnDirection[1], -volume.columnDirection[2]});
    setColumn(m, 2, volume.normal);
    setColumn(m, 3, volume.origin);
    return m;
}

Matrix4 shiftAlongNormal(const Matrix4& m, double z)
{
    Matrix4 out = m;
    out[3] -= z * m[2];
    out[7] -= z * m[6];
    out[11] -= z * m[10];
    return out;
}

Matrix4 sliceToPatient(const Volume& volume, int axis, std::int64_t slice)
{
    if (axis == 2 && volume.hasGeometry && slice >= 0 && perSliceGeometry(volume) &&
        slice < static_cast<std::int64_t>(volume.sliceMatrices.size())) {
        double spacing[3] = {0, 0, 0};
        double origin[3] = {0, 0, 0};
        volume.image->GetSpacing(spacing);
        volume.image->GetOrigin(origin);
        const double z = double(slice) * spacing[2] + origin[2];
        return shiftAlongNormal(volume.sliceMatrices[std::size_t(slice)], z);
    }
    return volumeToPatient(volume);
}

std::int32_t inclinationBlockCount(const Volume& volume)
{
    return volume.inclinationBlocks > 1 && perSliceGeometry(volume) ? volume.inclinationBlocks : 0;
}

Matrix4 volumeToVolume(const Volume& a, const Volume& b)
{
    if (!a.hasGeometry || !b.hasGeometry)
        return identityMatrix4();
    const Vec3& br = b.rowDirection;
    const Vec3& bc = b.columnDirection;
    const Vec3& bn = b.normal;
    const Vec3 d = sub(a.origin, b.origin);
    return {dot(br, a.rowDirection),
            -dot(br, a.columnDirection),
            dot(br, a.normal),
            dot(br, d),
            -dot(bc, a.rowDirection),
            dot(bc, a.columnDirection),
            -dot(bc, a.normal),
            -dot(bc, d),
            dot(bn, a.rowDirection),
            -dot(bn, a.columnDirection),
            dot(bn, a.normal),
            dot(bn, d),
            0,
            0,
            0,
            1};
}

Matrix4 sliceMatrix(const ImageEntry& image, std::int32_t rows, double columnShift, double xSpacing,
                    double ySpacing)
{
    const Vec3 r{image.orientation[0], image.orientation[1], image.orientation[2]};
    const Vec3 c{image.orientation[3], image.orientation[4], image.orientation[5]};
    Vec3 n = cross(r, c);
    const double length = std::sqrt(dot(n, n));
    if (length < 1e-9)
        n = {0, 0, 0};
    else
        n = {n[0] / length, n[1] / length, n[2] / length};
    const double down = double(rows - 1) * ySpacing;
    const double left = columnShift * xSpacing;
    Vec3 t;
    for (int i = 0; i < 3; ++i)
        t[std::size_t(i)] =
            image.position[std::size_t(i)] + down * c[std::size_t(i)] - left * r[std::size_t(i)];
    Matrix4 m = identityMatrix4();
    setColumn(m, 0, r);
    setColumn(m, 1, {-c[0], -c[1], -c[2]});
    setColumn(m, 2, n);
    setColumn(m, 3, t);
    return m;
}

Matrix4 invertRigid(const Matrix4& m)
{
    Matrix4 out = identityMatrix4();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[std::size_t(4 * r + c)] = m[std::size_t(4 * c + r)];
    for (int r = 0; r < 3; ++r) {
        double t = 0.0;
        for (int k = 0; k < 3; ++k)
            t += out[std::size_t(4 * r + k)] * m[std::size_t(4 * k + 3)];
        out[std::size_t(4 * r + 3)] = -t;
    }
    return out;
}

Matrix4 relativeTransform(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out{};
    const Matrix4 inverse = invertRigid(b);
    return qd::dicom::multiplyMatrices(out, inverse, a);
}

int nearestSlicePlane(const std::vector<SlicePlane>& planes, const std::array<double, 3>& point,
                      const std::array<double, 3>& direction, double minimumCosine, double* distance)
{
    int best = -1;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const SlicePlane& plane = planes[i];
        if (std::fabs(dot(plane.normal, direction)) < minimumCosine)
            continue;
        const double d = std::fabs(dot(sub(point, plane.point), plane.normal));
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    if (distance != nullptr)
        *distance = best < 0 ? 0.0 : bestDistance;
    return best;
}

TiltProbe tiltProbe(const Volume& volume)
{
    TiltProbe p;
    if (!volume.image)
        return p;
    p.rowDirection = volume.rowDirection;
    p.columnDirection = volume.columnDirection;
    p.normal = volume.normal;
    p.origin = volume.origin;
    p.step = volume.sliceStep;
    double spacing[3] = {0, 0, 0};
    int dims[3] = {0, 0, 0};
    volume.image->GetSpacing(spacing);
    volume.image->GetDimensions(dims);
    p.spacing = {spacing[0], spacing[1], spacing[2]};
    p.dimensions = {dims[0], dims[1], dims[2]};
    p.uniform = volume.hasGeometry && (volume.inclinationBlocks < 2 ||
                                       std::int64_t(volume.sliceMatrices.size()) != std::int64_t(dims[2]));
    p.isCT = volume.modality == "CT";
    return p;
}

bool sameStacking(const TiltProbe& a, const TiltProbe& b)
{
    if (a.uniform != b.uniform)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!within(a.step[std::size_t(i)], b.step[std::size_t(i)], 1e-4))
            return false;
    const Vec3* da[3] = {&a.rowDirection, &a.columnDirection, &a.normal};
    const Vec3* db[3] = {&b.rowDirection, &b.columnDirection, &b.normal};
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 3; ++i)
            if (!within((*da[v])[std::size_t(i)], (*db[v])[std::size_t(i)], 1e-6))
                return false;
    const Vec3 d = sub(b.origin, a.origin);
    const double n2 = dot(a.normal, a.normal);
    if (n2 > 0.81 && n2 < 1.21)
        return std::fabs(dot(d, a.normal)) / std::sqrt(n2) <= 0.001;
    return std::fabs(d[0]) <= 0.001 && std::fabs(d[1]) <= 0.001 && std::fabs(d[2]) <= 0.001;
}

bool compareTiltProbes(const TiltProbe& a, const TiltProbe& b)
{
    if (tilted(a) || tilted(b))
        return !sameStacking(a, b);
    return false;
}

bool anyGantryTilt(const Volume& a, const Volume& b)
{
    if (!a.image || !b.image)
        return false;
    return compareTiltProbes(tiltProbe(a), tiltProbe(b));
}

} // namespace qd::dicom
