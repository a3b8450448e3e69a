// Smart measure engine: stroke recognition, click-click distances, second
// clicks, Tab alternatives, hit test and how steps change a measurement list.
#include "measure/smart/engine/smart_measure.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qd::measure;
using namespace qd::measure::smart;

namespace {

constexpr double kScale = 0.5; // mm per screen point: thresholds hold on screen

// Feeds a whole gesture: press at the first point, moves, release at the
// last; points are in screen points, times in ms from t0.
Step gesture(State& s, const std::vector<Point2>& screen, double t0, double dt = 10.0)
{
    const auto mm = [](const Point2& p) { return Point2{p[0] * kScale, p[1] * kScale}; };
    press(s, mm(screen.front()), t0, kScale);
    for (std::size_t i = 1; i + 1 < screen.size(); ++i)
        move(s, mm(screen[i]), t0 + dt * i, kScale);
    return release(s, mm(screen.back()), t0 + dt * (screen.size() - 1), kScale);
}

Step click(State& s, const Point2& screen, double t)
{
    return gesture(s, {screen, screen}, t, 0.0);
}

std::vector<Point2> circle(double radius, int n, double cx = 100, double cy = 100)
{
    std::vector<Point2> p;
    for (int i = 0; i <= n; ++i)
        p.push_back({cx + radius * std::cos(2 * M_PI * i / n), cy + radius * std::sin(2 * M_PI * i / n)});
    return p;
}

std::vector<int> kinds(const std::vector<Candidate>& list)
{
    std::vector<int> k;
    for (const Candidate& c : list)
        k.push_back(c.kind);
    return k;
}

} // namespace

TEST(MeasureSmart, StrokesAreRecognised)
{
    struct Case
    {
        const char* name;
        std::vector<Point2> stroke;
        double dt;
        int action, hint;
        std::vector<int> alternatives;
    };
    const Case cases[] = {
        {"long wiggle within 5 points is a click",
         {{0, 0}, {4, 0}, {-4, 2}, {3, -3}, {0, 4}, {1, 1}},
         10,
         kNothing,
         kWaitingOtherEnd,
         {}},
        {"straight drag of 4 points is a click",
         {{0, 0}, {2, 0}, {4, 0}},
         10,
         kNothing,
         kWaitingOtherEnd,
         {}},
        {"out 6 points and back is nothing",
         {{0, 0}, {3, 0}, {6, 0}, {3, 0}, {0, 0}},
         10,
         kRemovePreview,
         kNothingMeasured,
         {}},
        {"straight line is a distance",
         {{0, 0}, {20, 1}, {40, 0}, {60, 0}},
         10,
         kFinish,
         kDistanceMade,
         {kDistanceKind}},
        {"quick round loop: circle first",
         circle(20, 40),
         20,
         kFinish,
         kAlternativesHint,
         {kCircleKind, kAreaKind}},
        {"slow round loop: area first",
         circle(20, 40),
         40,
         kFinish,
         kAlternativesHint,
         {kAreaKind, kCircleKind}},
        {"arc: distance and free length",
         {{0, 0}, {20, 15}, {40, 20}, {60, 15}, {80, 0}},
         10,
         kFinish,
         kAlternativesHint,
         {kDistanceKind, kAreaKind, kFreeLengthKind}},
    };
    for (const Case& c : cases) {
        State s;
        const Step step = gesture(s, c.stroke, 1000, c.dt);
        EXPECT_EQ(step.action, c.action) << c.name;
        EXPECT_EQ(step.hint, c.hint) << c.name;
        EXPECT_EQ(kinds(s.alternatives), c.alternatives) << c.name;
        if (!c.alternatives.empty()) {
            EXPECT_EQ(step.candidate.kind, c.alternatives.front()) << c.name;
        }
    }

    // The circle's box is centred on the loop with its mean radius (in mm).
    State s;
    const Step quick = gesture(s, circle(20, 40), 0, 20);
    ASSERT_EQ(quick.candidate.type, kEllipse);
    EXPECT_NEAR(quick.candidate.points[0][0], 40.0, 1e-6);
    EXPECT_NEAR(quick.candidate.points[1][1], 60.0, 1e-6);
    EXPECT_NEAR(candidateAreaCm2(quick.candidate), M_PI * 100 / 100.0, 1e-6);
    // The polygon drops the closing overlap.
    const Candidate area = s.alternatives[1];
    EXPECT_EQ(area.type, kFreehand);
    EXPECT_GE(area.points.size(), 3u);
    EXPECT_GT(std::hypot(area.points.back()[0] - area.points.front()[0],
                         area.points.back()[1] - area.points.front()[1]),
              2 * kScale);
}

TEST(MeasureSmart, MovingPreviewsTheRawStroke)
{
    State s;
    press(s, {0, 0}, 0, kScale);
    EXPECT_EQ(move(s, {2 * kScale, 0}, 5, kScale).action, kNothing);
    const Step m = move(s, {6 * kScale, 0}, 10, kScale);
    EXPECT_EQ(m.action, kPreview);
    EXPECT_EQ(m.candidate.type, kOpenPolyline);
    EXPECT_EQ(m.candidate.points.size(), 3u);
}

