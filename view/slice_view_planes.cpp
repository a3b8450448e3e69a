// Slice view planes: colour maps, inversion, flips and turns, orientation
// letters, oblique reslice matrix, thick slab, plane lines and plane turning.
#include "dicom/geometry/vec3.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

constexpr double kPi = 3.14159265358979323846;

using qd::dicom::cross;
using qd::dicom::dot;
using qd::dicom::unit;

void setLine(vtkActor* actor, const Point3& a, const Point3& b)
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->InsertNextPoint(a.data());
    points->InsertNextPoint(b.data());
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType ids[2] = {0, 1};
    lines->InsertNextCell(2, ids);
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(lines);
    vtkPolyDataMapper::SafeDownCast(actor->GetMapper())->SetInputData(poly);
}

const double kPlaneColours[3][3] = {{0.8, 0.45, 1.0}, {1.0, 0.4, 0.4}, {0.35, 0.65, 1.0}};

} // namespace

// ------------------------------------------------------------ colour maps --

void SliceView::setColorMap(unsigned int index)
{
    const int mapped = index < 28 ? static_cast<int>(index) : -1;
    if (!hasVolume() || d_->volume_.colourImage || mapped == d_->colorMap_)
        return;
    d_->colorMap_ = mapped;
    applyLookupTable();
    requestRender();
}

void SliceView::toggleInvert()
{
    if (!hasVolume() || d_->volume_.colourImage)
        return;
    d_->invert_ = !d_->invert_;
    applyLookupTable();
    requestRender();
}

void SliceView::flipHorizontal()
{
    if (!hasVolume())
        return;
    d_->renderer_->GetActiveCamera()->Azimuth(180.0);
    d_->flippedH_ = !d_->flippedH_;
    d_->renderer_->ResetCameraClippingRange();
    rebuildMeasurementActors();
    updatePlaneLines();
    updateCurvePoints();
    updateOrientationLabels();
    requestRender();
    emit flipped(true);
}

void SliceView::flipVertical()
{
    if (!hasVolume())
        return;
    auto* camera = d_->renderer_->GetActiveCamera();
    camera->Azimuth(180.0);
    camera->Roll(180.0);
    d_->flippedV_ = !d_->flippedV_;
    d_->renderer_->ResetCameraClippingRange();
    rebuildMeasurementActors();
    updatePlaneLines();
    updateCurvePoints();
    updateOrientationLabels();
    requestRender();
    emit flipped(false);
}

void SliceView::rotateQuarterTurns(int n)
{
    rotateDegrees(n * 90.0);
}

void SliceView::rotateDegrees(double degrees)
{
    if (degrees == 0.0 || !hasVolume() || !std::isfinite(degrees))
        return;
    d_->renderer_->GetActiveCamera()->Roll(-degrees);
    updateOrientationLabels();
    requestRender();
    emit spun(degrees);
}

void SliceView::updateOrientationLabels()
{
    std::array<QString, 4> texts;
    if (hasVolume() && d_->volume_.hasGeometry) {
        auto* camera = d_->renderer_->GetActiveCamera();
        Point3 d, u;
        camera->GetDirectionOfProjection(d.data());
        camera->GetViewUp(u.data());
        const Point3 r = cross(d, u);
        Point3 dirs[4] = {r, {-r[0], -r[1], -r[2]}, u, {-u[0], -u[1], -u[2]}};
        const auto toPatient = qd::dicom::volumeToPatient(d_->volume_);
        for (int i = 0; i < 4; ++i) {
            Point3 v = dirs[i];
            if (d_->oblique_) {
                // transpose of the matrix's rotation: back to the volume's frame
                Point3 w{0, 0, 0};
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        w[row] += d_->oblique4_->GetElement(col, row) * v[col];
                v = w;
            }
            std::array<double, 3> p{0, 0, 0};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    p[row] += toPatient[4 * row + col] * v[col];
            texts[i] = QString::fromStdString(qd::dicom::orientationLetters(p));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const char* current = d_->edgeLabels_[i]->GetInput();
        if (QString::fromUtf8(current ? current : "") != texts[i])
            d_->edgeLabels_[i]->SetInput(texts[i].toUtf8().constData());
    }
}

std::array<QString, 4> SliceView::orientationLabels() const
{
    std::array<QString, 4> out;
    for (int i = 0; i < 4; ++i) {
        const char* t = d_->edgeLabels_[i]->GetInput();
        out[i] = QString::fromUtf8(t ? t : "");
    }
    return out;
}

void SliceView::updateCurvePoints()
{
    std::vector<std::array<double, 2>> pts = d_->curvePoints_;
    if (!hasVolume() || pts.empty()) {
        d_->curveActor_->VisibilityOff();
        requestRender();
        return;
    }
    const double depth = sliceCoordinate() + signedSliceSpacing();
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    auto verts = vtkSmartPointer<vtkCellArray>::New();
    std::vector<vtkIdType> ids;
    for (const auto& p : pts) {
        Point3 w{0, 0, 0};
        w[inPlaneU()] = p[0];
        w[inPlaneV()] = p[1];
        w[d_->axis_] = depth;
        const vtkIdType id = points->InsertNextPoint(w.data());
        ids.push_back(id);
        verts->InsertNextCell(1, &id);
    }
    lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(lines);
    poly->SetVerts(verts);
    vtkPolyDataMapper::SafeDownCast(d_->curveActor_->GetMapper())->SetInputData(poly);
    d_->curveActor_->VisibilityOn();
    refreshMeasurementVisibility();
    requestRender();
}

// ------------------------------------------------------- oblique and slab --

std::array<double, 16> SliceView::resliceMatrix() const
{
    std::array<double, 16> m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * r + c] = d_->oblique4_->GetElement(r, c);
    return m;
}

