// The slice view's curved-MPR path (placing, editing, the state handed to the
// curved reformat) and its share of the vessel centre line: drawing it, the
// point edits, the keys that end or undo them and their undo snapshots.
#include "measure/engine/curved_reformat.h"
#include "view/curved/centre_line.h"
#include "view/measure/outline.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QApplication>
#include <QDateTime>
#include <QStyleHints>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::view {

using qd::measure::Point2;

namespace {

Point3 multiply(vtkMatrix4x4* m, const Point3& p)
{
    const double in[4] = {p[0], p[1], p[2], 1.0};
    double out[4];
    m->MultiplyPoint(in, out);
    const double w = out[3] != 0.0 ? out[3] : 1.0;
    return {out[0] / w, out[1] / w, out[2] / w};
}

vtkSmartPointer<vtkMatrix4x4> inverseOf(vtkMatrix4x4* m)
{
    auto inverse = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(m, inverse);
    return inverse;
}

// Polyline through `points` (plus `extra` points on the line only), a vertex
// marker on each of `points`.
vtkSmartPointer<vtkPolyData> polyline(const std::vector<Point3>& points, const std::vector<Point3>& extra)
{
    auto pts = vtkSmartPointer<vtkPoints>::New();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    auto verts = vtkSmartPointer<vtkCellArray>::New();
    std::vector<vtkIdType> ids;
    for (const auto& p : points) {
        const vtkIdType id = pts->InsertNextPoint(p.data());
        ids.push_back(id);
        verts->InsertNextCell(1, &id);
    }
    for (const auto& p : extra)
        ids.push_back(pts->InsertNextPoint(p.data()));
    if (ids.size() >= 2)
        lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(pts);
    poly->SetLines(lines);
    poly->SetVerts(verts);
    return poly;
}

double squaredDistanceToSegment(const Point3& p, const Point3& a, const Point3& b, double& t)
{
    Point3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    Point3 ap{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    t = len2 > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / len2 : 0.0;
    const double c = std::clamp(t, 0.0, 1.0);
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
        const double e = a[k] + c * ab[k] - p[k];
        d2 += e * e;
    }
    return d2;
}

} // namespace

// ------------------------------------------------------------ curved path

void SliceView::addCurvePoint(const Point2& p)
{
    if (!hasVolume())
        return;
    if (d_->curvePending_) {
        if (d_->axis_ != d_->curvePlane_)
            return;
    } else {
        if (d_->curveMode_ && !d_->curvePoints_.empty())
            return; // the path in the curved layout is cleared before a new one
        d_->curvePoints_.clear();
        d_->curveSlices_.clear();
        d_->curvePending_ = true;
        d_->curvePlane_ = d_->axis_;
        d_->curveSlice_ = d_->slice_;
    }
    d_->curveSlices_.resize(d_->curvePoints_.size(), d_->curveSlice_);
    d_->curvePoints_.push_back(p);
    d_->curveSlices_.push_back(d_->slice_);
    d_->curveFloating_ = p;
    rebuildCurve();
    emit curveChanged();
}

void SliceView::cancelCurve()
{
    const bool had = !d_->curvePoints_.empty();
    d_->curvePoints_.clear();
    d_->curveSlices_.clear();
    d_->curvePending_ = false;
    if (d_->curveActor_)
        d_->curveActor_->VisibilityOff();
    if (had) {
        requestRender();
        emit curveChanged();
    }
}

void SliceView::clearCurve()
{
    if (!d_->curvePoints_.empty())
        cancelCurve();
}

int SliceView::curvePointAt(int x, int y) const
{
    if (d_->curvePoints_.empty() || d_->axis_ != d_->curvePlane_ || !hasVolume())
        return -1;
    if (!d_->curvePending_ && !d_->curveMode_) {
        bool here = false;
        for (std::size_t i = 0; i < d_->curvePoints_.size(); ++i)
            here =
                here || (i < d_->curveSlices_.size() ? d_->curveSlices_[i] : d_->curveSlice_) == d_->slice_;
        if (!here)
            return -1;
    }
    const double radius = 9.0 * devicePixelRatioValue();
    double best = radius * radius;
    int found = -1;
    for (std::size_t i = 0; i < d_->curvePoints_.size(); ++i) {
        const auto d = worldToDisplay(planeToWorld(d_->curvePoints_[i], sliceCoordinate()));
        const double d2 = (d[0] - x) * (d[0] - x) + (d[1] - y) * (d[1] - y);
        if (d2 <= best) {
            best = d2;
            found = static_cast<int>(i);
        }
    }
    return found;
}