TEST(MeasureSmart, ClickClickDistanceAndItsWindow)
{
    State s;
    EXPECT_EQ(click(s, {0, 0}, 0).hint, kWaitingOtherEnd);
    EXPECT_TRUE(s.pendingClickAlive(2500));
    EXPECT_TRUE(wantsClick(s, {10 * kScale, 0}, 2000, kScale));
    EXPECT_FALSE(wantsClick(s, {4 * kScale, 0}, 2000, kScale));
    const Step d = click(s, {40, 0}, 2000);
    EXPECT_EQ(d.action, kFinish);
    EXPECT_EQ(d.hint, kDistanceMade);
    EXPECT_EQ(d.candidate.points, (std::vector<Point2>{{0, 0}, {20, 0}}));
    EXPECT_TRUE(s.secondClickOffer);
    EXPECT_TRUE(s.preferRecist);

    State late;
    click(late, {0, 0}, 0);
    const Step again = click(late, {40, 0}, 3000);
    EXPECT_EQ(again.action, kNothing);
    EXPECT_EQ(again.hint, kWaitingOtherEnd);
    EXPECT_EQ(late.pendingPoint, (Point2{20, 0}));

    // A too-close second click replaces the pending one.
    State close;
    click(close, {0, 0}, 0);
    EXPECT_EQ(click(close, {3, 0}, 100).action, kNothing);
    EXPECT_EQ(close.pendingPoint, (Point2{1.5, 0}));

    // A change of slice drops the pending click.
    State moved;
    moved.rebind(2, 10, nullptr);
    click(moved, {0, 0}, 0);
    EXPECT_FALSE(moved.rebind(2, 10, nullptr));
    EXPECT_TRUE(moved.rebind(2, 11, nullptr));
    EXPECT_FALSE(moved.pendingClick);
}

TEST(MeasureSmart, SecondClickOffers)
{
    const Thresholds t;
    const Point2 a{0, 0}, b{100, 0}; // L = 100 mm = 200 points
    struct Case
    {
        const char* name;
        Point2 click;
        bool recistFirst;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"near an end", {2, 3}, false, {}},
        {"near the line", {50, 3}, false, {}},
        {"too far from both", {0, 250}, false, {}},
        {"middle, within half: angle then RECIST", {50, 30}, false, {kAngleKind, kRecistKind, kDistanceKind}},
        {"middle after two clicks: RECIST first", {50, 30}, true, {kRecistKind, kAngleKind, kDistanceKind}},
        {"beyond an end: angle only", {130, 30}, false, {kAngleKind, kDistanceKind}},
        {"too far off the line for RECIST", {50, 60}, false, {kAngleKind, kDistanceKind}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kinds(secondClickCandidates(a, b, c.recistFirst, c.click, t, kScale)), c.kinds) << c.name;

    const auto near = secondClickCandidates(a, b, false, {10, 30}, t, kScale);
    EXPECT_EQ(near[0].points, (std::vector<Point2>{b, a, {10, 30}})); // vertex at the nearer end, A here
    const auto tie = secondClickCandidates(a, b, false, {50, 30}, t, kScale);
    EXPECT_EQ(tie[0].points, (std::vector<Point2>{a, b, {50, 30}})); // equidistant: vertex B
    EXPECT_EQ(tie[1].points[3], (Point2{50, -30}));                  // short axis mirrored
    EXPECT_TRUE(secondClickCandidates(a, a, false, {50, 30}, t, kScale).empty());
}

TEST(MeasureSmart, TabCyclesAndSwitchesGuardUserEdits)
{
    State s;
    gesture(s, {{0, 0}, {20, 15}, {40, 20}, {60, 15}, {80, 0}}, 0);
    ASSERT_EQ(s.alternatives.size(), 3u);
    std::vector<Measurement> list;
    SmartTag tag;
    int tags = 0;
    int snapshots = 0;
    const auto makeTag = [&] { return "smart-" + std::to_string(++tags); };
    const auto before = [&] { ++snapshots; };
    applyStep({kFinish, kAlternativesHint, s.current, {}, false}, list, tag, 2, 4, makeTag, before);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ownerTag, "smart-1");
    EXPECT_EQ(list[0].slice, 4);

    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        const Step step = nextAlternative(s);
        ASSERT_EQ(step.action, kSwitch);
        const ApplyResult r = applyStep(step, list, tag, 2, 4, makeTag, before);
        EXPECT_EQ(r.place, ApplyResult::kUpdate);
        EXPECT_TRUE(r.changed);
        seen.push_back(s.index);
        EXPECT_EQ(list[0].type, step.candidate.type);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));

    // The user dragged a point: the switch must not overwrite the edit.
    list[0].points[0][0] += 3;
    const auto edited = list[0];
    const ApplyResult r = applyStep(nextAlternative(s), list, tag, 2, 4, makeTag, before);
    EXPECT_TRUE(r.reset);
    EXPECT_EQ(list[0].points, edited.points);
    // Another slice: reset as well.
    EXPECT_TRUE(applyStep(nextAlternative(s), list, tag, 2, 5, makeTag, before).reset);

    State single;
    gesture(single, {{0, 0}, {20, 1}, {40, 0}, {60, 0}}, 0);
    EXPECT_EQ(nextAlternative(single).action, kNothing);
}

