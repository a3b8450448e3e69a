// The slice view's measurement list as a whole: going to and deleting
// measurements, replacing the list, undo and redo, drawing with the pointer
// and the text dialog of annotations.
#include "measure/engine/measure_math.h"
#include "measure/engine/spine_levels.h"
#include "view/measure/outline.h"
#include "view/overlay/number_text.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

namespace {

bool sameMeasurement(const Measurement& a, const Measurement& b)
{
    return a.type == b.type && a.axis == b.axis && a.slice == b.slice && a.points == b.points &&
           a.label == b.label && a.ownerTag == b.ownerTag && a.polygon == b.polygon &&
           a.labelMoved == b.labelMoved && (!a.labelMoved || a.labelPosition == b.labelPosition);
}

bool sameList(const std::vector<Measurement>& a, const std::vector<Measurement>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameMeasurement);
}

double pathLength(const std::vector<Point2>& points)
{
    double total = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k)
        total += qd::measure::distance2d(points[k - 1], points[k]);
    return total;
}

// Keeps the first point, every point at least `step` from the last kept one,
// and the last point.
std::vector<Point2> thinPath(const std::vector<Point2>& points, double step)
{
    if (points.size() < 3)
        return points;
    std::vector<Point2> out{points.front()};
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
        if (qd::measure::distance2d(points[k], out.back()) >= step)
            out.push_back(points[k]);
    if (qd::measure::distance2d(points.back(), out.back()) > 0.0 || out.size() == 1)
        out.push_back(points.back());
    return out;
}

} // namespace

// ---------------------------------------------------------------- list

void SliceView::goToMeasurement(int index)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        return;
    const Measurement& m = d_->measurements_[index];
    if (m.axis == d_->axis_ && m.slice != d_->slice_)
        setSlice(m.slice);
    d_->selected_ = index;
    d_->active_ = index;
    d_->selectedVertex_ = {-1, -1};
    requestRender();
}

void SliceView::deleteSelectedMeasurement()
{
    if (d_->drawing_) {
        setTool(d_->tool_);
        return;
    }
    int target = -1;
    const int n = static_cast<int>(d_->measurements_.size());
    if (d_->selected_ >= 0 && d_->selected_ < n && onCurrentPlane(d_->measurements_[d_->selected_]))
        target = d_->selected_;
    else
        for (int i = n - 1; i >= 0 && target < 0; --i)
            if (onCurrentPlane(d_->measurements_[i]))
                target = i;
    if (target < 0)
        return;
    if (d_->measurementDeleteGuard) {
        const QString refusal = d_->measurementDeleteGuard(d_->measurements_[target]);
        if (!refusal.isEmpty()) {
            showHint(refusal);
            return;
        }
    }
    pushMeasurementUndo();
    d_->measurements_.erase(d_->measurements_.begin() + target);
    if (target < static_cast<int>(d_->labelRects_.size()))
        d_->labelRects_.erase(d_->labelRects_.begin() + target);
    d_->selected_ = -1;
    d_->active_ = -1;
    d_->highlighted_ = -1;
    d_->selectedVertex_ = {-1, -1};
    rebuildMeasurementActors();
    requestRender();
    emit measurementsChanged();
}

void SliceView::installMeasurements(std::vector<Measurement> list)
{
    d_->drawing_ = false;
    d_->polygonPlacing_ = false;
    d_->awaitingFinalPoint_ = false;
    d_->nextPressAddsPair_ = false;
    d_->multiClickLabelling_ = false;
    d_->selected_ = -1;
    d_->active_ = -1;
    d_->draggedPoint_ = -1;
    d_->highlighted_ = -1;
    d_->hoveredMeasurement_ = -1;
    d_->hoveredMeasurementHandle_ = -1;
    d_->selectedVertex_ = {-1, -1};
    d_->measurements_ = std::move(list);
    d_->labelRects_.assign(d_->measurements_.size(), {0, 0, 0, 0});
    rebuildMeasurementActors();
    requestRender();
    emit measurementsChanged();
}

