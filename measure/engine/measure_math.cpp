// Plane geometry and unit texts of the measurements.
#include "measure/engine/measure_math.h"

#include <algorithm>
#include <cmath>

namespace {

using qd::measure::Point2;

Point2 lerp(const Point2& a, const Point2& b, double t)
{
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
}

// Projection parameter of p on a→b (0 at a, 1 at b); 0 for a zero segment.
double projection(const Point2& a, const Point2& b, const Point2& p)
{
    const double cx = b[0] - a[0], cy = b[1] - a[1];
    const double l2 = cx * cx + cy * cy;
    return l2 > 0.0 ? ((p[0] - a[0]) * cx + (p[1] - a[1]) * cy) / l2 : 0.0;
}

// Unit normal of a→b (turned by +90 degrees); zero for a zero segment.
Point2 normal(const Point2& a, const Point2& b)
{
    const double cx = b[0] - a[0], cy = b[1] - a[1];
    const double l = std::hypot(cx, cy);
    return l > 0.0 ? Point2{-cy / l, cx / l} : Point2{0.0, 0.0};
}

// Signed offset of p from the line a→b along its normal.
double offset(const Point2& a, const Point2& b, const Point2& p)
{
    const Point2 n = normal(a, b);
    return (p[0] - a[0]) * n[0] + (p[1] - a[1]) * n[1];
}

// Foot of p on the (unbounded) line a→b; a for a zero segment.
Point2 footOnLine(const Point2& a, const Point2& b, const Point2& p)
{
    return lerp(a, b, projection(a, b, p));
}

bool zeroLength(const Point2& a, const Point2& b)
{
    return !(std::hypot(b[0] - a[0], b[1] - a[1]) > 0.0);
}

} // namespace

namespace qd::measure {

double distance2d(const Point2& a, const Point2& b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

QStringList splitCodeList(const QString& text)
{
    QStringList out;
    QString part;
    const auto flush = [&] {
        const QString t = part.trimmed().toUpper();
        if (!t.isEmpty())
            out.append(t);
        part.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';'))
            flush();
        else
            part.append(c);
    }
    flush();
    return out;
}

QString lengthUnitText(int unitKind)
{
    if (unitKind == 0)
        return QStringLiteral("mm");
    if (unitKind == 1)
        return QStringLiteral("mm*");
    return QStringLiteral("px");
}

QString areaUnitText(int unitKind)
{
    if (unitKind == 0)
        return QStringLiteral("mm²");
    if (unitKind == 1)
        return QStringLiteral("mm²*");
    return QStringLiteral("px²");
}

int unitKindForCalibration(int calibrationKind)
{
    switch (calibrationKind) {
    case 0: // pixel spacing of a cross-sectional image
    case 1: // projection calibrated in the object plane
    case 5: // ultrasound regions calibrated in centimetres
        return 0;
    case 2:
    case 3:
    case 4:
        return 1;
    default:
        return 2;
    }
}

double polygonArea(const std::vector<Point2>& poly)
{
    const std::size_t n = poly.size();
    if (n < 3)
        return 0.0;
    double twice = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& a = poly[i];
        const Point2& b = poly[(i + 1) % n];
        twice += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(twice) / 2.0;
}

bool pointInPolygon(const Point2& p, const std::vector<Point2>& poly)
{
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point2& a = poly[i];
        const Point2& b = poly[j];
        if ((a[1] > p[1]) != (b[1] > p[1])) {
            const double x = (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0];
            if (p[0] < x)
                inside = !inside;
        }
    }
    return inside;
}

bool pointInPolygon(const std::vector<Point2>& polygon, const Point2& p)
{
    return polygon.size() >= 3 && pointInPolygon(p, polygon);
}

double vertexAngle(const Point2& p1, const Point2& vertex, const Point2& p2)
{
    const double ux = p1[0] - vertex[0];
    const double uy = p1[1] - vertex[1];
    const double vx = p2[0] - vertex[0];
    const double vy = p2[1] - vertex[1];
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / M_PI;
}

double lineAngle(const Point2& a1, const Point2& a2, const Point2& b1, const Point2& b2)
{
    const double ux = a2[0] - a1[0];
    const double uy = a2[1] - a1[1];
    const double vx = b2[0] - b1[0];
    const double vy = b2[1] - b1[1];
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    const double cosine = std::clamp(std::fabs(ux * vx + uy * vy) / (lu * lv), 0.0, 1.0);
    return std::acos(cosine) * 180.0 / M_PI;
}

