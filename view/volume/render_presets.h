// The records of the 3D view's look: rendering presets with their transfer
// points, custom transfer points and the cinematic lighting settings.
#pragma once

#include <QString>

#include <vector>

namespace qd::view {

// One control point of the 3D transfer function: a data value, its opacity
// and its colour (all but the value in 0..1).
struct TransferPoint
{
    double value = 0.0;
    double opacity = 0.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    bool operator==(const TransferPoint&) const = default;
};

// The cinematic look of a 3D view. Values are kept as given and clamped only
// when the look is applied.
struct CinematicSettings
{
    bool enabled = false;
    double shadows = 0.35;
    double reach = 0.12;
    double scattering = 0.0;
    double lightAzimuth = -40.0;  // degrees
    double lightElevation = 40.0; // degrees
    double intensity = 1.3;
    double ambient = 0.6;
    double specular = 0.45;
    double exposure = 1.0;
    bool toneMapping = true;
    QString background = QStringLiteral("estudio"); // "estudio", "preto", "forense", "claro"
    double warmth = 0.25;
    double fill = 0.0;
    double gloss = 40.0;
    int quality = 1; // 0 fast, 1 normal, 2 high

    bool operator==(const CinematicSettings&) const = default;
};

// One row of the preset table. Point values are Hounsfield units, fractions
// of the volume's default window (mip) or of its scalar range (relative).
struct RenderPreset
{
    struct Point
    {
        double value;
        double red;
        double green;
        double blue;
        double opacity;
    };
    QString name;
    std::vector<Point> points;
    bool shade = false;
    bool mip = false;
    bool cinematic = false;
    bool relative = false;
    bool silhouette = false;
};

inline constexpr int kRenderPresetCount = 14;
inline constexpr int kFirstFetalPreset = 11;

// Row `index` of the table; row 0 for an index outside 0..13.
const RenderPreset& renderPreset(int index);

enum class CinematicLook { Default, Fetal, Vascular };

// A named look with `enabled` false; fields it does not name keep the
// record defaults.
CinematicSettings cinematicLook(CinematicLook look);

// The factory look restored for a preset: the vascular look for 6 and 10, the
// fetal look above 10, the default look otherwise; always enabled.
CinematicSettings factoryCinematicLook(int presetIndex);

// What a preset's points mean on a volume: where the table's values land in
// data values, before the user's shift and width factor.
struct TransferContext
{
    double scalarMin = 0.0;
    double scalarMax = 255.0;
    double windowCenter = 0.0;
    double windowWidth = 0.0;
    double shift = 0.0;
    double scale = 1.0;
};

// The preset's points as data values, spread by `scale` around their mean and
// moved by `shift`.
std::vector<TransferPoint> presetTransferPoints(const RenderPreset& preset, const TransferContext& context);

// Points fit for the transfer functions: those with a non-finite field are
// dropped and the rest ordered by value (equal values keep their order).
std::vector<TransferPoint> sortedTransferPoints(std::vector<TransferPoint> points);

// Points whose opacity is 0 at `fill` and below: every point at or below it
// is dropped and (fill, 0) leads, in the colour of the first point kept. The
// masked volume's removed voxels sit at the fill value, so no shift, width or
// custom point can show them again.
std::vector<TransferPoint> floorOpacityAtFill(const std::vector<TransferPoint>& sortedPoints, double fill);

// The opacities faded for the assistant's scene opacity a (< 0.999): each
// becomes 0 below `floorValue`, else its share of the largest opacity times
// 1 - (1 - min(a, 0.99))^(1/8) (0 for a < 0). Unchanged for a >= 0.999.
std::vector<TransferPoint> fadeTransferPoints(std::vector<TransferPoint> points, double sceneOpacity,
                                              double floorValue);

} // namespace qd::view
