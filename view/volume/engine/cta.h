// CT-angiography separation: contrast-filled vessels, bone and the body
// without bone, from thresholds and piece sizes; the parameter key under
// which a separation is reused, and its statistics as JSON.
#pragma once

#include <QJsonObject>
#include <QString>

#include <vtkSmartPointer.h>

#include <cstdint>

class vtkImageData;

namespace qd::view {

struct CtaParams
{
    double bone_hu = 600;
    double margin_mm = 1.6;
    double bone_min_ml = 0.05;
    double vessel_lo = 150;
    double min_ml = 0.08;
    std::int32_t keep_largest = 0;
};

struct CtaResult
{
    vtkSmartPointer<vtkImageData> vessel_mask;  // unsigned char, 1 = vessel
    vtkSmartPointer<vtkImageData> bone_mask;    // 1 = widened bone
    vtkSmartPointer<vtkImageData> no_bone_mask; // 1 = body outside the widened bone
    double vessels_ml = 0.0;
    double bone_ml = 0.0;
    std::int32_t vessel_pieces = 0;
    double mean_vessel_hu = 0.0;
    double seconds = 0.0;
    QString error; // empty on success
};

// "%1|%2|%3|%4|%5|%6": the five doubles in their shortest exact form with a
// point, then keep_largest; the defaults give "600|1.6|0.05|150|0.08|0".
QString ctaParamsKey(const CtaParams& params);

// The separation of a one-component CT volume, on the calling thread (voxel
// loops over worker threads for large volumes). Bone: voxels at or above
// bone_hu (clamped to -1000..3000) without pieces under bone_min_ml, widened
// by margin_mm per axis (0..12 voxels; spacing taken as at least 0.05 mm).
// Body: the largest piece at -399 HU or above. Vessels: body voxels at or
// above vessel_lo outside the widened bone, without pieces under min_ml (only
// the largest with keep_largest). Failures set `error`.
CtaResult extractContrastVessels(vtkImageData* volume, const CtaParams& params);

// The statistics object kept with a separation: "vasos_ml", "osso_ml",
// "pecas_de_vaso", "hu_medio_no_lumen", "segundos" and "parametros".
QJsonObject ctaStatistics(const CtaParams& params, const CtaResult& result);

} // namespace qd::view
