// Display lookup table of the slice view.
#include "view/lut/display_table.h"

#include "view/lut/colour_maps.h"

#include <algorithm>
#include <cmath>

namespace qd::view {

bool displayTableCalibrated(const DisplayTableInput& in)
{
    const bool mapSelected = in.colourMap >= 0 && in.colourMap < kColourMapCount;
    return in.calibrationOn && !in.medicalDisplay && !in.refinementRunning && !in.capturing && !mapSelected &&
           !in.colourSeries && !in.fusionShown && static_cast<bool>(in.calibrate);
}

DisplayTable buildDisplayTable(const DisplayTableInput& in)
{
    DisplayTable table;
    table.calibrated = displayTableCalibrated(in);
    if (in.colourSeries) {
        table.calibrated = false;
        return table;
    }
    const bool mapSelected = in.colourMap >= 0 && in.colourMap < kColourMapCount;
    const bool inverted = in.seriesInverted != in.userInverted;
    if (!mapSelected && !inverted && !in.sigmoid && !table.calibrated)
        return table;

    const int n = (in.sigmoid || table.calibrated) ? 1024 : 256;
    const ColourMap* map = mapSelected ? &colourMap(in.colourMap) : nullptr;
    table.entries.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double x = static_cast<double>(i) / (n - 1);
        if (in.sigmoid)
            x = 1.0 / (1.0 + std::exp(-9.1902397 * (x - 0.5)));
        if (inverted)
            x = 1.0 - x;
        if (table.calibrated)
            x = in.calibrate(x);
        auto& e = table.entries[static_cast<std::size_t>(i)];
        if (!map) {
            e = {x, x, x, 1.0};
            continue;
        }
        const double v = std::clamp(x, 0.0, 1.0) * 255.0;
        const int k = std::min(static_cast<int>(v), 254);
        const double f = v - k;
        const Rgb8& a = (*map)[static_cast<std::size_t>(k)];
        const Rgb8& b = (*map)[static_cast<std::size_t>(k + 1)];
        for (int c = 0; c < 3; ++c)
            e[static_cast<std::size_t>(c)] = ((1.0 - f) * a[c] + f * b[c]) / 255.0;
        e[3] = 1.0;
    }
    table.useTableRange = in.sigmoid;
    return table;
}

vtkSmartPointer<vtkLookupTable> makeLookupTable(const DisplayTable& table)
{
    if (table.entries.empty())
        return nullptr;
    auto lut = vtkSmartPointer<vtkLookupTable>::New();
    lut->SetNumberOfTableValues(static_cast<vtkIdType>(table.entries.size()));
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const auto& e = table.entries[i];
        lut->SetTableValue(static_cast<vtkIdType>(i), e[0], e[1], e[2], e[3]);
    }
    lut->SetRange(0.0, 1.0);
    return lut;
}

std::pair<double, double> sigmoidTableRange(double width, double level)
{
    const double half = width * 4.59511985 * 0.25;
    return {level - half, level + half};
}

} // namespace qd::view
