// Small 8-bit preview pictures of one image of a series, for the series cards
// of the main window.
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

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// Image `imageIndex` of the series, frames counted as images (the numbering of
// imageCount, so imageCount / 2 is always a valid middle image), scaled so
// that its larger side is `size` pixels (never enlarged). An index outside
// 0..imageCount−1, a size below 1 or an undecodable image give an empty
// thumbnail; never throws.
Thumbnail decodeThumbnail(const SeriesInfo& series, std::int64_t imageIndex, int size);

} // namespace qd::dicom
