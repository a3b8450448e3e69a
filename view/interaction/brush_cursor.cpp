// Geometry and look of the mask brush ring.
#include "view/interaction/brush_cursor.h"

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>

#include <cmath>
#include <vector>

namespace qd::view {

vtkSmartPointer<vtkPolyData> brushRingShape(double cx, double cy, double radius, int segments)
{
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy) || segments < 3)
        return poly;
    auto points = vtkSmartPointer<vtkPoints>::New();
    std::vector<vtkIdType> ids;
    const double step = 2.0 * 3.14159265358979323846 / segments;
    for (int k = 0; k < segments; ++k)
        ids.push_back(
            points->InsertNextPoint(cx + radius * std::cos(k * step), cy + radius * std::sin(k * step), 0));
    ids.push_back(ids.front());
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    poly->SetPoints(points);
    poly->SetLines(lines);
    return poly;
}

double brushRingRadius(double radiusMm, double mmPerPixel)
{
    if (!(mmPerPixel > 0.0) || !std::isfinite(mmPerPixel) || !(radiusMm > 0.0) || !std::isfinite(radiusMm))
        return 0.0;
    return radiusMm / mmPerPixel;
}

vtkSmartPointer<vtkActor2D> makeBrushRingActor(double lineWidth)
{
    auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    auto actor = vtkSmartPointer<vtkActor2D>::New();
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(0.2, 0.9, 1.0);
    actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
    actor->PickableOff();
    actor->VisibilityOff();
    return actor;
}

} // namespace qd::view
