// Slice view coordinates: slice and world frames, the linked crosshair, the
// shared patient frame test and the reference lines of other views.
#include "dicom/geometry/volume_geometry.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

using M4 = std::array<double, 16>;

std::array<double, 3> transformPoint(const M4& m, const std::array<double, 3>& p, bool translate = true)
{
    const double w = translate ? 1.0 : 0.0;
    return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3] * w,
            m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7] * w,
            m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11] * w};
}

bool finite(const M4& m)
{
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

bool sameFrameOfReference(const qd::dicom::Volume& a, const qd::dicom::Volume& b)
{
    const bool fa = !a.frameOfReferenceUid.empty();
    const bool fb = !b.frameOfReferenceUid.empty();
    if (fa && fb)
        return a.frameOfReferenceUid == b.frameOfReferenceUid;
    // A registered series and an unregistered one of the same study do not
    // share a patient frame just because they share a study.
    if (fa != fb)
        return false;
    if (a.studyUid.empty() || a.studyUid.size() != b.studyUid.size())
        return false;
    return a.studyUid == b.studyUid;
}

std::array<double, 16> viewToViewMatrix(const qd::dicom::Volume& a, int axisA, int sliceA,
                                        const qd::dicom::Volume& b, int axisB, int sliceB)
{
    if (a.sliceMatrices.empty() && b.sliceMatrices.empty())
        return qd::dicom::volumeToVolume(a, b);
    const M4 matrixA = qd::dicom::sliceToPatient(a, axisA, sliceA);
    const M4 matrixB = qd::dicom::sliceToPatient(b, axisB, sliceB);
    return qd::dicom::relativeTransform(matrixA, matrixB);
}

Point3 SliceView::sliceToWorld(const Point3& p) const
{
    const double in[4] = {p[0], p[1], p[2], 1.0};
    double out[4];
    d_->oblique4_->MultiplyPoint(in, out);
    return {out[0], out[1], out[2]};
}

Point3 SliceView::worldToSlice(const Point3& p) const
{
    auto inverse = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(d_->oblique4_, inverse);
    const double in[4] = {p[0], p[1], p[2], 1.0};
    double out[4];
    inverse->MultiplyPoint(in, out);
    return {out[0], out[1], out[2]};
}

void SliceView::setCrosshair(bool shown, const Point3& point)
{
    d_->crosshairShown_ = shown;
    d_->crosshair_ = point;
    updatePlaneLines();
    requestRender();
}

void SliceView::hideCrosshairAndRender()
{
    d_->crosshairShown_ = false;
    d_->crosshair_ = {0, 0, 0};
    updatePlaneLines();
    requestRender();
}

int SliceView::nearestAxialSlice(const Point3& patient, double tolerance) const
{
    if (!hasVolume() || !d_->volume_.hasGeometry || d_->oblique_ || d_->axis_ != 2)
        return -1;
    const int count = sliceCount();
    const double oz = d_->volume_.image->GetOrigin()[2];
    const double dz = d_->volume_.image->GetSpacing()[2];
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const M4 slicePatient = qd::dicom::sliceToPatient(d_->volume_, 2, i);
        std::array<double, 3> n{slicePatient[2], slicePatient[6], slicePatient[10]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len < 1e-9)
            return -1;
        for (double& c : n)
            c /= len;
        const auto q = transformPoint(slicePatient, {0, 0, oz + i * dz});
        const double d =
            std::abs((patient[0] - q[0]) * n[0] + (patient[1] - q[1]) * n[1] + (patient[2] - q[2]) * n[2]);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best >= 0 && bestDistance <= tolerance ? best : -1;
}

void SliceView::followPoint(const SliceView* source, const Point3& point)
{
    if (!hasVolume() || !source || !source->hasVolume() || d_->oblique_ || source->d_->oblique_) {
        hideCrosshairAndRender();
        return;
    }
    Point3 target = point;
    if (source != this) {
        if (!d_->volume_.hasGeometry || !source->d_->volume_.hasGeometry ||
            !sameFrameOfReference(source->d_->volume_, d_->volume_)) {
            hideCrosshairAndRender();
            return;
        }
        const double* s = d_->volume_.image->GetSpacing();
        double b[6];
        d_->volume_.image->GetBounds(b);
        auto outside = [&](int k, double v) {
            const double h = 0.5 * std::abs(s[k]);
            return !(v >= b[2 * k] - h && v <= b[2 * k + 1] + h);
        };
        int g = -1;
        if (d_->axis_ == 2 && phaseCount() >= 2 && !d_->volume_.sliceMatrices.empty()) {
            const auto patientPoint = transformPoint(
                qd::dicom::sliceToPatient(source->d_->volume_, source->d_->axis_, source->d_->slice_), point);
            g = nearestAxialSlice(patientPoint, std::max(2.0, std::abs(s[2]) / 2.0));
            if (g < 0) {
                hideCrosshairAndRender();
                return;
            }
            const M4 inv = qd::dicom::invertRigid(qd::dicom::sliceToPatient(d_->volume_, 2, g));
            target = transformPoint(inv, patientPoint);
            if (outside(0, target[0]) || outside(1, target[1])) {
                hideCrosshairAndRender();
                return;
            }
            target[2] = d_->sliced_->GetOrigin()[2] + g * d_->sliced_->GetSpacing()[2];
        } else {
            const M4 transform = viewToViewMatrix(source->d_->volume_, source->d_->axis_, source->d_->slice_,
                                                  d_->volume_, d_->axis_, d_->slice_);
            if (!finite(transform)) {
                hideCrosshairAndRender();
                return;
            }
            target = transformPoint(transform, point);
            if (outside(0, target[0]) || outside(1, target[1]) || outside(2, target[2])) {
                hideCrosshairAndRender();
                return;
            }
            g = sliceIndexAt(target[d_->axis_]);
        }
        if (g != d_->slice_)
            setSlice(g);
    }
    d_->crosshairShown_ = true;
    d_->crosshair_ = target;
    updatePlaneLines();
    requestRender();
}

void SliceView::setCrosshairHandles(bool on)
{
    d_->crosshairHandles_ = on;
    d_->selectedHandle_ = -1;
    d_->hoveredHandle_ = -1;
    updatePlaneLines();
    requestRender();
}

int SliceView::crosshairLineAt(int x, int y) const
{
    if (!d_->crosshairHandles_ || !d_->crosshairShown_ || !hasVolume())
        return -1;
    const double t = 10.0 * devicePixelRatioValue();
    const int u = inPlaneU(), v = inPlaneV();
    auto project = [&](double cu, double cv) {
        Point3 p{0, 0, 0};
        p[u] = cu;
        p[v] = cv;
        p[d_->axis_] = sliceCoordinate();
        d_->renderer_->SetWorldPoint(p[0], p[1], p[2], 1.0);
        d_->renderer_->WorldToDisplay();
        double d[3];
        d_->renderer_->GetDisplayPoint(d);
        return std::array<double, 2>{d[0], d[1]};
    };
    const double cu = d_->crosshair_[u], cv = d_->crosshair_[v];
    const auto c = project(cu, cv);
    if (std::abs(c[0] - x) <= t && std::abs(c[1] - y) <= t)
        return -1;
    double b[6];
    d_->sliced_->GetBounds(b);
    auto distance = [&](const std::array<double, 2>& a, const std::array<double, 2>& e) {
        const double dx = e[0] - a[0], dy = e[1] - a[1];
        const double len2 = dx * dx + dy * dy;
        double s = len2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / len2 : 0.0;
        s = std::clamp(s, 0.0, 1.0);
        return std::hypot(x - (a[0] + s * dx), y - (a[1] + s * dy));
    };
    const double d0 = distance(project(cu, b[2 * v]), project(cu, b[2 * v + 1]));
    const double d1 = distance(project(b[2 * u], cv), project(b[2 * u + 1], cv));
    if (d1 <= std::min(t, d0))
        return 1;
    if (d0 <= t)
        return 0;
    return -1;
}

void SliceView::hideReferenceLine()
{
    d_->referenceShown_ = false;
    if (d_->referenceLine_->GetVisibility()) {
        d_->referenceLine_->VisibilityOff();
        requestRender();
    }
}

std::array<Point3, 2> SliceView::referenceLinePoints() const
{
    return d_->referencePoints_;
}

void SliceView::updateReferenceLine(const SliceView* other)
{
    if (!other || other == this || !hasVolume() || !other->hasVolume() || d_->oblique_ ||
        other->d_->oblique_ || !d_->volume_.hasGeometry || !other->d_->volume_.hasGeometry ||
        !sameFrameOfReference(other->d_->volume_, d_->volume_)) {
        hideReferenceLine();
        return;
    }
    const M4 transform = viewToViewMatrix(other->d_->volume_, other->d_->axis_, other->d_->slice_,
                                          d_->volume_, d_->axis_, d_->slice_);
    if (!finite(transform)) {
        hideReferenceLine();
        return;
    }
    std::array<double, 3> p{0, 0, 0};
    p[other->d_->axis_] = other->sliceCoordinate();
    std::array<double, 3> n{0, 0, 0};
    n[other->d_->axis_] = 1.0;
    const auto p2 = transformPoint(transform, p);
    const auto n2 = transformPoint(transform, n, false);
    if (std::abs(n2[d_->axis_]) >= 0.95) {
        hideReferenceLine();
        return;
    }
    const int u = inPlaneU(), v = inPlaneV();
    const double sliceDepth = sliceCoordinate();
    const double planeOffset = n2[0] * p2[0] + n2[1] * p2[1] + n2[2] * p2[2] - n2[d_->axis_] * sliceDepth;
    double b[6];
    d_->sliced_->GetBounds(b);
    const double umin = b[2 * u], umax = b[2 * u + 1], vmin = b[2 * v], vmax = b[2 * v + 1];
    std::vector<std::array<double, 2>> pts;
    if (std::abs(n2[v]) > 1e-9) {
        for (double uu : {umin, umax}) {
            const double vv = (planeOffset - n2[u] * uu) / n2[v];
            if (vv >= vmin - 1e-6 && vv <= vmax + 1e-6)
                pts.push_back({uu, vv});
        }
    }
    if (std::abs(n2[u]) > 1e-9) {
        for (double vv : {vmin, vmax}) {
            const double uu = (planeOffset - n2[v] * vv) / n2[u];
            if (uu >= umin - 1e-6 && uu <= umax + 1e-6)
                pts.push_back({uu, vv});
        }
    }
    if (pts.size() < 2) {
        hideReferenceLine();
        return;
    }
    const double depth = sliceDepth + signedSliceSpacing();
    for (int k = 0; k < 2; ++k) {
        Point3 w{0, 0, 0};
        w[u] = pts[k][0];
        w[v] = pts[k][1];
        w[d_->axis_] = depth;
        d_->referencePoints_[k] = w;
    }
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->InsertNextPoint(d_->referencePoints_[0].data());
    points->InsertNextPoint(d_->referencePoints_[1].data());
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType ids[2] = {0, 1};
    lines->InsertNextCell(2, ids);
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(lines);
    vtkPolyDataMapper::SafeDownCast(d_->referenceLine_->GetMapper())->SetInputData(poly);
    d_->referenceShown_ = true;
    d_->referenceLine_->SetVisibility(!d_->crosshairShown_);
    requestRender();
}

} // namespace qd::view