void SliceView::setCurveState(const CurveState& state)
{
    d_->curvePoints_ = state.points;
    d_->curveSlices_ = state.slices;
    d_->curvePlane_ = std::clamp(state.plane, 0, 2);
    d_->curveSlice_ = state.slice;
    d_->curvePending_ = false;
    if (!d_->curvePoints_.empty())
        d_->curveFloating_ = d_->curvePoints_.back();
    rebuildCurve();
    requestRender();
    emit curveChanged();
}

CurveState SliceView::curveState() const
{
    return {d_->curvePoints_, d_->curvePlane_, d_->curveSlice_, d_->curveSlices_};
}

bool SliceView::setCurveFromScreen(const std::vector<std::array<double, 2>>& points)
{
    if (!hasVolume() || points.size() < 2)
        return false;
    const int* size = d_->window_->GetSize();
    std::vector<Point2> path;
    for (const auto& f : points) {
        const double fx = std::isfinite(f[0]) ? std::clamp(f[0], 0.0, 1.0) : 0.0;
        const double fy = std::isfinite(f[1]) ? std::clamp(f[1], 0.0, 1.0) : 0.0;
        const auto q =
            displayToPlanePoint(static_cast<int>(fx * size[0]), static_cast<int>((1.0 - fy) * size[1]));
        if (!q)
            return false;
        path.push_back(*q);
    }
    d_->curvePoints_ = std::move(path);
    d_->curveSlices_.clear();
    d_->curvePlane_ = d_->axis_;
    d_->curveSlice_ = d_->slice_;
    d_->curvePending_ = false;
    d_->curveFloating_ = d_->curvePoints_.back();
    rebuildCurve();
    emit curveFinished();
    return true;
}

bool SliceView::setCurveFromPixels(int slice, const std::vector<std::array<double, 2>>& points)
{
    if (points.size() < 2 || slice < 0 || !hasVolume() || slice >= sliceCount())
        return false;
    if (slice != d_->slice_)
        setSlice(slice);
    auto* camera = d_->renderer_->GetActiveCamera();
    Point3 d, up;
    camera->GetDirectionOfProjection(d.data());
    camera->GetViewUp(up.data());
    const Point3 right{d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2], d[0] * up[1] - d[1] * up[0]};
    auto largest = [](const Point3& v) {
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(v[i]) > std::abs(v[k]))
                k = i;
        return k;
    };
    const int columnAxis = largest(right);
    const int rowAxis = largest(up);
    if (columnAxis == rowAxis || columnAxis == d_->axis_ || rowAxis == d_->axis_)
        return false;
    int dims[3];
    d_->sliced_->GetDimensions(dims);
    const double* origin = d_->sliced_->GetOrigin();
    const double* spacing = d_->sliced_->GetSpacing();
    std::vector<Point2> path;
    for (const auto& px : points) {
        if (!std::isfinite(px[0]) || !std::isfinite(px[1]))
            return false;
        const double column = right[columnAxis] < 0 ? dims[columnAxis] - 1 - px[0] : px[0];
        const double row = up[rowAxis] < 0 ? px[1] : dims[rowAxis] - 1 - px[1];
        Point3 w{0, 0, 0};
        w[columnAxis] = origin[columnAxis] + column * spacing[columnAxis];
        w[rowAxis] = origin[rowAxis] + row * spacing[rowAxis];
        path.push_back({w[inPlaneU()], w[inPlaneV()]});
    }
    d_->curvePoints_ = std::move(path);
    d_->curveSlices_.clear();
    d_->curvePlane_ = d_->axis_;
    d_->curveSlice_ = d_->slice_;
    d_->curvePending_ = false;
    d_->curveFloating_ = d_->curvePoints_.back();
    rebuildCurve();
    emit curveFinished();
    return true;
}

