// Smart-measure recognition: stroke shape analysis, alternatives, the
// click-click distance and second-click offers, hit test and list updates.
#include "measure/smart/engine/smart_measure.h"

#include "measure/engine/measure_math.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace qd::measure::smart {
namespace {

std::vector<Point2> planePoints(const std::vector<StrokePoint>& stroke)
{
    std::vector<Point2> out;
    out.reserve(stroke.size());
    for (const StrokePoint& p : stroke)
        out.push_back(p.point);
    return out;
}

// Centroid by the shoelace sum over the closed outline (mean of the points
// when it encloses nothing); also returns the signed doubled area.
Point2 centroidOf(const std::vector<Point2>& p, double* twiceArea = nullptr)
{
    double sum = 0.0, cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % p.size()];
        const double cross = a[0] * b[1] - b[0] * a[1];
        sum += cross;
        cx += cross * (a[0] + b[0]);
        cy += cross * (a[1] + b[1]);
    }
    if (twiceArea)
        *twiceArea = sum;
    if (std::fabs(sum) > 1e-12)
        return {cx / (3.0 * sum), cy / (3.0 * sum)};
    double mx = 0.0, my = 0.0;
    for (const Point2& q : p) {
        mx += q[0];
        my += q[1];
    }
    const double n = static_cast<double>(std::max<std::size_t>(p.size(), 1));
    return {mx / n, my / n};
}

double segmentDistance(const Point2& p, const Point2& a, const Point2& b)
{
    const double cx = b[0] - a[0], cy = b[1] - a[1];
    const double l2 = cx * cx + cy * cy;
    if (!(l2 > 0.0))
        return distance2d(p, a);
    const double t = std::clamp(((p[0] - a[0]) * cx + (p[1] - a[1]) * cy) / l2, 0.0, 1.0);
    return distance2d(p, {a[0] + t * cx, a[1] + t * cy});
}

Candidate distanceCandidate(const Point2& a, const Point2& b)
{
    return {kDistanceKind, kDistance, {a, b}};
}

} // namespace

std::string kindName(int kind)
{
    switch (kind) {
    case kDistanceKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "distância");
    case kAngleKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "ângulo");
    case kAreaKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "área");
    case kCircleKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "ROI circular");
    case kRecistKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "RECIST (eixo longo e curto)");
    case kFreeLengthKind:
        return QT_TRANSLATE_NOOP("SmartMeasure", "comprimento livre");
    default:
        return {};
    }
}

void State::clear()
{
    phase = 0;
    stroke.clear();
    moved = false;
    pendingClick = false;
    secondClickOffer = false;
    secondClickAlternatives.clear();
    alternatives.clear();
    index = 0;
}

void State::clearAfterDoubleClick()
{
    clear();
    phase = 3;
}

bool State::rebind(int newAxis, int newSlice, const void* newVolume)
{
    if (keySet && axis == newAxis && slice == newSlice && volume == newVolume)
        return false;
    const bool anything = pendingClick || secondClickOffer || !alternatives.empty() ||
                          !secondClickAlternatives.empty() || phase == 1;
    clear();
    keySet = true;
    axis = newAxis;
    slice = newSlice;
    volume = newVolume;
    return anything;
}

bool State::pendingClickAlive(double time) const
{
    return (pendingClick && time - pendingTime <= thresholds.pendingLife) ||
           (secondClickOffer && time - segmentTime <= thresholds.offerLife);
}