void SliceView::replaceMeasurements(std::vector<Measurement> list)
{
    if (!d_->measurements_.empty() || !list.empty())
        pushMeasurementUndo();
    installMeasurements(std::move(list));
}

void SliceView::loadMeasurements(std::vector<Measurement> list)
{
    installMeasurements(std::move(list));
}

void SliceView::restoreSnapshot(MeasurementSnapshot snapshot)
{
    restoreSnapshotMask(snapshot);       // mask snapshots
    restoreSnapshotCenterline(snapshot); // centre line
    installMeasurements(std::move(snapshot.measurements));
}

bool SliceView::undoMask()
{
    if (d_->drawing_) {
        cancelDrawing();
        return true;
    }
    if (d_->undo_.empty())
        return false;
    MeasurementSnapshot s = std::move(d_->undo_.back());
    d_->undo_.pop_back();
    d_->redo_.push_back({d_->measurements_, s.withMask});
    captureSnapshotMask(d_->redo_.back()); // mask snapshots
    if (s.centerlineKept)
        captureSnapshotCenterline(d_->redo_.back()); // centre line
    restoreSnapshot(std::move(s));
    return true;
}

bool SliceView::redoMask()
{
    if (d_->redo_.empty() || d_->drawing_)
        return false;
    MeasurementSnapshot s = std::move(d_->redo_.back());
    d_->redo_.pop_back();
    d_->undo_.push_back({d_->measurements_, s.withMask});
    captureSnapshotMask(d_->undo_.back()); // mask snapshots
    if (s.centerlineKept)
        captureSnapshotCenterline(d_->undo_.back()); // centre line
    restoreSnapshot(std::move(s));
    return true;
}

void SliceView::cancelDrawing()
{
    setTool(d_->tool_);
}

void SliceView::dropUnchangedUndoEntry()
{
    if (!d_->undo_.empty() && !d_->undo_.back().withMask &&
        sameList(d_->undo_.back().measurements, d_->measurements_))
        d_->undo_.pop_back();
}

