// Editing finished measurements of the slice view: grabbing and dragging a
// vertex or the whole measurement (composites keep their geometry), and
// copying and pasting through patient space.
#include "dicom/geometry/volume_geometry.h"
#include "measure/engine/measure_math.h"
#include "view/measure/outline.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QDateTime>
#include <QUuid>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

namespace {

struct MeasurementClipboard
{
    bool full = false;
    Measurement measurement;
    qd::dicom::Matrix4 toPatient{};
    double slicePosition = 0.0;
    std::string frameOfReference;
    std::string seriesUid;
};

MeasurementClipboard& clipboard()
{
    static MeasurementClipboard c;
    return c;
}

std::array<double, 3> transformPoint(const qd::dicom::Matrix4& m, const std::array<double, 3>& p)
{
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[static_cast<std::size_t>(r)] =
            m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    return out;
}

bool editableContour(const Measurement& m)
{
    return m.type == qd::measure::kPolygon || (m.type == qd::measure::kFreehand && m.polygon);
}

} // namespace

bool SliceView::grabMeasurement(const Point2& p)
{
    if (d_->drawing_ || !hasVolume())
        return false;
    int handle = -1;
    const int i = pickMeasurement(p, handle);
    if (i < 0) {
        d_->active_ = -1;
        d_->selectedVertex_ = {-1, -1};
        if (d_->selected_ >= 0) {
            d_->selected_ = -1;
            rebuildMeasurementActors();
            requestRender();
        }
        return false;
    }
    // The snapshot of a grab goes without the limit and keeps redo: a click
    // that moves nothing takes it back at release.
    d_->undo_.push_back({d_->measurements_, false});
    d_->selected_ = i;
    d_->active_ = i;
    d_->contourDrag_ = handle >= 0 && editableContour(d_->measurements_[i]) ? std::array<int, 2>{i, handle}
                                                                            : std::array<int, 2>{-1, -1};
    d_->selectedVertex_ = {-1, -1};
    d_->grabbedHandle_ = handle;
    d_->grabMoved_ = false;
    d_->lastDragPoint_ = p;
    rebuildMeasurementActors();
    requestRender();
    return true;
}

void SliceView::moveMeasurementHandle(const Point2& p)
{
    if (d_->selected_ < 0 || d_->selected_ >= static_cast<int>(d_->measurements_.size()) ||
        d_->grabbedHandle_ == -1 || !std::isfinite(p[0]) || !std::isfinite(p[1]))
        return;
    // A move event that lands on the last point moves nothing: a still click
    // must leave the history as it was.
    if (p == d_->lastDragPoint_)
        return;
    Measurement& m = d_->measurements_[d_->selected_];
    auto& pts = m.points;
    const int h = d_->grabbedHandle_;
    const int n = static_cast<int>(pts.size());
    if (h >= n)
        return;
    if (m.type == qd::measure::kLengthWidth && n >= 4 && h >= 0) {
        if (h >= 2) {
            qd::measure::recistMoveShortEnd(pts, h, p);
        } else {
            const Point2 oldA = pts[0], oldB = pts[1];
            pts[static_cast<std::size_t>(h)] = p;
            qd::measure::recistFollowLongAxis(pts, oldA, oldB);
        }
    } else if (m.type == qd::measure::kEllipseAngle && n >= 4 && h >= 0) {
        if (h >= 2)
            pts[static_cast<std::size_t>(h)] = qd::measure::projectOntoEllipse(pts[0], pts[1], p);
        else
            qd::measure::ellipseMovePoint(pts, h, p);
    } else if (m.type == qd::measure::kKnee && n >= 6 && h >= 0) {
        if (h <= 1) {
            pts[static_cast<std::size_t>(h)] = p;
            qd::measure::tagtSnapFeet(pts);
        } else {
            const double bx = pts[1][0] - pts[0][0], by = pts[1][1] - pts[0][1];
            const double length = std::hypot(bx, by);
            if (length > 0.0) {
                if (h % 2 == 1) {
                    qd::measure::tagtMoveTip(pts, h, p);
                } else {
                    // A foot slides along the base; its tip keeps its signed
                    // distance from the base.
                    const double ex = bx / length, ey = by / length;
                    const double nx = -ey, ny = ex;
                    auto& foot = pts[static_cast<std::size_t>(h)];
                    auto& tip = pts[static_cast<std::size_t>(h + 1)];
                    const double height = (tip[0] - foot[0]) * nx + (tip[1] - foot[1]) * ny;
                    const double t =
                        std::clamp(((p[0] - pts[0][0]) * ex + (p[1] - pts[0][1]) * ey) / length, 0.0, 1.0);
                    foot = {pts[0][0] + t * bx, pts[0][1] + t * by};
                    tip = {foot[0] + height * nx, foot[1] + height * ny};
                }
            }
        }
    } else if (h >= 0) {
        pts[static_cast<std::size_t>(h)] = p;
    } else if (h == -3) {
        if (!m.labelMoved) {
            // The label starts where it is seen now, so the first move does
            // not make it jump.
            m.labelPosition = d_->lastDragPoint_;
            if (d_->selected_ < static_cast<int>(d_->records_.size()) && d_->records_[d_->selected_].label) {
                double* at =
                    d_->records_[d_->selected_].label->GetPositionCoordinate()->GetComputedDoubleDisplayValue(
                        d_->renderer_);
                if (const auto q = displayToPlanePoint(at[0], at[1]))
                    m.labelPosition = *q;
            }
            m.labelMoved = true;
        }
        m.labelPosition = {m.labelPosition[0] + p[0] - d_->lastDragPoint_[0],
                           m.labelPosition[1] + p[1] - d_->lastDragPoint_[1]};
    } else {
        const double dx = p[0] - d_->lastDragPoint_[0], dy = p[1] - d_->lastDragPoint_[1];
        for (auto& q : pts)
            q = {q[0] + dx, q[1] + dy};
        if (m.labelMoved)
            m.labelPosition = {m.labelPosition[0] + dx, m.labelPosition[1] + dy};
    }
    d_->lastDragPoint_ = p;
    d_->grabMoved_ = true;
    rebuildMeasurementActors();
    requestRender();
}