StrokeShape analyseStroke(const std::vector<StrokePoint>& stroke, const Thresholds& t, double s)
{
    StrokeShape shape;
    if (stroke.empty() || !(s > 0.0))
        return shape;
    const std::vector<Point2> p = planePoints(stroke);
    shape.duration = stroke.back().time - stroke.front().time;
    for (std::size_t i = 0; i < p.size(); ++i) {
        shape.extent = std::max(shape.extent, distance2d(p.front(), p[i]));
        if (i > 0)
            shape.path += distance2d(p[i - 1], p[i]);
    }
    shape.chord = distance2d(p.front(), p.back()) / s;
    shape.extent /= s;
    shape.path /= s;
    if (t.clickRadius >= shape.extent)
        return shape;
    for (const Point2& q : p)
        shape.deviation = std::max(shape.deviation, segmentDistance(q, p.front(), p.back()));
    shape.deviation /= s;

    double twice = 0.0;
    const Point2 c = centroidOf(p, &twice);
    shape.area = std::fabs(twice) * 0.5 / (s * s);

    double sum = 0.0, squares = 0.0;
    double total = 0.0, previousAngle = 0.0;
    bool havePrevious = false;
    for (const Point2& q : p) {
        const double r = distance2d(q, c);
        sum += r;
        squares += r * r;
        if (r > 1e-9) {
            const double angle = std::atan2(q[1] - c[1], q[0] - c[0]);
            if (havePrevious) {
                double d = angle - previousAngle;
                while (d > M_PI)
                    d -= 2.0 * M_PI;
                while (d <= -M_PI)
                    d += 2.0 * M_PI;
                total += d;
            }
            previousAngle = angle;
            havePrevious = true;
        }
    }
    const double n = static_cast<double>(p.size());
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    shape.spread = mean > 0.0 ? std::sqrt(std::max(variance, 0.0)) / mean : 1.0;
    shape.turning = std::fabs(total) * 180.0 / M_PI;

    if (shape.chord <= std::max(t.closeRelative * shape.path, t.closeAbsolute) && shape.area >= t.minArea &&
        shape.path >= 3.0 * shape.chord) {
        shape.shapeClass = kLoop;
        shape.circular = shape.spread <= t.circleSpread && shape.turning >= t.circleTurning;
    } else if (shape.chord >= t.minChord &&
               shape.deviation <= std::max(shape.chord * t.straightRelative, t.straightAbsolute)) {
        shape.shapeClass = kLine;
    } else {
        shape.shapeClass = kCurve;
    }
    return shape;
}

Candidate loopPolygon(const std::vector<Point2>& points, double s)
{
    std::vector<Point2> p = resamplePolyline(points, 2.0 * s);
    if (p.size() > 3 && distance2d(p.back(), p.front()) < 2.0 * s) {
        do
            p.pop_back();
        while (p.size() > 3 && distance2d(p.back(), p.front()) < 2.0 * s);
    }
    return {kAreaKind, kFreehand, std::move(p)};
}

StrokeShape recognise(const std::vector<StrokePoint>& stroke, const Thresholds& t, double s)
{
    StrokeShape shape = analyseStroke(stroke, t, s);
    if (shape.shapeClass == kTooSmall)
        return shape;
    const std::vector<Point2> p = planePoints(stroke);
    auto& alt = shape.alternatives;
    if (shape.shapeClass == kLine) {
        alt.push_back(distanceCandidate(p.front(), p.back()));
    } else if (shape.shapeClass == kLoop) {
        const Candidate polygon = loopPolygon(p, s);
        const Point2 c = centroidOf(p);
        double radius = 0.0;
        for (const Point2& q : p)
            radius += distance2d(q, c);
        radius /= static_cast<double>(p.size());
        const Candidate circle{
            kCircleKind, kEllipse, {{c[0] - radius, c[1] - radius}, {c[0] + radius, c[1] + radius}}};
        if (shape.circular && shape.duration <= t.circleDuration) {
            alt.push_back(circle);
            if (polygon.points.size() > 2)
                alt.push_back(polygon);
        } else {
            if (polygon.points.size() > 2)
                alt.push_back(polygon);
            alt.push_back(circle);
        }
    } else {
        if (shape.chord >= t.minChord)
            alt.push_back(distanceCandidate(p.front(), p.back()));
        if (shape.area >= t.minArea) {
            Candidate polygon = loopPolygon(p, s);
            if (polygon.points.size() > 2)
                alt.push_back(std::move(polygon));
        }
        if (shape.path >= 3.0 * t.minChord) {
            std::vector<Point2> line = resamplePolyline(p, s);
            if (line.size() >= 2)
                alt.push_back({kFreeLengthKind, kOpenPolyline, std::move(line)});
        }
    }
    return shape;
}

