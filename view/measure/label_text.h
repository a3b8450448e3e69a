// The label text of each measurement type: lengths with their units, angles,
// region statistics with HU or SUV lines, and the texts of special measures.
#pragma once

#include "measure/engine/measurement.h"
#include "view/measure/region_sampling.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace qd::view {

class SliceView;

// May add a line under a labelled distance (for example reference values by
// age). Arguments: the view, the measurement, its length and whether the
// length is in millimetres. Process-wide; empty by default.
using DistanceNoteHook =
    std::function<QString(const SliceView* view, const qd::measure::Measurement& m, double length, bool mm)>;
void setDistanceNoteHook(DistanceNoteHook hook);

// Texts that other stations own: the spine measure classification and its
// listhesis text, and the extra lines of the knee measure. Unset parts are
// treated as "not a listhesis" and "no extra lines".
struct MeasureLabelServices
{
    std::function<int(const QString& label)> spineMeasureKind; // 5 = listhesis
    std::function<QString(double mmPerUnit, const std::vector<qd::measure::Point2>& points,
                          const QString& unit)>
        listhesisText;
    std::function<QStringList(const std::vector<qd::measure::Point2>& points, const QString& label)>
        kneeLines;
};
void setMeasureLabelServices(MeasureLabelServices services);

using RegionStatsFn = std::function<RegionStats(const qd::measure::Measurement&)>;

// What a label needs to know of the view that shows the measurement.
struct MeasurementLabelContext
{
    const SliceView* view = nullptr;
    // The view's measurements listed before this one (distances are paired).
    std::span<const qd::measure::Measurement> before;
    int unitKind = 0;         // 0 mm, 1 approximate mm, other pixels
    double lengthScale = 1.0; // calibrated length per world unit
    QString modality;         // of the displayed series
    double suvFactor = 0.0;   // of the displayed series; > 0 for PET with SUV data
    int slabMode = 0;         // 0 off, 1 maximum, 2 minimum, 3 mean
    double slabThickness = 0.0;
    // Statistics of the displayed volume's voxels (required for regions).
    RegionStatsFn regionStats;
    // Set while a fusion layer is shown: the same region in the fusion image.
    RegionStatsFn fusionStats;
    double fusionSuvFactor = 0.0;
    // Set while a PET companion for SUV is attached (both with geometry).
    RegionStatsFn petStats;
    double petSuvFactor = 0.0;
};

QString measurementLabelText(const qd::measure::Measurement& m, const MeasurementLabelContext& ctx);

// "%1 %2": the calibrated p[a]–p[b] length × factor with the decimals, and
// the unit; empty when an index is out of range.
QString segmentText(const qd::measure::Measurement& m, int a, int b, int decimals, double factor,
                    const MeasurementLabelContext& ctx);

} // namespace qd::view
