// Three-component vectors of the geometry code (patient directions, points in
// millimetres): dot and cross products, length and the unit vector.
#pragma once

#include <array>
#include <cmath>

namespace qd::dicom {

using Vec3 = std::array<double, 3>;

constexpr double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

constexpr Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double norm(const Vec3& a)
{
    return std::sqrt(dot(a, a));
}

// `v` scaled to length 1; the zero vector when v has no length or is not a
// number.
inline Vec3 unit(const Vec3& v)
{
    const double n = norm(v);
    if (!(n > 0.0))
        return {0, 0, 0};
    return {v[0] / n, v[1] / n, v[2] / n};
}

} // namespace qd::dicom