void SliceView::setResliceMatrix(const std::array<double, 16>& matrix)
{
    if (!hasVolume())
        return;
    // A matrix that is not finite would send the camera and grid to NaN.
    for (double v : matrix)
        if (!std::isfinite(v))
            return;
    bool same = true;
    for (int i = 0; i < 16; ++i)
        if (!(matrix[i] == d_->oblique4_->GetElement(i / 4, i % 4)))
            same = false;
    if (same)
        return;
    setTool(d_->tool_);
    d_->curvePoints_.clear();
    d_->curvePending_ = false;
    d_->curveActor_->VisibilityOff();
    for (int i = 0; i < 16; ++i)
        d_->oblique4_->SetElement(i / 4, i % 4, matrix[i]);
    d_->oblique4_->Modified();
    d_->oblique_ = false;
    for (int i = 0; i < 16; ++i)
        if (matrix[i] != ((i % 5 == 0) ? 1.0 : 0.0))
            d_->oblique_ = true;
    updateOverlayPlaneLayer();
    d_->slices_[5]->SetVisibility(d_->axis_ == 2 && !d_->oblique_);
    if (d_->oblique_) {
        auto copy = vtkSmartPointer<vtkMatrix4x4>::New();
        copy->DeepCopy(d_->oblique4_);
        d_->slices_[0]->SetUserMatrix(copy);
        d_->slices_[2]->SetUserMatrix(copy);
    } else {
        d_->slices_[0]->SetUserMatrix(nullptr);
        d_->slices_[2]->SetUserMatrix(nullptr);
    }
    // The reslice mappers keep their last output until they themselves or the
    // camera change; a new placement of the image must reach the next frame.
    d_->mappers_[0]->Modified();
    d_->mappers_[2]->Modified();
    updateReslicedGrid();
    rebuildMeasurementActors();
    updatePlaneLines();
    updateOverlayText();
    requestRender();
    emit sliceChanged(d_->slice_, sliceCount());
}

void SliceView::setSlab(int mode, double thickness)
{
    if (!(thickness > 0) || !std::isfinite(thickness))
        mode = 0;
    d_->slabMode_ = mode;
    d_->slabThickness_ = mode != 0 ? thickness : 0.0;
    auto* main = d_->mappers_[0].Get();
    if (mode == 2)
        main->SetSlabTypeToMin();
    else if (mode == 3)
        main->SetSlabTypeToMean();
    else
        main->SetSlabTypeToMax();
    main->SetSlabThickness(d_->slabThickness_);
    const ResliceQuality q = resliceQuality(-1);
    main->SetResampleToScreenPixels(q.resampleToScreenPixels);
    main->SetSlabSampleFactor(q.slabSampleFactor);
    auto* fusion = d_->mappers_[1].Get();
    fusion->SetSlabType(main->GetSlabType());
    fusion->SetSlabThickness(d_->slabThickness_);
    fusion->SetResampleToScreenPixels(false);
    fusion->SetSlabSampleFactor(d_->slabMode_ == 0 ? 2 : 1);
    updateOverlayText();
    updatePlaneLines();
    requestRender();
}