CurvedMprState SliceView::curvedMprState() const
{
    CurvedMprState state;
    if (!hasVolume() || d_->curvePoints_.size() < 2)
        return state;
    state.volume = d_->volume_;
    if (!d_->volume_.colourImage) {
        state.volume.windowWidth = windowWidth();
        state.volume.windowCenter = windowLevel();
    }
    const auto inverse = inverseOf(d_->oblique4_);
    const int a = d_->curvePlane_;
    const auto planeAxes = inPlaneAxes(a);
    const double origin = d_->sliced_->GetOrigin()[a];
    const double spacing = d_->sliced_->GetSpacing()[a];
    const double v0 = origin + d_->curveSlice_ * spacing;
    double lowest = v0;
    double highest = v0;
    for (std::size_t i = 0; i < d_->curvePoints_.size(); ++i) {
        const int s = i < d_->curveSlices_.size() ? d_->curveSlices_[i] : d_->curveSlice_;
        const double v = origin + s * spacing;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        Point3 w{0, 0, 0};
        w[planeAxes[0]] = d_->curvePoints_[i][0];
        w[planeAxes[1]] = d_->curvePoints_[i][1];
        w[a] = v;
        state.path.push_back(multiply(inverse, w));
    }
    state.normal = {inverse->GetElement(0, a), inverse->GetElement(1, a), inverse->GetElement(2, a)};
    double bounds[6];
    d_->sliced_->GetBounds(bounds);
    state.extentBelow = bounds[2 * a] - lowest;
    state.extentAbove = bounds[2 * a + 1] - highest;
    const double* s = d_->volume_.image->GetSpacing();
    state.smallestSpacing = std::min({std::abs(s[0]), std::abs(s[1]), std::abs(s[2])});
    return state;
}

int SliceView::rebuildCurve()
{
    if (!d_->curveActor_)
        return 0;
    const bool shown = hasVolume() && curveVisibleOn(d_->curvePoints_.size(), d_->curvePlane_,
                                                     d_->curveSlices_, d_->curveSlice_, d_->curvePending_,
                                                     d_->curveLocked_, d_->axis_, d_->slice_);
    if (!shown) {
        if (d_->curveActor_->GetVisibility()) {
            d_->curveActor_->VisibilityOff();
            requestRender();
        }
        return 0;
    }
    const double depth = sliceCoordinate() + signedSliceSpacing();
    std::vector<Point3> points;
    for (const auto& p : d_->curvePoints_)
        points.push_back(planeToWorld(p, depth));
    std::vector<Point3> band;
    if (d_->curvePending_ && (d_->curveFloating_[0] != d_->curvePoints_.back()[0] ||
                              d_->curveFloating_[1] != d_->curvePoints_.back()[1]))
        band.push_back(planeToWorld(d_->curveFloating_, depth));
    vtkPolyDataMapper::SafeDownCast(d_->curveActor_->GetMapper())->SetInputData(polyline(points, band));
    d_->curveActor_->VisibilityOn();
    requestRender();
    return static_cast<int>(points.size());
}

bool SliceView::moveCurvePoint(int index, const Point2& p)
{
    if (index < 0 || index >= static_cast<int>(d_->curvePoints_.size()))
        return false;
    d_->curvePoints_[static_cast<std::size_t>(index)] = p;
    if (d_->curvePending_ && index + 1 == static_cast<int>(d_->curvePoints_.size()))
        d_->curveFloating_ = p;
    rebuildCurve();
    emit curveChanged();
    return true;
}

void SliceView::setCurveFloatingPoint(const Point2& p)
{
    if (!d_->curvePending_)
        return;
    d_->curveFloating_ = p;
    rebuildCurve();
}

void SliceView::setCurveLocked(bool on)
{
    if (d_->curveLocked_ == on)
        return;
    d_->curveLocked_ = on;
    rebuildCurve();
}

qd::dicom::Volume curvedReformat(const CurvedMprState& state, double width)
{
    qd::dicom::Volume out;
    if (!state.volume.image || state.path.size() < 2) {
        out.error =
            QObject::tr("Não há caminho curvo com dois pontos ou mais para reformatar.").toStdString();
        return out;
    }
    double rotation = state.rotation;
    if (state.automaticOrientation || std::abs(rotation) > 1e-6)
        rotation =
            qd::measure::curvedPlaneRotation(state.volume.image, state.automaticOrientation, rotation,
                                             state.path, state.normal, state.extentBelow, state.extentAbove);
    auto image =
        qd::measure::reformatAlongPath(state.volume.image, state.path, state.normal, state.extentBelow,
                                       state.extentAbove, state.smallestSpacing, rotation, width);
    if (!image) {
        out.error =
            QObject::tr("Não foi possível montar a reformatação curva com este caminho.").toStdString();
        return out;
    }
    out.image = image;
    out.windowWidth = state.volume.windowWidth;
    out.windowCenter = state.volume.windowCenter;
    out.modality = state.volume.modality;
    out.seriesUid = state.volume.seriesUid;
    out.petSuvFactor = state.volume.petSuvFactor;
    out.slicePositions = {0.0};
    // Lengths on the picture are millimetres only when the source's were:
    // any other source reads in pixels, labelled as uncalibrated.
    const double s = state.smallestSpacing;
    out.calibration.kind = state.volume.calibration.kind == qd::dicom::kCrossSectional
                               ? qd::dicom::kCrossSectional
                               : qd::dicom::kUncalibrated;
    out.calibration.rowSpacing = s;
    out.calibration.columnSpacing = s;
    return out;
}

