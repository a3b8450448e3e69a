// Size calibration of a series under the names the measurement code uses:
// the header values it is decided from and the unit kind of its lengths.
#pragma once

#include "dicom/calibration/pixel_calibration.h"

namespace qd::dicom {

// The calibration record lives beside the pixel-calibration rules; these are
// the same types, not copies, so a volume's calibration serves both names.
using CalibrationSource = CalibrationTags;
using SizeCalibration = PixelCalibration;

// Decides how sizes of a series are calibrated from its first image's
// header values. Pure; never fails.
SizeCalibration sizeCalibration(const CalibrationSource& source);

// The calibration of a series whose header could not be read: lengths are
// pixels and say so, never pixels passed off as millimetres.
SizeCalibration unreadableHeaderCalibration();

} // namespace qd::dicom
