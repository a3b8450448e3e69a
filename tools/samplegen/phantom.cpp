// The body phantom, the acquisition geometry and deterministic UIDs.
#include "tools/samplegen/internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

// Trunk cross-section: an ellipse, constant along z so that every volume,
// however long, is filled.
constexpr double kBodyA = 165; // half width, x
constexpr double kBodyB = 115; // half depth, y
constexpr double kSkin = 3;
constexpr double kFatDepth = 18;

constexpr double kMarkerSide = 12;
constexpr Vec3 kMarkerCentre{60, -60, 50};

inline double sq(double v)
{
    return v * v;
}

inline bool inEllipse(double x, double y, double cx, double cy, double a, double b)
{
    return sq((x - cx) / a) + sq((y - cy) / b) <= 1.0;
}

inline bool inCircle(double x, double y, double cx, double cy, double r)
{
    return sq(x - cx) + sq(y - cy) <= r * r;
}

} // namespace

Tissue tissueAt(const Vec3& p)
{
    const double x = p.x, y = p.y, z = p.z;
    const double h = kMarkerSide / 2;
    if (std::abs(x - kMarkerCentre.x) <= h && std::abs(y - kMarkerCentre.y) <= h &&
        std::abs(z - kMarkerCentre.z) <= h)
        return Tissue::Marker;

    if (!inEllipse(x, y, 0, 0, kBodyA, kBodyB))
        return Tissue::Air;
    if (!inEllipse(x, y, 0, 0, kBodyA - kSkin, kBodyB - kSkin))
        return Tissue::Skin;
    if (!inEllipse(x, y, 0, 0, kBodyA - kFatDepth, kBodyB - kFatDepth))
        return Tissue::Fat;

    // Spine: vertebral body, canal with its arch, spinous process.
    if (inCircle(x, y, 0, 55, 20))
        return inCircle(x, y, 0, 55, 17) ? Tissue::Marrow : Tissue::CorticalBone;
    if (inCircle(x, y, 0, 86, 9))
        return Tissue::Csf;
    if (inCircle(x, y, 0, 86, 14) || (std::abs(x) <= 4 && y > 86 && y <= 104))
        return Tissue::CorticalBone;

    // Ribs: a band of the inner ring every 28 mm along z, open at the front.
    const double band = z - 28.0 * std::floor(z / 28.0);
    if (band < 10 && !inEllipse(x, y, 0, 0, kBodyA - 28, kBodyB - 28) &&
        inEllipse(x, y, 0, 0, kBodyA - 22, kBodyB - 22) && !(y < 0 && std::abs(x) < 35))
        return Tissue::CorticalBone;

    if (inCircle(x, y, 28, 32, 12))
        return Tissue::Aorta;

    if (z > -50) {
        // Sternum, and lungs that taper to the apex above z = 120.
        if (inEllipse(x, y, 0, -100, 16, 6))
            return Tissue::CorticalBone;
        double f = 1;
        if (z > 120)
            f = std::sqrt(std::max(0.0, 1 - sq((z - 120) / 80)));
        if (f > 0 && (inEllipse(x, y, 82, -5, 56 * f, 80 * f) || inEllipse(x, y, -82, -5, 56 * f, 80 * f)))
            return Tissue::Lung;
    } else if (inEllipse(x, y, -60, 0, 75, 85)) {
        return Tissue::Liver; // on the patient's right
    }
    return Tissue::Muscle;
}

int huOf(Tissue tissue)
{
    switch (tissue) {
    case Tissue::Air:
        return -1000;
    case Tissue::Skin:
        return 40;
    case Tissue::Fat:
        return -100;
    case Tissue::Muscle:
        return 50;
    case Tissue::Lung:
        return -850;
    case Tissue::CorticalBone:
        return 1200;
    case Tissue::Marrow:
        return 700;
    case Tissue::Aorta:
        return 300;
    case Tissue::Csf:
        return 15;
    case Tissue::Liver:
        return 60;
    case Tissue::Marker:
        return 2000;
    }
    return 0;
}

int huAt(const Vec3& patient)
{
    return huOf(tissueAt(patient));
}