void SliceView::releaseMeasurement()
{
    if (d_->grabMoved_) {
        d_->selectedVertex_ = d_->contourDrag_;
        d_->contourDrag_ = {-1, -1};
        d_->redo_.clear();
        if (d_->undo_.size() > 100)
            d_->undo_.erase(d_->undo_.begin(), d_->undo_.end() - 100);
        rebuildMeasurementActors();
        requestRender();
        emit measurementsChanged();
    } else {
        d_->selectedVertex_ = {-1, -1};
        d_->contourDrag_ = {-1, -1};
        if (!d_->undo_.empty())
            d_->undo_.pop_back();
    }
    d_->grabbedHandle_ = -1;
    d_->grabMoved_ = false;
}

bool SliceView::hasCopiedMeasurement()
{
    return clipboard().full;
}

bool SliceView::copyMeasurement()
{
    if (!hasVolume() || d_->oblique_ || !d_->volume_.hasGeometry)
        return false;
    const int n = static_cast<int>(d_->measurements_.size());
    int source = d_->selected_ >= 0 && d_->selected_ < n ? d_->selected_ : -1;
    for (int i = n - 1; i >= 0 && source < 0; --i)
        if (onCurrentPlane(d_->measurements_[i]))
            source = i;
    if (source < 0 || (d_->drawing_ && source == n - 1))
        return false;
    const Measurement& m = d_->measurements_[source];
    MeasurementClipboard& c = clipboard();
    c.full = true;
    c.measurement = m;
    c.toPatient = qd::dicom::volumeToPatient(d_->volume_);
    const int a = std::clamp(m.axis, 0, 2);
    c.slicePosition = d_->sliced_->GetOrigin()[a] + m.slice * d_->sliced_->GetSpacing()[a];
    c.frameOfReference = d_->volume_.frameOfReferenceUid;
    c.seriesUid = d_->volume_.seriesUid;
    return true;
}

