// The slice-step player of the slice view and the arithmetic of scrolling by
// drag: queued steps and a hold-and-pull speed played one slice per tick, so
// that fast scrolling never skips an image.
#pragma once

#include <QtGlobal>

namespace qd::view {

class SlicePlayer
{
public:
    static constexpr int kTickMs = 16;
    // Steps a drag may queue ahead of the screen, and steps a pull may keep
    // waiting, each way.
    static constexpr int kQueueLimit = 8;
    static constexpr int kPullQueueLimit = 2;

    // Adds drag steps; a change of direction drops what was still queued.
    void queue(int steps);
    // Hold-and-pull: the pointer's distance from the press, logical pixels.
    void setPull(double distance);
    void stop();
    // One tick: the step to show now (-1, 0 or +1).
    int tick();
    bool idle() const { return queued_ == 0 && velocity_ == 0.0; }
    int queued() const { return queued_; }
    // Slices per second.
    double velocity() const { return velocity_; }

private:
    int queued_ = 0;
    double velocity_ = 0.0;
    double carry_ = 0.0; // fraction of a slice the pull has not yet reached
};

// Slices per second for a pull of `distance` logical pixels: a dead zone of
// 6 pixels, then one slice per second per pixel up to 60.
double pullVelocity(double distance);

// Speed of a drag move in logical pixels per second.
double dragSpeed(int dy, double devicePixelRatio, qint64 elapsedMs);
// Gain of the accelerated drag: 1 below 250 logical pixels per second, 5 from 1250.
double scrollAcceleration(double logicalPixelsPerSecond);
// Device pixels a drag moves per slice when the view's height spans the stack.
double pixelsPerSlice(double logicalHeight, double devicePixelRatio, int slices);
// Whole slices in `remainder` (device pixels, upwards positive); they are
// taken out of it.
int takeSliceSteps(double& remainder, double pixelsPerSlice);

// Slice under display x on the slice bar of a stack of `count` slices; -1
// when the bar cannot say (fewer than 2 slices, no width).
int sliceBarSlice(double x, double left, double width, int count, bool inverted);

// Window of the front (fusion or subtraction) layer after a window drag of
// (dx, dy) display pixels, y upwards: dragging right widens it, dragging up
// lowers its centre.
struct LayerWindow
{
    double low = 0.0;
    double high = 0.0;
};
LayerWindow dragLayerWindow(const LayerWindow& window, double rangeMin, double rangeMax, bool ct, bool suv,
                            int dx, int dy);

} // namespace qd::view
