// Slice view navigation: slices, phases, axes, window and level, tools, the
// saved view state, slice stepping, contours, fitting and label layers.
#include "view/lut/display_table.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace qd::view {
namespace {
bool gShowOverlayPlanes = false;
} // namespace

MouseSettings& mouseSettings()
{
    static MouseSettings settings;
    return settings;
}

void setMouseSettings(const MouseSettings& settings)
{
    mouseSettings() = settings;
}

void setShowDicomOverlayPlanes(bool on)
{
    gShowOverlayPlanes = on;
}

bool showDicomOverlayPlanes()
{
    return gShowOverlayPlanes;
}

double windowedGrey(bool sigmoid, double value, double width, double center)
{
    const double w = std::max(width, 1e-6);
    if (sigmoid)
        return 255.0 / (1.0 + std::exp(-4.0 * (value - center) / w));
    return std::clamp((value - (center - 0.5 * w)) * 255.0 / w, 0.0, 255.0);
}

void SliceView::setSlice(int index)
{
    const int count = sliceCount();
    if (!hasVolume() || count <= 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == d_->slice_)
        return;
    const bool batch = !legacyPerformanceMode();
    if (batch)
        beginRenderBatch();
    d_->slice_ = index;
    moveCameraToSlice();
    for (const auto& m : d_->measurements_) {
        if ((m.type == qd::measure::kKnee || m.type == qd::measure::kSpineLevels) && m.axis == d_->axis_) {
            refreshLastMeasurementActors();
            break;
        }
    }
    refreshMeasurementVisibility();
    updatePlaneLines();
    if (!d_->contours_.empty())
        drawContours();
    updateOverlayText();
    requestRender();
    syncSliceSlider();
    emit sliceChanged(index, count);
    if (batch)
        endRenderBatch();
}

void SliceView::setWindowLevel(double width, double center)
{
    auto* prop = d_->slices_[0]->GetProperty();
    // A non-finite window would turn the whole image into one colour; keep
    // the current one instead.
    if (!std::isfinite(width) || !std::isfinite(center))
        return;
    const double w = std::max(width, 1.0);
    prop->SetColorWindow(w);
    prop->SetColorLevel(center);
    if (auto* table = vtkLookupTable::SafeDownCast(prop->GetLookupTable()); table && d_->volume_.sigmoidVoi) {
        const auto [low, high] = sigmoidTableRange(w, center);
        table->SetTableRange(low, high);
    }
    updateOverlayText();
    requestRender();
    emit windowLevelChanged(w, center);
}

double SliceView::windowWidth() const
{
    return d_->slices_[0]->GetProperty()->GetColorWindow();
}

double SliceView::windowLevel() const
{
    return d_->slices_[0]->GetProperty()->GetColorLevel();
}

int SliceView::phaseCount() const
{
    return static_cast<int>(d_->volume_.phaseImages.size());
}

void SliceView::setPhase(int index)
{
    const int n = phaseCount();
    if (!hasVolume() || n < 2)
        return;
    const int i = ((index % n) + n) % n;
    d_->phase_ = i;
    if (d_->volume_.phaseImages[i])
        d_->volume_.image = d_->volume_.phaseImages[i];
    if (d_->volume_.phaseColourImages.size() == static_cast<std::size_t>(n) &&
        d_->volume_.phaseColourImages[i])
        d_->volume_.colourImage = d_->volume_.phaseColourImages[i];
    d_->mappers_[0]->SetInputData(d_->volume_.colourImage ? d_->volume_.colourImage.Get() : displayImage());
    rebuildMeasurementActors();
    updateOverlayText();
    requestRender();
}