std::vector<Candidate> secondClickCandidates(const Point2& a, const Point2& b, bool preferRecist,
                                             const Point2& c, const Thresholds& t, double s)
{
    std::vector<Candidate> out;
    const double length = distance2d(a, b);
    if (!(s > 0.0) || !(length > 0.0))
        return out;
    const double dA = distance2d(c, a), dB = distance2d(c, b);
    const double m = std::min(dA, dB);
    const double cx = b[0] - a[0], cy = b[1] - a[1];
    const double w = ((c[0] - a[0]) * cx + (c[1] - a[1]) * cy) / (length * length);
    const double wc = std::clamp(w, 0.0, 1.0);
    const double h = distance2d(c, {a[0] + wc * cx, a[1] + wc * cy});
    if (m < t.clickClearance * s || h < t.clickClearance * s ||
        m > std::max(t.nearRatio * length, t.nearPoints * s))
        return out;
    const Candidate angle{kAngleKind, kAngle,
                          dA >= dB ? std::vector<Point2>{a, b, c} : std::vector<Point2>{b, a, c}};
    const bool offerRecist =
        t.recistLow <= w && w <= t.recistHigh && h <= length * std::min(0.5, t.recistOffset);
    Candidate recist;
    if (offerRecist) {
        const Point2 foot{a[0] + w * cx, a[1] + w * cy};
        recist = {kRecistKind, kLengthWidth, {a, b, c, {2.0 * foot[0] - c[0], 2.0 * foot[1] - c[1]}}};
    }
    if (preferRecist && offerRecist) {
        out.push_back(recist);
        out.push_back(angle);
    } else {
        out.push_back(angle);
        if (offerRecist)
            out.push_back(recist);
    }
    out.push_back(distanceCandidate(a, b));
    return out;
}

Step press(State& st, const Point2& point, double time, double scale)
{
    if (st.phase == 3) {
        st.phase = 2;
        return {};
    }
    st.secondClickAlternatives.clear();
    if (st.secondClickOffer && time - st.segmentTime <= st.thresholds.offerLife)
        st.secondClickAlternatives =
            secondClickCandidates(st.segmentA, st.segmentB, st.preferRecist, point, st.thresholds, scale);
    st.secondClickOffer = false;
    st.phase = 1;
    st.moved = false;
    st.stroke = {{point, time}};
    return {};
}

Step move(State& st, const Point2& point, double time, double scale)
{
    Step step;
    if (st.phase != 1 || st.stroke.empty())
        return step;
    st.stroke.push_back({point, time});
    if (scale > 0.0 && !st.moved &&
        distance2d(st.stroke.front().point, point) / scale > st.thresholds.clickRadius)
        st.moved = true;
    if (st.moved) {
        step.action = kPreview;
        step.candidate = {kFreeLengthKind, kOpenPolyline, planePoints(st.stroke)};
    }
    return step;
}

