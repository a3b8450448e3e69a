// The ring that shows the mask brush's reach under the pointer, drawn in
// display pixels over the slice view.
#pragma once

#include <vtkSmartPointer.h>

class vtkActor2D;
class vtkPolyData;

namespace qd::view {

// A closed polyline circle of `radius` display pixels around (cx, y); empty
// for a radius that is not a positive finite number.
vtkSmartPointer<vtkPolyData> brushRingShape(double cx, double cy, double radius, int segments = 72);

// The brush radius in display pixels at `mmPerPixel` (0 when unusable).
double brushRingRadius(double radiusMm, double mmPerPixel);

// A hidden, unpickable 2D actor for the ring, in a bright cyan that stands
// out on any grey.
vtkSmartPointer<vtkActor2D> makeBrushRingActor(double lineWidth);

} // namespace qd::view
