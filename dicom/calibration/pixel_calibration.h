// Pixel calibration of an image: which spacing measurements may trust, worked
// out from the spacing, detector, magnification, aspect and ultrasound tags.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qd::dicom {

// One item of SequenceOfUltrasoundRegions (0018,6011).
struct UltrasoundRegion
{
    std::uint32_t minX = 0;
    std::uint32_t minY = 0;
    std::uint32_t maxX = 0;
    std::uint32_t maxY = 0;
    std::uint32_t unitsX = 0; // PhysicalUnitsXDirection; 3 = centimetres
    std::uint32_t unitsY = 0;
    double deltaX = 0.0; // |PhysicalDeltaX|, units per pixel
    double deltaY = 0.0;
    std::uint16_t spatialFormat = 0;
};

// The calibration-related tags of one image (0 or empty when absent).
struct CalibrationTags
{
    std::string modality;
    double rowSpacing = 0.0; // PixelSpacing value 1, mm
    double columnSpacing = 0.0;
    double imagerRowSpacing = 0.0; // ImagerPixelSpacing
    double imagerColumnSpacing = 0.0;
    double magnification = 0.0;                    // EstimatedRadiographicMagnificationFactor
    std::string calibrationType;                   // PixelSpacingCalibrationType
    std::array<std::int32_t, 2> aspectRatio{0, 0}; // both 0 unless both positive
    std::vector<UltrasoundRegion> regions;
};

// Calibration kinds.
enum CalibrationKind : std::int32_t {
    kCrossSectional = 0,       // pixel spacing of a cross-sectional image
    kCalibratedProjection = 1, // GEOMETRY or FIDUCIAL calibration
    kCorrectedProjection = 2,  // pixel spacing differs from the imager spacing
    kDetectorPlane = 3,        // spacing at the detector
    kEstimatedMagnification = 4,
    kUltrasoundRegions = 5,
    kUncalibrated = 6,
};

struct PixelCalibration
{
    std::int32_t kind = kCrossSectional;
    double rowSpacing = 1.0;
    double columnSpacing = 1.0;
    double magnification = 0.0; // set with kind 4 only
    bool aspectCorrected = false;
    std::array<std::int32_t, 2> aspectRatio{0, 0};
    std::vector<UltrasoundRegion> regions; // kind 5 only
};

// True for CR, DX, MG, XA, RF, IO, PX, RG, DF and DS (case as stored).
bool isProjectionModality(const std::string& modality);

// Decides the calibration of an image from its tags. Pure; never fails.
PixelCalibration pixelCalibration(const CalibrationTags& tags);

} // namespace qd::dicom