QString SliceView::selectedMeasurementTitle() const
{
    const QString text = measurementLabel(d_->selected_);
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// ------------------------------------------------------- pointer drawing

double SliceView::displayPixelSize() const
{
    const int h = d_->renderer_->GetSize()[1];
    if (h < 1)
        return 1.0;
    return 2.0 * d_->renderer_->GetActiveCamera()->GetParallelScale() / h;
}

double SliceView::minimumMeasureLength() const
{
    if (!hasVolume())
        return 0.0;
    if (d_->oblique_ && d_->sliced_)
        return std::abs(d_->sliced_->GetSpacing()[0]);
    return std::abs(d_->volume_.image->GetSpacing()[inPlaneU()]);
}

void SliceView::dragMeasurement(const Point2& p)
{
    if (d_->tool_ == 28) {
        if (d_->smartState_.phase == 1 && std::isfinite(p[0]) && std::isfinite(p[1])) {
            const double scale = displayPixelSize() * std::max(devicePixelRatioValue(), 1.0);
            smartApply(
                qd::measure::smart::move(d_->smartState_, p, static_cast<double>(frameClockMs()), scale));
        }
        return;
    }
    if (!d_->drawing_ || d_->measurements_.empty() || d_->multiClickLabelling_)
        return;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return;
    Measurement& m = d_->measurements_.back();
    auto& pts = m.points;
    if (pts.empty())
        return;
    const double px = displayPixelSize();
    switch (m.type) {
    case qd::measure::kPolygon:
        pts.back() = p;
        break;
    case qd::measure::kOpenPolyline:
        if (qd::measure::distance2d(p, pts.back()) < px)
            return;
        pts.push_back(p);
        break;
    case qd::measure::kFreehand:
        if (qd::measure::distance2d(p, pts.back()) < 2.0 * px)
            return;
        pts.push_back(p);
        break;
    default:
        if (d_->awaitingFinalPoint_ && pts.size() >= 3)
            pts[2] = p;
        else if (m.type == qd::measure::kTwoLineAngle && pts.size() == 4) {
            if (d_->nextPressAddsPair_)
                return;
            pts[3] = p;
        } else if (pts.size() >= 2)
            pts[1] = p;
        else
            pts.push_back(p);
        break;
    }
    refreshLastMeasurementActors();
}

void SliceView::finishMeasurementPoint(const Point2& p)
{
    if (d_->tool_ == 28) {
        if (std::isfinite(p[0]) && std::isfinite(p[1])) {
            const double scale = displayPixelSize() * std::max(devicePixelRatioValue(), 1.0);
            smartApply(
                qd::measure::smart::release(d_->smartState_, p, static_cast<double>(frameClockMs()), scale));
        }
        return;
    }
    if (!d_->drawing_ || d_->measurements_.empty() || d_->multiClickLabelling_)
        return;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return;
    const int last = static_cast<int>(d_->measurements_.size()) - 1;
    Measurement& m = d_->measurements_.back();
    auto& pts = m.points;
    const double px = displayPixelSize();
    const double minLen = minimumMeasureLength();
    auto finish = [this, last] {
        d_->drawing_ = false;
        refreshLastMeasurementActors();
        emit measurementFinished(last);
    };
    // Awaiting the angle's third point or the polygon's next click: the
    // release of a press that only placed a point changes nothing.
    if (d_->awaitingFinalPoint_ || d_->polygonPlacing_ || m.type == qd::measure::kPolygon)
        return;
    switch (m.type) {
    case qd::measure::kFreehand:
        pts.push_back(p);
        if (pts.size() >= 3 && qd::measure::polygonArea(pts) >= 4.0 * px * px)
            finish();
        else
            cancelDrawing();
        return;
    case qd::measure::kOpenPolyline:
        if (pts.empty() || qd::measure::distance2d(pts.back(), p) > 0.0)
            pts.push_back(p);
        pts = thinPath(pts, px);
        if (pts.size() < 2 || pathLength(pts) < minLen)
            cancelDrawing();
        else
            finish();
        return;
    default:
        break;
    }
    if (m.type == qd::measure::kTwoLineAngle && pts.size() == 4) {
        pts[3] = p;
        if (qd::measure::distance2d(pts[2], pts[3]) < minLen) {
            pts.resize(2);
            d_->nextPressAddsPair_ = true;
            refreshLastMeasurementActors();
        } else {
            finish();
        }
        return;
    }
    if (pts.size() < 2)
        pts.push_back(p);
    else
        pts[1] = p;
    if (qd::measure::distance2d(pts[0], pts[1]) < minLen) {
        cancelDrawing();
        return;
    }
    switch (m.type) {
    case qd::measure::kKnee:
    case qd::measure::kLengthWidth:
    case qd::measure::kEllipseAngle:
        normalizeMeasurementPoints(m);
        finish();
        break;
    case qd::measure::kTextArrow: {
        d_->drawing_ = false;
        refreshLastMeasurementActors();
        requestRender();
        askAnnotationText(m.ownerTag);
        break;
    }
    case qd::measure::kAngle:
        pts.push_back(p);
        d_->awaitingFinalPoint_ = true;
        refreshLastMeasurementActors();
        break;
    case qd::measure::kTwoLineAngle:
        d_->nextPressAddsPair_ = true;
        refreshLastMeasurementActors();
        break;
    case qd::measure::kSpineLevels: {
        const int count =
            static_cast<int>(qd::measure::splitCodeList(QString::fromStdString(m.label)).size());
        pts = placeSpineLevels(pts[0], pts[1], count);
        finish();
        break;
    }
    default:
        finish();
        break;
    }
}

std::vector<Point2> SliceView::placeSpineLevels(const Point2& a, const Point2& b, int count) const
{
    const double length = qd::measure::distance2d(a, b);
    vtkImageData* image = d_->oblique_ ? d_->sliced_.Get() : d_->volume_.image.Get();
    if (count < 3 || length < 10.0 || !hasVolume() || !d_->sliced_ || !image)
        return qd::measure::evenPoints(a, b, count);
    const double ex = (b[0] - a[0]) / length, ey = (b[1] - a[1]) / length;
    const double nx = -ey, ny = ex;
    const double depth =
        std::max(d_->slice_, 0) * d_->sliced_->GetSpacing()[d_->axis_] + d_->sliced_->GetOrigin()[d_->axis_];
    const int u = inPlaneU(), v = inPlaneV();
    // Mean intensity across a 13 mm band, every 0.5 mm along the line.
    std::vector<double> profile;
    for (double t = 0.0; t <= length + 1e-6; t += 0.5) {
        double sum = 0.0;
        int n = 0;
        for (int k = -6; k <= 6; ++k) {
            double w[3] = {0, 0, 0};
            w[u] = a[0] + t * ex + k * nx;
            w[v] = a[1] + t * ey + k * ny;
            w[d_->axis_] = depth;
            double value = 0.0;
            if (qd::measure::sampleTrilinear(image, w, &value)) {
                sum += value;
                ++n;
            }
        }
        profile.push_back(n > 0 ? sum / n : 0.0);
    }
    const int polarity = d_->volume_.modality == "CT" ? -1 : 0;
    const auto distances = qd::measure::spineLevelPositions(profile, count, polarity, 0.5);
    if (static_cast<int>(distances.size()) != count)
        return qd::measure::evenPoints(a, b, count);
    std::vector<Point2> out;
    for (double d : distances)
        out.push_back({a[0] + d * ex, a[1] + d * ey});
    out.front() = a;
    out.back() = b;
    return out;
}

void SliceView::askAnnotationText(const std::string& ownerTag)
{
    QPointer<SliceView> self(this);
    const std::string tag = ownerTag;
    QTimer::singleShot(0, this, [self, tag] {
        if (!self)
            return;
        bool ok = false;
        const QString text = QInputDialog::getText(self, tr("Texto na imagem"), tr("Texto:"),
                                                   QLineEdit::Normal, QString(), &ok)
                                 .trimmed();
        if (!self)
            return;
        auto& list = self->d_->measurements_;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&tag](const Measurement& m) { return m.ownerTag == tag; });
        if (it == list.end())
            return;
        if (ok && !text.isEmpty()) {
            it->label = text.toStdString();
            self->rebuildMeasurementActors();
            self->requestRender();
            emit self->measurementsChanged();
            return;
        }
        // Taking the annotation away leaves no trace: it is removed without
        // an undo entry of its own, and the entry pushed when it was placed
        // goes only when it is that entry (the list as it is now), so the
        // user's earlier history stays whole.
        const int index = static_cast<int>(it - list.begin());
        list.erase(it);
        if (index < static_cast<int>(self->d_->labelRects_.size()))
            self->d_->labelRects_.erase(self->d_->labelRects_.begin() + index);
        self->d_->selected_ = -1;
        self->d_->active_ = -1;
        self->d_->highlighted_ = -1;
        self->dropUnchangedUndoEntry();
        self->rebuildMeasurementActors();
        self->requestRender();
        emit self->measurementsChanged();
    });
}

