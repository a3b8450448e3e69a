// Pixel calibration kinds from the spacing, detector, aspect and ultrasound tags.
#include "dicom/calibration/pixel_calibration.h"

#include <gtest/gtest.h>

using namespace qd::dicom;

namespace {

UltrasoundRegion cmRegion(double dx, double dy)
{
    UltrasoundRegion r;
    r.maxX = r.maxY = 100;
    r.unitsX = r.unitsY = 3;
    r.deltaX = dx;
    r.deltaY = dy;
    return r;
}

} // namespace

TEST(CalibrationPixel, KindsOfSpacing)
{
    struct Case
    {
        const char* name;
        CalibrationTags tags;
        std::int32_t kind;
        double row;
        double column;
    };
    auto tags = [](const char* modality, double ps, double ips, double mag = 0, const char* type = "") {
        CalibrationTags t;
        t.modality = modality;
        t.rowSpacing = t.columnSpacing = ps;
        t.imagerRowSpacing = t.imagerColumnSpacing = ips;
        t.magnification = mag;
        t.calibrationType = type;
        return t;
    };
    const Case cases[] = {
        {"ct", tags("CT", 0.7, 0), 0, 0.7, 0.7},
        {"geometry", tags("DX", 0.1, 0.14, 0, " geo metry"), 1, 0.1, 0.1},
        {"corrected", tags("CR", 0.1, 0.14), 2, 0.1, 0.1},
        {"equal to imager", tags("MG", 0.1, 0.10000001), 3, 0.1, 0.1},
        {"no imager", tags("XA", 0.2, 0), 3, 0.2, 0.2},
        {"magnified", tags("DX", 0, 0.15, 1.5), 4, 0.1, 0.1},
        {"detector", tags("DX", 0, 0.15), 3, 0.15, 0.15},
        {"nothing", tags("DX", 0, 0), 6, 1, 1},
    };
    for (const Case& c : cases) {
        const PixelCalibration p = pixelCalibration(c.tags);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_DOUBLE_EQ(p.rowSpacing, c.row) << c.name;
        EXPECT_DOUBLE_EQ(p.columnSpacing, c.column) << c.name;
        EXPECT_DOUBLE_EQ(p.magnification, c.kind == 4 ? 1.5 : 0.0) << c.name;
    }
}

TEST(CalibrationPixel, AspectRatioWithoutSpacing)
{
    CalibrationTags t;
    t.modality = "OT";
    t.aspectRatio = {4, 3};
    const PixelCalibration p = pixelCalibration(t);
    EXPECT_EQ(p.kind, 6);
    EXPECT_TRUE(p.aspectCorrected);
    EXPECT_DOUBLE_EQ(p.rowSpacing, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(p.columnSpacing, 1.0);
    t.aspectRatio = {1, 1};
    EXPECT_FALSE(pixelCalibration(t).aspectCorrected);
}

TEST(CalibrationPixel, UltrasoundRegions)
{
    CalibrationTags t;
    t.modality = "US";
    t.regions = {cmRegion(0.02, 0.03), cmRegion(0.0201, 0.0301)};
    PixelCalibration p = pixelCalibration(t);
    EXPECT_EQ(p.kind, 5);
    EXPECT_DOUBLE_EQ(p.rowSpacing, 0.3);
    EXPECT_DOUBLE_EQ(p.columnSpacing, 0.2);
    EXPECT_EQ(p.regions.size(), 2u);

    t.regions.push_back(cmRegion(0.05, 0.03)); // disagrees by more than 1 %
    p = pixelCalibration(t);
    EXPECT_EQ(p.kind, 5);
    EXPECT_DOUBLE_EQ(p.rowSpacing, 1);

    UltrasoundRegion seconds = cmRegion(0.02, 0.03);
    seconds.unitsY = 4;
    t.regions = {seconds};
    p = pixelCalibration(t);
    EXPECT_EQ(p.kind, 6);
    EXPECT_TRUE(p.regions.empty());

    t.regions = {cmRegion(0.02, 0.03)};
    t.rowSpacing = t.columnSpacing = 0.5; // a real PixelSpacing wins
    EXPECT_EQ(pixelCalibration(t).kind, 0);
}
