// Series size calibration under its measurement names, including a header
// that could not be read.
#include "dicom/calibration/size_calibration.h"

#include <gtest/gtest.h>

using namespace qd::dicom;

TEST(CalibrationSize, KindsFromTheFirstImage)
{
    struct Case
    {
        const char* name;
        CalibrationSource source;
        int kind;
        double row, column;
    };
    const auto source = [](const char* modality) {
        CalibrationSource s;
        s.modality = modality;
        return s;
    };
    CalibrationSource geometry = source("CR");
    geometry.rowSpacing = geometry.columnSpacing = 0.15;
    geometry.calibrationType = "geometry ";
    CalibrationSource detector = source("DX");
    detector.rowSpacing = detector.columnSpacing = 0.1;
    detector.imagerRowSpacing = detector.imagerColumnSpacing = 0.100005;
    CalibrationSource lowerCase = detector;
    lowerCase.modality = "dx";
    CalibrationSource estimated = source("CR");
    estimated.imagerRowSpacing = estimated.imagerColumnSpacing = 0.2;
    estimated.magnification = 1.15;
    CalibrationSource aspect = source("OT");
    aspect.aspectRatio = {2, 1};
    CalibrationSource doppler = source("US");
    UltrasoundRegion d;
    d.maxX = d.maxY = 50;
    d.unitsX = 4; // seconds
    d.unitsY = 7; // cm/s
    d.deltaX = d.deltaY = 0.01;
    doppler.regions = {d};

    const Case cases[] = {
        {"CR GEOMETRY, lower case with a blank", geometry, 1, 0.15, 0.15},
        {"DX spacing equal to the detector's", detector, 3, 0.1, 0.1},
        {"dx is no projection modality", lowerCase, 0, 0.1, 0.1},
        {"detector spacing over a magnification", estimated, 4, 0.2 / 1.15, 0.2 / 1.15},
        {"aspect ratio only", aspect, 6, 2.0, 1.0},
        {"Doppler regions only", doppler, 6, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        const SizeCalibration s = sizeCalibration(c.source);
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_DOUBLE_EQ(s.rowSpacing, c.row) << c.name;
        EXPECT_DOUBLE_EQ(s.columnSpacing, c.column) << c.name;
    }
    EXPECT_TRUE(sizeCalibration(doppler).regions.empty());
    EXPECT_TRUE(isProjectionModality("MG"));
    EXPECT_FALSE(isProjectionModality("mg"));
}

TEST(CalibrationSize, UnreadableHeaderIsUncalibratedNotMillimetres)
{
    const SizeCalibration s = unreadableHeaderCalibration();
    EXPECT_EQ(s.kind, qd::dicom::kUncalibrated);
    EXPECT_EQ(s.rowSpacing, 1.0);
    EXPECT_EQ(s.columnSpacing, 1.0);
    EXPECT_FALSE(s.aspectCorrected);
}