TEST(MeasureSmart, PreviewFinishAndRemoval)
{
    std::vector<Measurement> list(1);
    list[0].ownerTag = "user";
    SmartTag tag;
    int snapshots = 0;
    const auto makeTag = [] { return std::string("smart"); };
    const auto before = [&] { ++snapshots; };
    Step preview{kPreview, kKeepHint, {kFreeLengthKind, kOpenPolyline, {{0, 0}, {1, 1}}}, {}, false};
    ApplyResult r = applyStep(preview, list, tag, 2, 0, makeTag, before);
    EXPECT_EQ(r.place, ApplyResult::kNew);
    EXPECT_TRUE(tag.previewLive);
    preview.candidate.points.push_back({2, 2});
    r = applyStep(preview, list, tag, 2, 0, makeTag, before);
    EXPECT_EQ(r.place, ApplyResult::kUpdate);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(snapshots, 1);

    r = applyStep({kRemovePreview, kNothingMeasured, {}, {}, false}, list, tag, 2, 0, makeTag, before);
    EXPECT_EQ(r.place, ApplyResult::kRemove);
    EXPECT_TRUE(r.dropUndo);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ownerTag, "user");

    applyStep(preview, list, tag, 2, 0, makeTag, before);
    r = applyStep({kFinish, kSingleResult, {kDistanceKind, kDistance, {{0, 0}, {5, 0}}}, {}, false}, list,
                  tag, 2, 0, makeTag, before);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(tag.previewLive);
    EXPECT_EQ(list.back().type, kDistance);
    // With no live preview, removal does nothing.
    r = applyStep({kRemovePreview, kNothingMeasured, {}, {}, false}, list, tag, 2, 0, makeTag, before);
    EXPECT_EQ(r.place, ApplyResult::kNone);
    EXPECT_EQ(list.size(), 2u);
}

TEST(MeasureSmart, SecondClickAfterALineAndDoubleClick)
{
    State s;
    gesture(s, {{0, 0}, {100, 0}, {200, 0}}, 0); // 100 mm line, offer opens
    EXPECT_TRUE(wantsClick(s, {50, 30}, 1000, kScale));
    const Step step = click(s, {100, 60}, 1000);
    EXPECT_EQ(step.action, kSwitch);
    EXPECT_TRUE(step.checkPrevious);
    EXPECT_EQ(step.previous.type, kDistance);
    EXPECT_EQ(kinds(s.alternatives), (std::vector<int>{kAngleKind, kRecistKind, kDistanceKind}));

    // After a double click, its second press and release are swallowed.
    s.clearAfterDoubleClick();
    EXPECT_EQ(press(s, {0, 0}, 2000, kScale).action, kNothing);
    EXPECT_EQ(s.phase, 2);
    EXPECT_EQ(release(s, {0, 0}, 2010, kScale).action, kNothing);
    EXPECT_EQ(s.phase, 0);
    EXPECT_FALSE(s.pendingClick);
}

TEST(MeasureSmart, HitTest)
{
    std::vector<Measurement> list(4);
    list[0] = {kDistance, 2, 0, {{0, 0}, {10, 0}}, "", "a", false};
    list[1] = {kFreehand, 2, 0, {{5, 5}, {6, 5}, {6, 6}}, "", "b", false};
    list[2] = {kAngle, 2, 0, {{20, 0}, {20, 10}, {30, 10}}, "", "c", false};
    list[3] = {kDistance, 2, 0, {{0, 0}, {0, 10}}, "", "smart", false};
    const auto hit = [&](Point2 p, const std::string& excluded = "") {
        return hitMeasurement(list, p, excluded, {}, 2.0, 1.0);
    };
    EXPECT_EQ(hit({0.5, 0.5}), 3);          // shared end point: the later one
    EXPECT_EQ(hit({0.5, 0.5}, "smart"), 0); // excluded tag
    EXPECT_EQ(hit({5, 5}), -1);             // freehand points do not count
    EXPECT_EQ(hit({25, 10.5}), 2);          // second arm of the angle
    EXPECT_EQ(hit({5, 0.9}), 0);            // on the segment
    EXPECT_EQ(hit({5, 1.0}), -1);           // strictly closer only
    EXPECT_EQ(hitMeasurement(
                  list, {0.5, 0.5}, "", [](const Measurement& m) { return m.ownerTag != "smart"; }, 2, 1),
              0);
}