Marker marker()
{
    return {kMarkerCentre, kMarkerSide, huOf(Tissue::Marker)};
}

// ------------------------------------------------------------- geometry --

std::string_view planeName(Plane plane)
{
    switch (plane) {
    case Plane::Axial:
        return "axial";
    case Plane::Coronal:
        return "coronal";
    case Plane::Sagittal:
        return "sagittal";
    case Plane::Oblique:
        return "oblique";
    case Plane::Tilt:
        return "tilt";
    }
    return "?";
}

bool parsePlane(std::string_view text, Plane& plane)
{
    for (Plane p : {Plane::Axial, Plane::Coronal, Plane::Sagittal, Plane::Oblique, Plane::Tilt}) {
        if (text == planeName(p)) {
            plane = p;
            return true;
        }
    }
    return false;
}

std::string_view encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Uncompressed:
        return "uncompressed";
    case Encoding::Jpeg2000Lossless:
        return "JPEG 2000 lossless";
    case Encoding::JpegLsLossless:
        return "JPEG-LS lossless";
    case Encoding::RleLossless:
        return "RLE lossless";
    case Encoding::JpegLossless:
        return "JPEG lossless SV1";
    }
    return "?";
}

std::string_view transferSyntaxUid(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Uncompressed:
        return "1.2.840.10008.1.2.1";
    case Encoding::Jpeg2000Lossless:
        return "1.2.840.10008.1.2.4.90";
    case Encoding::JpegLsLossless:
        return "1.2.840.10008.1.2.4.80";
    case Encoding::RleLossless:
        return "1.2.840.10008.1.2.5";
    case Encoding::JpegLossless:
        return "1.2.840.10008.1.2.4.70";
    }
    return "";
}

std::array<double, 2> ctPixelSpacing(const CtOptions& o)
{
    const double rowSpacing = o.pixelSpacing[0] > 0 ? o.pixelSpacing[0] : o.fieldOfView / o.rows;
    const double colSpacing = o.pixelSpacing[1] > 0 ? o.pixelSpacing[1] : o.fieldOfView / o.columns;
    return {roundDs(rowSpacing), roundDs(colSpacing)};
}

namespace {

// Rodrigues rotation of v about the unit axis u.
Vec3 rotate(const Vec3& v, const Vec3& u, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const Vec3 uxv = cross(u, v);
    const double d = dot(u, v);
    return {v.x * c + uxv.x * s + u.x * d * (1 - c), v.y * c + uxv.y * s + u.y * d * (1 - c),
            v.z * c + uxv.z * s + u.z * d * (1 - c)};
}

Vec3 roundDs3(const Vec3& v)
{
    return {roundDs(v.x), roundDs(v.y), roundDs(v.z)};
}

} // namespace

SliceGeometry ctSliceGeometry(const CtOptions& o, int k)
{
    const double angle = o.angleDegrees * std::numbers::pi / 180.0;
    Vec3 row{1, 0, 0}, col{0, 1, 0};
    switch (o.plane) {
    case Plane::Axial:
        break;
    case Plane::Coronal:
        col = {0, 0, -1};
        break;
    case Plane::Sagittal:
        row = {0, 1, 0};
        col = {0, 0, -1};
        break;
    case Plane::Oblique: {
        // About (1,1,1): no direction stays in a patient plane (double oblique).
        const Vec3 axis{std::numbers::inv_sqrt3, std::numbers::inv_sqrt3, std::numbers::inv_sqrt3};
        row = rotate(row, axis, angle);
        col = rotate(col, axis, angle);
        break;
    }
    case Plane::Tilt:
        col = {0, std::cos(angle), std::sin(angle)};
        break;
    }
    SliceGeometry g;
    g.row = roundDs3(row);
    g.column = roundDs3(col);
    g.normal = cross(g.row, g.column);
    // A tilted gantry still moves the table along z: the stack is sheared.
    const Vec3 step = o.plane == Plane::Tilt ? Vec3{0, 0, o.sliceSpacing} : scale(g.normal, o.sliceSpacing);
    const auto ps = ctPixelSpacing(o);
    Vec3 origin = o.centre;
    origin = add(origin, scale(g.row, -(o.columns - 1) / 2.0 * ps[1]));
    origin = add(origin, scale(g.column, -(o.rows - 1) / 2.0 * ps[0]));
    origin = add(origin, scale(step, -(o.slices - 1) / 2.0));
    g.position = roundDs3(add(origin, scale(step, k)));
    return g;
}