// ------------------------------------------------------ shared centre line

bool SliceView::centerlineBelongsHere() const
{
    return hasVolume() && sharedCenterlineVolume() == d_->volume_.image.Get() && !sharedCenterline().empty();
}

std::vector<Point3> SliceView::centerlineDrawnPoints() const
{
    std::vector<Point3> out;
    if (!centerlineBelongsHere())
        return out;
    // The whole line, laid on the shown slice so the image never hides it.
    const double depth = sliceCoordinate() + signedSliceSpacing();
    for (const auto& p : sharedCenterline()) {
        Point3 w = multiply(d_->oblique4_, p);
        w[d_->axis_] = depth;
        out.push_back(w);
    }
    return out;
}

void SliceView::redrawCenterline()
{
    if (!d_->renderer_)
        return;
    const auto points = centerlineDrawnPoints();
    if (points.empty()) {
        if (d_->centerlineActor_ && d_->centerlineActor_->GetVisibility()) {
            d_->centerlineActor_->VisibilityOff();
            requestRender();
        }
        return;
    }
    if (!d_->centerlineActor_) {
        const double dpr = devicePixelRatioValue();
        d_->centerlineActor_ = vtkSmartPointer<vtkActor>::New();
        d_->centerlineActor_->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
        d_->centerlineActor_->GetProperty()->SetColor(0.2, 1.0, 0.35);
        d_->centerlineActor_->GetProperty()->SetLineWidth(static_cast<float>(2 * dpr));
        d_->centerlineActor_->GetProperty()->SetPointSize(static_cast<float>(7 * dpr));
        d_->centerlineActor_->GetProperty()->SetLighting(false);
        d_->centerlineActor_->PickableOff();
        d_->renderer_->AddActor(d_->centerlineActor_);
    }
    vtkPolyDataMapper::SafeDownCast(d_->centerlineActor_->GetMapper())->SetInputData(polyline(points, {}));
    d_->centerlineActor_->VisibilityOn();
    requestRender();
}

int SliceView::centerlinePointAt(int x, int y) const
{
    if (!centerlineBelongsHere())
        return -1;
    const auto line = sharedCenterline();
    const double slab = std::max(2.0, 1.5 * std::abs(d_->sliced_->GetSpacing()[d_->axis_]));
    const double here = sliceCoordinate();
    const double radius = 9.0 * devicePixelRatioValue();
    double best = radius * radius;
    int found = -1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        Point3 w = multiply(d_->oblique4_, line[i]);
        if (std::abs(w[d_->axis_] - here) > slab)
            continue;
        w[d_->axis_] = here;
        const auto d = worldToDisplay(w);
        const double d2 = (d[0] - x) * (d[0] - x) + (d[1] - y) * (d[1] - y);
        if (d2 <= best && (found < 0 || d2 < best)) {
            best = d2;
            found = static_cast<int>(i);
        }
    }
    return found;
}

void SliceView::addCenterlinePoint(const Point2& p)
{
    if (!hasVolume())
        return;
    const Point3 point = multiply(inverseOf(d_->oblique4_), planeToWorld(p, sliceCoordinate()));
    if (!centerlineBelongsHere()) {
        setSharedCenterline(d_->volume_.image, {point});
        setCenterlineSelectedPoint(0);
        emit centerlineEdited();
        return;
    }
    auto line = sharedCenterline();
    pushCenterlineUndo(line);
    std::size_t at = line.size();
    if (isCenterlineEditing() && line.size() >= 2) {
        // Into the nearest segment; before the first or after the last point
        // when the click lies beyond that end.
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            double t = 0;
            const double d2 = squaredDistanceToSegment(point, line[k], line[k + 1], t);
            if (d2 < best) {
                best = d2;
                at = (k == 0 && t <= 0) ? 0 : (k + 2 == line.size() && t >= 1) ? line.size() : k + 1;
            }
        }
    }
    line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), point);
    setCenterlineFromEdit(std::move(line));
    setCenterlineSelectedPoint(static_cast<int>(at));
    emit centerlineEdited();
}

