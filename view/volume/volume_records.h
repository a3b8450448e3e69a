// Records of the 3D view that its callers exchange with it: the clip plane,
// tube overlays, a 3D measurement and the camera state.
#pragma once

#include <QString>

#include <vtkProp.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

namespace qd::view {

using Point3 = std::array<double, 3>;

// One clipping plane in world coordinates (mm).
struct ClipPlane
{
    Point3 origin{0.0, 0.0, 0.0};
    Point3 normal{0.0, 0.0, 0.0};
    bool enabled = false;
};

// A tube drawn over the volume (implants, canals): points in world mm, a
// radius that goes linearly from start to end, a colour in 0..1.
struct Tube
{
    std::vector<Point3> points;
    double radiusStart = 1.0;
    double radiusEnd = 1.0;
    Point3 color{1.0, 1.0, 1.0};
};

// A length (kind 0, two points) or an angle (kind 1, three points, the
// second the vertex) measured on the 3D view, in world mm.
struct VolumeMeasure
{
    int kind = 0;
    std::vector<Point3> points;
    std::vector<vtkSmartPointer<vtkProp>> props;
    QString label;
};

struct CameraState
{
    Point3 position{0.0, 0.0, 1.0};
    Point3 focalPoint{0.0, 0.0, 0.0};
    Point3 viewUp{0.0, 0.0, 1.0};
    double viewAngle = 30.0;
    double parallelScale = 1.0;
    bool parallelProjection = false;
};

} // namespace qd::view
