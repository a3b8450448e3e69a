// Size calibration of a series, decided by the pixel-calibration rules.
#include "dicom/calibration/size_calibration.h"

namespace qd::dicom {

SizeCalibration sizeCalibration(const CalibrationSource& source)
{
    return qd::dicom::pixelCalibration(source);
}

SizeCalibration unreadableHeaderCalibration()
{
    SizeCalibration c;
    c.kind = qd::dicom::kUncalibrated;
    return c;
}

} // namespace qd::dicom
