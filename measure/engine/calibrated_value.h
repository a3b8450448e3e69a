// Lengths and areas with the unit their series' calibration allows (mm,
// approximate "mm*" or pixels) and the note that tells the physician why.
#pragma once

#include "dicom/calibration/size_calibration.h"
#include "measure/engine/measurement.h"

#include <string>
#include <vector>

namespace qd::measure {

// Length units: 0 millimetres, 1 approximate millimetres, 2 pixels. Their
// texts are lengthUnitText and areaUnitText (measure_math.h).
enum LengthUnit : int { kMillimetres = 0, kApproximateMillimetres = 1, kPixels = 2 };

struct CalibratedValue
{
    double value = 0.0;
    int unit = kMillimetres;
    std::string note; // UTF-8, empty when there is nothing to say
};

// Why lengths of this calibration are or are not plain millimetres.
std::string calibrationNote(const qd::dicom::SizeCalibration& calibration);

// Pixel points are (column, row) of the stored image, rows downwards;
// worldLength/worldArea are what the view measured in its world units;
// inAcquiredPlane only for a shape on the acquisition plane of a straight view.
CalibratedValue calibratedLength(const qd::dicom::SizeCalibration& calibration, const Point2& a,
                                 const Point2& b, bool inAcquiredPlane, double worldLength);
CalibratedValue calibratedArea(const qd::dicom::SizeCalibration& calibration,
                               const std::vector<Point2>& pixels, bool inAcquiredPlane, double worldArea);

} // namespace qd::measure
