// The slice-step player, the scroll-drag arithmetic, and the interactor
// style's scroll drag that feeds them (classic, accelerated, hold-and-pull,
// and the sideways turn of a rotating projection).
#include "view/interaction/slice_player.h"

#include "view/interaction/slice_interactor_style.h"
#include "view/slice_view.h"

#include <vtkRenderWindowInteractor.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

namespace {

int signOf(double v)
{
    return (v > 0.0) - (v < 0.0);
}

} // namespace

void SlicePlayer::queue(int steps)
{
    if (steps == 0)
        return;
    if (queued_ != 0 && signOf(queued_) != signOf(steps))
        queued_ = 0;
    queued_ = std::clamp(queued_ + steps, -kQueueLimit, kQueueLimit);
}

void SlicePlayer::setPull(double distance)
{
    const double v = pullVelocity(distance);
    if (signOf(v) != signOf(velocity_))
        carry_ = 0.0;
    velocity_ = v;
}

void SlicePlayer::stop()
{
    queued_ = 0;
    velocity_ = 0.0;
    carry_ = 0.0;
}

int SlicePlayer::tick()
{
    if (velocity_ != 0.0) {
        carry_ += velocity_ * kTickMs / 1000.0;
        const int whole = static_cast<int>(std::trunc(carry_));
        if (whole != 0) {
            carry_ -= whole;
            if (queued_ != 0 && signOf(queued_) != signOf(whole))
                queued_ = 0;
            // A pull never builds a backlog: what the screen cannot show in
            // time is dropped rather than played late after the release.
            const int limit = std::max(kPullQueueLimit, std::abs(queued_));
            queued_ = std::clamp(queued_ + whole, -limit, limit);
        }
    }
    if (queued_ == 0)
        return 0;
    const int step = signOf(queued_);
    queued_ -= step;
    return step;
}

double pullVelocity(double distance)
{
    if (!std::isfinite(distance) || std::abs(distance) <= 6.0)
        return 0.0;
    return signOf(distance) * std::min(std::abs(distance) - 6.0, 60.0);
}

double dragSpeed(int dy, double devicePixelRatio, qint64 elapsedMs)
{
    const double dpr = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    const double seconds = static_cast<double>(std::max<qint64>(elapsedMs, 1)) / 1000.0;
    return (std::abs(dy) / dpr) / seconds;
}

double scrollAcceleration(double logicalPixelsPerSecond)
{
    if (!std::isfinite(logicalPixelsPerSecond))
        return 1.0;
    return std::clamp(logicalPixelsPerSecond / 250.0, 1.0, 5.0);
}

double pixelsPerSlice(double logicalHeight, double devicePixelRatio, int slices)
{
    const int n = std::max(slices, 1);
    return std::max(logicalHeight * devicePixelRatio / n, 2.0);
}

int takeSliceSteps(double& remainder, double pixelsPerSlice)
{
    if (!(pixelsPerSlice > 0.0) || !std::isfinite(remainder))
        return 0;
    const int k = static_cast<int>(std::trunc(remainder / pixelsPerSlice));
    remainder -= k * pixelsPerSlice;
    return k;
}

int sliceBarSlice(double x, double left, double width, int count, bool inverted)
{
    if (count < 2 || !(width > 0.0) || !std::isfinite(x))
        return -1;
    double t = std::clamp((x - left) / width, 0.0, 1.0);
    if (inverted)
        t = 1.0 - t;
    return static_cast<int>(std::lround((count - 1) * t));
}

LayerWindow dragLayerWindow(const LayerWindow& window, double rangeMin, double rangeMax, bool ct, bool suv,
                            int dx, int dy)
{
    const double step =
        std::clamp((rangeMax - rangeMin) / 1024.0, 1.0, 64.0) * (ct ? 0.15 : 1.0) * (suv ? 0.02 : 1.0);
    const double centre = (window.low + window.high) / 2.0 - dy * step;
    const double width = std::max((window.high - window.low) + dx * step, 0.001);
    LayerWindow out;
    out.low = centre - width / 2.0;
    out.high = std::max(out.low + 1e-6, centre + width / 2.0);
    return out;
}

void SliceInteractorStyle::scrollDragMove(int x, int y)
{
    SliceView* view = view_;
    if (!view)
        return;
    if (view->rotatingProjection()) {
        // A sideways drag turns the projection, at most once per frame with
        // everything gathered since the last turn.
        pendingSpin_ += x - lastPos_[0];
        lastPos_ = {x, y};
        QPointer<SliceView> target = view;
        view->scheduleThrottledAction([this, target] {
            const double turn = pendingSpin_;
            pendingSpin_ = 0.0;
            if (target)
                target->turnProjection(turn * 0.5);
        });
        return;
    }
    const double dpr = view->devicePixelRatioF();
    const int dy = y - lastPos_[1];
    switch (mouseSettings().dragToScroll) {
    case 2:
        view->setScrollVelocity((pressPos_[1] - y) / dpr);
        return;
    case 1: {
        const qint64 ms = dragTimer_.isValid() ? dragTimer_.restart() : 1;
        if (!dragTimer_.isValid())
            dragTimer_.start();
        scrollRemainder_ += dy * scrollAcceleration(dragSpeed(dy, dpr, ms));
        const int k =
            takeSliceSteps(scrollRemainder_, pixelsPerSlice(view->height(), dpr, view->sliceCount()));
        if (k != 0)
            view->queueSliceSteps(-k);
        break;
    }
    default: {
        scrollRemainder_ += dy;
        const int k =
            takeSliceSteps(scrollRemainder_, pixelsPerSlice(view->height(), dpr, view->sliceCount()));
        if (k != 0)
            view->stepSlices(-k);
        break;
    }
    }
    lastPos_ = {x, y};
}

} // namespace qd::view