void SliceView::setOrientation(int axis)
{
    axis = std::clamp(axis, 0, 2);
    if (axis == d_->axis_ && !d_->oblique_)
        return;
    setTool(d_->tool_);
    d_->curvePoints_.clear();
    d_->curvePending_ = false;
    d_->curveActor_->VisibilityOff();
    if (d_->oblique_) {
        std::array<double, 16> identity{};
        identity[0] = identity[5] = identity[10] = identity[15] = 1.0;
        setResliceMatrix(identity);
    }
    // A point to centre the new axis on: the selected measurement, or the
    // last arrow on this slice (else the last arrow).
    std::vector<Point3> points;
    bool single = false;
    if (hasVolume()) {
        if (d_->selected_ >= 0 && d_->selected_ < static_cast<int>(d_->measurements_.size())) {
            const auto& m = d_->measurements_[d_->selected_];
            if (m.type != qd::measure::kKnee && m.type != qd::measure::kSpineLevels && !m.points.empty()) {
                std::vector<Point3> outline;
                measurementWorldPoints(m, points, outline);
                if ((m.type == qd::measure::kArrow || m.type == qd::measure::kTextArrow) && !points.empty())
                    points.resize(1);
                single = points.size() == 1;
            }
        }
        if (points.empty()) {
            const qd::measure::Measurement* pick = nullptr;
            for (const auto& m : d_->measurements_) {
                if (m.type != qd::measure::kArrow || m.points.size() < 2 || m.axis < 0 || m.axis > 2)
                    continue;
                if (m.axis == d_->axis_ && m.slice == d_->slice_)
                    pick = &m;
            }
            if (!pick) {
                for (const auto& m : d_->measurements_)
                    if (m.type == qd::measure::kArrow && m.points.size() >= 2 && m.axis >= 0 && m.axis <= 2)
                        pick = &m;
            }
            if (pick) {
                std::vector<Point3> outline;
                measurementWorldPoints(*pick, points, outline);
                if (!points.empty())
                    points.resize(1);
                single = true;
            }
        }
    }
    d_->axis_ = axis;
    if (hasVolume())
        updateReslicedGrid();
    updateOverlayPlaneLayer();
    d_->slice_ = -1;
    resetView();
    if (!hasVolume())
        return;
    const int count = sliceCount();
    const double origin = d_->sliced_->GetOrigin()[d_->axis_];
    const double spacing = d_->sliced_->GetSpacing()[d_->axis_];
    int target = count / 2;
    if (!points.empty() && spacing != 0.0) {
        double lo = points[0][d_->axis_], hi = points[0][d_->axis_];
        if (!single) {
            for (const auto& p : points) {
                lo = std::min(lo, p[d_->axis_]);
                hi = std::max(hi, p[d_->axis_]);
            }
        }
        target = static_cast<int>(std::lround(((lo + hi) / 2.0 - origin) / spacing));
        target = std::clamp(target, 0, std::max(0, count - 1));
    }
    setSlice(target);
}

void SliceView::resetView()
{
    Point3 normal, up;
    viewNormalAndUp(normal, up);
    auto* camera = d_->renderer_->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(-normal[0], -normal[1], -normal[2]);
    camera->SetViewUp(up[0], up[1], up[2]);
    d_->flippedH_ = false;
    d_->flippedV_ = false;
    if (hasVolume()) {
        double b[6];
        d_->sliced_->GetBounds(b);
        d_->renderer_->ResetCamera(b);
    } else {
        d_->renderer_->ResetCamera();
    }
    d_->fit_ = true;
    fitToView();
    moveCameraToSlice();
    updateOrientationLabels();
    requestRender();
}