void SliceView::updatePlaneLines()
{
    const bool drawn = d_->crosshairShown_ && hasVolume();
    // The round handles are shown only by the crosshair-lines mode.
    for (auto& a : d_->crosshairHandleActors_)
        a->VisibilityOff();
    for (auto& a : d_->planeLines_)
        a->SetVisibility(drawn);
    d_->referenceLine_->SetVisibility(!drawn && d_->referenceShown_);
    const bool slab = drawn && d_->slabMode_ != 0 && d_->slabThickness_ > 0;
    for (auto& a : d_->slabLines_)
        a->SetVisibility(slab);
    if (!drawn)
        return;
    const int u = inPlaneU();
    const int v = inPlaneV();
    double b[6];
    d_->sliced_->GetBounds(b);
    const double depth = sliceCoordinate() + signedSliceSpacing();
    const double width = 2.0 * devicePixelRatioValue();
    auto at = [&](double cu, double cv) {
        Point3 p{0, 0, 0};
        p[u] = cu;
        p[v] = cv;
        p[d_->axis_] = depth;
        return p;
    };
    const double cu = d_->crosshair_[u];
    const double cv = d_->crosshair_[v];
    setLine(d_->planeLines_[0], at(cu, b[2 * v]), at(cu, b[2 * v + 1]));
    setLine(d_->planeLines_[1], at(b[2 * u], cv), at(b[2 * u + 1], cv));
    d_->planeLines_[0]->GetProperty()->SetColor(kPlaneColours[u][0], kPlaneColours[u][1],
                                                kPlaneColours[u][2]);
    d_->planeLines_[1]->GetProperty()->SetColor(kPlaneColours[v][0], kPlaneColours[v][1],
                                                kPlaneColours[v][2]);
    for (auto& a : d_->planeLines_)
        a->GetProperty()->SetLineWidth(static_cast<float>(width));
    if (d_->crosshairHandles_) {
        // Four pairs around the centre on the two lines, 0.3 of the smaller
        // extent away: (u, v + a), (u, v − a), (u + a, v), (u − a, v). The
        // crosshair-lines mode shows them; here they are only placed.
        const double a = 0.3 * std::min(b[2 * u + 1] - b[2 * u], b[2 * v + 1] - b[2 * v]);
        const Point3 spots[4] = {at(cu, cv + a), at(cu, cv - a), at(cu + a, cv), at(cu - a, cv)};
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t k = 0; k < 2; ++k)
                d_->crosshairHandleActors_[2 * i + k]->GetPositionCoordinate()->SetValue(
                    spots[i][0], spots[i][1], spots[i][2]);
    }
    if (slab) {
        const double h = 0.5 * d_->slabThickness_;
        setLine(d_->slabLines_[0], at(cu - h, b[2 * v]), at(cu - h, b[2 * v + 1]));
        setLine(d_->slabLines_[1], at(cu + h, b[2 * v]), at(cu + h, b[2 * v + 1]));
        setLine(d_->slabLines_[2], at(b[2 * u], cv - h), at(b[2 * u + 1], cv - h));
        setLine(d_->slabLines_[3], at(b[2 * u], cv + h), at(b[2 * u + 1], cv + h));
        for (int i = 0; i < 4; ++i) {
            const int plane = i < 2 ? u : v;
            d_->slabLines_[i]->GetProperty()->SetColor(kPlaneColours[plane][0], kPlaneColours[plane][1],
                                                       kPlaneColours[plane][2]);
        }
    }
}

Point3 SliceView::crosshairHandlePosition(int pair) const
{
    if (pair < 0 || pair > 3)
        return {0, 0, 0};
    double* p =
        d_->crosshairHandleActors_[static_cast<std::size_t>(2 * pair)]->GetPositionCoordinate()->GetValue();
    return {p[0], p[1], p[2]};
}

bool SliceView::hitsCrosshairCentre(int x, int y) const
{
    if (!d_->crosshairHandles_ || !d_->crosshairShown_ || !hasVolume())
        return false;
    Point3 c = d_->crosshair_;
    c[d_->axis_] = sliceCoordinate();
    d_->renderer_->SetWorldPoint(c[0], c[1], c[2], 1.0);
    d_->renderer_->WorldToDisplay();
    double d[3];
    d_->renderer_->GetDisplayPoint(d);
    // Ten pixels inclusive; the small allowance keeps a click exactly ten
    // pixels away a hit whatever the projection's rounding.
    const double t = 10.0 * devicePixelRatioValue() + 1e-6;
    return std::abs(d[0] - x) <= t && std::abs(d[1] - y) <= t;
}