void SliceView::moveCenterlinePoint(int index, const Point2& p)
{
    if (!centerlineBelongsHere())
        return;
    auto line = sharedCenterline();
    if (index < 0 || index >= static_cast<int>(line.size()))
        return;
    // In the plane only: the point keeps its own depth.
    const Point3 old = multiply(d_->oblique4_, line[static_cast<std::size_t>(index)]);
    line[static_cast<std::size_t>(index)] =
        multiply(inverseOf(d_->oblique4_), planeToWorld(p, old[d_->axis_]));
    setCenterlineFromEdit(std::move(line));
}

bool SliceView::removeCenterlinePoint(int index)
{
    if (!centerlineBelongsHere())
        return false;
    auto line = sharedCenterline();
    if (line.size() < 3 || index < 0 || index >= static_cast<int>(line.size()))
        return false;
    pushCenterlineUndo(line);
    line.erase(line.begin() + index);
    setCenterlineFromEdit(std::move(line));
    setCenterlineSelectedPoint(-1);
    emit centerlineEdited();
    return true;
}

// ------------------------------------------------ centre-line keys and clicks

bool SliceView::centerlineEscape()
{
    if (isCenterlineEditing()) {
        emit centerlineEditEnded();
        return true;
    }
    if (d_->drawing_)
        cancelDrawing();
    // Clearing is an undoable step of this view (the line comes back with
    // undo), and only the line drawn on this view's volume is cleared.
    if (centerlineBelongsHere()) {
        pushUndoSnapshot();
        captureSnapshotCenterline(d_->undo_.back());
        setSharedCenterline(nullptr, {});
    }
    return false;
}

bool SliceView::centerlineDeleteKey()
{
    // Only the line drawn on this view's volume is edited here: one of
    // another series is not shown and must not lose points unseen.
    auto line = sharedCenterline();
    if (line.empty() || !centerlineBelongsHere())
        return false;
    if (isCenterlineEditing()) {
        int i = centerlineSelectedPoint();
        if (i < 0 || i >= static_cast<int>(line.size()))
            i = static_cast<int>(line.size()) - 1;
        removeCenterlinePoint(i);
    } else if (line.size() >= 2) {
        pushCenterlineUndo(line);
        line.pop_back();
        setCenterlineFromEdit(std::move(line));
        emit centerlineEdited();
    } else {
        setSharedCenterline(nullptr, {});
    }
    return true;
}

void SliceView::centerlineEnterKey()
{
    if (isCenterlineEditing())
        emit centerlineEditEnded();
    else if (sharedCenterline().size() > 1)
        emit centerlineFinished();
}

void SliceView::centerlineDoubleClick()
{
    if (!isCenterlineEditing()) {
        if (sharedCenterline().size() > 1)
            emit centerlineFinished();
        return;
    }
    // The first click of the double click added a point: take it back.
    const qint64 last = lastCenterlineClickMs();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (last > 0 && now - last <= QApplication::styleHints()->mouseDoubleClickInterval() + 100 &&
        centerlineUndoDepth() > 0 && undoCenterlineEdit())
        emit centerlineEdited();
    setLastCenterlineClickMs(0);
    emit centerlineEditEnded();
}

void SliceView::captureSnapshotCenterline(MeasurementSnapshot& snapshot) const
{
    snapshot.centerlineKept = true;
    snapshot.centerline.clear();
    snapshot.centerlineVolume = nullptr;
    if (centerlineBelongsHere()) {
        snapshot.centerline = sharedCenterline();
        snapshot.centerlineVolume = d_->volume_.image.Get();
    }
}

void SliceView::restoreSnapshotCenterline(const MeasurementSnapshot& snapshot)
{
    if (!snapshot.centerlineKept)
        return;
    if (snapshot.centerlineVolume && !snapshot.centerline.empty())
        setSharedCenterline(snapshot.centerlineVolume, snapshot.centerline);
    else if (hasVolume() && sharedCenterlineVolume() == d_->volume_.image.Get())
        setSharedCenterline(nullptr, {});
}

} // namespace qd::view