Step release(State& st, const Point2& point, double time, double scale)
{
    Step step;
    if (st.phase == 2) {
        st.phase = 0;
        return step;
    }
    if (st.phase != 1 || st.stroke.empty())
        return step;
    st.phase = 0;
    if (!(st.stroke.size() > 1 && st.stroke.back().point == point))
        st.stroke.push_back({point, time});
    StrokeShape shape = recognise(st.stroke, st.thresholds, scale);
    const bool wasMoved = st.moved;
    st.moved = false;
    std::vector<Candidate> second = std::move(st.secondClickAlternatives);
    st.secondClickAlternatives.clear();
    const Point2 first = st.stroke.front().point;

    if (shape.shapeClass != kTooSmall) {
        st.pendingClick = false;
        if (shape.alternatives.empty()) {
            st.alternatives.clear();
            st.index = 0;
            step.action = wasMoved ? kRemovePreview : kNothing;
            step.hint = kNothingMeasured;
            return step;
        }
        st.alternatives = std::move(shape.alternatives);
        st.index = 0;
        st.current = st.alternatives.front();
        step.action = kFinish;
        step.candidate = st.current;
        if (shape.shapeClass == kLine) {
            st.secondClickOffer = true;
            st.segmentA = first;
            st.segmentB = st.stroke.back().point;
            st.preferRecist = false;
            st.segmentTime = time;
            step.hint = kDistanceMade;
        } else {
            step.hint = st.alternatives.size() >= 2 ? kAlternativesHint : kSingleResult;
        }
        return step;
    }
    if (!second.empty()) {
        st.alternatives = std::move(second);
        st.index = 0;
        st.pendingClick = false;
        step.action = kSwitch;
        step.hint = kAlternativesHint;
        step.candidate = st.alternatives.front();
        step.previous = st.current;
        step.checkPrevious = true;
        st.current = st.alternatives.front();
        return step;
    }
    if (st.pendingClick && time - st.pendingTime <= st.thresholds.pendingLife) {
        if (distance2d(first, st.pendingPoint) >= st.thresholds.minChord * scale) {
            st.alternatives = {distanceCandidate(st.pendingPoint, first)};
            st.index = 0;
            st.secondClickOffer = true;
            st.segmentA = st.pendingPoint;
            st.segmentB = first;
            st.preferRecist = true;
            st.segmentTime = time;
            st.pendingClick = false;
            st.current = st.alternatives.front();
            step.action = kFinish;
            step.hint = kDistanceMade;
            step.candidate = st.current;
            return step;
        }
    }
    st.pendingClick = true;
    st.pendingPoint = first;
    st.pendingTime = time;
    step.hint = kWaitingOtherEnd;
    return step;
}

Step nextAlternative(State& st)
{
    Step step;
    if (st.alternatives.size() < 2)
        return step;
    st.index = (st.index + 1) % static_cast<int>(st.alternatives.size());
    st.secondClickOffer = false;
    st.secondClickAlternatives.clear();
    st.pendingClick = false;
    step.action = kSwitch;
    step.hint = kAlternativesHint;
    step.candidate = st.alternatives[static_cast<std::size_t>(st.index)];
    step.previous = st.current;
    step.checkPrevious = true;
    st.current = step.candidate;
    return step;
}

bool wantsClick(const State& st, const Point2& point, double time, double scale)
{
    if (st.secondClickOffer && time - st.segmentTime <= st.thresholds.offerLife &&
        !secondClickCandidates(st.segmentA, st.segmentB, st.preferRecist, point, st.thresholds, scale)
             .empty())
        return true;
    return st.pendingClick && time - st.pendingTime <= st.thresholds.pendingLife &&
           distance2d(point, st.pendingPoint) >= st.thresholds.minChord * scale;
}

double candidateAreaCm2(const Candidate& c)
{
    if (c.type == kEllipse && c.points.size() == 2)
        return M_PI * (std::fabs(c.points[1][0] - c.points[0][0]) / 2.0) *
               (std::fabs(c.points[1][1] - c.points[0][1]) / 2.0) / 100.0;
    if (c.type == kFreehand && c.points.size() >= 3)
        return polygonArea(c.points) / 100.0;
    return 0.0;
}

bool sameShape(const Measurement& m, const Candidate& c)
{
    if (m.type != c.type || m.points.size() != c.points.size())
        return false;
    for (std::size_t i = 0; i < m.points.size(); ++i)
        if (!(std::fabs(m.points[i][0] - c.points[i][0]) <= 1e-6) ||
            !(std::fabs(m.points[i][1] - c.points[i][1]) <= 1e-6))
            return false;
    return true;
}