// ---------------------------------------------------------- plane turning --

void SliceView::viewNormalAndUp(Point3& normal, Point3& up) const
{
    static const Point3 kNormals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    static const Point3 kUps[3] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    const int g = std::clamp(d_->axis_, 0, 2);
    normal = kNormals[g];
    up = kUps[g];
    if (g == 2 || !hasVolume() || !d_->volume_.hasGeometry)
        return;
    const Point3 d[3] = {unit(d_->volume_.rowDirection), unit(d_->volume_.columnDirection),
                         unit(d_->volume_.normal)};
    const Point3& dg = d[g];
    const double ax = std::abs(dg[0]), ay = std::abs(dg[1]), az = std::abs(dg[2]);
    if (ax == 0 && ay == 0 && az == 0)
        return;
    int m = 0;
    if (az > ax && az > ay)
        m = 2;
    else if (ay > ax)
        m = 1;
    static const Point3 kR[3] = {{0, 1, 0}, {1, 0, 0}, {1, 0, 0}};
    static const Point3 kU[3] = {{0, 0, 1}, {0, 0, 1}, {0, -1, 0}};
    const Point3& screenRight = kR[m];
    const Point3& screenUp = kU[m];
    const int axisA = g == 1 ? 0 : 1;
    const Point3 vecA = g == 0 ? Point3{-d[1][0], -d[1][1], -d[1][2]} : d[0];
    const Point3& vecB = d[2];
    int rightAxis = axisA, upAxis = 2;
    Point3 rightVec = vecA, upVec = vecB;
    if (std::abs(dot(vecA, screenRight)) + std::abs(dot(vecB, screenUp)) <
        std::abs(dot(vecB, screenRight)) + std::abs(dot(vecA, screenUp))) {
        rightAxis = 2;
        upAxis = axisA;
        rightVec = vecB;
        upVec = vecA;
    }
    const double s1 = dot(rightVec, screenRight) < 0 ? -1.0 : 1.0;
    const double s2 = dot(upVec, screenUp) < 0 ? -1.0 : 1.0;
    Point3 right{0, 0, 0};
    right[rightAxis] = s1;
    up = {0, 0, 0};
    up[upAxis] = s2;
    normal = cross(up, right);
}

void SliceView::updateReslicedGrid()
{
    if (!hasVolume())
        return;
    const bool hadPosition = d_->slice_ >= 0 && d_->sliced_->GetNumberOfPoints() > 0;
    const double oldPosition = hadPosition ? sliceWorldPosition() : 0.0;
    vtkImageData* image = d_->volume_.image;
    if (d_->oblique_) {
        double b[6];
        image->GetBounds(b);
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int i = 0; i < 8; ++i) {
            const double p[4] = {b[i & 1 ? 1 : 0], b[i & 2 ? 3 : 2], b[i & 4 ? 5 : 4], 1.0};
            double q[4];
            d_->oblique4_->MultiplyPoint(p, q);
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], q[k]);
                hi[k] = std::max(hi[k], q[k]);
            }
        }
        const double* s = image->GetSpacing();
        double spacing[3];
        int dims[3];
        for (int i = 0; i < 3; ++i) {
            const double a = d_->oblique4_->GetElement(i, 0) / s[0];
            const double bb = d_->oblique4_->GetElement(i, 1) / s[1];
            const double c = d_->oblique4_->GetElement(i, 2) / s[2];
            const double n = std::sqrt(a * a + bb * bb + c * c);
            spacing[i] = n > 0 ? 1.0 / n : 1.0;
            dims[i] = 1 + std::max(0, static_cast<int>(std::floor((hi[i] - lo[i]) / spacing[i] + 1e-6)));
        }
        d_->sliced_->SetOrigin(lo);
        d_->sliced_->SetSpacing(spacing);
        d_->sliced_->SetDimensions(dims);
    } else {
        d_->sliced_->SetOrigin(image->GetOrigin());
        d_->sliced_->SetSpacing(image->GetSpacing());
        d_->sliced_->SetDimensions(image->GetDimensions());
    }
    if (hadPosition) {
        const double spacing = d_->sliced_->GetSpacing()[d_->axis_];
        const int count = sliceCount();
        const long idx =
            spacing != 0 ? std::lround((oldPosition - d_->sliced_->GetOrigin()[d_->axis_]) / spacing) : 0;
        d_->slice_ = static_cast<int>(std::clamp<long>(idx, 0, std::max(0, count - 1)));
        moveCameraToSlice();
    }
}

