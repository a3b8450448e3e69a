// Header of one DICOM file read into a one-image series record, and the
// pixel calibration of one file.
#pragma once

#include "dicom/calibration/pixel_calibration.h"
#include "dicom/series_info.h"

#include <optional>
#include <string>

class DcmItem;
class DcmFileFormat;

namespace qd::dicom {

// The header of one file (values over 4096 bytes left unread). Nothing when
// the file is not a readable DICOM image (no PixelData, no SeriesInstanceUID).
// Never throws for bad input.
std::optional<SeriesInfo> readImageHeader(const std::string& path);

// The same, read through the toolkit's file stream alone: the reference the
// one-read path of readImageHeader is checked against.
std::optional<SeriesInfo> readImageHeaderFromFile(const std::string& path);

// The calibration of the entry's file; the default calibration when unreadable.
qd::dicom::PixelCalibration readPixelCalibration(const ImageEntry& entry, const std::string& modality);

// Fills the calibration tags from a data set.
void readCalibrationTags(qd::dicom::CalibrationTags& tags, DcmItem& dataset, const std::string& modality);

// Pixel spacing of an enhanced object's functional-group item into the
// series; false when the item has no positive PixelSpacing.
bool readPixelMeasures(SeriesInfo& series, DcmItem* item);

// Seconds after midnight of an AcquisitionTime text (HHMMSS[.fff]), -1 otherwise.
double acquisitionSeconds(std::string_view text);

// The header of a file up to its pixel data, parsed from one read of the
// file's first bytes: 1 read, 0 when the file is for the toolkit's own file
// reading to judge (no pixel data, unusual layout, nesting the walk leaves
// to the structure screen), -1 not a regular file.
int readHeaderPrefix(const std::string& path, DcmFileFormat& file);

} // namespace qd::dicom