int hitMeasurement(const std::vector<Measurement>& list, const Point2& point, const std::string& excludedTag,
                   const std::function<bool(const Measurement&)>& filter, double pointRadius,
                   double segmentRadius)
{
    const auto skipped = [&](const Measurement& m) {
        return (!excludedTag.empty() && m.ownerTag == excludedTag) || (filter && !filter(m));
    };
    int best = -1;
    double bestDistance = pointRadius;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const Measurement& m = list[static_cast<std::size_t>(i)];
        if (skipped(m) || m.type == kFreehand || m.type == kOpenPolyline)
            continue;
        for (const Point2& p : m.points) {
            const double d = distance2d(p, point);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    if (best >= 0)
        return best;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const Measurement& m = list[static_cast<std::size_t>(i)];
        if (skipped(m) || m.points.size() < 2)
            continue;
        std::vector<std::pair<int, int>> segments;
        if (m.type == kDistance) {
            segments = {{0, 1}};
        } else if (m.type == kAngle) {
            segments = {{0, 1}};
            if (m.points.size() >= 3)
                segments.push_back({1, 2});
        } else if (m.type == kLengthWidth) {
            segments = {{0, 1}};
            if (m.points.size() >= 4)
                segments.push_back({2, 3});
        }
        for (const auto& [a, b] : segments)
            if (segmentDistance(point, m.points[static_cast<std::size_t>(a)],
                                m.points[static_cast<std::size_t>(b)]) < segmentRadius)
                return i;
    }
    return -1;
}

ApplyResult applyStep(const Step& step, std::vector<Measurement>& list, SmartTag& smart, int axis, int slice,
                      const std::function<std::string()>& makeTag, const std::function<void()>& beforeChange)
{
    ApplyResult result;
    smart.previewLive = smart.previewLive && !list.empty() && list.back().ownerTag == smart.tag;
    const auto append = [&] {
        if (beforeChange)
            beforeChange();
        Measurement m;
        m.type = step.candidate.type;
        m.axis = axis;
        m.slice = slice;
        m.points = step.candidate.points;
        m.ownerTag = makeTag ? makeTag() : std::string();
        smart.tag = m.ownerTag;
        list.push_back(std::move(m));
        result.place = ApplyResult::kNew;
        result.index = static_cast<int>(list.size()) - 1;
    };
    const auto updateLast = [&] {
        Measurement& m = list.back();
        m.type = step.candidate.type;
        m.points = step.candidate.points;
        result.place = ApplyResult::kUpdate;
        result.index = static_cast<int>(list.size()) - 1;
    };
    switch (step.action) {
    case kPreview:
        if (smart.previewLive) {
            updateLast();
        } else {
            append();
            smart.previewLive = true;
        }
        break;
    case kFinish:
        if (smart.previewLive) {
            updateLast();
            smart.previewLive = false;
        } else {
            append();
        }
        result.finished = true;
        break;
    case kSwitch: {
        int found = -1;
        if (!smart.tag.empty())
            for (int i = static_cast<int>(list.size()) - 1; i >= 0 && found < 0; --i)
                if (list[static_cast<std::size_t>(i)].ownerTag == smart.tag)
                    found = i;
        if (found < 0) {
            result.reset = true;
            break;
        }
        Measurement& m = list[static_cast<std::size_t>(found)];
        if (m.axis != axis || m.slice != slice || (step.checkPrevious && !sameShape(m, step.previous))) {
            result.reset = true;
            break;
        }
        if (beforeChange)
            beforeChange();
        m.type = step.candidate.type;
        m.points = step.candidate.points;
        result.place = ApplyResult::kUpdate;
        result.index = found;
        result.changed = true;
        break;
    }
    case kRemovePreview:
        if (smart.previewLive) {
            result.place = ApplyResult::kRemove;
            result.index = static_cast<int>(list.size()) - 1;
            list.pop_back();
            smart.previewLive = false;
            result.dropUndo = true;
        }
        break;
    default:
        break;
    }
    return result;
}

} // namespace qd::measure::smart