void SliceView::moveCameraToSlice()
{
    if (!hasVolume())
        return;
    auto* camera = d_->renderer_->GetActiveCamera();
    double f[3], p[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    const double target = sliceWorldPosition();
    const double delta = target - f[d_->axis_];
    f[d_->axis_] = target;
    p[d_->axis_] += delta;
    camera->SetFocalPoint(f);
    camera->SetPosition(p);
    d_->renderer_->ResetCameraClippingRange();
}

void SliceView::setTool(int tool)
{
    if (d_->drawing_) {
        d_->drawing_ = false;
        d_->polygonPlacing_ = false;
        d_->awaitingFinalPoint_ = false;
        d_->nextPressAddsPair_ = false;
        d_->multiClickLabelling_ = false;
        if (!d_->measurements_.empty())
            d_->measurements_.pop_back();
        // The entry pushed when the cancelled drawing began would only undo
        // nothing; the user's earlier entries stay.
        dropUnchangedUndoEntry();
        d_->draggedPoint_ = -1;
        d_->highlighted_ = -1;
        rebuildMeasurementActors();
        requestRender();
    }
    if (tool != 9 && d_->curvePending_) {
        d_->curvePending_ = false;
        updateCurvePoints();
        if (d_->curvePoints_.size() >= 2)
            emit curveFinished();
    }
    if (tool != d_->tool_) {
        endMaskBrush();
        d_->highlighted_ = -1;
        if (d_->draggedPoint_ >= 0) {
            d_->draggedPoint_ = -1;
            emit smartHint(QString());
        }
    }
    d_->tool_ = tool;
    updateOverlayText();
    requestRender();
}

SliceViewState SliceView::viewState() const
{
    SliceViewState s;
    if (!hasVolume())
        return s;
    s.valid = true;
    s.axis = d_->axis_;
    s.slice = d_->slice_;
    s.phase = d_->phase_;
    s.windowWidth = windowWidth();
    s.windowCenter = windowLevel();
    s.invert = d_->invert_;
    s.flippedHorizontally = d_->flippedH_;
    s.flippedVertically = d_->flippedV_;
    s.fitToWindow = d_->fit_;
    s.colorMap = d_->colorMap_;
    s.oblique = d_->oblique_;
    if (d_->oblique_)
        s.resliceMatrix = resliceMatrix();
    auto* camera = d_->renderer_->GetActiveCamera();
    camera->GetPosition(s.cameraPosition.data());
    camera->GetFocalPoint(s.cameraFocalPoint.data());
    camera->GetViewUp(s.cameraViewUp.data());
    s.parallelScale = camera->GetParallelScale();
    return s;
}

void SliceView::applyViewState(const SliceViewState& state)
{
    if (!state.valid || !hasVolume())
        return;
    setOrientation(state.axis);
    if (state.oblique)
        setResliceMatrix(state.resliceMatrix);
    if (state.phase != d_->phase_ && state.phase < std::max(1, phaseCount()))
        setPhase(state.phase);
    if (state.invert != d_->invert_ && !d_->volume_.colourImage) {
        d_->invert_ = state.invert;
        applyLookupTable();
    }
    setColorMap(state.colorMap < 0 ? 0xFFFFFFFFu : static_cast<unsigned>(state.colorMap));
    setWindowLevel(state.windowWidth, state.windowCenter);
    setSlice(state.slice);
    auto* camera = d_->renderer_->GetActiveCamera();
    camera->SetPosition(state.cameraPosition.data());
    camera->SetFocalPoint(state.cameraFocalPoint.data());
    camera->SetViewUp(state.cameraViewUp.data());
    camera->SetParallelScale(state.parallelScale);
    d_->flippedH_ = state.flippedHorizontally;
    d_->flippedV_ = state.flippedVertically;
    d_->fit_ = state.fitToWindow;
    d_->renderer_->ResetCameraClippingRange();
    rebuildMeasurementActors();
    updatePlaneLines();
    updateCurvePoints();
    updateOrientationLabels();
    requestRender();
    emit cameraMoved();
}

void SliceView::measurementWorldPoints(const qd::measure::Measurement& m, std::vector<Point3>& points,
                                       std::vector<Point3>& outline) const
{
    points.clear();
    outline.clear();
    if (!hasVolume() || m.axis < 0 || m.axis > 2)
        return;
    const int u = m.axis == 0 ? 1 : 0;
    const int v = m.axis == 2 ? 1 : 2;
    const double depth =
        d_->sliced_->GetOrigin()[m.axis] + std::max(0, m.slice) * d_->sliced_->GetSpacing()[m.axis];
    auto place = [&](const std::array<double, 2>& p) {
        Point3 w{0, 0, 0};
        w[u] = p[0];
        w[v] = p[1];
        w[m.axis] = depth;
        return w;
    };
    for (const auto& p : m.points)
        points.push_back(place(p));
    for (const auto& p : outlineOf(m))
        outline.push_back(place(p));
}

void SliceView::updateOverlayPlaneLayer()
{
    if (hasVolume() && d_->volume_.overlayMask) {
        d_->mappers_[3]->SetInputData(d_->volume_.overlayMask);
        setLayerInStack(d_->slices_[3], true);
        d_->slices_[3]->SetVisibility(showDicomOverlayPlanes() && d_->axis_ == 2 && !d_->oblique_);
    } else {
        setLayerInStack(d_->slices_[3], false);
        d_->mappers_[3]->SetInputData(nullptr);
        d_->slices_[3]->VisibilityOff();
    }
}

void SliceView::refreshDicomOverlayPlanes()
{
    updateOverlayPlaneLayer();
    requestRender();
}

void SliceView::stepSlices(int n)
{
    ++sliceDrawCounters().scrollSteps;
    beginInteractiveStep();
    const bool batch = !legacyPerformanceMode();
    if (batch)
        beginRenderBatch();
    const int count = sliceCount();
    if (hasVolume() && n != 0 && count > 0) {
        const int current = std::max(d_->slice_, 0);
        const int phases = phaseCount();
        if (phases >= 2 && d_->axis_ == 2 && !d_->oblique_) {
            const long long total = static_cast<long long>(count) * phases;
            long long p = current + static_cast<long long>(n) + static_cast<long long>(count) * d_->phase_;
            p = ((p % total) + total) % total;
            const int newPhase = static_cast<int>(p / count);
            const int newIndex = static_cast<int>(p % count);
            if (newPhase != d_->phase_) {
                setPhase(newPhase);
                setSlice(newIndex);
                emit phaseShown(newPhase);
            } else {
                setSlice(newIndex);
            }
        } else if (mouseSettings().scrollLoops) {
            setSlice((count + ((current + n) % count)) % count);
        } else {
            setSlice(current + n);
        }
    }
    if (batch)
        endRenderBatch();
    endInteractiveStep();
}

Point3 SliceView::currentSlicePosition() const
{
    Point3 p{0, 0, 0};
    p[d_->axis_] = sliceCoordinate();
    return worldToSlice(p);
}

void SliceView::setOverlayContours(std::vector<ContourSegment> segments)
{
    d_->contours_ = std::move(segments);
    drawContours();
    requestRender();
}

void SliceView::drawContours()
{
    if (d_->contours_.empty() && !d_->contourActor_)
        return;
    if (!d_->contourActor_) {
        d_->contourActor_ = vtkSmartPointer<vtkActor>::New();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        d_->contourActor_->SetMapper(mapper);
        d_->contourActor_->GetProperty()->LightingOff();
        d_->contourActor_->PickableOff();
        d_->renderer_->AddActor(d_->contourActor_);
    }
    if (d_->contours_.empty() || !hasVolume()) {
        d_->contourActor_->VisibilityOff();
        return;
    }
    const double depth = sliceCoordinate() + 2.0 * signedSliceSpacing();
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    auto colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
    colours->SetNumberOfComponents(3);
    for (const auto& s : d_->contours_) {
        Point3 a = sliceToWorld(s.p0);
        Point3 b = sliceToWorld(s.p1);
        a[d_->axis_] = depth;
        b[d_->axis_] = depth;
        const vtkIdType ids[2] = {points->InsertNextPoint(a.data()), points->InsertNextPoint(b.data())};
        lines->InsertNextCell(2, ids);
        unsigned char c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = static_cast<unsigned char>(std::lround(std::clamp(s.colour[k], 0.0, 1.0) * 255.0));
        colours->InsertNextTypedTuple(c);
    }
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(lines);
    poly->GetCellData()->SetScalars(colours);
    auto* mapper = vtkPolyDataMapper::SafeDownCast(d_->contourActor_->GetMapper());
    mapper->SetInputData(poly);
    mapper->SetScalarModeToUseCellData();
    mapper->SetColorModeToDirectScalars();
    mapper->ScalarVisibilityOn();
    d_->contourActor_->GetProperty()->SetLineWidth(static_cast<float>(2.0 * devicePixelRatioValue()));
    d_->contourActor_->VisibilityOn();
}

void SliceView::syncSliceSlider()
{
    if (!d_->scrollBar_)
        return;
    const int count = sliceCount();
    const QSignalBlocker block(d_->scrollBar_);
    if (!legacyPerformanceMode() && !d_->scrollBar_->isHidden() && count > 1 &&
        count == d_->scrollBar_->maximum() + 1) {
        d_->scrollBar_->setValue(d_->slice_);
        return;
    }
    // The range follows the stack; where and when the bar shows is decided
    // by the pane layout.
    d_->scrollBar_->setRange(0, std::max(0, count - 1));
    d_->scrollBar_->setValue(std::max(0, d_->slice_));
}

void SliceView::fitToView()
{
    const double scale = fitScale();
    if (scale > 0)
        d_->renderer_->GetActiveCamera()->SetParallelScale(scale);
}

void SliceView::setCameraFocus(const Point3& focus, double parallelScale)
{
    if (!hasVolume() || !(parallelScale > 0) || !std::isfinite(parallelScale))
        return;
    for (double c : focus)
        if (!std::isfinite(c))
            return;
    auto* camera = d_->renderer_->GetActiveCamera();
    double position[3], focal[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    double direction[3];
    camera->GetDirectionOfProjection(direction);
    // The focus moves within the viewing plane only: the depth stays.
    const double along = (focus[0] - focal[0]) * direction[0] + (focus[1] - focal[1]) * direction[1] +
                         (focus[2] - focal[2]) * direction[2];
    double target[3];
    for (int i = 0; i < 3; ++i)
        target[i] = focus[static_cast<std::size_t>(i)] - along * direction[i];
    for (int i = 0; i < 3; ++i)
        position[i] += target[i] - focal[i];
    camera->SetFocalPoint(target);
    camera->SetPosition(position);
    camera->SetParallelScale(parallelScale);
    d_->fit_ = false;
    d_->renderer_->ResetCameraClippingRange();
    requestRender();
}

double SliceView::fitScale() const
{
    if (!hasVolume() || width() < 1 || height() < 1)
        return 0.0;
    double b[6];
    d_->sliced_->GetBounds(b);
    // The plane's width and height as the pane shows them: along the camera's
    // right and up directions. A reformat of a coronal or sagittal
    // acquisition turns the grid, so the grid's own axes would measure the
    // wrong sides.
    auto* camera = d_->renderer_->GetActiveCamera();
    double up[3], forward[3];
    camera->GetViewUp(up);
    camera->GetDirectionOfProjection(forward);
    const double right[3] = {forward[1] * up[2] - forward[2] * up[1], forward[2] * up[0] - forward[0] * up[2],
                             forward[0] * up[1] - forward[1] * up[0]};
    const auto extentAlong = [&b](const double* d) {
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < 8; ++i) {
            const double p = b[i & 1 ? 1 : 0] * d[0] + b[i & 2 ? 3 : 2] * d[1] + b[i & 4 ? 5 : 4] * d[2];
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        return hi - lo;
    };
    const double w = extentAlong(right);
    const double h = extentAlong(up);
    const double a = static_cast<double>(width()) / height();
    return 0.6 * std::max(w / a, h);
}

void SliceView::setVoxelHighlight(const std::vector<VoxelRunGroup>& groups)
{
    if (!hasVolume() || groups.empty()) {
        setLayerInStack(d_->slices_[4], false);
        d_->highlightImage_ = nullptr;
        requestRender();
        return;
    }
    vtkImageData* base = d_->volume_.image;
    int dims[3];
    base->GetDimensions(dims);
    if (!d_->highlightImage_) {
        d_->highlightImage_ = vtkSmartPointer<vtkImageData>::New();
        d_->highlightImage_->SetDimensions(dims);
        d_->highlightImage_->SetSpacing(base->GetSpacing());
        d_->highlightImage_->SetOrigin(base->GetOrigin());
        d_->highlightImage_->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        if (!d_->highlightImage_->GetScalarPointer())
            throw std::bad_alloc();
    }
    auto* data = static_cast<unsigned char*>(d_->highlightImage_->GetScalarPointer());
    std::memset(data, 0, static_cast<std::size_t>(dims[0]) * dims[1] * dims[2]);
    for (const auto& g : groups) {
        // The table holds labels 0..3; anything else would wrap or fall off it.
        if (g.label < 0 || g.label > 3 || g.z < 0 || g.z >= dims[2])
            continue;
        const auto value = static_cast<unsigned char>(g.label + 1);
        for (const auto& r : g.runs) {
            if (r.y < 0 || r.y >= dims[1])
                continue;
            const int x0 = std::max(r.x0, 0);
            const int x1 = std::min(r.x1, dims[0] - 1);
            if (x1 < x0)
                continue;
            unsigned char* row =
                data + (static_cast<std::size_t>(g.z) * dims[1] + static_cast<std::size_t>(r.y)) * dims[0];
            std::memset(row + x0, value, static_cast<std::size_t>(x1 - x0 + 1));
        }
    }
    d_->highlightImage_->Modified();
    d_->mappers_[4]->SetInputData(d_->highlightImage_);
    setLayerInStack(d_->slices_[4], true);
    d_->slices_[4]->SetVisibility(d_->axis_ == 2 && !d_->oblique_);
    requestRender();
}

void SliceView::setPreviewLayer(vtkImageData* labels)
{
    if (labels && hasVolume()) {
        d_->previewImage_ = labels;
        d_->mappers_[5]->SetInputData(d_->previewImage_);
        setLayerInStack(d_->slices_[5], true);
        d_->slices_[5]->SetVisibility(d_->axis_ == 2 && !d_->oblique_);
    } else {
        setLayerInStack(d_->slices_[5], false);
        d_->previewImage_ = nullptr;
        d_->mappers_[5]->SetInputData(nullptr);
    }
    requestRender();
}

void SliceView::appendUniquePoint(std::vector<std::array<double, 2>>& points, double x, double y)
{
    for (const auto& p : points)
        if (std::abs(p[0] - x) < 1e-6 && std::abs(p[1] - y) < 1e-6)
            return;
    points.push_back({x, y});
}

} // namespace qd::view
