// Pixel calibration rules: cross-sectional spacing, projection calibration
// classes, detector spacing with magnification, ultrasound regions, aspect.
#include "dicom/calibration/pixel_calibration.h"

#include <algorithm>
#include <cmath>

namespace qd::dicom {

namespace {

std::string squeezeUpper(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

bool differs(double pixel, double imager)
{
    return std::fabs(pixel - imager) > 1e-4 * std::max(imager, 1.0);
}

} // namespace

bool isProjectionModality(const std::string& m)
{
    return m == "CR" || m == "DX" || m == "MG" || m == "XA" || m == "RF" || m == "IO" || m == "PX" ||
           m == "RG" || m == "DF" || m == "DS";
}

PixelCalibration pixelCalibration(const CalibrationTags& tags)
{
    PixelCalibration c;
    c.aspectRatio = tags.aspectRatio;
    const bool pixelSpacing = tags.rowSpacing > 0.0 && tags.columnSpacing > 0.0;
    const bool imagerSpacing = tags.imagerRowSpacing > 0.0 && tags.imagerColumnSpacing > 0.0;

    if (tags.modality == "US" && !tags.regions.empty() && !pixelSpacing) {
        bool found = false;
        bool agree = true;
        double gx0 = 0.0;
        double gy0 = 0.0;
        for (const UltrasoundRegion& r : tags.regions) {
            if (r.unitsX != 3 || r.unitsY != 3 || !(r.deltaX > 0.0) || !(r.deltaY > 0.0))
                continue;
            const double gx = r.deltaX * 10.0; // centimetres per pixel to millimetres
            const double gy = r.deltaY * 10.0;
            if (!found) {
                found = true;
                gx0 = gx;
                gy0 = gy;
            } else if (std::fabs(gx - gx0) > 0.01 * gx0 || std::fabs(gy - gy0) > 0.01 * gy0) {
                agree = false;
            }
        }
        if (!found) {
            c.kind = kUncalibrated;
            return c;
        }
        c.kind = kUltrasoundRegions;
        c.regions = tags.regions;
        if (agree) {
            c.rowSpacing = gy0;
            c.columnSpacing = gx0;
        }
        return c;
    }

    if (pixelSpacing) {
        c.rowSpacing = tags.rowSpacing;
        c.columnSpacing = tags.columnSpacing;
        if (isProjectionModality(tags.modality)) {
            const std::string type = squeezeUpper(tags.calibrationType);
            if (type == "GEOMETRY" || type == "FIDUCIAL")
                c.kind = kCalibratedProjection;
            else if (imagerSpacing && (differs(tags.rowSpacing, tags.imagerRowSpacing) ||
                                       differs(tags.columnSpacing, tags.imagerColumnSpacing)))
                c.kind = kCorrectedProjection;
            else
                c.kind = kDetectorPlane;
        }
        return c;
    }

    if (imagerSpacing) {
        if (tags.magnification > 0.0) {
            c.kind = kEstimatedMagnification;
            c.magnification = tags.magnification;
            c.rowSpacing = tags.imagerRowSpacing / tags.magnification;
            c.columnSpacing = tags.imagerColumnSpacing / tags.magnification;
        } else {
            c.kind = kDetectorPlane;
            c.rowSpacing = tags.imagerRowSpacing;
            c.columnSpacing = tags.imagerColumnSpacing;
        }
        return c;
    }

    c.kind = kUncalibrated;
    const auto [a0, a1] = tags.aspectRatio;
    if (a0 > 0 && a1 > 0 && a0 != a1) {
        c.aspectCorrected = true;
        c.rowSpacing = static_cast<double>(a0) / static_cast<double>(a1);
        c.columnSpacing = 1.0;
    }
    return c;
}

} // namespace qd::dicom