bool SliceView::pasteMeasurement()
{
    const MeasurementClipboard& c = clipboard();
    if (!c.full || !hasVolume() || d_->oblique_ || d_->drawing_ || !d_->volume_.hasGeometry)
        return false;
    const bool fa = !c.frameOfReference.empty();
    const bool fb = !d_->volume_.frameOfReferenceUid.empty();
    if (fa && fb) {
        if (c.frameOfReference != d_->volume_.frameOfReferenceUid)
            return false;
    } else if (c.seriesUid.empty() || c.seriesUid != d_->volume_.seriesUid) {
        return false;
    }
    Measurement m = c.measurement;
    const int sourceAxis = std::clamp(m.axis, 0, 2);
    const auto su = inPlaneAxes(sourceAxis);
    const auto tu = inPlaneAxes(d_->axis_);
    const qd::dicom::Matrix4 m1 =
        qd::dicom::relativeTransform(c.toPatient, qd::dicom::volumeToPatient(d_->volume_));
    // Whether the source plane and this plane are parallel in patient space.
    std::array<double, 3> nsInTarget{m1[0 * 4 + sourceAxis], m1[1 * 4 + sourceAxis], m1[2 * 4 + sourceAxis]};
    const double dot = std::abs(nsInTarget[static_cast<std::size_t>(d_->axis_)]);
    if (dot >= 0.999) {
        for (auto& p : m.points) {
            std::array<double, 3> w{0, 0, 0};
            w[static_cast<std::size_t>(su[0])] = p[0];
            w[static_cast<std::size_t>(su[1])] = p[1];
            w[static_cast<std::size_t>(sourceAxis)] = c.slicePosition;
            const auto t = transformPoint(m1, w);
            p = {t[static_cast<std::size_t>(tu[0])], t[static_cast<std::size_t>(tu[1])]};
        }
    } else {
        // Not parallel: the shape is kept and centred on the view's focal point.
        double cx = 0, cy = 0;
        for (const auto& p : m.points) {
            cx += p[0];
            cy += p[1];
        }
        if (!m.points.empty()) {
            cx /= static_cast<double>(m.points.size());
            cy /= static_cast<double>(m.points.size());
        }
        double f[3];
        d_->renderer_->GetActiveCamera()->GetFocalPoint(f);
        for (auto& p : m.points)
            p = {p[0] - cx + f[tu[0]], p[1] - cy + f[tu[1]]};
    }
    m.axis = d_->axis_;
    m.slice = std::max(d_->slice_, 0);
    m.ownerTag = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    m.labelMoved = false;
    pushMeasurementUndo();
    d_->measurements_.push_back(std::move(m));
    d_->selected_ = static_cast<int>(d_->measurements_.size()) - 1;
    rebuildMeasurementActors();
    requestRender();
    emit measurementFinished(d_->selected_);
    emit measurementsChanged();
    return true;
}

namespace {

// Milliseconds since the epoch of the last contour-editing hint, for the
// whole process.
qint64 lastContourHintMs = 0;

} // namespace

void SliceView::hoverMeasurement(int x, int y)
{
    int index = -1, vertex = -1;
    const auto q = displayToPlanePoint(x, y);
    if (!d_->drawing_ && d_->grabbedHandle_ == -1 && hasVolume() && q) {
        double best = 7.0 * displayPixelSize();
        for (int i = static_cast<int>(d_->measurements_.size()) - 1; i >= 0; --i) {
            const Measurement& m = d_->measurements_[i];
            if (m.axis != d_->axis_)
                continue;
            const bool here = m.slice == d_->slice_ && m.type != qd::measure::kSpineLevels &&
                              m.type != qd::measure::kOpenPolyline &&
                              !(m.type == qd::measure::kFreehand && !m.polygon);
            if (!here && !(m.slice != d_->slice_ && m.type == qd::measure::kKnee))
                continue;
            for (int k = 0; k < static_cast<int>(m.points.size()); ++k) {
                const double d = qd::measure::distance2d(m.points[k], *q);
                if (d < best) {
                    best = d;
                    index = i;
                    vertex = k;
                }
            }
        }
    }
    if (index == d_->hoveredMeasurement_ && vertex == d_->hoveredMeasurementHandle_)
        return;
    if (index >= 0 && editableContour(d_->measurements_[index]) && !d_->hintShown_) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - lastContourHintMs > 60000) {
            lastContourHintMs = now;
            showHint(tr("Arraste o ponto para corrigir; com o contorno selecionado, duplo clique na "
                        "linha põe um ponto; Delete logo depois de arrastar (ou botão direito › Apagar "
                        "ponto) tira"));
        }
    }
    setHoveredMeasurement(index, vertex);
    updateMeasurementOverlay();
}

void SliceView::prepareContextMenu(int x, int y)
{
    d_->contextHit_ = false;
    d_->selectedVertex_ = {-1, -1};
    d_->contextInsert_ = -1;
    d_->contextVertex_ = {-1, -1};
    const auto q = displayToPlanePoint(x, y);
    if (d_->drawing_ || !hasVolume() || !q)
        return;
    d_->contextPoint_ = *q;
    int handle = -1;
    const int i = pickMeasurement(*q, handle);
    if (i < 0)
        return;
    d_->contextHit_ = true;
    d_->active_ = i;
    if (editableContour(d_->measurements_[i]) && handle >= 0)
        d_->contextVertex_ = {i, handle};
    else
        d_->contextInsert_ = contourInsertPosition(i, *q);
    if (d_->selected_ != i) {
        d_->selected_ = i;
        rebuildMeasurementActors();
        requestRender();
    }
}

} // namespace qd::view