double polylineLength(const std::vector<Point2>& points, double sx, double sy)
{
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::hypot((points[i][0] - points[i - 1][0]) * sx, (points[i][1] - points[i - 1][1]) * sy);
    return length;
}

std::vector<Point2> resamplePolyline(const std::vector<Point2>& points, double spacing)
{
    if (!(spacing > 0.0) || points.size() < 3)
        return points;
    std::vector<Point2> kept{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (distance2d(kept.back(), points[i]) >= spacing)
            kept.push_back(points[i]);
    if (kept.size() >= 2 && distance2d(kept.back(), points.back()) < spacing)
        kept.back() = points.back();
    else
        kept.push_back(points.back());
    return kept;
}

std::vector<Point2> recistCross(const Point2& a, const Point2& b)
{
    const double length = distance2d(a, b);
    if (length == 0.0)
        return {a, b, a, a};
    const Point2 n = normal(a, b);
    const Point2 m{(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0};
    const double h = length / 4.0;
    return {a, b, {m[0] + h * n[0], m[1] + h * n[1]}, {m[0] - h * n[0], m[1] - h * n[1]}};
}

void recistFollowLongAxis(std::vector<Point2>& p, const Point2& oldA, const Point2& oldB)
{
    if (p.size() < 4)
        return;
    double t = 0.0, o3 = 0.0, o4 = 0.0;
    if (!zeroLength(oldA, oldB)) {
        t = std::clamp(projection(oldA, oldB, p[2]), 0.0, 1.0);
        o3 = offset(oldA, oldB, p[2]);
        o4 = offset(oldA, oldB, p[3]);
    }
    if (zeroLength(p[0], p[1])) {
        p[2] = p[0];
        p[3] = p[0];
        return;
    }
    const Point2 n = normal(p[0], p[1]);
    const Point2 foot = lerp(p[0], p[1], t);
    p[2] = {foot[0] + o3 * n[0], foot[1] + o3 * n[1]};
    p[3] = {foot[0] + o4 * n[0], foot[1] + o4 * n[1]};
}

void recistMoveShortEnd(std::vector<Point2>& p, int index, const Point2& q)
{
    if (p.size() < 4 || (index != 2 && index != 3))
        return;
    if (zeroLength(p[0], p[1])) {
        p[index] = p[0];
        return;
    }
    const Point2& other = p[index == 2 ? 3 : 2];
    const double t = std::clamp(projection(p[0], p[1], other), 0.0, 1.0);
    const double o = offset(p[0], p[1], q);
    const Point2 n = normal(p[0], p[1]);
    const Point2 foot = lerp(p[0], p[1], t);
    p[index] = {foot[0] + o * n[0], foot[1] + o * n[1]};
}

std::vector<Point2> tagtTemplate(const Point2& a, const Point2& b)
{
    const double length = distance2d(a, b);
    if (length == 0.0)
        return {a, b, a, a, a, a};
    const Point2 n = normal(a, b);
    const Point2 f1 = lerp(a, b, 0.35);
    const Point2 f2 = lerp(a, b, 0.65);
    const double h = 0.35 * length;
    return {a, b, f1, {f1[0] + h * n[0], f1[1] + h * n[1]}, f2, {f2[0] + h * n[0], f2[1] + h * n[1]}};
}

void tagtSnapFeet(std::vector<Point2>& p)
{
    if (p.size() < 6)
        return;
    p[2] = footOnLine(p[0], p[1], p[3]);
    p[4] = footOnLine(p[0], p[1], p[5]);
}

void tagtMoveTip(std::vector<Point2>& p, int index, const Point2& q)
{
    if (p.size() < 6 || (index != 3 && index != 5))
        return;
    p[index] = q;
    p[index - 1] = footOnLine(p[0], p[1], q);
}

std::vector<std::string> tagtSideTexts(const std::vector<Point2>& p, const std::string& text)
{
    std::vector<std::string> lines;
    static const std::string head = "TA-GT|";
    if (p.size() < 6 || text.compare(0, head.size(), head) != 0)
        return lines;
    std::size_t start = text.find('|') + 1;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string field =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (field.compare(0, 4, "lat:") == 0) {
            int sign = 0;
            if (field == "lat:+1")
                sign = 1;
            else if (field == "lat:-1")
                sign = -1;
            if (sign == 0) {
                lines.push_back("lado não determinado (sem fíbula nem o outro joelho)");
            } else {
                const double t3 = projection(p[0], p[1], p[2]);
                const double t5 = projection(p[0], p[1], p[4]);
                if (std::fabs(t3 - t5) > 1e-9)
                    lines.push_back(sign * (t3 - t5) > 0 ? "tuberosidade lateral ao sulco"
                                                         : "tuberosidade medial ao sulco");
            }
        } else if (!field.empty()) {
            lines.push_back(field);
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return lines;
}

std::array<Point2, 2> mirroredSegmentFoot(const Point2& centre, const Point2& b, const Point2& q,
                                          const Point2& r)
{
    const Point2 c{2.0 * centre[0] - b[0], 2.0 * centre[1] - b[1]};
    const double t = std::clamp(projection(c, b, r), 0.0, 1.0);
    const Point2 nearer = distance2d(c, q) <= distance2d(b, q) ? c : b;
    return {nearer, lerp(c, b, t)};
}

Point2 projectOntoEllipse(const Point2& c1, const Point2& c2, const Point2& p)
{
    const Point2 k{(c1[0] + c2[0]) / 2.0, (c1[1] + c2[1]) / 2.0};
    const double ax = std::fabs(c2[0] - c1[0]) / 2.0;
    const double ay = std::fabs(c2[1] - c1[1]) / 2.0;
    if (!(ax > 0.0) || !(ay > 0.0))
        return k;
    const double theta = std::atan2((p[1] - k[1]) / ay, (p[0] - k[0]) / ax);
    return {k[0] + ax * std::cos(theta), k[1] + ay * std::sin(theta)};
}

void ellipseMovePoint(std::vector<Point2>& p, int index, const Point2& q)
{
    if (index < 0 || static_cast<std::size_t>(index) >= p.size())
        return;
    if (index > 1 || p.size() < 4) {
        p[index] = q;
        return;
    }
    const auto axes = [](const std::vector<Point2>& v, Point2& k, double& ax, double& ay) {
        k = {(v[0][0] + v[1][0]) / 2.0, (v[0][1] + v[1][1]) / 2.0};
        ax = std::fabs(v[1][0] - v[0][0]) / 2.0;
        ay = std::fabs(v[1][1] - v[0][1]) / 2.0;
    };
    Point2 k;
    double ax = 0.0, ay = 0.0;
    axes(p, k, ax, ay);
    ax = std::max(ax, 1e-9);
    ay = std::max(ay, 1e-9);
    const double t3 = std::atan2((p[2][1] - k[1]) / ay, (p[2][0] - k[0]) / ax);
    const double t4 = std::atan2((p[3][1] - k[1]) / ay, (p[3][0] - k[0]) / ax);
    p[index] = q;
    axes(p, k, ax, ay);
    p[2] = {k[0] + ax * std::cos(t3), k[1] + ay * std::sin(t3)};
    p[3] = {k[0] + ax * std::cos(t4), k[1] + ay * std::sin(t4)};
}

void ellipseRimMarkers(std::vector<Point2>& p)
{
    if (p.size() < 2)
        return;
    if (p.size() < 4) {
        const Point2 k{(p[0][0] + p[1][0]) / 2.0, (p[0][1] + p[1][1]) / 2.0};
        const double ax = std::fabs(p[1][0] - p[0][0]) / 2.0;
        const double ay = std::fabs(p[1][1] - p[0][1]) / 2.0;
        p.resize(2);
        p.push_back({k[0] + 0.8660254037844387 * ax, k[1] - 0.49999999999999994 * ay});
        p.push_back({k[0] + 0.8660254037844387 * ax, k[1] + 0.49999999999999994 * ay});
        return;
    }
    p[2] = projectOntoEllipse(p[0], p[1], p[2]);
    p[3] = projectOntoEllipse(p[0], p[1], p[3]);
}

double ellipseRimAngle(const std::vector<Point2>& p)
{
    if (p.size() < 4)
        return 0.0;
    const Point2 k{(p[0][0] + p[1][0]) / 2.0, (p[0][1] + p[1][1]) / 2.0};
    const double a3 = std::atan2(p[2][1] - k[1], p[2][0] - k[0]);
    const double a4 = std::atan2(p[3][1] - k[1], p[3][0] - k[0]);
    const double d = std::fmod(std::fabs(a3 - a4) * 180.0 / M_PI, 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace qd::measure