// ------------------------------------------------------- events and keys

bool SliceView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        d_->pointerModifiers_ = me->modifiers();
        d_->heldButtons_ = me->buttons();
        break;
    }
    case QEvent::Wheel:
        d_->pointerModifiers_ = static_cast<QWheelEvent*>(event)->modifiers();
        break;
    case QEvent::KeyPress:
        // Tab would move the focus before keyPressEvent sees it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && smartTab()) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QVTKOpenGLNativeWidget::event(event);
}

// ------------------------------------------------------ calibrated values

Point2 SliceView::planeToPixel(const Point2& p, int axis) const
{
    if (!hasVolume())
        return p;
    const auto uv = inPlaneAxes(std::clamp(axis, 0, 2));
    vtkImageData* image = d_->volume_.image;
    const double* spacing = image->GetSpacing();
    const double* origin = image->GetOrigin();
    const int* dims = image->GetDimensions();
    const int u = uv[0], v = uv[1];
    // Voxel rows run upwards (row 0 is the last stored row): the stored-image
    // row counts down from the top. Each plane uses its own two axes.
    const double column = spacing[u] > 0 ? (p[0] - origin[u]) / spacing[u] : p[0];
    const double row = (dims[v] - 1) - (spacing[v] > 0 ? (p[1] - origin[v]) / spacing[v] : p[1]);
    return {column, row};
}