std::string checkCtOptions(const CtOptions& o)
{
    auto bad = [](const char* what, int v, int lo, int hi) -> std::string {
        if (v >= lo && v <= hi)
            return {};
        return std::string(what) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + " (got " +
               std::to_string(v) + ")";
    };
    for (auto e : {bad("columns", o.columns, 8, 4096), bad("rows", o.rows, 8, 4096),
                   bad("slices", o.slices, 1, 5000)}) {
        if (!e.empty())
            return e;
    }
    if (!(o.sliceSpacing >= 0.5 && o.sliceSpacing <= 5))
        return "slice spacing must be 0.5 to 5 mm (got " + formatDs(o.sliceSpacing) + ")";
    if (!(o.sliceThickness >= 0 && o.sliceThickness <= 20))
        return "slice thickness must be 0 to 20 mm";
    for (double s : o.pixelSpacing) {
        if (!(s >= 0 && s <= 50))
            return "pixel spacing must be 0 to 50 mm";
    }
    if (!(o.fieldOfView > 0 && o.fieldOfView <= 2000))
        return "field of view must be above 0 and at most 2000 mm";
    if (!(std::abs(o.angleDegrees) <= 45))
        return "angle must be -45 to 45 degrees";
    if (!(o.noiseHu >= 0 && o.noiseHu <= 500))
        return "noise must be 0 to 500 HU";
    if (o.seed.empty())
        return "seed must not be empty";
    if (o.seriesNumber < 1)
        return "series number must be positive";
    return {};
}

// ------------------------------------------------------------- helpers --

namespace detail {

std::string formatDs(double value)
{
    if (std::abs(value) < 1e-9)
        return "0";
    // Locale-free: DICOM decimals always use a point, whatever LC_NUMERIC says.
    char buf[64];
    std::string_view text;
    for (int precision = 12; precision > 4; --precision) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
        text = std::string_view(buf, std::size_t(r.ptr - buf));
        if (text.size() <= 16)
            break;
    }
    return std::string(text);
}

double roundDs(double value)
{
    const std::string text = formatDs(value);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

std::string formatDs3(const Vec3& v)
{
    return formatDs(v.x) + "\\" + formatDs(v.y) + "\\" + formatDs(v.z);
}

std::string formatDsList(const std::vector<double>& values)
{
    std::string s;
    for (double v : values) {
        if (!s.empty())
            s += '\\';
        s += formatDs(v);
    }
    return s;
}

Vec3 add(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 scale(const Vec3& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

namespace {
inline std::uint64_t mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

std::uint64_t hash64(std::string_view text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a, then a finaliser
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return mix64(h ^ text.size());
}

double hashNoise(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    const std::uint64_t h = mix64(seed ^ mix64(a ^ mix64(b ^ mix64(c))));
    // Sum of two uniforms: a triangular distribution, closer to real noise.
    const double u1 = double(h & 0xffffffffULL) / 4294967295.0;
    const double u2 = double(h >> 32) / 4294967295.0;
    return u1 + u2 - 1.0;
}

} // namespace detail

std::string uidFromSeed(std::string_view seed)
{
    const std::uint64_t hi = detail::hash64(seed);
    std::string salted = "uid:";
    salted += seed;
    std::uint64_t lo = detail::hash64(salted);
    unsigned __int128 v = (static_cast<unsigned __int128>(hi) << 64) | lo;
    // Shape it as a version 8 (custom) UUID, as "2.25." UIDs are UUIDs.
    const unsigned __int128 one = 1;
    v &= ~(static_cast<unsigned __int128>(0xF) << 76);
    v |= static_cast<unsigned __int128>(0x8) << 76;
    v &= ~(static_cast<unsigned __int128>(0x3) << 62);
    v |= one << 63;
    std::string digits;
    while (v > 0) {
        digits.insert(digits.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return "2.25." + digits;
}

} // namespace qd::tools::samplegen
