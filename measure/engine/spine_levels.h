// Spine level labelling: the level vocabulary and its order, even spacing,
// the fit of level positions to an intensity profile along a drawn line, and
// the level a slice cuts.
#pragma once

#include "measure/engine/measurement.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace qd::measure {

// "C1".."C7" (0), "D1".."D12" (1), otherwise "L1".."L5","S1".
QStringList spineLevelNames(int region);
// A region word ("cervical", "torácica", "lombar"...) or an explicit list.
QStringList spineLevelNamesFor(const QString& text);
QString joinCodeList(const QStringList& names);
// Head-to-sacrum order: 100 × index of the letter in "CTLS" (D counts as T,
// others 400) plus the number.
int spineLevelOrdinal(const QString& name);
std::vector<Point2> evenPoints(const Point2& a, const Point2& b, int count);
// Distances from the line's start for `count` levels; polarity 0 tries both
// and keeps +1 only when it scores strictly higher.
std::vector<double> spineLevelPositions(const std::vector<double>& profile, int count, int polarity,
                                        double sampleSpacing);
std::vector<double> fitSpineLevelPositions(const std::vector<double>& profile, int count, int polarity,
                                           double* score, double sampleSpacing);
// The level (or disc, "L4-L5") that a slice at `position` with `normal` cuts;
// empty when unusable or nothing lies within the tolerance.
QString spineLevelAt(const std::vector<std::array<double, 3>>& points, const QStringList& names,
                     const std::array<double, 3>& position, const std::array<double, 3>& normal);

// The result of the automatic level detection on a sagittal image. Points
// are pixels of the labelled image (x = column, y = row), one per named level
// and in the order of `names`; `positions` are the same levels in mm along
// the spine. The names follow the vocabulary above and may end in "?".
struct SpineLevelSlices
{
    std::vector<Point2> points;
    std::vector<double> positions;
    std::vector<std::string> names;
    int region = 2;             // 0 cervical, 1 thoracic, 2 lumbar
    std::string reference;      // the level the count was anchored on ("C2", "S1"), empty when none
    bool fromSacrum = false;    // the count started at the sacrum
    double discSpacingMm = 0.0; // median distance between consecutive discs, 0 when not found
    double confidence = 0.0;    // 0..1
    std::vector<std::string> notes;
    std::string error; // empty on success
};

} // namespace qd::measure