qd::measure::CalibratedValue SliceView::measurementArea(const Measurement& m, double worldArea) const
{
    if (!hasVolume())
        return {};
    std::vector<Point2> pixels;
    pixels.reserve(m.points.size());
    for (const auto& p : m.points)
        pixels.push_back(planeToPixel(p, m.axis));
    const bool acquired = m.axis == 2 && !d_->oblique_;
    return qd::measure::calibratedArea(d_->volume_.calibration, pixels, acquired, worldArea);
}

qd::measure::CalibratedValue SliceView::measurementSegment(const Measurement& m, std::size_t i,
                                                           std::size_t j) const
{
    if (!hasVolume() || i >= m.points.size() || j >= m.points.size())
        return {};
    const double world = qd::measure::distance2d(m.points[i], m.points[j]);
    const bool acquired = m.axis == 2 && !d_->oblique_;
    return qd::measure::calibratedLength(d_->volume_.calibration, planeToPixel(m.points[i], m.axis),
                                         planeToPixel(m.points[j], m.axis), acquired, world);
}

qd::measure::CalibratedValue SliceView::measurementLengths(const Measurement& m) const
{
    if (m.points.size() < 2 || !hasVolume())
        return {};
    const auto first = measurementSegment(m, 0, 1);
    double total = first.value;
    std::string note = first.note;
    const int unit = first.unit;
    bool mixed = false;
    for (std::size_t k = 1; k + 1 < m.points.size(); ++k) {
        const auto s = measurementSegment(m, k, k + 1);
        if (s.unit != unit) {
            mixed = true;
            if (note.empty())
                note = s.note;
            break;
        }
        total += s.value;
        if (note.empty())
            note = s.note;
    }
    if (!mixed)
        return {total, unit, note};
    std::vector<Point2> pixels;
    for (const auto& p : m.points)
        pixels.push_back(planeToPixel(p, m.axis));
    if (note.empty())
        note = tr("Parte do traço está fora da região calibrada; medida em pixels.").toStdString();
    return {qd::measure::polylineLength(pixels, 1.0, 1.0), qd::measure::kPixels, note};
}

QString SliceView::measurementSegmentText(const Measurement& m, std::size_t i, std::size_t j, int decimals,
                                          double factor) const
{
    const auto s = measurementSegment(m, i, j);
    return formatNumber(decimals, factor * s.value) + QLatin1Char(' ') + qd::measure::lengthUnitText(s.unit);
}

qd::measure::RoiStats SliceView::measurementRoiStats(const Measurement& m) const
{
    vtkImageData* image = measurementSourceImage();
    const bool region = m.type == qd::measure::kRectangle || m.type == qd::measure::kEllipse ||
                        m.type == qd::measure::kPolygon || m.type == qd::measure::kFreehand ||
                        m.type == qd::measure::kEllipseAngle;
    if (!image || !region)
        return {};
    qd::measure::AffineTransform transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    vtkImageData* first = image;
    if (d_->oblique_ && d_->sliced_) {
        first = d_->sliced_;
        auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
        matrix->DeepCopy(resliceMatrix().data());
        matrix->Invert();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                transform[static_cast<std::size_t>(r * 4 + c)] = matrix->GetElement(r, c);
    }
    if (d_->slabMode_ != 0 && d_->slabThickness_ > 0.0) {
        const int mode = d_->slabMode_ == 1 ? 0 : d_->slabMode_ == 2 ? 1 : 2;
        return qd::measure::roiSlabStatistics(first, image, transform, m.slice, m.type, d_->slabThickness_,
                                              m.points, m.axis, mode);
    }
    if (d_->oblique_ && d_->sliced_)
        return qd::measure::roiStatisticsOn(first, image, transform, m.slice, m.type, m.points, m.axis);
    return qd::measure::roiStatistics(image, m.slice, m.type, m.points, m.axis);
}

} // namespace qd::view
