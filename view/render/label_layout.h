// Placing measurement labels in display pixels (y upward): keeping a label
// clear of the labels placed before it and of its own outline, and the small
// shapes of the measurement overlay (circles, rounded frames, dashed leaders).
#pragma once

#include <array>
#include <vector>

class vtkActor2D;
class vtkCellArray;
class vtkDataArray;
class vtkPoints;
class vtkRenderer;
class vtkTextActor;
class vtkUnsignedCharArray;

namespace qd::view {

using Display2 = std::array<double, 2>;

struct LabelBox
{
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

// Moves a box of the given size vertically off the placed boxes: first
// downward then upward, at most 30 steps each way, staying `margin` inside
// the viewport height; the unchanged y when no free spot is found. Boxes
// count as overlapping within gap / 2 of each other.
double avoidLabelOverlap(const std::vector<LabelBox>& placed, double x, double y, double w, double h,
                         double gap, double margin, double viewportHeight);

// The same with the overlay pass's settings.
struct OverlapContext
{
    const std::vector<LabelBox>* placed = nullptr; // boxes placed so far
    double gap = 6.0;
    double margin = 4.0;
    double viewportHeight = 0.0;
};
double avoidLabelOverlap(const OverlapContext& context, double x, double y, double w, double h);

// What the overlay pass hands to addLabelBackground; for device pixel ratio d
// it uses inner margin 4d, gap 6d, screen margin 4d and corner radius 4d.
struct LabelBackgroundContext
{
    vtkRenderer* renderer = nullptr;
    double innerMargin = 4.0;
    OverlapContext overlap;
    vtkPoints* points = nullptr; // background polydata
    vtkCellArray* polygons = nullptr;
    vtkUnsignedCharArray* colours = nullptr; // one RGB triple per polygon
    double radiusLimit = 4.0;
    std::array<unsigned char, 3> colour{0, 0, 0};
    std::vector<LabelBox>* boxes = nullptr; // placed boxes, appended to
};
// Adds a rounded background box under a label (moving the label off earlier
// boxes when asked) and returns the box; an empty box, recording nothing, for
// a hidden, empty or unmeasurable label.
LabelBox addLabelBackground(LabelBackgroundContext& context, vtkTextActor* label, bool avoidOverlap);

// A new polydata of the points and cells (as polygons or as lines), with the
// colours as cell scalars when given, as the input of the actor's 2D mapper.
void setPolyDataInput(vtkActor2D* actor, vtkPoints* points, vtkCellArray* cells, vtkDataArray* colours,
                      bool polygons);

// Dashes along a polyline: the pattern runs on across its segments, starting
// with a dash at the first point; dash ≤ 0 or gap < 0 gives every segment whole.
std::vector<std::array<Display2, 2>> dashSegments(const std::vector<Display2>& points, double dash,
                                                  double gap);

// Whether the polyline, sampled every 1.5·dpr pixels, touches the box grown
// by 3·dpr on every side.
bool outlineCrossesBox(const std::vector<Display2>& outline, const LabelBox& box, double dpr);

struct LabelPlacementInput
{
    Display2 anchor{0, 0}; // display position of the label at its anchor
    double width = 0.0;    // rendered text size
    double height = 0.0;
    bool rightJustified = false;
    std::vector<Display2> outline; // the measurement's outline on screen
    double viewportWidth = 0.0;
    double viewportHeight = 0.0;
    double dpr = 1.0;
};

// Tries the label where it is, then right of, left of, above and below the
// outline; returns the display position to give the label.
Display2 placeLabel(const LabelPlacementInput& in, const std::vector<LabelBox>& placed);

// 21 points on a circle and one polyline through them (the last on the first).
void appendCircle(vtkPoints* points, vtkCellArray* cells, double x, double y, double r);
// A rounded rectangle as one polygon of 24 points, counter-clockwise.
void appendRoundedBox(vtkPoints* points, vtkCellArray* cells, const LabelBox& box, double radiusLimit);

// Sets a 2D actor's shape to a filled rounded rectangle, or its outline as a
// closed line.
void setRoundedShape(vtkActor2D* actor, const LabelBox& box, double radius, bool filled);

// The side midpoint of the frame (left, right, bottom, top) nearest to any of
// the points; returns false without points. `from` is the winning point.
bool nearestFrameMidpoint(const std::vector<Display2>& points, const LabelBox& frame, Display2& from,
                          Display2& to);
// Dashes of `dash` pixels every `period` pixels from `from` toward `to`.
std::vector<std::array<Display2, 2>> dashedLine(const Display2& from, const Display2& to, double dash,
                                                double period);

} // namespace qd::view
