// Plane geometry and unit texts of the measurements.
#include "view/measure/measure_math.h"

#include <algorithm>
#include <cmath>

namespace qd::measure {

double distance2d(const Point2& a, const Point2& b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

double angleAtVertex(const Point2& a, const Point2& vertex, const Point2& c)
{
    const double ux = a[0] - vertex[0];
    const double uy = a[1] - vertex[1];
    const double vx = c[0] - vertex[0];
    const double vy = c[1] - vertex[1];
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (!(lu > 0.0) || !(lv > 0.0))
        return 0.0;
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / M_PI;
}

double angleBetweenLines(const Point2& a, const Point2& b, const Point2& c, const Point2& d)
{
    const double ux = b[0] - a[0];
    const double uy = b[1] - a[1];
    const double vx = d[0] - c[0];
    const double vy = d[1] - c[1];
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (!(lu > 0.0) || !(lv > 0.0))
        return 0.0;
    const double cosine = std::clamp(std::fabs(ux * vx + uy * vy) / (lu * lv), 0.0, 1.0);
    return std::acos(cosine) * 180.0 / M_PI;
}

double ellipseRayAngle(const std::vector<Point2>& p)
{
    if (p.size() < 4)
        return 0.0;
    const Point2 centre{(p[0][0] + p[1][0]) / 2.0, (p[0][1] + p[1][1]) / 2.0};
    return angleAtVertex(p[2], centre, p[3]);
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

} // namespace qd::measure
