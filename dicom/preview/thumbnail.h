// Small 8-bit preview pictures of one image of a series, for the series cards
// of the main window and the study preview, with the modality values and the
// calibration a quick measurement needs.
#pragma once

#include "dicom/series_info.h"

#include <cstdint>
#include <vector>

namespace qd::dicom {

struct Thumbnail
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 0;        // 3 RGB, otherwise grey
    std::vector<std::uint8_t> pixels; // rows without padding
    // Filled only when values were asked for and the image is monochrome:
    // one modality value per output pixel (rescale applied, HU on CT).
    std::vector<float> values;
    double windowCenter = 0.0; // the window the grey pixels were made with
    double windowWidth = 0.0;
    bool invert = false; // MONOCHROME1
    // Millimetres per output pixel as the file's calibration allows; 0 when
    // the file carries no usable spacing (never a guessed 1 mm).
    double mmPerPixel = 0.0;
    std::int32_t calibrationKind = 6; // qd::dicom::CalibrationKind of the file
    // The output has fewer pixels than the stored image: values are averages.
    bool reduced = false;

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// Image `imageIndex` of the series, frames counted as images (the numbering of
// imageCount, so imageCount / 2 is always a valid middle image), scaled so
// that its longer physical side is `size` pixels (never enlarged; output
// pixels are square). A monochrome image is windowed with the series' stored
// window, else the file's first window, else its value range without the
// extremes. An index outside 0..imageCount−1, a size below 1 or an
// undecodable image give an empty thumbnail; never throws.
Thumbnail decodeThumbnail(const SeriesInfo& series, std::int64_t imageIndex, int size,
                          bool withValues = false);

// The series' middle image (index imageCount / 2) without values.
Thumbnail seriesThumbnail(const SeriesInfo& series, int size);

} // namespace qd::dicom
