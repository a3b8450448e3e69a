// Slice view scrolling and pointer feedback: the slice-step player, paced
// projection turns, seeking on the slice bar, windowing of the front layer
// and the calibration note shown as the hovered measurement's tooltip.
#include "view/interaction/slice_player.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QTimer>

#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkScalarsToColors.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

void SliceView::queueSliceSteps(int steps)
{
    d_->player_.queue(steps);
    syncSlicePlayerTimer();
}

void SliceView::setScrollVelocity(double distance)
{
    d_->player_.setPull(distance);
    syncSlicePlayerTimer();
}

void SliceView::stopSliceSteps()
{
    d_->player_.stop();
    syncSlicePlayerTimer();
}

void SliceView::stepQueuedSlices()
{
    const int step = d_->player_.tick();
    if (step != 0)
        stepSlices(step);
    syncSlicePlayerTimer();
}

void SliceView::syncSlicePlayerTimer()
{
    if (d_->player_.idle()) {
        if (d_->playerTimer_)
            d_->playerTimer_->stop();
        return;
    }
    if (!d_->playerTimer_) {
        d_->playerTimer_ = new QTimer(this);
        d_->playerTimer_->setTimerType(Qt::PreciseTimer);
        d_->playerTimer_->setInterval(SlicePlayer::kTickMs);
        connect(d_->playerTimer_, &QTimer::timeout, this, &SliceView::stepQueuedSlices);
    }
    if (!d_->playerTimer_->isActive())
        d_->playerTimer_->start();
}

void SliceView::spinProjection(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    d_->pendingSpin_ += degrees;
    if (!d_->spinTimer_) {
        d_->spinTimer_ = new QTimer(this);
        d_->spinTimer_->setSingleShot(true);
        d_->spinTimer_->setTimerType(Qt::PreciseTimer);
        connect(d_->spinTimer_, &QTimer::timeout, this, &SliceView::applyPendingSpin);
    }
    if (d_->spinTimer_->isActive())
        return;
    const qint64 delay = std::clamp<qint64>(d_->lastSpinMs_ + 16 - frameClockMs(), 0, 16);
    d_->spinTimer_->start(static_cast<int>(delay));
}

void SliceView::applyPendingSpin()
{
    if (d_->spinTimer_)
        d_->spinTimer_->stop();
    const double pending = d_->pendingSpin_;
    d_->pendingSpin_ = 0.0;
    if (pending == 0.0)
        return;
    d_->lastSpinMs_ = frameClockMs();
    // Wheel notches that came faster than the frames land as one turn. The
    // pending value is in degrees: when the view stopped rotating meanwhile
    // it is dropped, never taken as a number of slices.
    if (rotatingProjection())
        turnProjection(pending);
}

void SliceView::turnProjection(double degrees)
{
    if (!std::isfinite(degrees) || std::abs(degrees) < 1e-6 || !hasVolume())
        return;
    // The projection turns about the screen's vertical axis.
    tiltPlaneByDegrees(degrees);
    d_->projectionTurn_ += degrees;
    ++d_->projectionTurns_;
}

bool SliceView::sliceBarHit(int x, int y) const
{
    if (!d_->bar_.shown)
        return false;
    const double left = d_->barTrack_[0], width = d_->barTrack_[1], middle = d_->barTrack_[2],
                 margin = d_->barTrack_[3];
    if (!(width > 0.0))
        return false;
    return x >= left - margin && x <= left + width + margin && std::abs(y - middle) <= margin + 2.0;
}

void SliceView::scrollBarSeek(int x)
{
    if (!hasVolume())
        return;
    const int target = sliceBarSlice(x, d_->barTrack_[0], d_->barTrack_[1], sliceCount(), d_->bar_.reversed);
    if (target >= 0 && target != d_->slice_)
        setSlice(target);
}

bool SliceView::hasFrontLayer() const
{
    return d_->fusion_.image != nullptr;
}

void SliceView::setFrontLayerWindow(const LayerWindow& window)
{
    if (!std::isfinite(window.low) || !std::isfinite(window.high))
        return;
    d_->frontWindow_ = window;
    applyFrontLayerWindow();
}

void SliceView::applyFrontLayerWindow()
{
    // fusion layer: the range is the layer table's, rebuilt with its colours
    d_->frontWindow_.high = std::max(d_->frontWindow_.high, d_->frontWindow_.low + 1e-6);
    applyFusionLut();
}

QString SliceView::measurementText(int index) const
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        return {};
    const qd::measure::Measurement& m = d_->measurements_[static_cast<std::size_t>(index)];
    switch (m.type) {
    case qd::measure::kArrow:
    case qd::measure::kTextArrow:
    case qd::measure::kSpineLevels:
        return {};
    case qd::measure::kRectangle:
    case qd::measure::kEllipse:
    case qd::measure::kPolygon:
    case qd::measure::kFreehand:
    case qd::measure::kEllipseAngle:
        return QString::fromStdString(measurementArea(m, 0.0).note);
    case qd::measure::kOpenPolyline:
        return QString::fromStdString(measurementLengths(m).note);
    case qd::measure::kAngle:
        if (m.points.size() > 2)
            return {};
        break;
    case qd::measure::kTwoLineAngle:
        if (m.points.size() >= 4)
            return {};
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i + 1 < m.points.size(); i += 2) {
        const std::string note = measurementSegment(m, i, i + 1).note;
        if (!note.empty())
            return QString::fromStdString(note);
    }
    return {};
}

void SliceView::refreshHoverTooltip()
{
    const std::array<int, 2> target{d_->hoveredMeasurement_, d_->hoveredMeasurementHandle_};
    if (target == d_->tooltipTarget_)
        return;
    d_->tooltipTarget_ = target;
    setToolTip(target[0] >= 0 ? measurementText(target[0]) : QString());
}

bool SliceView::growRegionAt(int x, int y)
{
    // The 3D region grower is not part of this build: the click changes
    // nothing, as a click outside the volume would.
    Q_UNUSED(x);
    Q_UNUSED(y);
    return false;
}

bool SliceView::measureNoduleAt(int x, int y)
{
    // The nodule measurement engine is not part of this build.
    Q_UNUSED(x);
    Q_UNUSED(y);
    return false;
}

} // namespace qd::view
