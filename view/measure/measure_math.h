// Plane geometry and unit texts shared by the measurement outlines and
// labels: distances, angles, the spine code lists and the length units.
#pragma once

#include "view/measure/measurement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qd::measure {

double distance2d(const Point2& a, const Point2& b);
// Angle at the vertex between vertex→a and vertex→c, 0..180 degrees; 0 when
// an arm has zero length.
double angleAtVertex(const Point2& a, const Point2& vertex, const Point2& c);
// Acute angle between lines ab and cd, 0..90 degrees; 0 for a zero line.
double angleBetweenLines(const Point2& a, const Point2& b, const Point2& c, const Point2& d);
// At the centre of the box p0–p1, the angle between the rays to p2 and p3
// folded into 0..180 degrees; 0 with fewer than 4 points.
double ellipseRayAngle(const std::vector<Point2>& points);
// Split at commas and semicolons, trimmed, upper-cased, empty parts dropped.
QStringList splitCodeList(const QString& text);

// Unit kinds: 0 millimetres, 1 approximate millimetres, other pixels.
QString lengthUnitText(int unitKind);
QString areaUnitText(int unitKind);
// The unit kind of lengths measured on an image of this calibration kind.
int unitKindForCalibration(int calibrationKind);

// Area of a closed polygon (shoelace), always >= 0.
double polygonArea(const std::vector<Point2>& polygon);
bool pointInPolygon(const Point2& p, const std::vector<Point2>& polygon);

} // namespace qd::measure