void SliceView::resetOblique()
{
    const bool was = d_->oblique_;
    std::array<double, 16> identity{};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0;
    setResliceMatrix(identity);
    if (!was || !hasVolume() || d_->flippedH_ || d_->flippedV_)
        return;
    Point3 normal, up;
    viewNormalAndUp(normal, up);
    auto* camera = d_->renderer_->GetActiveCamera();
    double f[3];
    camera->GetFocalPoint(f);
    const double dist = camera->GetDistance();
    camera->SetPosition(f[0] - normal[0] * dist, f[1] - normal[1] * dist, f[2] - normal[2] * dist);
    camera->SetViewUp(up.data());
    moveCameraToSlice();
    updatePlaneLines();
    updateOrientationLabels();
    updateOverlayText();
    requestRender();
}

void SliceView::rotatePlaneInView(const Point3& c, bool followCamera, double t)
{
    RenderBatchScope batch;
    const int i = d_->axis_ == 0 ? 1 : 0;
    const int j = d_->axis_ == 2 ? 1 : 2;
    auto rotation = vtkSmartPointer<vtkMatrix4x4>::New();
    rotation->SetElement(i, i, std::cos(t));
    rotation->SetElement(i, j, -std::sin(t));
    rotation->SetElement(j, i, std::sin(t));
    rotation->SetElement(j, j, std::cos(t));
    for (int r = 0; r < 3; ++r) {
        double tc = 0;
        for (int k = 0; k < 3; ++k)
            tc += rotation->GetElement(r, k) * c[k];
        rotation->SetElement(r, 3, c[r] - tc);
    }
    auto next = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Multiply4x4(rotation, d_->oblique4_, next);
    auto* camera = d_->renderer_->GetActiveCamera();
    double pos[4], foc[4], up[3];
    camera->GetPosition(pos);
    camera->GetFocalPoint(foc);
    camera->GetViewUp(up);
    std::array<double, 16> m{};
    for (int k = 0; k < 16; ++k)
        m[k] = next->GetElement(k / 4, k % 4);
    setResliceMatrix(m);
    if (followCamera) {
        pos[3] = foc[3] = 1.0;
        double p2[4], f2[4];
        rotation->MultiplyPoint(pos, p2);
        rotation->MultiplyPoint(foc, f2);
        double u2[3] = {0, 0, 0};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                u2[r] += rotation->GetElement(r, k) * up[k];
        camera->SetPosition(p2);
        camera->SetFocalPoint(f2);
        camera->SetViewUp(u2);
        moveCameraToSlice();
        d_->renderer_->ResetCameraClippingRange();
        updatePlaneLines();
        updateOrientationLabels();
        requestRender();
    }
    emit obliqueChanged();
}

void SliceView::tiltPlane(const Point3& c, int axisI, int axisJ, double t)
{
    if (axisI < 0 || axisI > 2 || axisJ < 0 || axisJ > 2 || axisI == axisJ)
        return;
    RenderBatchScope batch;
    auto rotation = vtkSmartPointer<vtkMatrix4x4>::New();
    rotation->SetElement(axisI, axisI, std::cos(t));
    rotation->SetElement(axisI, axisJ, -std::sin(t));
    rotation->SetElement(axisJ, axisI, std::sin(t));
    rotation->SetElement(axisJ, axisJ, std::cos(t));
    for (int r = 0; r < 3; ++r) {
        double tc = 0;
        for (int k = 0; k < 3; ++k)
            tc += rotation->GetElement(r, k) * c[k];
        rotation->SetElement(r, 3, c[r] - tc);
    }
    auto next = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Multiply4x4(rotation, d_->oblique4_, next);
    std::array<double, 16> m{};
    for (int k = 0; k < 16; ++k)
        m[k] = next->GetElement(k / 4, k % 4);
    setResliceMatrix(m);
    emit obliqueChanged();
}

