// One measurement placed on a slice view: its type, the plane and slice it was
// drawn on, its in-plane points and its texts. Plain data, copied freely.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qd::measure {

// A point in the two in-plane world coordinates of the view it was drawn on.
using Point2 = std::array<double, 2>;

// Measurement type numbers, stored and passed by other parts of the program.
enum MeasurementType : std::int32_t {
    kDistance = 0,
    kAngle = 1,         // vertex in the middle
    kRectangle = 2,     // two opposite corners
    kEllipse = 3,       // two corners of the bounding box
    kPolygon = 4,       // closed outline
    kFreehand = 5,      // closed outline drawn by hand
    kArrow = 6,         // tip, tail
    kTextArrow = 7,     // tip, tail; the label is the text
    kKnee = 8,          // six points
    kCircle = 9,        // centre, point on the circle
    kEllipseAngle = 10, // box corners, two ray ends
    kSpineLevels = 11,  // level points; the label lists the level names
    kTwoLineAngle = 12, // two lines
    kLengthWidth = 13,  // length pair, width pair
    kOpenPolyline = 14, // curve length
};

struct Measurement
{
    std::int32_t type = kDistance;
    std::int32_t axis = 2;  // view axis it was drawn on: 0, 1 or 2
    std::int32_t slice = 0; // slice index on that axis
    std::vector<Point2> points;
    std::string label;    // UTF-8
    std::string ownerTag; // UTF-8 identity; colours follow it
    // A freehand outline (type 5) turned into an editable polygon.
    bool polygon = false;
    // Set once the user has dragged the label away from where the drawing
    // puts it; the label then stays at labelPosition (plane coordinates).
    bool labelMoved = false;
    Point2 labelPosition{0, 0};
};

} // namespace qd::measure
