// Plane geometry and unit texts shared by the measurement outlines and
// labels: distances, angles, the spine code lists and the length units.
#pragma once

#include "measure/engine/measurement.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace qd::measure {

// Euclidean distance (hypot: no overflow for far-apart points).
double distance2d(const Point2& a, const Point2& b);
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
// Even-odd inclusion with the polygon first; false with fewer than 3 vertices.
bool pointInPolygon(const std::vector<Point2>& polygon, const Point2& p);

// Angle at the vertex between the arms vertex→p1 and vertex→p2, 0..180
// degrees; 0 when an arm has zero length.
double vertexAngle(const Point2& p1, const Point2& vertex, const Point2& p2);
// Acute angle between lines a1a2 and b1b2, 0..90 degrees; 0 for a zero line.
double lineAngle(const Point2& a1, const Point2& a2, const Point2& b1, const Point2& b2);
// Length of the polyline with x scaled by sx and y by sy (pixel spacing for
// index points, 1 and 1 for millimetre points).
double polylineLength(const std::vector<Point2>& points, double sx, double sy);
// Thins a polyline so that kept points lie at least `spacing` apart; both
// ends are always kept.
std::vector<Point2> resamplePolyline(const std::vector<Point2>& points, double spacing);

// Long and short axes: the short axis stands through the middle of ab with
// half its length.
std::vector<Point2> recistCross(const Point2& a, const Point2& b);
// Keeps the short axis at its place along the long axis (and perpendicular)
// after the long axis moved from oldA→oldB to points 1→2.
void recistFollowLongAxis(std::vector<Point2>& points, const Point2& oldA, const Point2& oldB);
// Moves short-axis end `index` (2 or 3) to p, staying perpendicular.
void recistMoveShortEnd(std::vector<Point2>& points, int index, const Point2& p);

// Six TA-GT points from the base ab: two perpendiculars of 0.35 L at 35 %
// and 65 % of the base.
std::vector<Point2> tagtTemplate(const Point2& a, const Point2& b);
// Puts both perpendicular feet back on the base line.
void tagtSnapFeet(std::vector<Point2>& points);
// Moves tip `index` (3 or 5) to p and its foot to p's foot on the base.
void tagtMoveTip(std::vector<Point2>& points, int index, const Point2& p);
// Extra label lines of a TA-GT measurement from its "TA-GT|..." text.
std::vector<std::string> tagtSideTexts(const std::vector<Point2>& points, const std::string& text);

// The segment c→b with c = b mirrored through the centre: its end nearer to
// q, and the foot of r on it.
std::array<Point2, 2> mirroredSegmentFoot(const Point2& centre, const Point2& b, const Point2& q,
                                          const Point2& r);
// p projected along its angle onto the ellipse inscribed in the box c1–c2.
Point2 projectOntoEllipse(const Point2& corner1, const Point2& corner2, const Point2& p);
// Moves point `index` of an ellipse-with-angle; a moved corner carries the
// rim markers along at their angles.
void ellipseMovePoint(std::vector<Point2>& points, int index, const Point2& p);
// Adds the two rim markers at ±30 degrees, or puts existing ones back on
// the rim.
void ellipseRimMarkers(std::vector<Point2>& points);
// Angle between the two rim markers about the box centre, 0..180 degrees.
double ellipseRimAngle(const std::vector<Point2>& points);

} // namespace qd::measure
