// The smart measure's engine: recognises strokes and clicks in the view plane
// as distances, areas, circular ROIs, free lengths, angles or long-and-short
// axes, keeps their alternatives and applies the result to a measurement
// list. Plane points are millimetres; time and scale are passed in.
#pragma once

#include "measure/engine/measurement.h"

#include <functional>
#include <string>
#include <vector>

namespace qd::measure::smart {

// Kinds of an alternative; the measurement type each creates is beside it.
enum Kind : int {
    kDistanceKind = 0,   // type 0, two ends
    kAngleKind = 1,      // type 1, end, vertex, end
    kAreaKind = 2,       // type 5, polygon
    kCircleKind = 3,     // type 3, box corners
    kRecistKind = 4,     // type 13, long-axis ends, short-axis ends
    kFreeLengthKind = 5, // type 14, polyline
};

// The Portuguese name of a kind ("distância", "ROI circular"...), translated
// for display in the context "SmartMeasure".
std::string kindName(int kind);

struct Candidate
{
    int kind = kDistanceKind;
    int type = kDistance;
    std::vector<Point2> points;
};

struct StrokePoint
{
    Point2 point{0, 0};
    double time = 0.0; // ms
};

// Lengths in screen points, areas in square points, times in ms.
struct Thresholds
{
    double clickRadius = 5.0;
    double minChord = 5.0;
    double straightAbsolute = 3.0;
    double straightRelative = 0.08;
    double closeAbsolute = 14.0;
    double closeRelative = 0.15;
    double minArea = 150.0;
    double circleSpread = 0.15;
    double circleTurning = 300.0;
    double circleDuration = 1200.0;
    double pendingLife = 2500.0;
    double offerLife = 2500.0;
    double clickClearance = 8.0;
    double nearRatio = 2.0;
    double nearPoints = 120.0;
    double recistLow = 0.2;
    double recistHigh = 0.8;
    double recistOffset = 0.5;
};

enum ShapeClass : int { kTooSmall = 0, kLine = 1, kLoop = 2, kCurve = 3 };

struct StrokeShape
{
    int shapeClass = kTooSmall;
    double path = 0.0;
    double chord = 0.0;
    double extent = 0.0;
    double deviation = 0.0;
    double area = 0.0;
    double spread = 1.0;
    double turning = 0.0; // degrees
    double duration = 0.0;
    bool circular = false;
    std::vector<Candidate> alternatives; // filled by recognise
};

enum Action : int { kNothing = 0, kPreview = 1, kFinish = 2, kSwitch = 3, kRemovePreview = 4 };
enum Hint : int {
    kKeepHint = 0,
    kWaitingOtherEnd = 1,
    kDistanceMade = 2,
    kAlternativesHint = 3,
    kSingleResult = 4,
    kNothingMeasured = 5,
};

struct Step
{
    int action = kNothing;
    int hint = kKeepHint;
    Candidate candidate;
    Candidate previous;
    bool checkPrevious = false;
};

// One per slice view.
struct State
{
    explicit State(const Thresholds& t = {}) : thresholds(t) {}

    Thresholds thresholds;
    int phase = 0; // 0 idle, 1 stroking, 2 swallow release, 3 swallow press
    std::vector<StrokePoint> stroke;
    bool moved = false;
    bool pendingClick = false;
    Point2 pendingPoint{0, 0};
    double pendingTime = 0.0;
    bool secondClickOffer = false;
    bool preferRecist = false;
    Point2 segmentA{0, 0};
    Point2 segmentB{0, 0};
    double segmentTime = 0.0;
    std::vector<Candidate> secondClickAlternatives;
    std::vector<Candidate> alternatives;
    int index = 0;
    Candidate current;
    bool keySet = false;
    int axis = -1;
    int slice = -1;
    const void* volume = nullptr;

    void clear();
    void clearAfterDoubleClick();
    // Drops all smart state when the view's axis, slice or volume changed;
    // true when something was pending.
    bool rebind(int axis, int slice, const void* volume);
    bool pendingClickAlive(double time) const;
};

Step press(State& state, const Point2& point, double time, double scale);
Step move(State& state, const Point2& point, double time, double scale);
Step release(State& state, const Point2& point, double time, double scale);
Step nextAlternative(State& state);
bool wantsClick(const State& state, const Point2& point, double time, double scale);

StrokeShape analyseStroke(const std::vector<StrokePoint>& stroke, const Thresholds& t, double scale);
StrokeShape recognise(const std::vector<StrokePoint>& stroke, const Thresholds& t, double scale);
Candidate loopPolygon(const std::vector<Point2>& points, double scale);
std::vector<Candidate> secondClickCandidates(const Point2& a, const Point2& b, bool preferRecist,
                                             const Point2& click, const Thresholds& t, double scale);
double candidateAreaCm2(const Candidate& candidate);
bool sameShape(const Measurement& measurement, const Candidate& candidate);

// Index of the measurement under the point (its points first, then its
// lines), or -1.
int hitMeasurement(const std::vector<Measurement>& measurements, const Point2& point,
                   const std::string& excludedTag, const std::function<bool(const Measurement&)>& filter,
                   double pointRadius, double segmentRadius);

// The measurement the smart tool made last and whether it is still a preview.
struct SmartTag
{
    std::string tag;
    bool previewLive = false;
};

struct ApplyResult
{
    enum Place : int { kNone = 0, kUpdate = 1, kNew = 2, kRemove = 3 };
    int place = kNone;
    int index = -1;
    bool finished = false;
    bool changed = false; // with a forced rebuild of its drawing
    bool dropUndo = false;
    bool reset = false;
};

ApplyResult applyStep(const Step& step, std::vector<Measurement>& measurements, SmartTag& smartTag, int axis,
                      int slice, const std::function<std::string()>& makeTag,
                      const std::function<void()>& beforeChange);

} // namespace qd::measure::smart
