// The 3D rendering preset table, the named cinematic looks and the mapping of
// preset points to data values.
#include "view/volume/render_presets.h"

#include <algorithm>
#include <cmath>

namespace qd::view {

const RenderPreset& renderPreset(int index)
{
    // Columns: value, red, green, blue, opacity.
    static const std::vector<RenderPreset> table = {
        {QStringLiteral("Osso"),
         {{-1000, 0, 0, 0, 0},
          {140, 0.55, 0.25, 0.15, 0},
          {250, 0.88, 0.6, 0.29, 0.25},
          {500, 1, 0.94, 0.85, 0.75},
          {1500, 1, 1, 1, 0.9}},
         true,
         false,
         false,
         false,
         false},
        {QStringLiteral("Pele"),
         {{-1000, 0, 0, 0, 0},
          {-600, 0.6, 0.3, 0.2, 0},
          {-300, 0.9, 0.6, 0.45, 0.12},
          {100, 1, 0.8, 0.7, 0.2},
          {300, 1, 0.95, 0.9, 0.6},
          {1500, 1, 1, 1, 0.85}},
         true,
         false,
         false,
         false,
         false},
        {QStringLiteral("Angio"),
         {{-1000, 0, 0, 0, 0},
          {120, 0.6, 0, 0, 0},
          {200, 0.85, 0.15, 0.1, 0.25},
          {350, 1, 0.7, 0.55, 0.7},
          {1000, 1, 1, 1, 0.9}},
         true,
         false,
         false,
         false,
         false},
        {QStringLiteral("Pulmão"),
         {{-1000, 0, 0, 0, 0},
          {-900, 0.3, 0.45, 0.7, 0},
          {-750, 0.6, 0.75, 0.95, 0.06},
          {-500, 0.9, 0.9, 1, 0.15},
          {-300, 1, 1, 1, 0}},
         true,
         false,
         false,
         false,
         false},
        {QStringLiteral("MIP 3D"), {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}}, false, true, false, false, false},
        {QStringLiteral("Cinematic Osso"),
         {{-1000, 0, 0, 0, 0},
          {120, 0.45, 0.22, 0.15, 0},
          {200, 0.78, 0.55, 0.4, 0.18},
          {320, 0.92, 0.8, 0.66, 0.6},
          {600, 0.97, 0.91, 0.82, 0.85},
          {1500, 1, 0.98, 0.94, 0.95}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Cinematic Angio"),
         {{-1000, 0, 0, 0, 0},
          {100, 0.45, 0.18, 0.06, 0},
          {150, 0.8, 0.45, 0.15, 0.1},
          {200, 0.93, 0.85, 0.68, 0.72},
          {300, 0.96, 0.91, 0.78, 0.92},
          {550, 0.97, 0.93, 0.82, 0.95},
          {700, 0.85, 0.8, 0.7, 0.35},
          {1500, 0.88, 0.84, 0.76, 0.45}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Cinematic Pele"),
         {{-1000, 0, 0, 0, 0},
          {-420, 0.8, 0.55, 0.45, 0},
          {-220, 0.88, 0.65, 0.54, 0.55},
          {100, 0.92, 0.72, 0.62, 0.8},
          {500, 0.97, 0.92, 0.86, 0.9},
          {1500, 1, 0.98, 0.95, 0.95}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Cinematic Anatomia"),
         {{-1000, 0, 0, 0, 0},
          {-80, 0.9, 0.78, 0.55, 0},
          {10, 0.62, 0.16, 0.11, 0},
          {45, 0.72, 0.2, 0.15, 0.32},
          {130, 0.84, 0.32, 0.25, 0.4},
          {230, 0.93, 0.83, 0.71, 0.75},
          {800, 0.98, 0.95, 0.9, 0.95}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Cinematic Pulmão"),
         {{-1000, 0, 0, 0, 0},
          {-920, 0.6, 0.7, 0.9, 0},
          {-820, 0.82, 0.82, 0.96, 0.04},
          {-640, 0.95, 0.7, 0.66, 0.12},
          {-450, 0.9, 0.5, 0.45, 0},
          {160, 0.8, 0.2, 0.15, 0},
          {260, 0.95, 0.88, 0.8, 0.5},
          {800, 1, 0.97, 0.93, 0.8}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Cinematic Cardíaco"),
         {{-1000, 0, 0, 0, 0},
          {60, 0.4, 0.04, 0.05, 0},
          {110, 0.62, 0.06, 0.07, 0.3},
          {170, 0.78, 0.1, 0.09, 0.62},
          {215, 0.84, 0.3, 0.18, 0.8},
          {260, 0.93, 0.8, 0.62, 0.92},
          {420, 0.96, 0.88, 0.72, 0.96},
          {750, 0.98, 0.94, 0.84, 0.98},
          {1100, 0.9, 0.9, 0.9, 1}},
         true,
         false,
         true,
         false,
         false},
        {QStringLiteral("Feto: pele (face e corpo)"),
         {{0, 0, 0, 0, 0},
          {0.14, 0.45, 0.2, 0.1, 0},
          {0.22, 0.78, 0.45, 0.3, 0.35},
          {0.35, 0.93, 0.68, 0.52, 0.75},
          {0.6, 0.98, 0.83, 0.7, 0.9},
          {1, 1, 0.95, 0.88, 0.95}},
         true,
         false,
         true,
         true,
         false},
        {QStringLiteral("Feto: silhueta"),
         {{0, 0, 0, 0, 0},
          {0.12, 0.5, 0.3, 0.2, 0},
          {0.3, 0.85, 0.62, 0.48, 0.1},
          {0.6, 0.97, 0.85, 0.72, 0.22},
          {1, 1, 0.97, 0.92, 0.4}},
         true,
         false,
         true,
         true,
         true},
        {QStringLiteral("Feto: esqueleto"),
         {{0, 0, 0, 0, 0}, {0.55, 0.6, 0.55, 0.5, 0}, {0.72, 0.92, 0.88, 0.8, 0.5}, {1, 1, 1, 0.97, 0.9}},
         true,
         false,
         true,
         true,
         false},
    };
    return table[static_cast<std::size_t>(index >= 0 && index < kRenderPresetCount ? index : 0)];
}

CinematicSettings cinematicLook(CinematicLook look)
{
    CinematicSettings s;
    switch (look) {
    case CinematicLook::Default:
        break;
    case CinematicLook::Fetal:
        s.shadows = 1.3;
        s.reach = 0.45;
        s.scattering = 0.3;
        s.lightAzimuth = -35;
        s.lightElevation = 45;
        s.intensity = 1.4;
        s.ambient = 0.16;
        s.specular = 0.2;
        s.exposure = 1.1;
        s.background = QStringLiteral("preto");
        break;
    case CinematicLook::Vascular:
        s.shadows = 0.6;
        s.reach = 0.2;
        s.scattering = 0;
        s.lightAzimuth = -35;
        s.lightElevation = 45;
        s.intensity = 1.35;
        s.ambient = 0.45;
        s.specular = 0.25;
        s.exposure = 1.05;
        s.background = QStringLiteral("preto");
        break;
    }
    return s;
}

CinematicSettings factoryCinematicLook(int presetIndex)
{
    CinematicLook look = CinematicLook::Default;
    if (presetIndex >= kFirstFetalPreset)
        look = CinematicLook::Fetal;
    else if (presetIndex == 6 || presetIndex == 10)
        look = CinematicLook::Vascular;
    CinematicSettings s = cinematicLook(look);
    s.enabled = true;
    return s;
}

std::vector<TransferPoint> presetTransferPoints(const RenderPreset& preset, const TransferContext& c)
{
    std::vector<TransferPoint> out;
    out.reserve(preset.points.size());
    for (const RenderPreset::Point& p : preset.points) {
        double v = p.value;
        if (preset.relative)
            v = p.value * (c.scalarMax - c.scalarMin) + c.scalarMin;
        else if (preset.mip)
            v = p.value * std::max(c.windowWidth, 1.0) + (c.windowCenter - c.windowWidth / 2.0);
        out.push_back({v, p.opacity, p.red, p.green, p.blue});
    }
    if (out.empty())
        return out;
    double mean = 0.0;
    for (const TransferPoint& p : out)
        mean += p.value;
    mean /= static_cast<double>(out.size());
    for (TransferPoint& p : out)
        p.value = (p.value - mean) * c.scale + mean + c.shift;
    return out;
}

std::vector<TransferPoint> sortedTransferPoints(std::vector<TransferPoint> points)
{
    // A NaN value would break the ordering the sort relies on, and VTK's
    // functions cannot place it either.
    std::erase_if(points, [](const TransferPoint& p) {
        return !std::isfinite(p.value) || !std::isfinite(p.opacity) || !std::isfinite(p.red) ||
               !std::isfinite(p.green) || !std::isfinite(p.blue);
    });
    std::stable_sort(points.begin(), points.end(),
                     [](const TransferPoint& a, const TransferPoint& b) { return a.value < b.value; });
    return points;
}

std::vector<TransferPoint> floorOpacityAtFill(const std::vector<TransferPoint>& points, double fill)
{
    std::vector<TransferPoint> out;
    out.reserve(points.size() + 1);
    for (const TransferPoint& p : points)
        if (p.value > fill)
            out.push_back(p);
    TransferPoint lead;
    lead.value = fill;
    lead.opacity = 0.0;
    if (!out.empty()) {
        lead.red = out.front().red;
        lead.green = out.front().green;
        lead.blue = out.front().blue;
    }
    out.insert(out.begin(), lead);
    return out;
}

std::vector<TransferPoint> fadeTransferPoints(std::vector<TransferPoint> points, double a, double floorValue)
{
    if (a >= 0.999)
        return points;
    const double k = a < 0 ? 0.0 : 1.0 - std::pow(1.0 - std::min(a, 0.99), 1.0 / 8.0);
    double largest = 0.0;
    for (const TransferPoint& p : points)
        largest = std::max(largest, p.opacity);
    for (TransferPoint& p : points)
        p.opacity = (largest <= 0.0 || p.value < floorValue) ? 0.0 : p.opacity / largest * k;
    return points;
}

} // namespace qd::view