int SliceView::screenHandedness() const
{
    Point3 c{0, 0, 0};
    if (d_->crosshairShown_)
        c = d_->crosshair_;
    else
        d_->renderer_->GetActiveCamera()->GetFocalPoint(c.data());
    auto project = [&](const Point3& p) {
        d_->renderer_->SetWorldPoint(p[0], p[1], p[2], 1.0);
        d_->renderer_->WorldToDisplay();
        double d[3];
        d_->renderer_->GetDisplayPoint(d);
        return std::array<double, 2>{d[0], d[1]};
    };
    Point3 p1 = c, p2 = c;
    p1[inPlaneU()] += 10;
    p2[inPlaneV()] += 10;
    const auto centre = project(c), screen1 = project(p1), screen2 = project(p2);
    const double z = (screen1[0] - centre[0]) * (screen2[1] - centre[1]) -
                     (screen1[1] - centre[1]) * (screen2[0] - centre[0]);
    return z >= 0 ? 1 : -1;
}

namespace {
Point3 turnCentre(const SliceView& view, vtkRenderer* renderer)
{
    if (view.crosshairShown())
        return view.crosshairPoint();
    Point3 f{0, 0, 0};
    renderer->GetActiveCamera()->GetFocalPoint(f.data());
    return f;
}
} // namespace

bool SliceView::turnPlaneOnScreen(double degrees)
{
    if (std::abs(degrees) < 1e-6 || !hasVolume() || !std::isfinite(degrees))
        return false;
    rotatePlaneInView(turnCentre(*this, d_->renderer_), false, screenHandedness() * degrees * kPi / 180.0);
    emit planeTurnedOnScreen(degrees);
    return true;
}

void SliceView::turnPlaneByDrag(const std::array<double, 2>& from, const std::array<double, 2>& to)
{
    if (!hasVolume())
        return;
    const Point3 c = turnCentre(*this, d_->renderer_);
    const double cu = c[inPlaneU()], cv = c[inPlaneV()];
    const double a0 = std::atan2(from[1] - cv, from[0] - cu);
    const double a1 = std::atan2(to[1] - cv, to[0] - cu);
    const double delta = a1 - a0;
    if (std::abs(delta) < 1e-6 || std::hypot(to[0] - cu, to[1] - cv) < 0.001)
        return;
    if (d_->crosshairShown_) {
        rotatePlaneInView(c, true, -delta);
    } else {
        rotatePlaneInView(c, false, delta);
        emit planeTurnedOnScreen(screenHandedness() * delta * 180.0 / kPi);
    }
}

void SliceView::tiltPlaneByDrag(double dx, double dy)
{
    if (!hasVolume() || (dx == 0 && dy == 0))
        return;
    const Point3 c = turnCentre(*this, d_->renderer_);
    const int s = screenHandedness();
    const int g = d_->axis_;
    if (dx != 0)
        tiltPlane(c, g == 0 ? 1 : 0, g, dx * s * kPi / 360.0);
    if (dy != 0)
        tiltPlane(c, g == 2 ? 1 : 2, g, dy * s * (-kPi / 360.0));
    updateOrientationLabels();
    requestRender();
}

void SliceView::tiltPlaneByDegrees(double degrees)
{
    if (std::abs(degrees) < 1e-6 || !hasVolume() || !std::isfinite(degrees))
        return;
    RenderBatchScope batch;
    tiltPlane(turnCentre(*this, d_->renderer_), d_->axis_ == 0 ? 1 : 0, d_->axis_,
              screenHandedness() * degrees * kPi / 180.0);
    updateOrientationLabels();
    requestRender();
}

void SliceView::setRotatingMip(bool on)
{
    d_->rotatingMip_ = on;
    d_->whiteBackground_ = on;
    d_->renderer_->SetBackground(on ? 1.0 : 0.0, on ? 1.0 : 0.0, on ? 1.0 : 0.0);
    requestRender();
}

void SliceView::setWhiteBackground(bool on)
{
    d_->whiteBackground_ = on;
    d_->renderer_->SetBackground(on ? 1.0 : 0.0, on ? 1.0 : 0.0, on ? 1.0 : 0.0);
}

void SliceView::pickCrosshairAt(const std::array<double, 2>& uv)
{
    std::array<double, 3> p{0, 0, 0};
    p[inPlaneU()] = uv[0];
    p[inPlaneV()] = uv[1];
    p[d_->axis_] = sliceCoordinate();
    emit crosshairPicked(p);
}

} // namespace qd::view
