// The display lookup table of a slice view's base image: none (VTK's own
// window/level grey ramp), 256 entries for a colour map or an inversion, or
// 1024 entries for the DICOM sigmoid or the screen's GSDF calibration.
#pragma once

#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace qd::view {

struct DisplayTableInput
{
    bool seriesInverted = false; // MONOCHROME1
    bool userInverted = false;
    int colourMap = -1; // 0..27 selects a map; anything else is grey
    bool sigmoid = false;
    bool colourSeries = false;
    bool fusionShown = false;
    bool calibrationOn = false;
    bool medicalDisplay = false;
    bool refinementRunning = false;
    bool capturing = false;
    // The screen's calibration curve on 0..1 (the 1024-entry GSDF table).
    std::function<double(double)> calibrate;
};

struct DisplayTable
{
    bool calibrated = false;
    // RGBA in 0..1; empty means no table.
    std::vector<std::array<double, 4>> entries;
    // Sigmoid tables span their own scalar range (see sigmoidTableRange).
    bool useTableRange = false;
};

// Whether the table includes the screen calibration.
bool displayTableCalibrated(const DisplayTableInput& in);
DisplayTable buildDisplayTable(const DisplayTableInput& in);
// Null when the table has no entries.
vtkSmartPointer<vtkLookupTable> makeLookupTable(const DisplayTable& table);
// Where a sigmoid table's ends fall: level ± width · ln 99 / 4, the points at
// which the DICOM sigmoid reaches 1 % and 99 %.
std::pair<double, double> sigmoidTableRange(double width, double level);

} // namespace qd::view
