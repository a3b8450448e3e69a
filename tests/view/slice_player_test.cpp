// The slice-step player and the scroll-drag arithmetic as tables: queued
// steps, hold-and-pull speed, acceleration, pixels per slice, the slice bar
// and the front-layer window drag.
#include "view/interaction/slice_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using qd::view::SlicePlayer;

// Steps shown by `ticks` ticks of a player.
std::vector<int> play(SlicePlayer& player, int ticks)
{
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i)
        out.push_back(player.tick());
    return out;
}

TEST(SlicePlayer, QueuedStepsPlayOneSlicePerTickCappedAtEightEachWay)
{
    struct Case
    {
        std::vector<int> queued; // successive queue calls
        int expectQueued;
    };
    const Case cases[] = {
        {{3}, 3},     {{3, 4}, 7},   {{5, 5}, 8},
        {{-20}, -8},  {{4, -1}, -1}, // a change of direction drops what was waiting
        {{-3, 2}, 2}, {{0}, 0},      {{6, 0, 1}, 7},
    };
    for (const auto& c : cases) {
        SlicePlayer p;
        for (int s : c.queued)
            p.queue(s);
        EXPECT_EQ(p.queued(), c.expectQueued);
        const int n = std::abs(c.expectQueued);
        const auto steps = play(p, n + 3);
        int sum = 0;
        for (int i = 0; i < n + 3; ++i) {
            EXPECT_LE(std::abs(steps[static_cast<std::size_t>(i)]), 1);
            sum += steps[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(sum, c.expectQueued);
        EXPECT_TRUE(p.idle());
    }
}

TEST(SlicePlayer, PullVelocityHasADeadZoneAndACeiling)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double distance, velocity;
    } cases[] = {{0, 0},    {6, 0},   {-6, 0},   {6.5, 0.5},  {10, 4},
                 {-10, -4}, {66, 60}, {400, 60}, {-400, -60}, {nan, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(qd::view::pullVelocity(c.distance), c.velocity) << c.distance;
}

TEST(SlicePlayer, PullPlaysAtItsSpeedOneStepPerTickWithoutBacklog)
{
    struct Case
    {
        double distance;
        int ticks;
        int expectSteps; // velocity × ticks × 16 ms, whole slices
    };
    const Case cases[] = {
        {66, 130, 124}, // 60 slices/s for 2.08 s
        {-66, 130, -124},
        {16, 130, 20}, // 10 slices/s
        {5, 130, 0},   // inside the dead zone
    };
    for (const auto& c : cases) {
        SlicePlayer p;
        p.setPull(c.distance);
        int sum = 0;
        for (int i = 0; i < c.ticks; ++i) {
            const int s = p.tick();
            EXPECT_LE(std::abs(s), 1);
            EXPECT_LE(std::abs(p.queued()), SlicePlayer::kPullQueueLimit);
            sum += s;
        }
        EXPECT_EQ(sum, c.expectSteps) << c.distance;
    }

    // turning the pull round starts the new direction from nothing, and a
    // stop ends everything at once
    SlicePlayer p;
    p.setPull(66);
    play(p, 10);
    p.setPull(-66);
    int sum = 0;
    for (int s : play(p, 10)) {
        EXPECT_LE(s, 0);
        sum += s;
    }
    EXPECT_LT(sum, 0);
    p.queue(5);
    p.stop();
    EXPECT_TRUE(p.idle());
    EXPECT_EQ(p.tick(), 0);
}

TEST(SlicePlayer, DragArithmetic)
{
    // speed in logical pixels per second; a still timer counts as 1 ms
    EXPECT_DOUBLE_EQ(qd::view::dragSpeed(10, 2.0, 20), 250.0);
    EXPECT_DOUBLE_EQ(qd::view::dragSpeed(-5, 1.0, 0), 5000.0);

    const struct
    {
        double speed, gain;
    } gains[] = {{0, 1}, {100, 1}, {250, 1}, {500, 2}, {1000, 4}, {1250, 5}, {9000, 5}};
    for (const auto& g : gains)
        EXPECT_DOUBLE_EQ(qd::view::scrollAcceleration(g.speed), g.gain) << g.speed;

    const struct
    {
        double height, dpr;
        int slices;
        double pixels;
    } heights[] = {{256, 1, 8, 32},   {256, 2, 8, 64},  {256, 1, 100, 2.56},
                   {256, 1, 1000, 2}, {256, 1, 0, 256}, {256, 1, 1, 256}};
    for (const auto& h : heights)
        EXPECT_DOUBLE_EQ(qd::view::pixelsPerSlice(h.height, h.dpr, h.slices), h.pixels) << h.slices;

    const struct
    {
        double remainder, perSlice;
        int steps;
        double left;
    } takes[] = {{70, 32, 2, 6}, {-70, 32, -2, -6}, {31, 32, 0, 31}, {64, 32, 2, 0}, {5, 0, 0, 5}};
    for (const auto& t : takes) {
        double r = t.remainder;
        EXPECT_EQ(qd::view::takeSliceSteps(r, t.perSlice), t.steps) << t.remainder;
        EXPECT_DOUBLE_EQ(r, t.left);
    }
}

TEST(SlicePlayer, SliceBarMapsItsTrackOntoTheStack)
{
    const struct
    {
        double x;
        int count;
        bool inverted;
        int slice;
    } cases[] = {
        {10, 11, false, 0},   {110, 11, false, 10}, {60, 11, false, 5}, {0, 11, false, 0},
        {500, 11, false, 10}, {10, 11, true, 10},   {110, 11, true, 0}, {64, 11, false, 5},
        {60, 1, false, -1},   {60, 0, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qd::view::sliceBarSlice(c.x, 10, 100, c.count, c.inverted), c.slice) << c.x;
    EXPECT_EQ(qd::view::sliceBarSlice(60, 10, 0, 11, false), -1);
}

TEST(SlicePlayer, FrontLayerWindowDrag)
{
    using qd::view::LayerWindow;
    const struct
    {
        double rangeMax;
        bool ct, suv;
        int dx, dy;
        double low, high;
    } cases[] = {
        // range 4096 → 4 per pixel; CT × 0.15 → 0.6
        {4096, true, false, 10, 0, -3, 103},
        {4096, true, false, 0, 10, -6, 94}, // up lowers the centre
        {4096, false, false, 10, 0, -20, 120},
        {4096, false, true, 10, 0, -0.4, 100.4}, // SUV layers 50 times finer
        {500, false, false, 0, -5, 5, 105},      // narrow range: 1 per pixel
        {1e9, false, false, 10, 0, -320, 420},   // at most 64 per pixel
    };
    for (const auto& c : cases) {
        const LayerWindow w = qd::view::dragLayerWindow({0, 100}, 0, c.rangeMax, c.ct, c.suv, c.dx, c.dy);
        EXPECT_NEAR(w.low, c.low, 1e-9);
        EXPECT_NEAR(w.high, c.high, 1e-9);
    }
    // never narrower than 0.001
    const LayerWindow thin = qd::view::dragLayerWindow({0, 100}, 0, 4096, false, false, -1000, 0);
    EXPECT_NEAR(thin.high - thin.low, 0.001, 1e-9);
    EXPECT_NEAR((thin.high + thin.low) / 2, 50, 1e-9);
}

} // namespace
